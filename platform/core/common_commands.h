#pragma once

#include <string>

#include "platform/core/kv_command.h"
#include "platform/core/kv_task.h"

// The framework's common commands of the main menu, made by kvMainApp::NewCommonCommands.
//
// Open Company (1110) runs here. The commands that act on windows (Exit, Cascade, Tile, Cut, Copy,
// Paste, Print Setup, About) hand their id to the common-command handler that the user interface
// installs (platform/ui/common_commands_ui.h); while none is installed they are disabled. Every other
// framework command of the menu is kept for its entry and never enabled.

// Ids of the framework's commands that do something.
inline constexpr unsigned short kvIdNewCompany = 1100;
inline constexpr unsigned short kvIdOpenCompany = 1110;
inline constexpr unsigned short kvIdPrintSetup = 1230;
inline constexpr unsigned short kvIdExit = 1999;
inline constexpr unsigned short kvIdCut = 2010;
inline constexpr unsigned short kvIdCopy = 2020;
inline constexpr unsigned short kvIdPaste = 2030;
inline constexpr unsigned short kvIdCascade = 8010;
inline constexpr unsigned short kvIdTile = 8020;
inline constexpr unsigned short kvIdAbout = 9999;

namespace platform {

// What the user interface does for the framework's window commands, by command id.
class CommonCommandHandler {
public:
    virtual ~CommonCommandHandler() = default;
    virtual bool IsEnabled(unsigned short id) const = 0;
    virtual void Invoke(unsigned short id) = 0;
};

// Installs the handler (not owned; null removes it); returns the one it replaces.
CommonCommandHandler* setCommonCommandHandler(CommonCommandHandler* handler);
CommonCommandHandler* commonCommandHandler();

} // namespace platform

// A framework command carried out by the common-command handler.
class kvFrameworkAction : public kvAction {
public:
    kvFrameworkAction(std::string name, unsigned short id);
    bool IsEnabled() const override;
    void Invoke() override;
};

// Cut, copy and paste in the text control that has the focus.
class kvCutAction : public kvFrameworkAction {
public:
    kvCutAction();
};
class kvCopyAction : public kvFrameworkAction {
public:
    kvCopyAction();
};
class kvPasteAction : public kvFrameworkAction {
public:
    kvPasteAction();
};

// A framework command of the menu whose work this framework does not do: its entry shows disabled
// and invoking it does nothing.
class kvUnavailableAction : public kvAction {
public:
    kvUnavailableAction(std::string name, unsigned short id);
    bool IsEnabled() const override { return false; }
    void Invoke() override {}
};

// Open Company (1110): the folder chooser; the chosen company becomes the current one, then the
// application's ResetCompanyCommands runs. A cancelled chooser changes nothing (status 2); a folder
// that is not a company is told and changes nothing (status 3).
class kvOpenFolderTask : public kvTask {
public:
    kvOpenFolderTask();
    void Start() override;
};

// New Company (1100): a company needs the GL module's ledger, which the data tool makes and the
// program does not, so the command is never enabled; a run started anyway ends at once, not done.
class kvNewFolderTask : public kvTask {
public:
    kvNewFolderTask();
    bool IsEnabled() const override { return false; }
    void Start() override;
};

namespace platform {

// Opens the company in `folder` and makes it current; false when it is no company, after telling
// the user why.
bool openCompanyFolder(const std::string& folder);

// The folder chooser of Open Company, starting at the current company's folder.
std::string chooseCompanyFolder();

} // namespace platform
