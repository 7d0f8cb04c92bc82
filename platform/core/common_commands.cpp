/*
 * Connects the framework's menu commands to the code that performs them. Window commands are
 * forwarded by id to a handler held in an atomic pointer, which must stay alive while it is
 * installed. Open Company runs as a task instead: it asks for a folder, opens it, makes the
 * company current and then lets the application reset its commands.
 */
#include "platform/core/common_commands.h"

#include <atomic>
#include <memory>
#include <utility>

#include "platform/core/app_context.h"
#include "platform/core/chooser.h"
#include "platform/core/company.h"
#include "platform/core/kv_main_app.h"
#include "platform/core/message_box.h"

namespace platform {

namespace {

std::atomic<CommonCommandHandler*> g_handler{nullptr};

} // namespace

CommonCommandHandler* setCommonCommandHandler(CommonCommandHandler* handler) {
    return g_handler.exchange(handler);
}

CommonCommandHandler* commonCommandHandler() {
    return g_handler.load();
}

bool openCompanyFolder(const std::string& folder) {
    std::string why;
    // The new company is opened before the current one is touched, so a failure leaves the
    // previous company in use.
    std::shared_ptr<Company> company = Company::open(folder, &why);
    if (!company) {
        AfxMessageBox("The company folder " + folder + " could not be opened: " + why, MB_ICONEXCLAMATION);
        return false;
    }
    setCurrentCompany(std::move(company));
    return true;
}

std::string chooseCompanyFolder() {
    ChooserRequest request;
    request.kind = ChooserKind::Folder;
    request.title = "Open Company";
    if (const std::shared_ptr<Company> current = currentCompany(); current) {
        request.folder = current->folder();
    }
    // runChooser clears the folder of a cancelled answer, so an empty result means that nothing
    // was chosen.
    return runChooser(request).folder;
}

} // namespace platform

kvFrameworkAction::kvFrameworkAction(std::string name, unsigned short id)
    : kvAction(std::move(name), id, 0, 0) {}

bool kvFrameworkAction::IsEnabled() const {
    const platform::CommonCommandHandler* handler = platform::commonCommandHandler();
    return handler != nullptr && handler->IsEnabled(ID());
}

void kvFrameworkAction::Invoke() {
    // The pointer is loaded once, so the handler tested is the one called even if another is
    // installed meanwhile. IsEnabled is not asked again here.
    if (platform::CommonCommandHandler* handler = platform::commonCommandHandler(); handler != nullptr) {
        handler->Invoke(ID());
    }
}

kvCutAction::kvCutAction() : kvFrameworkAction("Cut", kvIdCut) {}
kvCopyAction::kvCopyAction() : kvFrameworkAction("Copy", kvIdCopy) {}
kvPasteAction::kvPasteAction() : kvFrameworkAction("Paste", kvIdPaste) {}

kvUnavailableAction::kvUnavailableAction(std::string name, unsigned short id)
    : kvAction(std::move(name), id, 0, 0) {}

kvOpenFolderTask::kvOpenFolderTask() : kvTask("Open Company", 4, kvIdOpenCompany, 0, {}, {}) {}

void kvOpenFolderTask::Start() {
    kvTask::Start();
    const std::string folder = platform::chooseCompanyFolder();
    if (folder.empty()) {
        SetStatus(kvTaskStatusCancelled);
        End(0);
        return;
    }
    if (!platform::openCompanyFolder(folder)) {
        SetStatus(kvTaskStatusEnded);
        End(0);
        return;
    }
    // This runs after the new company has become current, so the reset sees the new one. With an
    // application that is not a kvMainApp the cast gives null and the step is skipped.
    if (auto* app = dynamic_cast<kvMainApp*>(KVGetApp()); app != nullptr) {
        app->ResetCompanyCommands();
    }
    End(0);
}

kvNewFolderTask::kvNewFolderTask() : kvTask("New Company", 4, kvIdNewCompany, 0, {}, {}) {}

void kvNewFolderTask::Start() {
    kvTask::Start();
    SetStatus(kvTaskStatusEnded);
    End(0);
}
