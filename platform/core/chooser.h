#pragma once

#include <functional>
#include <string>

// File and folder choosers: the one way the system asks the user for a folder, a file to open or a
// file to write. Every chooser of the program runs through here.
//
// Who answers, in this order: the hook that tests install (no window appears); in an unattended run
// nobody (the chooser counts as cancelled and the request is logged); otherwise the interactive
// presenter the program installs (platform/ui/file_chooser_qt.h). A process with no presenter
// behaves as unattended, so nothing ever waits for a user who is not there.

class QFileDialog;

namespace platform {

enum class ChooserKind {
    Folder,   // an existing folder
    OpenFile, // an existing file
    SaveFile, // a file to write, existing or not
};

// Statuses of an answer.
inline constexpr int kChooserChosen = 0;
inline constexpr int kChooserCancelled = 1;

struct ChooserRequest {
    ChooserKind kind = ChooserKind::Folder;
    std::string title;
    std::string folder;      // where the chooser starts; empty: the working folder
    std::string name;        // the file name offered first (a file chooser); empty: none
    std::string extension;   // files of this extension only, without the dot ("ZVD"), or of several
                             // separated by ';' ("BMP;PNG"); empty: all
    std::string description; // what those files are ("Statement design")
    std::string acceptText;  // the text of the accept button; empty: the chooser's own
    // Called with the chooser's dialog when it is first shown, so that its caller may adjust its
    // controls; a chooser answered without a window (a test's hook) never calls it.
    std::function<void(QFileDialog&)> onShown;
};

struct ChooserAnswer {
    int status = kChooserCancelled;
    std::string folder; // the chosen folder, or the folder of the chosen file
    std::string name;   // the chosen file's name, without folder; empty for a folder chooser

    bool chosen() const { return status == kChooserChosen; }
    // The folder, or the folder and the name joined with '/'.
    std::string path() const;
};

using ChooserAnswerer = std::function<ChooserAnswer(const ChooserRequest&)>;

// Installs the hook that answers every chooser before anyone else (tests); returns the one it
// replaces. An empty hook removes it.
ChooserAnswerer setChooserHook(ChooserAnswerer hook);

// Installs the interactive presenter; returns the one it replaces.
ChooserAnswerer setChooserPresenter(ChooserAnswerer presenter);

// Runs a chooser. An answer that says chosen but names no folder counts as cancelled.
ChooserAnswer runChooser(const ChooserRequest& request);

} // namespace platform
