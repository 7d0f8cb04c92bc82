#pragma once
// Record security at the data layer: whether the operator may see a prefix key of a level (1 A,
// 2 AB, 3 ABC) or an account, asked by the GL module's cursors and the GL master file's own cursor.
//
// The framework's record security decides (platform/security): with the switch on for the GL
// master file and the operator not privileged, a deepest-level prefix is seen only inside a grant,
// and a higher-level one when a grant covers it or some deepest-level prefix under it is seen. Keys
// are cut with the account key of the company the store belongs to. The policy in force changes
// nothing: every value is enforced alike. When the rights or the prefixes cannot be read the answer
// is Unreadable, which the readers turn into their I/O status. A guard installed by a test decides
// in its place.

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

class SqliteDb;

enum class RecordVerdict { Seen, Refused, Unreadable };

using PrefixGuard = std::function<bool(int level, const std::string& key)>;
void set_prefix_guard(PrefixGuard guard);
bool prefix_refused(int level, const std::string& key);
// An account is refused when the deepest-level prefix of its prefix part is.
bool account_refused(const std::string& accountKey);
// The same for the ledger in `db` (a company store), decided from that company's rights.
RecordVerdict prefix_verdict(SqliteDb& db, int level, const std::string& key);
RecordVerdict account_verdict(SqliteDb& db, const std::string& accountKey);
// Whether every account of the ledger in `db` is seen without asking account by account: no test
// guard, the rights readable, and the GL master file not restricted for the operator (or a key
// without prefixes). A reader decides it once and asks again when record_verdict_generation moves.
bool every_account_seen(SqliteDb& db);
// Moves on at every record_security_flush and every change of the test guard.
std::uint64_t record_verdict_generation();

} // namespace platform
