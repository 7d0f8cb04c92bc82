#include "platform/kvio/kvio_record_guard.h"

#include "platform/core/account_key.h"
#include "platform/core/text.h"
#include "platform/kvio/kvio_log.h"
#include "platform/kvio/sqlite_db.h"
#include "platform/security/record_security.h"

namespace platform {

namespace {
PrefixGuard& guard() {
    static PrefixGuard g;
    return g;
}

std::string folder_of_store(const SqliteDb& db) {
    const std::string& path = db.Path();
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// The prefix key of the first `parts` levels of an account or a deeper prefix key.
std::string leading_key(const std::string& key, int parts) {
    std::string account = key;
    const auto width = static_cast<std::size_t>(xk_definition().TotalWidth());
    if (account.size() < width) {
        account.resize(width, ' ');
    }
    const short section = parts == 1 ? 1 : parts == 2 ? 9 : 10;
    return xk_get_section(kGLAccountKey, section, account);
}

// A higher-level prefix is seen when some deepest-level prefix under it is. A store that cannot be
// read shows nothing under it.
bool some_deepest_granted(SqliteDb& db, const RecordSecurityRights& rights, int level, const std::string& key,
                          int levels) {
    auto stmt = db.Prepare("SELECT key FROM prefix WHERE level = ? AND substr(key, 1, ?) = ? COLLATE NOCASE");
    if (!stmt.Valid()) {
        kvio_log("record security: the prefixes of " + db.Path() + " cannot be read: " + db.LastError());
        return false;
    }
    stmt.Bind(1, levels).Bind(2, static_cast<std::int64_t>(key.size())).Bind(3, key);
    while (stmt.Row()) {
        const std::string deeper = stmt.Text(0);
        if (equalsNoCase(leading_key(deeper, level), key) && rights.Granted(levels, deeper)) {
            return true;
        }
    }
    if (stmt.Failed()) {
        kvio_log("record security: the prefixes of " + db.Path() + " cannot be read: " + db.LastError());
    }
    return false;
}
} // namespace

bool prefix_refused(SqliteDb& db, int level, const std::string& key) {
    if (guard()) {
        return guard()(level, key);
    }
    const auto rights = record_security_rights(folder_of_store(db));
    if (!rights->Restricts(kGLMasterFileType)) {
        return false;
    }
    if (rights->Granted(level, key)) {
        return false;
    }
    const int levels = xk_num_sections(kGLAccountKey);
    if (level >= levels) {
        return true;
    }
    return !some_deepest_granted(db, *rights, level, key, levels);
}

bool account_refused(SqliteDb& db, const std::string& accountKey) {
    const int levels = xk_num_sections(kGLAccountKey);
    if (levels == 0) {
        return false;
    }
    if (!guard() && !record_security_rights(folder_of_store(db))->Restricts(kGLMasterFileType)) {
        return false;
    }
    return prefix_refused(db, levels, leading_key(accountKey, levels));
}

void set_prefix_guard(PrefixGuard g) {
    guard() = std::move(g);
}

bool prefix_refused(int level, const std::string& key) {
    return guard() && guard()(level, key);
}

bool account_refused(const std::string& accountKey) {
    if (!guard()) {
        return false;
    }
    const int levels = xk_num_sections(kGLAccountKey);
    if (levels == 0) {
        return false;
    }
    const short section = levels == 1 ? 1 : levels == 2 ? 9 : 10;
    return guard()(levels, xk_get_section(kGLAccountKey, section, accountKey));
}

} // namespace platform
