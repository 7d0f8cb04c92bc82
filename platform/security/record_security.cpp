/*
 * Answers whether record security is on for a file type and which account keys the current
 * operator may reach. Operators, grants and switches live in a SQLite store per company folder; a
 * load turns them into one snapshot, cached by folder. The writing functions change the store and
 * then flush, so the next question loads afresh. A store that is there but cannot be used gives a
 * snapshot with security on for the GL master file and nothing granted. The snapshots, policies
 * and cache levels share one mutex, and a counter rises with each flush.
 */
#include "platform/security/record_security.h"

#include "platform/core/account_key.h"
#include "platform/core/app_context.h"
#include "platform/core/command_log.h"
#include "platform/core/company.h"
#include "platform/core/operator_identity.h"
#include "platform/core/text.h"
#include "platform/kvio/kvio_data_file.h"
#include "platform/kvio/sqlite_db.h"
#include "platform/security/rights_store_trust.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <utility>

namespace platform {

namespace {

// The rights store's tables. Version 1 added the switch; a store written before it had only the
// operators and the grants (in tables of the same shape, hence "IF NOT EXISTS").
const char* const kRightsSchemaComponent = "rights";
// Passed to ensureSchema together with upgrade_rights_store, which creates tables only when it
// comes from a version below 1. A higher version needs its own step there.
constexpr int kRightsSchemaVersion = 1;
// Logins compare by exact case, while file types ignore it, so "ab" and "AB" are one switch row.
// Grants have no unique key: an operator may hold several ranges, even equal ones.
const char* const kRightsSchema = R"sql(
CREATE TABLE IF NOT EXISTS operator (
    login TEXT NOT NULL PRIMARY KEY,
    display_name TEXT NOT NULL DEFAULT '',
    privileged INTEGER NOT NULL DEFAULT 0 CHECK (privileged IN (0, 1))
);
CREATE TABLE IF NOT EXISTS rls_grant (
    login TEXT NOT NULL REFERENCES operator (login) ON DELETE CASCADE,
    auth_def INTEGER NOT NULL CHECK (auth_def BETWEEN 1 AND 3),
    key_from TEXT NOT NULL,
    key_to TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS rls_grant_login ON rls_grant (login);
CREATE TABLE IF NOT EXISTS rls_switch (
    file_type TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,
    enabled INTEGER NOT NULL CHECK (enabled IN (0, 1))
);
)sql";

// Guards the three maps below. It is not recursive, so code that holds it must not call a function
// here that locks it.
std::mutex g_mutex;
// Snapshots by company folder. A caller that keeps its shared pointer goes on using the old
// snapshot after a flush.
std::map<std::string, std::shared_ptr<const RecordSecurityRights>> g_rights;
// Keyed, like the cache levels, by file number and authorisation definition number.
std::map<std::pair<short, short>, RLS_AUTH_POLICY> g_policies;
std::map<std::pair<short, short>, RLS_CACHE_LEVEL> g_cacheLevels;

void log_line(const std::string& text) {
    x_log(runningCommand(), text);
}

bool file_exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Where the rights store was kept before it had a folder of its own.
std::string old_rights_store_path(const std::string& folder) {
    return folder + "/" + kSecurityStoreName;
}

// Removes blanks only. A key part made of blanks becomes empty, which Granted then skips.
std::string trim_right(std::string text) {
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

// The first `parts` prefix parts of a prefix key, cut with `keys`.
std::string leading_parts(const AccountKeyDefinition& keys, const std::string& key, int parts) {
    // Widths are read from index 1, so part A is width[1]. With widths 2 and 3, the key "01123"
    // gives "01" for one part and "01123" for two.
    std::size_t width = 0;
    for (int s = 1; s <= parts && s <= 3; ++s) {
        width += static_cast<std::size_t>(keys.width[static_cast<std::size_t>(s)]);
    }
    // Trailing blanks must go because compare_prefix_keys looks at the length first: "01 " would
    // sort after "01".
    return trim_right(key.substr(0, std::min(width, key.size())));
}

// Both ends belong to the range and an empty end is open, so a grant with two empty ends covers
// every key at its level.
bool in_grant(const RlsGrant& grant, const std::string& key) {
    if (!grant.from.empty() && compare_prefix_keys(key, grant.from) < 0) {
        return false;
    }
    if (!grant.to.empty() && compare_prefix_keys(key, grant.to) > 0) {
        return false;
    }
    return true;
}

// The return value says whether the question could be asked, and `exists` holds the answer, so a
// missing table is not mistaken for a read error.
bool has_table(SqliteDb& db, const char* table, bool& exists, std::string& why) {
    auto stmt = db.Prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
    if (!stmt.Valid()) {
        why = db.LastError();
        return false;
    }
    stmt.Bind(1, table);
    exists = stmt.Row();
    if (stmt.Failed()) {
        why = db.LastError();
        return false;
    }
    return true;
}

// OldStore is kept apart from Failed because its remedy differs: the file is readable but lacks
// the switch table.
enum class SwitchRead { Read, OldStore, Failed };

// The file types switched on in the rights store.
SwitchRead read_switches(SqliteDb& db, std::vector<std::string>& enabled, std::string& why) {
    bool exists = false;
    if (!has_table(db, "rls_switch", exists, why)) {
        return SwitchRead::Failed;
    }
    if (!exists) {
        // A store of the time before the switch was kept here has its operators; a file without
        // them is no rights store at all.
        if (!has_table(db, "operator", exists, why)) {
            return SwitchRead::Failed;
        }
        if (!exists) {
            why = "it holds no rights";
            return SwitchRead::Failed;
        }
        return SwitchRead::OldStore;
    }
    auto stmt = db.Prepare("SELECT file_type FROM rls_switch WHERE enabled <> 0");
    if (!stmt.Valid()) {
        why = db.LastError();
        return SwitchRead::Failed;
    }
    while (stmt.Row()) {
        // Upper case here and in Enabled makes the later search independent of case.
        enabled.push_back(toUpper(stmt.Text(0)));
    }
    // Row gives false at the end and on an error alike. Without this test a list cut short would
    // pass for a complete one.
    if (stmt.Failed()) {
        why = db.LastError();
        return SwitchRead::Failed;
    }
    return SwitchRead::Read;
}

// The operator's row and grants; false when they cannot be read.
bool read_rights(SqliteDb& db, const std::string& login, bool& privileged, std::string& name,
                 std::vector<RlsGrant>& grants, std::string& why) {
    auto op = db.Prepare("SELECT privileged, display_name FROM operator WHERE login = ?");
    if (!op.Valid()) {
        why = db.LastError();
        return false;
    }
    op.Bind(1, login);
    // An operator without a row is no error: `privileged` and `name` keep the values the caller
    // gave them.
    if (op.Row()) {
        privileged = op.Int(0) != 0;
        name = op.Text(1);
    } else if (op.Failed()) {
        why = db.LastError();
        return false;
    }
    // The order does not affect access, since Granted stops at whichever grant matches first.
    auto stmt = db.Prepare("SELECT auth_def, key_from, key_to FROM rls_grant WHERE login = ? ORDER BY rowid");
    if (!stmt.Valid()) {
        why = db.LastError();
        return false;
    }
    stmt.Bind(1, login);
    while (stmt.Row()) {
        grants.push_back({static_cast<int>(stmt.Int(0)), stmt.Text(1), stmt.Text(2)});
    }
    if (stmt.Failed()) {
        why = db.LastError();
        return false;
    }
    return true;
}

// The account-key definition of the company in `folder`.
bool read_keys(const std::string& folder, AccountKeyDefinition& keys, std::string& why) {
    SqliteDb db;
    // The definition is read only once the database is open, and LastError serves for either
    // failure.
    if (!db.Open(folder + "/" + Company::kDatabaseName, SqliteDb::Mode::ReadOnly) ||
        !xk_read_definition(db, keys)) {
        why = db.LastError();
        return false;
    }
    return true;
}

// The folder of the file open under a number, else the current company's.
std::string folder_of_file(short fileNumber) {
    // A number with no open file, or a file without a folder, falls through to the current
    // company. The result can still be empty, which xio_rls_get_enabled_state tests for.
    if (const kvioFile* file = xio_find_file(fileNumber); file && file->IsOpen() && !file->Folder().empty()) {
        return file->Folder();
    }
    return kvio_company_folder();
}

} // namespace

std::string rights_store_path(const std::string& folder) {
    return folder + "/" + kSecurityFolderName + "/" + kSecurityStoreName;
}

// A shorter key sorts before a longer one, and only equal lengths are compared as text, ignoring
// case. So "9" comes before "10", and the range "10" to "20" leaves out both "5" and "150".
int compare_prefix_keys(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return a.size() < b.size() ? -1 : 1;
    }
    return compareNoCase(a, b);
}

bool RecordSecurityRights::Enabled(const std::string& fileType) const {
    const std::string type = toUpper(fileType);
    return std::find(m_enabledTypes.begin(), m_enabledTypes.end(), type) != m_enabledTypes.end();
}

// Walks from prefix A down to the asked level, since a grant on a shorter prefix covers the keys
// beneath it. With widths 2 and 3, the key "01123" at level 2 is tested as "01" against definition
// 1, then whole against definition 2; a definition 1 grant from "01" to "05" settles it. Neither
// the switch nor the privileged flag is looked at here, so callers must ask for those separately.
bool RecordSecurityRights::Granted(int level, const std::string& key) const {
    if (level < 1 || level > 3 || key.empty()) {
        return false;
    }
    for (int d = 1; d <= level; ++d) {
        const std::string part = d == level ? key : leading_parts(m_keys, key, d);
        // An empty part would otherwise match any grant whose from key is open.
        if (part.empty()) {
            continue;
        }
        for (const RlsGrant& grant : m_grants) {
            if (grant.authDef == d && in_grant(grant, part)) {
                return true;
            }
        }
    }
    return false;
}

// Gives back a snapshot on every path, never null. record_security_rights calls this with g_mutex
// held, so nothing called from here may lock that mutex. The steps run from file checks to
// switches to operator, and each one that fails ends in deny.
std::shared_ptr<const RecordSecurityRights> load_record_security_rights(const std::string& folder) {
    auto rights = std::make_shared<RecordSecurityRights>();
    rights->m_operator = operatorLogin();
    const std::string path = rights_store_path(folder);
    // Whatever goes wrong from here on, record security stays on with nothing granted; the
    // account key is still needed to tell which accounts are refused.
    const auto deny = [&](const std::string& text, bool unreadable) {
        log_line("Record security: " + text + "; no operator is privileged and nothing is granted.");
        // Assigned rather than added to, which drops any types read_switches had gathered before
        // it failed.
        rights->m_enabledTypes = {toUpper(kGLMasterFileType)};
        rights->m_privileged = false;
        rights->m_grants.clear();
        rights->m_unreadable = unreadable;
        std::string why;
        if (!read_keys(folder, rights->m_keys, why)) {
            log_line("Record security: the account key of " + folder + " cannot be read (" + why + ").");
            // Set even when the caller passed false: without the account key, the leading parts of
            // a key cannot be cut.
            rights->m_unreadable = true;
        }
        return rights;
    };
    if (!file_exists(path)) {
        // A store in the old place is reported but not read for rights. Treating it as absent
        // would switch record security off.
        if (file_exists(old_rights_store_path(folder))) {
            return deny(old_rights_store_path(folder) +
                            " is where rights were kept before; move it with "
                            "ledgcore-admin into " +
                            path,
                        false);
        }
        return rights; // no rights store: record security is off
    }
    // Asked before the file is opened, so the contents of a store that fails the check are not
    // used. The text returned is the reason, and empty means no objection.
    if (const std::string distrust = rights_store_distrust_at(path); !distrust.empty()) {
        return deny(path + " is not trusted (" + distrust + ")", false);
    }
    SqliteDb db;
    if (!db.Open(path, SqliteDb::Mode::ReadOnly)) {
        return deny(path + " cannot be read (" + db.LastError() + ")", true);
    }
    std::string why;
    switch (read_switches(db, rights->m_enabledTypes, why)) {
    case SwitchRead::Failed:
        return deny("the switch in " + path + " cannot be read (" + why + ")", true);
    case SwitchRead::OldStore:
        return deny(path + " was written before it held the switch; set it with ledgcore-admin security",
                    false);
    case SwitchRead::Read:
        break;
    }
    // With no type switched on, Enabled is false for every type, so the operator, grants and
    // account key are not needed.
    if (rights->m_enabledTypes.empty()) {
        return rights;
    }
    // Rights are gathered in locals and moved into the snapshot only after they and the account
    // key have been read, so it does not hold half a result.
    bool privileged = false;
    std::string name;
    std::vector<RlsGrant> grants;
    if (!read_rights(db, rights->m_operator, privileged, name, grants, why)) {
        return deny(path + " cannot be read (" + why + ")", true);
    }
    if (!read_keys(folder, rights->m_keys, why)) {
        return deny("the account key of " + folder + " cannot be read (" + why + ")", true);
    }
    rights->m_privileged = privileged;
    rights->m_operatorName = std::move(name);
    rights->m_grants = std::move(grants);
    return rights;
}

std::shared_ptr<const RecordSecurityRights> record_security_rights(const std::string& folder) {
    // Held during the load as well, so two threads asking for the same folder cause one load and
    // share its snapshot.
    std::lock_guard lock(g_mutex);
    auto& slot = g_rights[folder];
    // A snapshot made by deny is cached like any other, so a repaired store takes effect only
    // after record_security_flush.
    if (!slot) {
        slot = load_record_security_rights(folder);
    }
    return slot;
}

namespace {
// Atomic so that record_security_generation can read it without taking g_mutex.
std::atomic<std::uint64_t> g_generation{0};
}

// Must not be called with g_mutex held. It also forgets the policies and cache levels set for open
// files, which then read as 0 until they are set again.
void record_security_flush() {
    std::lock_guard lock(g_mutex);
    g_rights.clear();
    g_policies.clear();
    g_cacheLevels.clear();
    g_generation.fetch_add(1);
}

// A caller that keeps the value beside its own derived results can compare it later: a different
// value means that a flush came in between.
std::uint64_t record_security_generation() {
    return g_generation.load();
}

namespace {

// Makes the folder of the rights store (0755) and moves a store from the old place into it.
bool prepare_rights_folder(const std::string& folder, std::string& error) {
    const std::string securityFolder = folder + "/" + kSecurityFolderName;
    struct stat st {};
    if (::stat(securityFolder.c_str(), &st) != 0) {
        // mkdir's mode is narrowed by the process umask, so chmod sets it again: a umask of 077
        // would leave 0700 and shut other operators out. A folder that already exists keeps its
        // mode.
        if (::mkdir(securityFolder.c_str(), 0755) != 0 || ::chmod(securityFolder.c_str(), 0755) != 0) {
            error = securityFolder + " cannot be made: " + std::strerror(errno);
            return false;
        }
    } else if (!S_ISDIR(st.st_mode)) {
        error = securityFolder + " is not a folder";
        return false;
    }
    const std::string path = rights_store_path(folder);
    const std::string old = old_rights_store_path(folder);
    // Moves the old store only when the new place is free, so a store already there is not
    // overwritten.
    if (!file_exists(path) && file_exists(old) && ::rename(old.c_str(), path.c_str()) != 0) {
        error = old + " cannot be moved to " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// Creates the tables of a new store; a store written before the switch was kept in it gets the
// switch on for the GL master file.
void upgrade_rights_store(Database& db, int from) {
    if (from >= 1) {
        return;
    }
    // Has to be asked before the schema runs, because the schema itself creates the operator table
    // and the answer would then be yes for a new store too.
    const bool oldStore =
        db.prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'operator'").step();
    db.exec(kRightsSchema);
    if (oldStore) {
        // A brand-new store gets no switch row and so starts with record security off, whereas one
        // that already held operators stays protected.
        db.prepare("INSERT OR IGNORE INTO rls_switch (file_type, enabled) VALUES (?, 1)")
            .bind(1, kGLMasterFileType)
            .run();
    }
}

// The way in for every function here that writes: makes the folder, moves an old store, opens or
// creates the file and brings its tables up to date. On false, `error` holds the reason.
bool open_rights_store(const std::string& folder, SqliteDb& db, std::string& error) {
    if (!prepare_rights_folder(folder, error)) {
        return false;
    }
    const std::string path = rights_store_path(folder);
    // Noted before opening, since Create mode makes the file and it would exist afterwards in any
    // case.
    const bool fresh = !file_exists(path);
    if (!db.Open(path, SqliteDb::Mode::Create)) {
        error = path + " cannot be written: " + db.LastError();
        return false;
    }
    try {
        // ensureSchema reports trouble by throwing, and the catch turns that into the bool and
        // error text used by the callers.
        db.Connection().ensureSchema(kRightsSchemaComponent, kRightsSchemaVersion, upgrade_rights_store);
    } catch (const SqlError& e) {
        error = path + " cannot be written: " + e.message();
        return false;
    }
    // Readable by every operator, writable by its owner only: an operator who could write it could
    // make himself privileged.
    if (fresh && ::chmod(path.c_str(), 0644) != 0) {
        error = path + " cannot be given mode 0644: " + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace

bool rls_set_enabled(const std::string& folder, const std::string& fileType, bool on, std::string& error) {
    if (fileType.empty() || fileType.size() > 4) {
        error = "a file type has 1 to 4 characters";
        return false;
    }
    // Checked before the store is opened, because opening creates the folder and the file: a
    // folder without a company must not gain a rights store.
    if (!file_exists(folder + "/" + Company::kDatabaseName)) {
        error = folder + " holds no company";
        return false;
    }
    SqliteDb db;
    if (!open_rights_store(folder, db, error)) {
        return false;
    }
    // Switching off writes 0 and keeps the row. If no type is left at 1, the next load finds an
    // empty list and record security is off.
    auto stmt = db.Prepare("INSERT INTO rls_switch (file_type, enabled) VALUES (?, ?) "
                           "ON CONFLICT (file_type) DO UPDATE SET enabled = excluded.enabled");
    // The test for a valid statement comes first, so nothing is bound to one that failed to
    // prepare.
    if (!stmt.Valid() || !stmt.Bind(1, toUpper(fileType)).Bind(2, on ? 1 : 0).Run()) {
        error = "the record-security switch cannot be written: " + db.LastError();
        return false;
    }
    // Only after a successful write, so a failed one leaves the cached snapshots in use.
    record_security_flush();
    return true;
}

bool rls_add_operator(const std::string& folder, const std::string& login, const std::string& displayName,
                      bool privileged, std::string& error) {
    if (login.empty()) {
        error = "an operator needs a login name";
        return false;
    }
    SqliteDb db;
    if (!open_rights_store(folder, db, error)) {
        return false;
    }
    // Updating in place keeps the operator's row. INSERT OR REPLACE would delete it first, and the
    // grants that reference it could go with it. Name and privilege are both overwritten for a
    // known login.
    auto stmt = db.Prepare("INSERT INTO operator (login, display_name, privileged) VALUES (?, ?, ?) "
                           "ON CONFLICT (login) DO UPDATE SET display_name = excluded.display_name, "
                           "privileged = excluded.privileged");
    if (!stmt.Valid() || !stmt.Bind(1, login).Bind(2, displayName).Bind(3, privileged ? 1 : 0).Run()) {
        error = "the operator cannot be written: " + db.LastError();
        return false;
    }
    record_security_flush();
    return true;
}

bool rls_add_grant(const std::string& folder, const std::string& login, int authDef, const std::string& from,
                   const std::string& to, std::string& error) {
    if (authDef < 1 || authDef > 3) {
        error = "an authorisation definition is 1 (prefix A), 2 (A+B) or 3 (A+B+C)";
        return false;
    }
    // Compared only when both ends are given, and in the same order in_grant uses: "9" to "10" is
    // accepted although it is backwards as plain text. A reversed range would match no key.
    if (!from.empty() && !to.empty() && compare_prefix_keys(from, to) > 0) {
        error = "the from key " + from + " lies after the to key " + to;
        return false;
    }
    SqliteDb db;
    if (!open_rights_store(folder, db, error)) {
        return false;
    }
    auto known = db.Prepare("SELECT 1 FROM operator WHERE login = ?");
    // No row can mean an unknown operator or a failed read; Failed and Valid tell them apart for
    // the message.
    if (!known.Valid() || !known.Bind(1, login).Row()) {
        error = known.Failed() || !known.Valid() ? "the operators cannot be read: " + db.LastError()
                                                 : "no operator " + login + " (add the operator first)";
        return false;
    }
    // A plain insert: adding the same range twice stores two rows, which does not change what
    // Granted answers.
    auto stmt = db.Prepare("INSERT INTO rls_grant (login, auth_def, key_from, key_to) VALUES (?, ?, ?, ?)");
    if (!stmt.Valid() || !stmt.Bind(1, login).Bind(2, authDef).Bind(3, from).Bind(4, to).Run()) {
        error = "the grant cannot be written: " + db.LastError();
        return false;
    }
    record_security_flush();
    return true;
}

// Opens read-only and, unlike the writing functions, neither makes the folder nor moves an old
// store. With no store in either place it succeeds with two empty lists. After a false result the
// lists may hold the rows read up to the failure.
bool rls_read_rights(const std::string& folder, std::vector<RlsOperator>& operators,
                     std::vector<RlsOperatorGrant>& grants, std::string& error) {
    operators.clear();
    grants.clear();
    // A store still at the top of the folder, where stores were kept before, is read there.
    std::string path = rights_store_path(folder);
    if (!file_exists(path)) {
        path = old_rights_store_path(folder);
    }
    if (!file_exists(path)) {
        return true;
    }
    SqliteDb db;
    if (!db.Open(path, SqliteDb::Mode::ReadOnly)) {
        error = path + " cannot be read: " + db.LastError();
        return false;
    }
    auto op = db.Prepare("SELECT login, display_name, privileged FROM operator ORDER BY login");
    auto grant = db.Prepare("SELECT login, auth_def, key_from, key_to FROM rls_grant ORDER BY rowid");
    if (!op.Valid() || !grant.Valid()) {
        error = path + " cannot be read: " + db.LastError();
        return false;
    }
    while (op.Row()) {
        operators.push_back({op.Text(0), op.Text(1), op.Int(2) != 0});
    }
    // Grants are not stepped once reading the operators has failed.
    while (!op.Failed() && grant.Row()) {
        grants.push_back({grant.Text(0), {static_cast<int>(grant.Int(1)), grant.Text(2), grant.Text(3)}});
    }
    if (op.Failed() || grant.Failed()) {
        error = path + " cannot be read: " + db.LastError();
        return false;
    }
    return true;
}

// Writes everything or nothing, in one transaction. On a refusal `refused` is the index of the
// entry at fault, in the operators or in the grants; the error text shows which. It is also 0 for
// failures that belong to no entry.
bool rls_write_rights(const std::string& folder, const std::vector<RlsOperator>& operators,
                      const std::vector<RlsOperatorGrant>& grants, bool replace, std::size_t& refused,
                      std::string& error) {
    refused = 0;
    SqliteDb db;
    if (!open_rights_store(folder, db, error)) {
        return false;
    }
    // IMMEDIATE takes the write lock at once, so no other connection can change the operators
    // between the checks below and the inserts.
    if (!db.Exec("BEGIN IMMEDIATE")) {
        error = "the rights store cannot be written: " + db.LastError();
        return false;
    }
    // The message is built before the call, so LastError is read before ROLLBACK can replace it.
    // It returns false so that callers can write `return fail(...)`.
    auto fail = [&](std::size_t index, std::string why) {
        db.Exec("ROLLBACK");
        refused = index;
        error = std::move(why);
        return false;
    };
    // Prepared once for all entries; each use below therefore begins with Reset before new values
    // are bound.
    auto known = db.Prepare("SELECT 1 FROM operator WHERE login = ?");
    auto addOperator = db.Prepare("INSERT INTO operator (login, display_name, privileged) VALUES (?, ?, ?) "
                                  "ON CONFLICT (login) DO UPDATE SET display_name = excluded.display_name, "
                                  "privileged = excluded.privileged");
    auto dropGrants = db.Prepare("DELETE FROM rls_grant WHERE login = ?");
    auto addGrant =
        db.Prepare("INSERT INTO rls_grant (login, auth_def, key_from, key_to) VALUES (?, ?, ?, ?)");
    if (!known.Valid() || !addOperator.Valid() || !dropGrants.Valid() || !addGrant.Valid()) {
        return fail(0, "the rights store cannot be written: " + db.LastError());
    }
    // Operators go in before grants, so a grant may name an operator from the same call: the
    // lookup sees this connection's own uncommitted rows.
    for (std::size_t i = 0; i < operators.size(); ++i) {
        const RlsOperator& op = operators[i];
        if (op.login.empty()) {
            return fail(i, "an operator needs a login name");
        }
        known.Reset();
        const bool exists = known.Bind(1, op.login).Row();
        if (known.Failed()) {
            return fail(i, "the operators cannot be read: " + db.LastError());
        }
        // Without `replace`, a login listed twice in the input is refused at its second entry,
        // since the first has just been inserted. With `replace`, the later entry wins.
        if (exists && !replace) {
            return fail(i, "operator " + op.login + " exists already");
        }
        addOperator.Reset();
        if (!addOperator.Bind(1, op.login).Bind(2, op.displayName).Bind(3, op.privileged ? 1 : 0).Run()) {
            return fail(i, "the operator cannot be written: " + db.LastError());
        }
    }
    std::set<std::string> replaced;
    for (std::size_t i = 0; i < grants.size(); ++i) {
        const RlsOperatorGrant& g = grants[i];
        if (g.grant.authDef < 1 || g.grant.authDef > 3) {
            return fail(i, "an authorisation definition is 1 (prefix A), 2 (A+B) or 3 (A+B+C)");
        }
        if (!g.grant.from.empty() && !g.grant.to.empty() &&
            compare_prefix_keys(g.grant.from, g.grant.to) > 0) {
            return fail(i, "the from key " + g.grant.from + " lies after the to key " + g.grant.to);
        }
        known.Reset();
        const bool exists = known.Bind(1, g.login).Row();
        if (known.Failed()) {
            return fail(i, "the operators cannot be read: " + db.LastError());
        }
        if (!exists) {
            return fail(i, "no operator " + g.login + " (add the operator first)");
        }
        // The insert reports true only for a login's first grant, so old grants are dropped once
        // and those added by this call stay. For grants of A, A and B, the drop runs before the
        // first and the third. An operator passed without any grant keeps his old ones.
        if (replace && replaced.insert(g.login).second) {
            dropGrants.Reset();
            if (!dropGrants.Bind(1, g.login).Run()) {
                return fail(i, "the grants cannot be written: " + db.LastError());
            }
        }
        addGrant.Reset();
        if (!addGrant.Bind(1, g.login)
                 .Bind(2, g.grant.authDef)
                 .Bind(3, g.grant.from)
                 .Bind(4, g.grant.to)
                 .Run()) {
            return fail(i, "the grant cannot be written: " + db.LastError());
        }
    }
    if (!db.Exec("COMMIT")) {
        return fail(0, "the rights store cannot be written: " + db.LastError());
    }
    // Follows the commit, so a reload triggered by the flush finds the new rights.
    record_security_flush();
    return true;
}

} // namespace platform

short xio_rls_get_enabled_state(xio_rls_enabled_def& def, bool) {
    const std::string folder = platform::folder_of_file(def.file_number);
    if (folder.empty()) {
        return 0; // no company: nothing to read, nothing to protect
    }
    // The type may fill its array with no terminator, so the length is bounded by the array's
    // size.
    const std::string type(def.file_type, ::strnlen(def.file_type, sizeof def.file_type));
    return platform::record_security_rights(folder)->Enabled(type) ? 1 : 0;
}

// Answers for the current company only, and is false when there is none.
bool xs_privileged_operator() {
    const std::string& folder = platform::kvio_company_folder();
    if (folder.empty()) {
        return false;
    }
    return platform::record_security_rights(folder)->Privileged();
}

short xio_get_def(short fileNumber, xio_file_def* def, short) {
    const kvioFile* file = xio_find_file(fileNumber);
    if (!def || !file || !file->IsOpen()) {
        return kvioStatus::NOT_OPEN;
    }
    def->file_type = file->FileType();
    // Only the GL master file has authorisation definitions, one for each section of the account
    // key; other types report 0.
    def->auth_def_count = platform::equalsNoCase(file->FileType(), platform::kGLMasterFileType)
                              ? static_cast<short>(xk_num_sections(kGLAccountKey))
                              : 0;
    return kvioStatus::OK;
}

RLS_AUTH_POLICY xio_rls_get_auth_policy(short fileNumber, short authDefNumber) {
    std::lock_guard lock(platform::g_mutex);
    // Looked up with find, so asking about a file adds no entry; 0 stands for a policy that was
    // not set.
    auto it = platform::g_policies.find({fileNumber, authDefNumber});
    return it == platform::g_policies.end() ? 0 : it->second;
}

// Kept in memory only and lost at the next flush. Neither number is checked against the open
// files, and setting again replaces the earlier policy.
short xio_rls_set_auth_policy(short fileNumber, short authDefNumber, RLS_AUTH_POLICY policy) {
    std::lock_guard lock(platform::g_mutex);
    platform::g_policies[{fileNumber, authDefNumber}] = policy;
    return 0;
}

// Stored apart from the policy under the same pair of numbers, so setting one leaves the other
// alone.
short xio_rls_cache_set_level(short fileNumber, short authDefNumber, RLS_CACHE_LEVEL level) {
    std::lock_guard lock(platform::g_mutex);
    platform::g_cacheLevels[{fileNumber, authDefNumber}] = level;
    return 0;
}

RLS_CACHE_LEVEL xio_rls_get_cache_level(short fileNumber, short authDefNumber) {
    std::lock_guard lock(platform::g_mutex);
    // As with the policies, a pair with no level set reads as 0 and is not added to the map.
    auto it = platform::g_cacheLevels.find({fileNumber, authDefNumber});
    return it == platform::g_cacheLevels.end() ? 0 : it->second;
}
