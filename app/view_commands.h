#pragma once

#include "app/zv_action.h"

// The View menu: the active design's header, footer and body windows, and the ruler.

// View > Header (3001): off while the header window is the active one.
class ViewHeader : public ZVAction {
public:
    explicit ViewHeader(unsigned short id);
    bool IsEnabled() const override;
    void Invoke() override;
};

// View > Footer (3002): off while the footer window is the active one.
class ViewFooter : public ZVAction {
public:
    explicit ViewFooter(unsigned short id);
    bool IsEnabled() const override;
    void Invoke() override;
};

// View > Body (3003): from a header or footer window back to its design.
class ViewDesign : public ZVAction {
public:
    explicit ViewDesign(unsigned short id);
    bool IsEnabled() const override;
    void Invoke() override;
};

// View > Ruler (3004): the design frame shows and hides its ruler itself; the command does nothing.
class ViewRuler : public ZVAction {
public:
    explicit ViewRuler(unsigned short id);
    bool IsEnabled() const override;
};
