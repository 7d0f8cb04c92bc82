// The Text Field dialog as Design > Text Field runs it.

#include <memory>

#include "editor/design_view.h"
#include "editor/design_window.h"
#include "editor/text_field_dlg.h"
#include "model/io_text_chunk_class.h"
#include "platform/core/message_box.h"

int DesignWindow::RunTextFieldDlg(DesignView* view, std::unique_ptr<IOTextChunkClass>& field,
                                  bool headerFooter, bool entityComparison, GlmDataFile* glm) {
    TextFieldDlg dialog(view, nullptr, headerFooter, entityComparison, glm);
    const int result = dialog.DoModal();
    // The caller's field is replaced only on IDOK, when the dialog gives up the chunk it built;
    // after another result it stays as it was, so the returned code tells which happened.
    if (result == IDOK) {
        field = dialog.TakeNewChunk();
    }
    return result;
}
