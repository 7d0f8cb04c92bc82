/*
 * Forwards the design commands to the editor window or text line they are given, adding no checks
 * or state of its own. Because the methods are virtual and callers get the object through
 * design_operations(), another implementation can be swapped in at run time with
 * set_design_operations().
 */
#include "app/design_operations.h"

#include "editor/design_window.h"
#include "editor/header_footer_window.h"
#include "editor/text_instr.h"

// Each operation calls the editor's own on the window.

void DesignOperations::CutSelection(DesignWindow& window, InstrClipboard& clipboard) {
    window.CutSelection(clipboard);
}

void DesignOperations::CopySelection(DesignWindow& window, InstrClipboard& clipboard) {
    window.CopySelection(clipboard);
}

void DesignOperations::Paste(DesignWindow& window, InstrClipboard& clipboard) {
    window.Paste(clipboard);
}

void DesignOperations::ClearSelection(DesignWindow& window) {
    window.ClearSelection();
}

void DesignOperations::DeleteSelection(DesignWindow& window) {
    window.DeleteSelection();
}

void DesignOperations::OpenHeader(DesignWindow& window) {
    window.OpenHeader();
}

void DesignOperations::OpenFooter(DesignWindow& window) {
    window.OpenFooter();
}

void DesignOperations::ShowDesign(HeaderFooterWindow& window) {
    window.ShowDesign();
}

// `kind` is passed on unchanged; any decision about its value lies with the window.
void DesignOperations::InsertInstruction(DesignWindow& window, std::int32_t kind) {
    window.InsertInstruction(kind);
}

void DesignOperations::InsertTextField(DesignWindow& window) {
    window.InsertTextField();
}

void DesignOperations::SplitText(DesignWindow& window) {
    window.SplitText();
}

void DesignOperations::DesignOptions(DesignWindow& window) {
    window.DesignOptions();
}

void DesignOperations::InstructionOptions(DesignWindow& window) {
    window.InstructionOptions();
}

void DesignOperations::BeginAssignTotal(DesignWindow& window) {
    window.BeginAssignTotal();
}

void DesignOperations::ToggleEntityComparison(DesignWindow& window) {
    window.ToggleEntityComparison();
}

// Only answers the question. ToggleFontChar does not ask it again, so a caller that depends on the
// rule has to check first.
bool DesignOperations::CanToggleFontChar(const DesignWindow& window) {
    return window.CanToggleFontChar();
}

void DesignOperations::ToggleFontChar(DesignWindow& window, std::uint16_t characteristic) {
    // The line toggles the characteristic where its caret is and the design is marked changed.
    window.ToggleFontChar(characteristic);
}

// The caret tests act on a text line directly, so the caller must already have found the line that
// holds the caret.
bool DesignOperations::IsCaretAtElementStart(const TextInstr& line) {
    return line.IsCaretAtElementStart();
}

bool DesignOperations::IsCaretAtElementEnd(const TextInstr& line) {
    return line.IsCaretAtElementEnd();
}

namespace {

DesignOperations g_editorOperations;
// Null stands for the editor's own operations, so no setup call is needed before first use.
DesignOperations* g_operations = nullptr;

} // namespace

// The choice is made on each call; a reference kept by a caller would not follow a later
// replacement.
DesignOperations& design_operations() {
    return g_operations != nullptr ? *g_operations : g_editorOperations;
}

// Passing the returned pointer back restores the earlier state, including null for the default.
// The object is not copied, so it must outlive its time in place.
DesignOperations* set_design_operations(DesignOperations* operations) {
    DesignOperations* previous = g_operations;
    g_operations = operations;
    return previous;
}
