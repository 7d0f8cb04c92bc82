#include "platform/security/record_security.h"

#include "platform/core/account_key.h"
#include "platform/core/app_context.h"
#include "platform/core/command_log.h"
#include "platform/core/company.h"
#include "platform/core/operator_identity.h"
#include "platform/core/text.h"
#include "platform/kvio/kvio_data_file.h"
#include "platform/kvio/sqlite_db.h"

#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <utility>

namespace platform {

namespace {

const char* const kSwitchTable = R"sql(
CREATE TABLE IF NOT EXISTS rls_file (
    file_type TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,
    enabled INTEGER NOT NULL CHECK (enabled IN (0, 1))
);
)sql";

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
)sql";

std::mutex g_mutex;
std::map<std::string, std::shared_ptr<const RecordSecurityRights>> g_rights;
std::map<std::pair<short, short>, RLS_AUTH_POLICY> g_policies;
std::map<std::pair<short, short>, RLS_CACHE_LEVEL> g_cacheLevels;

void log_line(const std::string& text) {
    x_log(runningCommand(), text);
}

bool file_exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string trim_right(std::string text) {
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

// The first `parts` prefix parts of a prefix key, cut with the key definition in use.
std::string leading_parts(const std::string& key, int parts) {
    const AccountKeyDefinition& def = xk_definition();
    std::size_t width = 0;
    for (int s = 1; s <= parts && s <= 3; ++s) {
        width += static_cast<std::size_t>(def.width[static_cast<std::size_t>(s)]);
    }
    return trim_right(key.substr(0, std::min(width, key.size())));
}

bool in_grant(const RlsGrant& grant, const std::string& key) {
    if (!grant.from.empty() && compare_prefix_keys(key, grant.from) < 0) {
        return false;
    }
    if (!grant.to.empty() && compare_prefix_keys(key, grant.to) > 0) {
        return false;
    }
    return true;
}

// The file types switched on; false when the switch cannot be read (a missing table is "all off").
bool read_switches(const std::string& folder, std::vector<std::string>& enabled, std::string& why) {
    SqliteDb db;
    if (!db.Open(folder + "/" + Company::kDatabaseName, SqliteDb::Mode::ReadOnly)) {
        why = db.LastError();
        return false;
    }
    auto exists = db.Prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'rls_file'");
    if (!exists.Valid()) {
        why = db.LastError();
        return false;
    }
    if (!exists.Row()) {
        if (!exists.Failed()) {
            return true; // a company made before record security was set up: off
        }
        why = db.LastError();
        return false;
    }
    auto stmt = db.Prepare("SELECT file_type FROM rls_file WHERE enabled <> 0");
    if (!stmt.Valid()) {
        why = db.LastError();
        return false;
    }
    while (stmt.Row()) {
        enabled.push_back(toUpper(stmt.Text(0)));
    }
    if (stmt.Failed()) {
        why = db.LastError();
        return false;
    }
    return true;
}

// The operator's row and grants; false when security.sqlite cannot be read.
bool read_rights(const std::string& path, const std::string& login, bool& privileged, std::string& name,
                 std::vector<RlsGrant>& grants, std::string& why) {
    if (!file_exists(path)) {
        why = "it does not exist";
        return false;
    }
    SqliteDb db;
    if (!db.Open(path, SqliteDb::Mode::ReadOnly)) {
        why = db.LastError();
        return false;
    }
    auto op = db.Prepare("SELECT privileged, display_name FROM operator WHERE login = ?");
    if (!op.Valid()) {
        why = db.LastError();
        return false;
    }
    op.Bind(1, login);
    if (op.Row()) {
        privileged = op.Int(0) != 0;
        name = op.Text(1);
    } else if (op.Failed()) {
        why = db.LastError();
        return false;
    }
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

// The folder of the file open under a number, else the current company's.
std::string folder_of_file(short fileNumber) {
    if (const kvioFile* file = xio_find_file(fileNumber); file && file->IsOpen() && !file->Folder().empty()) {
        return file->Folder();
    }
    return kvio_company_folder();
}

} // namespace

int compare_prefix_keys(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return a.size() < b.size() ? -1 : 1;
    }
    return compareNoCase(a, b);
}

