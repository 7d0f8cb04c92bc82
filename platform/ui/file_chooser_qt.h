#pragma once

#include <memory>

#include "platform/core/chooser.h"

class QFileDialog;

namespace platform {

// The presenter that shows Qt's own (non-native) file dialog for every chooser, parented on the main
// frame when there is one. A file filter matches its extension in any letter case.
ChooserAnswerer qtChooserPresenter();

// The dialog the presenter runs for `request`, set up but not shown: it starts in the request's
// folder, offers the request's name, lists the files of its extension in any
// letter case, and asks before a file to write replaces one that exists. The request's onShown runs
// when the dialog is first shown.
std::unique_ptr<QFileDialog> makeChooserDialog(const ChooserRequest& request);

// What an accepted dialog made by makeChooserDialog answers.
ChooserAnswer chooserAnswerOf(const QFileDialog& dialog, ChooserKind kind);

} // namespace platform
