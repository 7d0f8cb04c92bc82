#pragma once
// The framework's record security: whether it is switched on for a file type, whether the operator
// of the process is exempt from it, which GL prefixes the operator may see, and the authorisation
// policy and cache level of a file that a print run switches for a while.
//
// The operator is the operating-system account the process runs as (platform::operatorLogin); no
// environment variable, switch or built-in name selects another one, and there is no password.
// The on/off switch per file type, the operators and their grants are kept in the rights store,
// "security/security.sqlite" in the company folder, which the program only ever opens read-only
// and which no file the operators write can override. A company without a rights store has record
// security off. Deny by default: with the switch on, a non-privileged operator sees only the
// prefixes inside its grants. Nobody is privileged and nothing is granted, with a log line saying
// why, when the store is one the process's account could change or replace
// (rights_store_trust.h), when it was written before it held the switch, or when it cannot be
// read; in the last case the rights also say they are unreadable, so that the GL module answers
// its I/O status instead of an empty ledger.
//
// A grant is an inclusive range of prefix keys of one authorisation definition: definition 1 ranges
// over A keys, 2 over A+B keys, 3 over A+B+C keys. A prefix key of level L is granted when, for some
// definition d <= L, its first d parts lie inside one of the operator's grants of definition d. The
// parts are cut with the account-key definition of the company the rights belong to, read with
// them, never with the one another open company put in use. Keys compare as the GL orders them: a
// shorter key first, keys of equal length without regard to case. An empty from key is open towards
// the start, an empty to key towards the end.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/account_key.h"

using RLS_AUTH_POLICY = short;
using RLS_CACHE_LEVEL = short;

// Names the file whose record-security switch is asked for.
struct xio_rls_enabled_def {
    char file_type[5] = {}; // "GLM": terminated text of at most 4 characters
    short file_number = 0;  // the number the file is open under
    short kind = 0;         // which switch of the file; the library asks for 1
};

// Non-zero when record security is on for the file type in the company of the file open under the
// definition's number (the current company when none is). On when the switch cannot be read.
short xio_rls_get_enabled_state(xio_rls_enabled_def& def, bool lock);

// True when the operator of the process is marked privileged (exempt) in the current company.
bool xs_privileged_operator();

// The definition of an open data file, as far as record security needs it.
struct xio_file_def {
    std::string file_type;
    // Authorisation definitions of the file are numbered 1 to this bound; for the GL master file
    // there is one per prefix level.
    short auth_def_count = 0;
};

// Fills the definition of the file open under `fileNumber`: 0, or 15 when no file is open there.
short xio_get_def(short fileNumber, xio_file_def* def, short reserved);

// The authorisation policy in force for a (file, definition) pair: 0 until one was set. The value is
// recorded and answered back; no value turns the checks off.
RLS_AUTH_POLICY xio_rls_get_auth_policy(short fileNumber, short authDefNumber);
short xio_rls_set_auth_policy(short fileNumber, short authDefNumber, RLS_AUTH_POLICY policy);
// The record-security cache level of a (file, definition) pair, recorded like the policy.
short xio_rls_cache_set_level(short fileNumber, short authDefNumber, RLS_CACHE_LEVEL level);
RLS_CACHE_LEVEL xio_rls_get_cache_level(short fileNumber, short authDefNumber);

