/*
 * Picks who answers a chooser request and tidies the answer before the caller sees it. The hook
 * and the presenter are process-wide and share one mutex; runChooser copies both under the lock
 * and calls them after releasing it, so an answerer may itself install another one or run a nested
 * chooser without deadlock.
 */
#include "platform/core/chooser.h"

#include <mutex>
#include <utility>

#include "platform/core/app_context.h"
#include "platform/core/command_log.h"

namespace platform {

namespace {

std::mutex g_mutex;
ChooserAnswerer g_hook;
ChooserAnswerer g_presenter;

} // namespace

std::string ChooserAnswer::path() const {
    if (name.empty()) {
        return folder;
    }
    if (folder.empty() || folder.back() == '/') {
        return folder + name;
    }
    return folder + "/" + name;
}

ChooserAnswerer setChooserHook(ChooserAnswerer hook) {
    std::lock_guard lock(g_mutex);
    return std::exchange(g_hook, std::move(hook));
}

ChooserAnswerer setChooserPresenter(ChooserAnswerer presenter) {
    std::lock_guard lock(g_mutex);
    return std::exchange(g_presenter, std::move(presenter));
}

ChooserAnswer runChooser(const ChooserRequest& request) {
    ChooserAnswerer hook;
    ChooserAnswerer presenter;
    {
        std::lock_guard lock(g_mutex);
        hook = g_hook;
        presenter = g_presenter;
    }
    ChooserAnswer answer;
    if (hook) {
        answer = hook(request);
    } else if (KVGetApp()->IsUnattended() || !presenter) {
        x_log(runningCommand(), "The chooser \"" + request.title + "\" needs a user; it was cancelled.");
        return answer;
    } else {
        answer = presenter(request);
    }
    // This demotion comes before the clearing below, so a name returned without a folder is wiped
    // too and callers can test the folder alone.
    if (answer.chosen() && answer.folder.empty()) {
        answer.status = kChooserCancelled;
    }
    if (!answer.chosen()) {
        answer.folder.clear();
        answer.name.clear();
    }
    return answer;
}

} // namespace platform
