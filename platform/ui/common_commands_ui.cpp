/*
 * Carries out the common commands on the main frame and on the line edit that has the focus, both
 * looked up afresh at each call. IsEnabled holds the conditions, and Invoke checks them again
 * before it acts, so its switch can use the frame and the edit without further tests.
 * installInteractiveServices registers one handler and the Qt presenters, then applies the stored
 * print setup.
 */
#include "platform/ui/common_commands_ui.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMdiArea>

#include "platform/core/app_context.h"
#include "platform/core/message_box.h"
#include "platform/ui/file_chooser_qt.h"
#include "platform/ui/kv_app_frame.h"
#include "platform/ui/list_chooser_qt.h"
#include "platform/ui/message_box_qt.h"
#include "platform/ui/print_setup_dlg.h"

namespace {

bool clipboardHasText() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    // A clipboard that holds only an image has no text, so Paste stays disabled.
    return clipboard != nullptr && !clipboard->text().isEmpty();
}

} // namespace

QLineEdit* kvCommonCommandsUi::FocusedLineEdit() {
    QWidget* focus = QApplication::focusWidget();
    // Qt reports no focus widget while another application is active; the frame still remembers
    // which of its children had the focus last.
    if (focus == nullptr) {
        if (const kvAppFrame* frame = KVGetApp()->MainWindow(); frame != nullptr) {
            focus = frame->focusWidget();
        }
    }
    // The cast gives null both for no widget and for one of another kind.
    return qobject_cast<QLineEdit*>(focus);
}

std::string kvCommonCommandsUi::AboutText() {
    const kvApplication* app = KVGetApp();
    return app->Name() + "\nVersion " + app->Version();
}

bool kvCommonCommandsUi::IsEnabled(unsigned short id) const {
    const kvAppFrame* frame = KVGetApp()->MainWindow();
    if (frame == nullptr) {
        return false;
    }
    const QLineEdit* edit = FocusedLineEdit();
    switch (id) {
    case kvIdExit:
    case kvIdPrintSetup:
    case kvIdAbout:
        return true;
    case kvIdCascade:
    case kvIdTile:
        return !frame->MdiArea()->subWindowList().isEmpty();
    // Cut changes the text and so needs a writable edit as well as a selection; Copy also works in
    // a read-only one.
    case kvIdCut:
        return edit != nullptr && !edit->isReadOnly() && edit->hasSelectedText();
    case kvIdCopy:
        return edit != nullptr && edit->hasSelectedText();
    case kvIdPaste:
        return edit != nullptr && !edit->isReadOnly() && clipboardHasText();
    default:
        return false;
    }
}

void kvCommonCommandsUi::Invoke(unsigned short id) {
    kvAppFrame* frame = KVGetApp()->MainWindow();
    // This check is what keeps the edit pointer below from being null: Cut, Copy and Paste are
    // enabled only with a focused line edit. An unknown id ends here too.
    if (frame == nullptr || !IsEnabled(id)) {
        return;
    }
    QLineEdit* edit = FocusedLineEdit();
    switch (id) {
    case kvIdExit:
        // close() sends a close event, which the frame may still refuse.
        frame->close();
        break;
    case kvIdCascade:
        frame->MdiArea()->cascadeSubWindows();
        break;
    case kvIdTile:
        frame->MdiArea()->tileSubWindows();
        break;
    case kvIdCut:
        edit->cut();
        break;
    case kvIdCopy:
        edit->copy();
        break;
    case kvIdPaste:
        edit->paste();
        break;
    case kvIdPrintSetup:
        platform::print::runPrintSetup(frame);
        break;
    case kvIdAbout:
        platform::messageBox(AboutText(), "About " + KVGetApp()->Name(), MB_OK | MB_ICONINFORMATION);
        break;
    default:
        break;
    }
}

namespace platform {

void installInteractiveServices() {
    // Static because its address is handed to setCommonCommandHandler and must stay valid after
    // this function returns; a repeated call registers the same object.
    static kvCommonCommandsUi handler;
    setMessageBoxPresenter(qtMessageBoxPresenter());
    setChooserPresenter(qtChooserPresenter());
    setListChooserPresenter(qtListChooserPresenter());
    setCommonCommandHandler(&handler);
    print::applyStoredPrintSetup();
}

} // namespace platform
