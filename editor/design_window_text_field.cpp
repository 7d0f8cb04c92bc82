// The Text Field dialog as Design > Text Field runs it.

#include <memory>

#include "editor/design_window.h"
#include "model/io_text_chunk_class.h"
#include "platform/core/message_box.h"

int DesignWindow::RunTextFieldDlg(DesignView* /*view*/, std::unique_ptr<IOTextChunkClass>& /*field*/,
                                  bool /*headerFooter*/, bool /*entityComparison*/, GlmDataFile* /*glm*/) {
    // Seam: the Text Field dialog comes with its own work; until then nothing opens.
    return IDCANCEL;
}
