#pragma once

#include "app/zv_action.h"

// The Design menu. Each action takes its id as a constructor argument.

// Design > Insert > Amount, Column, Page Break and Total: lines of the design's body only, so off in
// a header or footer window; off while totals are assigned.
class DesignAmount : public ZVInsertInstrAction {
public:
    explicit DesignAmount(unsigned short id);
    bool IsEnabled() const override;
};
class DesignColumn : public ZVInsertInstrAction {
public:
    explicit DesignColumn(unsigned short id);
    bool IsEnabled() const override;
};
class DesignPageBreak : public ZVInsertInstrAction {
public:
    explicit DesignPageBreak(unsigned short id);
    bool IsEnabled() const override;
};
class DesignTotal : public ZVInsertInstrAction {
public:
    explicit DesignTotal(unsigned short id);
    bool IsEnabled() const override;
};

// Design > Insert > Blank and Image: in headers and footers too; off while totals are assigned.
class DesignBlank : public ZVInsertInstrAction {
public:
    explicit DesignBlank(unsigned short id);
    bool IsEnabled() const override;
};
class DesignImage : public ZVInsertInstrAction {
public:
    explicit DesignImage(unsigned short id);
    bool IsEnabled() const override;
};

// Design > Text Field (4080): a field or accumulator into a text or blank line.
class DesignTextField : public ZVAction {
public:
    explicit DesignTextField(unsigned short id);
    bool IsEnabled() const override;
    void Invoke() override;
};

// Design > Split Text (4100): splits the text element at the caret, when the caret is inside one.
class DesignSplitText : public ZVAction {
public:
    explicit DesignSplitText(unsigned short id);
    bool IsEnabled() const override;
    void Invoke() override;
};

// Design > Design Options (4110).
class DesignDesignOptions : public ZVAction {
public:
    explicit DesignDesignOptions(unsigned short id);
    bool IsEnabled() const override;
    void Invoke() override;
};

// Design > Instruction Options (4120): the options of the one selected line.
class DesignInstrOptions : public ZVAction {
public:
    explicit DesignInstrOptions(unsigned short id);
    bool IsEnabled() const override;
    void Invoke() override;
};

// Design > Assign Total (4130): starts assigning the one selected total line.
class DesignAssignTotal : public ZVAction {
public:
    explicit DesignAssignTotal(unsigned short id);
    bool IsEnabled() const override;
    void Invoke() override;
};

// Design > Entity Comparison (4140): only in a company with prefixes.
class DesignEntityComparison : public ZVAction {
public:
    explicit DesignEntityComparison(unsigned short id);
    bool IsEnabled() const override;
    void Invoke() override;
};

// Move Column (4150): never offered from the menu; the column line moves its columns itself.
class DesignMoveColumn : public ZVAction {
public:
    explicit DesignMoveColumn(unsigned short id);
    bool IsEnabled() const override { return false; }
};

// Design > Bold, Italics and Underline.
class DesignBold : public ZVFontCharAction {
public:
    explicit DesignBold(unsigned short id);
};
class DesignItalic : public ZVFontCharAction {
public:
    explicit DesignItalic(unsigned short id);
};
class DesignUnderline : public ZVFontCharAction {
public:
    explicit DesignUnderline(unsigned short id);
};
