#pragma once

#include "app/zv_action.h"
#include "platform/core/common_commands.h"

// The Edit menu. Cut, Copy and Paste work on the active design window's instructions through the
// main frame's instruction clipboard, and in text controls (the framework's commands) while no design
// frame is active.

// Edit > Cut (2010): with an idle design frame, the selected instructions; with a design frame in
// another mode, enabled as the framework's is.
class EditCut : public kvCutAction {
public:
    bool IsEnabled() const override;
    void Invoke() override;
};

// Edit > Copy (2020): always with a design frame.
class EditCopy : public kvCopyAction {
public:
    bool IsEnabled() const override;
    void Invoke() override;
};

// Edit > Paste (2030): with a design frame, while the clipboard holds an instruction.
class EditPaste : public kvPasteAction {
public:
    bool IsEnabled() const override;
    void Invoke() override;
};

// Edit > Clear Instruction (2105): replaces the selection by a blank instruction; off on a blank
// line and outside the idle mode.
class EditClear : public ZVAction {
public:
    static constexpr unsigned short kId = 2105;

    EditClear();
    bool IsEnabled() const override;
    void Invoke() override;
};

// Edit > Delete Instruction (2106): deletes the selection; off on the closing last line and outside
// the idle mode.
class EditDelete : public ZVAction {
public:
    static constexpr unsigned short kId = 2106;

    EditDelete();
    bool IsEnabled() const override;
    void Invoke() override;
};
