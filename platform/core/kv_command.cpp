/*
 * Keeps a process-wide list of raw pointers to live commands, in order of construction. The base
 * constructor adds a command and the base destructor removes it; the list owns nothing, so a
 * pointer from a lookup is valid only while the command's owner keeps it. The mutex guards the
 * list, not the commands found through it.
 */
#include "platform/core/kv_command.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "platform/core/kv_task.h"

namespace {

std::mutex g_mutex;
// Live commands, the newest last.
std::vector<kvCommand*> g_commands;

template <typename T> T* findNewest(unsigned short id) {
    std::lock_guard lock(g_mutex);
    for (auto it = g_commands.rbegin(); it != g_commands.rend(); ++it) {
        if ((*it)->ID() != id) {
            continue;
        }
        // A command with the right id but another type is passed over, so an older task is still
        // found behind a newer action that shares its id.
        if (auto* found = dynamic_cast<T*>(*it)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

kvCommand::kvCommand(std::string name, unsigned short id, unsigned short image)
    : m_name(std::move(name)), m_id(id), m_image(image) {
    std::lock_guard lock(g_mutex);
    g_commands.push_back(this);
}

kvCommand::~kvCommand() {
    std::lock_guard lock(g_mutex);
    g_commands.erase(std::remove(g_commands.begin(), g_commands.end(), this), g_commands.end());
}

kvAction::kvAction(std::string name, unsigned short id, unsigned short image, unsigned short flags)
    : kvCommand(std::move(name), id, image), m_flags(flags) {}

namespace platform {

kvTask* findTask(unsigned short id) {
    return findNewest<kvTask>(id);
}

kvAction* findAction(unsigned short id) {
    return findNewest<kvAction>(id);
}

std::vector<unsigned short> registeredCommandIds() {
    std::lock_guard lock(g_mutex);
    std::vector<unsigned short> ids;
    ids.reserve(g_commands.size());
    for (const kvCommand* command : g_commands) {
        ids.push_back(command->ID());
    }
    return ids;
}

} // namespace platform
