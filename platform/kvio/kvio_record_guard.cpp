/*
 * Decides whether a prefix key or an account of a ledger may be seen. An installed guard answers
 * first; otherwise the rights found for the store's folder do. An account is reduced to its
 * deepest-level prefix and then judged like any prefix. The guard is shared by the whole process,
 * and replacing it moves the generation number by which readers notice that earlier verdicts are
 * out of date.
 */
#include "platform/kvio/kvio_record_guard.h"

#include "platform/core/account_key.h"
#include "platform/core/text.h"
#include "platform/kvio/kvio_log.h"
#include "platform/kvio/sqlite_db.h"
#include "platform/security/record_security.h"

#include <atomic>

namespace platform {

namespace {
// An empty function converts to false, so testing guard() tells whether one is installed.
PrefixGuard& guard() {
    static PrefixGuard g;
    return g;
}

// A path of "data/acme/company.sqlite" gives "data/acme"; a bare file name gives ".", the current
// folder.
std::string folder_of_store(const SqliteDb& db) {
    const std::string& path = db.Path();
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

RecordVerdict verdict_of(bool refused) {
    return refused ? RecordVerdict::Refused : RecordVerdict::Seen;
}

// The key section of the first `parts` prefix levels (1 A, 2 AB, 3 ABC).
short section_of_levels(int parts) {
    return parts == 1 ? 1 : parts == 2 ? 9 : 10;
}

// The prefix key of the first `parts` levels of an account or a deeper prefix key.
std::string leading_key(const AccountKeyDefinition& keys, const std::string& key, int parts) {
    // Section is given a key of at least full account width. With a total width of 10, a
    // 4-character prefix key gets 6 blanks; a longer key is not cut.
    std::string account = key;
    const auto width = static_cast<std::size_t>(keys.TotalWidth());
    if (account.size() < width) {
        account.resize(width, ' ');
    }
    return keys.Section(section_of_levels(parts), account);
}

// A higher-level prefix is seen when some deepest-level prefix under it is.
RecordVerdict some_deepest_granted(SqliteDb& db, const RecordSecurityRights& rights, int level,
                                   const std::string& key, int levels) {
    // The query only narrows the candidates by their leading characters. Each one is then cut by
    // the key definition and compared again, and the first one granted settles the answer.
    auto stmt = db.Prepare("SELECT key FROM prefix WHERE level = ? AND substr(key, 1, ?) = ? COLLATE NOCASE");
    if (!stmt.Valid()) {
        kvio_log("record security: the prefixes of " + db.Path() + " cannot be read: " + db.LastError());
        return RecordVerdict::Unreadable;
    }
    stmt.Bind(1, levels).Bind(2, static_cast<std::int64_t>(key.size())).Bind(3, key);
    while (stmt.Row()) {
        const std::string deeper = stmt.Text(0);
        if (equalsNoCase(leading_key(rights.Keys(), deeper, level), key) && rights.Granted(levels, deeper)) {
            return RecordVerdict::Seen;
        }
    }
    // Row() is false at the end and on an error alike, so a failed read has to be told apart
    // before answering Refused.
    if (stmt.Failed()) {
        kvio_log("record security: the prefixes of " + db.Path() + " cannot be read: " + db.LastError());
        return RecordVerdict::Unreadable;
    }
    return RecordVerdict::Refused;
}

RecordVerdict judge_prefix(SqliteDb& db, const RecordSecurityRights& rights, int level,
                           const std::string& key) {
    // Unreadable rights are ruled out first, so they never count as unrestricted.
    if (rights.Unreadable()) {
        return RecordVerdict::Unreadable;
    }
    if (!rights.Restricts(kGLMasterFileType) || rights.Granted(level, key)) {
        return RecordVerdict::Seen;
    }
    // With three levels, an ungranted level 3 key is refused here, while an ungranted level 1 key
    // may still be seen through a level 3 prefix under it.
    const int levels = rights.Keys().PrefixCount();
    if (level >= levels) {
        return RecordVerdict::Refused;
    }
    return some_deepest_granted(db, rights, level, key, levels);
}
} // namespace

RecordVerdict prefix_verdict(SqliteDb& db, int level, const std::string& key) {
    if (guard()) {
        return verdict_of(guard()(level, key));
    }
    return judge_prefix(db, *record_security_rights(folder_of_store(db)), level, key);
}

RecordVerdict account_verdict(SqliteDb& db, const std::string& accountKey) {
    if (guard()) {
        // Under a guard the key is cut by the current account-key definition, not by the one held
        // in the store's rights. With two levels the guard is asked about the AB key.
        const int levels = xk_num_sections(kGLAccountKey);
        return levels == 0 ? RecordVerdict::Seen
                           : verdict_of(guard()(levels, leading_key(xk_definition(), accountKey, levels)));
    }
    const auto rights = record_security_rights(folder_of_store(db));
    if (rights->Unreadable()) {
        return RecordVerdict::Unreadable;
    }
    if (!rights->Restricts(kGLMasterFileType)) {
        return RecordVerdict::Seen;
    }
    const int levels = rights->Keys().PrefixCount();
    // A key without prefixes has nothing to judge, so the account is seen.
    if (levels == 0) {
        return RecordVerdict::Seen;
    }
    return judge_prefix(db, *rights, levels, leading_key(rights->Keys(), accountKey, levels));
}

namespace {
std::atomic<std::uint64_t> g_guardChanges{0};
}

// False does not mean that some account is refused, only that each must be asked. Unreadable
// rights give false too, so that account_verdict can report them.
bool every_account_seen(SqliteDb& db) {
    if (guard()) {
        return false;
    }
    const auto rights = record_security_rights(folder_of_store(db));
    return !rights->Unreadable() &&
           (!rights->Restricts(kGLMasterFileType) || rights->Keys().PrefixCount() == 0);
}

std::uint64_t record_verdict_generation() {
    // Both counts only grow, so their sum moves whenever either does.
    return record_security_generation() + g_guardChanges.load();
}

// An empty function removes the guard and hands the decision back to the rights. The count is
// raised after the change, so the new number stands for the new guard.
void set_prefix_guard(PrefixGuard g) {
    guard() = std::move(g);
    g_guardChanges.fetch_add(1);
}

// Consults the installed guard alone and answers false without one; prefix_verdict is the call
// that weighs the operator's rights.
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
    // With three levels the guard gets section 10, the ABC key.
    return guard()(levels, xk_get_section(kGLAccountKey, section_of_levels(levels), accountKey));
}

} // namespace platform
