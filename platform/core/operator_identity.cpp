#include "platform/core/operator_identity.h"

#include <mutex>
#include <optional>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

std::mutex g_mutex;
std::optional<std::string> g_testLogin;

} // namespace

// Tests stand in another operator through this entry point. Its only declaration is in the test
// support library (tests/support/operator_override.h), so the program has no way to reach it.
void overrideOperatorLoginForTests(std::optional<std::string> login) {
    std::lock_guard lock(g_mutex);
    g_testLogin = std::move(login);
}

std::string operatorLogin() {
    {
        std::lock_guard lock(g_mutex);
        if (g_testLogin) {
            return *g_testLogin;
        }
    }
    const uid_t uid = ::geteuid();
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name) {
        return found->pw_name;
    }
    return std::to_string(uid);
}

} // namespace platform
