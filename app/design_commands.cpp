/*
 * Connects the Design menu to the operations on the active design window. IsEnabled decides from
 * the window's mode, current line and selection whether a command is offered, and Invoke passes
 * the work to design_operations(). No window is kept between the two calls: each Invoke looks up
 * the active one again and does nothing without one. The insert and font commands share one Invoke
 * per base class and differ only in the values their constructors pass.
 */
#include "app/design_commands.h"

#include "app/design_operations.h"
#include "app/design_windows.h"
#include "editor/design_window.h"
#include "editor/instr.h"
#include "editor/text_instr.h"
#include "gl/account_keys.h"

namespace {

// Answers 0 when there is no current line, so callers can compare kinds without a null test. This
// holds as long as no kind they test for has the value 0.
int currentKind(const DesignWindow& window) {
    const Instr* line = window.CurrentLine();
    return line != nullptr ? line->Kind() : 0;
}

// The selection runs from the anchor to the current line, so equal ends mean a single line.
bool oneLineSelected(const DesignWindow& window) {
    return window.GetCurrent() == window.GetAnchor();
}

bool assigningTotals(const DesignWindow& window) {
    return window.GetMode() == DesignWindow::kAssignTotals;
}

// Insertion: never while totals are assigned; the body's own kinds not in a header or footer.
bool insertEnabled(bool inHeaderFooterToo) {
    // The mode is tested before the kind of window, so assigning totals turns off even Blank and
    // Image. In a header window, insertEnabled(true) answers true and insertEnabled(false) answers
    // false.
    const DesignWindow* window = active_design_window();
    if (window == nullptr || assigningTotals(*window)) {
        return false;
    }
    return inHeaderFooterToo || !is_header_or_footer_active();
}

} // namespace

// Serves every insert command; m_kind is the Instr kind given as the last constructor argument.
// The mode and header tests are left to IsEnabled, so a caller should ask that first.
void ZVInsertInstrAction::Invoke() {
    if (DesignWindow* window = active_design_window(); window != nullptr) {
        design_operations().InsertInstruction(*window, m_kind);
    }
}

bool ZVFontCharAction::IsEnabled() const {
    const DesignWindow* window = active_design_window();
    return window != nullptr && design_operations().CanToggleFontChar(*window);
}

// Serves Bold, Italic and Underline, with m_characteristic telling them apart.
void ZVFontCharAction::Invoke() {
    if (DesignWindow* window = active_design_window(); window != nullptr) {
        design_operations().ToggleFontChar(*window, m_characteristic);
    }
}

DesignAmount::DesignAmount(unsigned short id) : ZVInsertInstrAction("Amount", id, 509, 1, Instr::kAmount) {}
bool DesignAmount::IsEnabled() const {
    return insertEnabled(false);
}

DesignColumn::DesignColumn(unsigned short id) : ZVInsertInstrAction("Column", id, 136, 1, Instr::kColumn) {}
bool DesignColumn::IsEnabled() const {
    return insertEnabled(false);
}

DesignPageBreak::DesignPageBreak(unsigned short id)
    : ZVInsertInstrAction("PageBreak", id, 135, 0, Instr::kPage) {}
bool DesignPageBreak::IsEnabled() const {
    return insertEnabled(false);
}

DesignTotal::DesignTotal(unsigned short id) : ZVInsertInstrAction("Total", id, 145, 1, Instr::kTotal) {}
bool DesignTotal::IsEnabled() const {
    return insertEnabled(false);
}

// Blank and Image pass true to insertEnabled, which is their only difference in availability from
// the four body commands above.
DesignBlank::DesignBlank(unsigned short id) : ZVInsertInstrAction("Blank", id, 0, 0, Instr::kBlank) {}
bool DesignBlank::IsEnabled() const {
    return insertEnabled(true);
}

DesignImage::DesignImage(unsigned short id) : ZVInsertInstrAction("Image", id, 138, 1, Instr::kImage) {}
bool DesignImage::IsEnabled() const {
    return insertEnabled(true);
}

DesignTextField::DesignTextField(unsigned short id) : ZVAction("Text Field", id, 149, 1) {}

bool DesignTextField::IsEnabled() const {
    const DesignWindow* window = active_design_window();
    if (window == nullptr) {
        return false;
    }
    // With no current line the kind is 0, which matches neither test and leaves the command off.
    const int kind = currentKind(*window);
    return kind == Instr::kText || kind == Instr::kBlank;
}