bool RecordSecurityRights::Enabled(const std::string& fileType) const {
    const std::string type = toUpper(fileType);
    for (const std::string& t : m_enabledTypes) {
        if (t == type) {
            return true;
        }
    }
    return false;
}

bool RecordSecurityRights::Granted(int level, const std::string& key) const {
    if (level < 1 || level > 3 || key.empty()) {
        return false;
    }
    for (int d = 1; d <= level; ++d) {
        const std::string part = d == level ? key : leading_parts(key, d);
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

std::shared_ptr<const RecordSecurityRights> load_record_security_rights(const std::string& folder) {
    auto rights = std::make_shared<RecordSecurityRights>();
    rights->m_operator = operatorLogin();
    std::string why;
    if (!read_switches(folder, rights->m_enabledTypes, why)) {
        // A switch that cannot be read may be on: restrict.
        log_line("Record security: the switch in " + folder + "/" + Company::kDatabaseName +
                 " cannot be read (" + why + "); record security is treated as on, nothing is granted.");
        rights->m_enabledTypes = {toUpper(kGLMasterFileType)};
        return rights;
    }
    if (rights->m_enabledTypes.empty()) {
        return rights;
    }
    const std::string path = folder + "/" + kSecurityStoreName;
    bool privileged = false;
    std::string name;
    std::vector<RlsGrant> grants;
    if (!read_rights(path, rights->m_operator, privileged, name, grants, why)) {
        log_line("Record security is on but " + path + " cannot be read (" + why +
                 "): no operator is privileged and nothing is granted.");
        return rights;
    }
    rights->m_privileged = privileged;
    rights->m_operatorName = std::move(name);
    rights->m_grants = std::move(grants);
    return rights;
}

std::shared_ptr<const RecordSecurityRights> record_security_rights(const std::string& folder) {
    std::lock_guard lock(g_mutex);
    auto& slot = g_rights[folder];
    if (!slot) {
        slot = load_record_security_rights(folder);
    }
    return slot;
}

void record_security_flush() {
    std::lock_guard lock(g_mutex);
    g_rights.clear();
    g_policies.clear();
    g_cacheLevels.clear();
}

bool rls_set_enabled(SqliteDb& db, const std::string& fileType, bool on, std::string& error) {
    if (fileType.empty() || fileType.size() > 4) {
        error = "a file type has 1 to 4 characters";
        return false;
    }
    if (!db.Exec(kSwitchTable)) {
        error = "the record-security switch cannot be written: " + db.LastError();
        return false;
    }
    auto stmt = db.Prepare("INSERT INTO rls_file (file_type, enabled) VALUES (?, ?) "
                           "ON CONFLICT (file_type) DO UPDATE SET enabled = excluded.enabled");
    if (!stmt.Valid() || !stmt.Bind(1, toUpper(fileType)).Bind(2, on ? 1 : 0).Run()) {
        error = "the record-security switch cannot be written: " + db.LastError();
        return false;
    }
    record_security_flush();
    return true;
}

bool rls_set_enabled(const std::string& folder, const std::string& fileType, bool on, std::string& error) {
    SqliteDb db;
    if (!file_exists(folder + "/" + Company::kDatabaseName) ||
        !db.Open(folder + "/" + Company::kDatabaseName, SqliteDb::Mode::ReadWrite)) {
        error = folder + " holds no writable company: " + db.LastError();
        return false;
    }
    return rls_set_enabled(db, fileType, on, error);
}

namespace {
bool open_rights_store(const std::string& folder, SqliteDb& db, std::string& error) {
    const std::string path = folder + "/" + kSecurityStoreName;
    const bool fresh = !file_exists(path);
    if (!db.Open(path, SqliteDb::Mode::Create) || !db.Exec(kRightsSchema)) {
        error = path + " cannot be written: " + db.LastError();
        return false;
    }
    // Readable by every operator, writable by its owner only: an operator who could write it could
    // make himself privileged.
    if (fresh) {
        ::chmod(path.c_str(), 0644);
    }
    return true;
}
} // namespace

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
    if (!from.empty() && !to.empty() && compare_prefix_keys(from, to) > 0) {
        error = "the from key " + from + " lies after the to key " + to;
        return false;
    }
    SqliteDb db;
    if (!open_rights_store(folder, db, error)) {
        return false;
    }
    auto known = db.Prepare("SELECT 1 FROM operator WHERE login = ?");
    if (!known.Valid() || !known.Bind(1, login).Row()) {
        error = known.Failed() || !known.Valid() ? "the operators cannot be read: " + db.LastError()
                                                 : "no operator " + login + " (add the operator first)";
        return false;
    }
    auto stmt = db.Prepare("INSERT INTO rls_grant (login, auth_def, key_from, key_to) VALUES (?, ?, ?, ?)");
    if (!stmt.Valid() || !stmt.Bind(1, login).Bind(2, authDef).Bind(3, from).Bind(4, to).Run()) {
        error = "the grant cannot be written: " + db.LastError();
        return false;
    }
    record_security_flush();
    return true;
}

bool rls_read_rights(const std::string& folder, std::vector<RlsOperator>& operators,
                     std::vector<RlsOperatorGrant>& grants, std::string& error) {
    operators.clear();
    grants.clear();
    const std::string path = folder + "/" + kSecurityStoreName;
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
    while (!op.Failed() && grant.Row()) {
        grants.push_back({grant.Text(0), {static_cast<int>(grant.Int(1)), grant.Text(2), grant.Text(3)}});
    }
    if (op.Failed() || grant.Failed()) {
        error = path + " cannot be read: " + db.LastError();
        return false;
    }
    return true;
}

bool rls_write_rights(const std::string& folder, const std::vector<RlsOperator>& operators,
                      const std::vector<RlsOperatorGrant>& grants, bool replace, std::size_t& refused,
                      std::string& error) {
    refused = 0;
    SqliteDb db;
    if (!open_rights_store(folder, db, error)) {
        return false;
    }
    if (!db.Exec("BEGIN IMMEDIATE")) {
        error = "the rights store cannot be written: " + db.LastError();
        return false;
    }
    auto fail = [&](std::size_t index, std::string why) {
        db.Exec("ROLLBACK");
        refused = index;
        error = std::move(why);
        return false;
    };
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
    record_security_flush();
    return true;
}

} // namespace platform

