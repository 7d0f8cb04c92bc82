#include "platform/kvio/kvio_record_guard.h"

#include "platform/core/account_key.h"

namespace platform {

namespace {
PrefixGuard& guard() {
    static PrefixGuard g;
    return g;
}
} // namespace

void set_prefix_guard(PrefixGuard g) {
    guard() = std::move(g);
}

bool prefix_refused(int level, const std::string& key) {
    return guard() && guard()(level, key);
}

bool account_refused(const std::string& accountKey) {
    if (!guard())
        return false;
    const int levels = xk_num_sections(kGLAccountKey);
    if (levels == 0)
        return false;
    const short section = levels == 1 ? 1 : levels == 2 ? 9 : 10;
    return guard()(levels, xk_get_section(kGLAccountKey, section, accountKey));
}

} // namespace platform
