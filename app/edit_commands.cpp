/*
 * Sends the Edit commands either to the design editor or to the framework's text commands,
 * choosing afresh on each call by what is active at that moment. Cut, Copy and Paste hand the
 * active design window and the main frame's clipboard to design_operations(), and fall back to
 * their base class when either the window or the main frame is absent. Clear and Delete have no
 * such fallback: without a design window they are disabled, and invoking them does nothing.
 */
#include "app/edit_commands.h"

#include "app/design_operations.h"
#include "app/design_windows.h"
#include "app/main_frame.h"
#include "editor/design_window.h"
#include "editor/instr.h"

namespace {

bool isIdle(const DesignWindow& window) {
    return window.GetMode() == DesignWindow::kIdle;
}

// Answers 0 when the window has no current line, so the caller needs no null check of its own.
int currentKind(const DesignWindow& window) {
    const Instr* line = window.CurrentLine();
    return line != nullptr ? line->Kind() : 0;
}

} // namespace

bool EditCut::IsEnabled() const {
    const DesignWindow* window = active_design_window();
    if (window != nullptr && isIdle(*window)) {
        return true;
    }
    // Reached without a design window, and also with one that is in another mode than idle.
    return kvCutAction::IsEnabled();
}

void EditCut::Invoke() {
    DesignWindow* window = active_design_window();
    CMainFrame* frame = main_frame();
    if (window == nullptr || frame == nullptr) {
        kvCutAction::Invoke();
        return;
    }
    design_operations().CutSelection(*window, frame->Clipboard());
}

bool EditCopy::IsEnabled() const {
    return is_design_frame_active() || kvCopyAction::IsEnabled();
}

void EditCopy::Invoke() {
    DesignWindow* window = active_design_window();
    CMainFrame* frame = main_frame();
    if (window == nullptr || frame == nullptr) {
        kvCopyAction::Invoke();
        return;
    }
    design_operations().CopySelection(*window, frame->Clipboard());
}

bool EditPaste::IsEnabled() const {
    if (!is_design_frame_active()) {
        return kvPasteAction::IsEnabled();
    }
    CMainFrame* frame = main_frame();
    return frame != nullptr && !frame->Clipboard().empty();
}

void EditPaste::Invoke() {
    DesignWindow* window = active_design_window();
    CMainFrame* frame = main_frame();
    if (window == nullptr || frame == nullptr) {
        kvPasteAction::Invoke();
        return;
    }
    // Invoke does not ask IsEnabled, so the clipboard is tested again here; an empty one leaves
    // the design as it is.
    if (!frame->Clipboard().empty()) {
        design_operations().Paste(*window, frame->Clipboard());
    }
}

EditClear::EditClear() : ZVAction("Clear Instruction", kId, 0, 0) {}

bool EditClear::IsEnabled() const {
    const DesignWindow* window = active_design_window();
    return window != nullptr && isIdle(*window) && currentKind(*window) != Instr::kBlank;
}

void EditClear::Invoke() {
    if (DesignWindow* window = active_design_window(); window != nullptr) {
        design_operations().ClearSelection(*window);
    }
}

EditDelete::EditDelete() : ZVAction("Delete Instruction", kId, 0, 0) {}

bool EditDelete::IsEnabled() const {
    const DesignWindow* window = active_design_window();
    // The window itself is asked whether the current line is its last one, so no line is
    // dereferenced here.
    return window != nullptr && isIdle(*window) && !window->IsLastLine(window->CurrentLine());
}

void EditDelete::Invoke() {
    if (DesignWindow* window = active_design_window(); window != nullptr) {
        design_operations().DeleteSelection(*window);
    }
}
