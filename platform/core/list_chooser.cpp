/*
 * Passes a list request to the installed hook or presenter and accepts the answer only when its
 * key is in the list. Both answerers are process-wide and are swapped and copied under one mutex.
 * listStartIndex stands apart: it turns the request's start key into a position in the list.
 */
#include "platform/core/list_chooser.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "platform/core/app_context.h"
#include "platform/core/command_log.h"
#include "platform/core/text.h"

namespace platform {

namespace {

std::mutex g_mutex;
ListChooserAnswerer g_hook;
ListChooserAnswerer g_presenter;

} // namespace

ListChooserAnswerer setListChooserHook(ListChooserAnswerer hook) {
    std::lock_guard lock(g_mutex);
    return std::exchange(g_hook, std::move(hook));
}

ListChooserAnswerer setListChooserPresenter(ListChooserAnswerer presenter) {
    std::lock_guard lock(g_mutex);
    return std::exchange(g_presenter, std::move(presenter));
}

bool runListChooser(const ListChoiceRequest& request, std::string& picked) {
    ListChooserAnswerer hook;
    ListChooserAnswerer presenter;
    {
        // Copies let the answerer run without the lock, so a long wait for the user blocks no one
        // who installs another.
        std::lock_guard lock(g_mutex);
        hook = g_hook;
        presenter = g_presenter;
    }
    std::string answer;
    bool chosen = false;
    if (hook) {
        chosen = hook(request, answer);
    } else if (KVGetApp()->IsUnattended() || !presenter) {
        x_log(runningCommand(), "The list \"" + request.title + "\" needs a user; nothing was picked.");
        return false;
    } else {
        chosen = presenter(request, answer);
    }
    const bool listed = std::any_of(request.entries.begin(), request.entries.end(),
                                    [&answer](const ListChoiceEntry& entry) { return entry.key == answer; });
    if (!chosen || !listed) {
        return false;
    }
    // Written only after both checks, so a false result leaves the caller's value as it was.
    picked = answer;
    return true;
}

int listStartIndex(const ListChoiceRequest& request) {
    if (request.entries.empty()) {
        return -1;
    }
    for (std::size_t i = 0; i < request.entries.size(); ++i) {
        if (request.entries[i].key == request.start) {
            return static_cast<int>(i);
        }
    }
    // Reached only without an exact match. With keys "ABC" and "AB", start "AB" has already
    // answered 1, while "ab" gets here and answers 0.
    const std::string start = toUpper(request.start);
    for (std::size_t i = 0; i < request.entries.size(); ++i) {
        // A search limited to position 0 tests the beginning alone; an empty start therefore
        // matches the first entry.
        if (toUpper(request.entries[i].key).rfind(start, 0) == 0) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

} // namespace platform