namespace platform {

inline constexpr const char* kSecurityFolderName = "security";
inline constexpr const char* kSecurityStoreName = "security.sqlite";
inline constexpr const char* kGLMasterFileType = "GLM";

// The rights store of a company folder: folder/security/security.sqlite.
std::string rights_store_path(const std::string& folder);

// One grant: an inclusive range of prefix keys of one authorisation definition (1 to 3).
struct RlsGrant {
    int authDef = 0;
    std::string from;
    std::string to;
};

// What the operator of the process may see in one company folder, read once.
class RecordSecurityRights {
public:
    // Whether record security is switched on for the file type ("GLM").
    bool Enabled(const std::string& fileType) const;
    bool Privileged() const { return m_privileged; }
    // Whether reads of the file type are restricted for this operator: switched on and not exempt.
    bool Restricts(const std::string& fileType) const { return Enabled(fileType) && !m_privileged; }
    // Whether the operator's grants cover the prefix key of `level` (1 A, 2 A+B, 3 A+B+C). The key's
    // leading parts are cut with Keys().
    bool Granted(int level, const std::string& key) const;
    // The account-key definition of the company the rights were read for.
    const AccountKeyDefinition& Keys() const { return m_keys; }
    // Whether the switch, the rights or the company's account key could not be read (the store is
    // damaged): nothing is granted, and readers of the ledger answer their I/O status.
    bool Unreadable() const { return m_unreadable; }
    const std::string& Operator() const { return m_operator; }
    // The operator's name as the rights store gives it; the login when the store sets none (or
    // cannot be read, or record security is off).
    const std::string& OperatorName() const { return m_operatorName.empty() ? m_operator : m_operatorName; }
    const std::vector<RlsGrant>& Grants() const { return m_grants; }

private:
    friend std::shared_ptr<const RecordSecurityRights> load_record_security_rights(const std::string& folder);
    std::string m_operator;
    std::string m_operatorName;              // the rights store's display name; empty when it sets none
    std::vector<std::string> m_enabledTypes; // file types switched on (upper case)
    bool m_privileged = false;
    bool m_unreadable = false;
    std::vector<RlsGrant> m_grants;
    AccountKeyDefinition m_keys;
};

// The rights of the operator in a company folder, read on first request and kept until the next
// record_security_flush (a print run flushes at its start, so every run reads the current rights).
std::shared_ptr<const RecordSecurityRights> record_security_rights(const std::string& folder);
// Forgets the rights read so far, and the policies and cache levels set.
void record_security_flush();
// Counts the flushes: a reader that decided something from the rights it read decides again once the
// count moved on.
std::uint64_t record_security_generation();

// The key order of prefix keys: negative, zero or positive.
int compare_prefix_keys(const std::string& a, const std::string& b);

// Writing the rights: for the data tool and for tests. The program never writes them. Each answers
// false with the reason in `error`. The first write makes the folder "security" (mode 0755) and the
// store in it (mode 0644), owned by the account that writes them; a store still at the company
// folder's top, where stores were kept before, is moved into that folder. A store written before
// it held the switch gets the switch on for the GL master file, the state the program gave it.
bool rls_set_enabled(const std::string& folder, const std::string& fileType, bool on, std::string& error);
bool rls_add_operator(const std::string& folder, const std::string& login, const std::string& displayName,
                      bool privileged, std::string& error);
bool rls_add_grant(const std::string& folder, const std::string& login, int authDef, const std::string& from,
                   const std::string& to, std::string& error);

// An operator as the rights store keeps it, and one of its grants.
struct RlsOperator {
    std::string login;
    std::string displayName;
    bool privileged = false;
};
struct RlsOperatorGrant {
    std::string login;
    RlsGrant grant;
};
// Every operator (in login order) and grant (in the order written) of a folder's rights store; a
// folder without a rights store holds none.
bool rls_read_rights(const std::string& folder, std::vector<RlsOperator>& operators,
                     std::vector<RlsOperatorGrant>& grants, std::string& error);
// Writes operators and grants in one transaction: all of them or, on a refusal, none, with the index
// of the refused entry (of `operators` when any are given, else of `grants`) in `refused`. An
// operator whose login exists is refused unless `replace`, which replaces it; with `replace` the
// grants of each login the grants name replace that operator's grants. A grant's operator must exist
// (or come in the same write).
bool rls_write_rights(const std::string& folder, const std::vector<RlsOperator>& operators,
                      const std::vector<RlsOperatorGrant>& grants, bool replace, std::size_t& refused,
                      std::string& error);

} // namespace platform