void DesignTextField::Invoke() {
    DesignWindow* window = active_design_window();
    if (window == nullptr) {
        return;
    }
    // The line is checked again because the current line may have changed since the menu last
    // asked IsEnabled.
    const int kind = currentKind(*window);
    if (kind == Instr::kText || kind == Instr::kBlank) {
        design_operations().InsertTextField(*window);
    }
}

DesignSplitText::DesignSplitText(unsigned short id) : ZVAction("Split Text", id, 0, 0) {}

bool DesignSplitText::IsEnabled() const {
    const DesignWindow* window = active_design_window();
    // The cast gives null for a missing line as well as for a line that is not text, so one test
    // below covers no window, no line and the wrong kind.
    const auto* text = window != nullptr ? dynamic_cast<const TextInstr*>(window->CurrentLine()) : nullptr;
    // At either end of an element a split would leave one half empty, so the caret must be
    // strictly inside.
    return text != nullptr && !design_operations().IsCaretAtElementStart(*text) &&
           !design_operations().IsCaretAtElementEnd(*text);
}

void DesignSplitText::Invoke() {
    DesignWindow* window = active_design_window();
    if (window != nullptr && currentKind(*window) == Instr::kText) {
        design_operations().SplitText(*window);
    }
}

DesignDesignOptions::DesignDesignOptions(unsigned short id) : ZVAction("Design Options", id, 0, 0) {}

bool DesignDesignOptions::IsEnabled() const {
    return is_design_frame_active();
}

void DesignDesignOptions::Invoke() {
    if (DesignWindow* window = active_design_window(); window != nullptr) {
        design_operations().DesignOptions(*window);
    }
}

DesignInstrOptions::DesignInstrOptions(unsigned short id) : ZVAction("Instruction Options", id, 0, 0) {}

// The options belong to a single line, so a selection of several turns the command off whatever
// their kinds.
bool DesignInstrOptions::IsEnabled() const {
    const DesignWindow* window = active_design_window();
    return window != nullptr && oneLineSelected(*window);
}

void DesignInstrOptions::Invoke() {
    if (DesignWindow* window = active_design_window(); window != nullptr) {
        design_operations().InstructionOptions(*window);
    }
}

DesignAssignTotal::DesignAssignTotal(unsigned short id) : ZVAction("Assign Total", id, 510, 1) {}

bool DesignAssignTotal::IsEnabled() const {
    const DesignWindow* window = active_design_window();
    // The mode is part of the test because assigning is already under way in kAssignTotals and
    // must not be started on top of itself.
    return window != nullptr && currentKind(*window) == Instr::kTotal && oneLineSelected(*window) &&
           !assigningTotals(*window);
}

void DesignAssignTotal::Invoke() {
    DesignWindow* window = active_design_window();
    // Kind and mode are tested again here, so a call that bypasses IsEnabled cannot restart a
    // running assignment.
    if (window != nullptr && currentKind(*window) == Instr::kTotal && !assigningTotals(*window)) {
        design_operations().BeginAssignTotal(*window);
    }
}

DesignEntityComparison::DesignEntityComparison(unsigned short id) : ZVAction("Entity Comparison", id, 0, 0) {}

bool DesignEntityComparison::IsEnabled() const {
    // The comparison is between entities told apart by account prefix, so one prefix is enough to
    // offer it and none turns it off.
    return number_of_prefixes() >= 1 && is_design_frame_active();
}

void DesignEntityComparison::Invoke() {
    if (DesignWindow* window = active_design_window(); window != nullptr) {
        design_operations().ToggleEntityComparison(*window);
    }
}

DesignMoveColumn::DesignMoveColumn(unsigned short id) : ZVAction("Move Column", id, 0, 0) {}

// The last argument is the characteristic that the shared Invoke hands to ToggleFontChar.
DesignBold::DesignBold(unsigned short id) : ZVFontCharAction("Bold", id, 134, 1, ZVFontBold) {}
DesignItalic::DesignItalic(unsigned short id) : ZVFontCharAction("Italic", id, 139, 1, ZVFontItalic) {}
DesignUnderline::DesignUnderline(unsigned short id)
    : ZVFontCharAction("Underline", id, 132, 1, ZVFontUnderline) {}