short xio_rls_get_enabled_state(xio_rls_enabled_def& def, bool) {
    const std::string folder = platform::folder_of_file(def.file_number);
    if (folder.empty()) {
        return 0; // no company: nothing to read, nothing to protect
    }
    const std::string type(def.file_type, ::strnlen(def.file_type, sizeof def.file_type));
    return platform::record_security_rights(folder)->Enabled(type) ? 1 : 0;
}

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
    def->auth_def_count = platform::equalsNoCase(file->FileType(), platform::kGLMasterFileType)
                              ? static_cast<short>(xk_num_sections(kGLAccountKey))
                              : 0;
    return kvioStatus::OK;
}

RLS_AUTH_POLICY xio_rls_get_auth_policy(short fileNumber, short authDefNumber) {
    std::lock_guard lock(platform::g_mutex);
    auto it = platform::g_policies.find({fileNumber, authDefNumber});
    return it == platform::g_policies.end() ? 0 : it->second;
}

short xio_rls_set_auth_policy(short fileNumber, short authDefNumber, RLS_AUTH_POLICY policy) {
    std::lock_guard lock(platform::g_mutex);
    platform::g_policies[{fileNumber, authDefNumber}] = policy;
    return 0;
}

short xio_rls_cache_set_level(short fileNumber, short authDefNumber, RLS_CACHE_LEVEL level) {
    std::lock_guard lock(platform::g_mutex);
    platform::g_cacheLevels[{fileNumber, authDefNumber}] = level;
    return 0;
}

RLS_CACHE_LEVEL xio_rls_get_cache_level(short fileNumber, short authDefNumber) {
    std::lock_guard lock(platform::g_mutex);
    auto it = platform::g_cacheLevels.find({fileNumber, authDefNumber});
    return it == platform::g_cacheLevels.end() ? 0 : it->second;
}
