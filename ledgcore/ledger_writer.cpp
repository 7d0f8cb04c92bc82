/*
 * Writes a company's general ledger into its SQLite store, either through direct calls or by
 * importing CSV tables row by row. An import checks the header, opens a transaction, hands each
 * row to the method for its kind, runs whole-file checks for calendars and account keys, then
 * commits, or rolls back with the line and reason of the first refusal. Account activity is
 * gathered in a cache keyed by stored account key and reaches the database at commit, where
 * year-end results are then carried into retained earnings. The account key definition is shared
 * outside the writer, so a database rollback does not restore it. Records must exist before others
 * refer to them: prefixes before accounts, accounts before amounts, entities before their
 * calendars and shares.
 */
#include "ledgcore/ledger_writer.h"

#include "ledgcore/ledger_schema.h"
#include "ledgcore/result.h"
#include "platform/core/company.h"
#include "platform/core/date.h"
#include "platform/core/text.h"
#include "platform/core/values.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <set>
#include <sys/stat.h>
#include <tuple>

namespace ledgcore {

namespace {

// One list serves both directions, name to kind and the list of names. A vector is used so that
// import_kind_names gives the names in the order written here. The function-local static is built
// on first use and lives to the end of the program, so references to it stay valid.
const std::vector<std::pair<ImportKind, std::string>>& kind_table() {
    static const std::vector<std::pair<ImportKind, std::string>> kinds = {
        {ImportKind::Company, "company"},
        {ImportKind::Keys, "keys"},
        {ImportKind::BudgetTypes, "budget-types"},
        {ImportKind::Prefixes, "prefixes"},
        {ImportKind::BaseAccounts, "base-accounts"},
        {ImportKind::Accounts, "accounts"},
        {ImportKind::Activity, "activity"},
        {ImportKind::Balances, "balances"},
        {ImportKind::Budgets, "budgets"},
        {ImportKind::Entities, "entities"},
        {ImportKind::Calendars, "calendars"},
        {ImportKind::Partners, "partners"},
        {ImportKind::Shares, "shares"},
        {ImportKind::Operators, "operators"},
        {ImportKind::Grants, "grants"},
    };
    return kinds;
}

} // namespace

// Gives the columns a file of this kind must have and may have. Required concerns the header
// alone: a blank cell in a required amount column such as "net" still reads as 0. Names must be
// written in lower case here, since check_import_header lower-cases the header before comparing.
const ImportColumns& import_columns(ImportKind kind) {
    static const std::map<ImportKind, ImportColumns> table = {
        {ImportKind::Company, {{"company_name", "accounting_method", "fiscal_level"}, {}}},
        {ImportKind::Keys, {{"section", "width"}, {"description"}}},
        {ImportKind::BudgetTypes, {{"budget_type", "description"}, {}}},
        {ImportKind::Prefixes,
         {{"a", "description"}, {"b", "c", "address1", "address2", "city", "state", "zip"}}},
        {ImportKind::BaseAccounts, {{"base", "title", "account_type"}, {"suffix"}}},
        {ImportKind::Accounts,
         {{"base", "title", "account_type"}, {"a", "b", "c", "suffix", "owner", "credit"}}},
        {ImportKind::Activity, {{"account", "basis", "fiscal_year", "period", "net"}, {"debit"}}},
        {ImportKind::Balances, {{"account", "basis", "fiscal_year"}, {"opening", "adjustment"}}},
        {ImportKind::Budgets,
         {{"fiscal_year", "budget_type", "account", "basis", "p1", "p2", "p3", "p4", "p5", "p6", "p7", "p8",
           "p9", "p10", "p11", "p12"},
          {"p13"}}},
        {ImportKind::Entities,
         {{"entity", "current_year", "current_period"}, {"federal_id", "other_id", "has_period13"}}},
        {ImportKind::Calendars, {{"entity", "fiscal_year", "period", "begin_date", "end_date"}, {}}},
        {ImportKind::Partners,
         {{"number", "name"}, {"address1", "address2", "city", "state", "zip", "federal_id"}}},
        {ImportKind::Shares, {{"entity", "entry", "partner", "share"}, {"text"}}},
        {ImportKind::Operators, {{"login"}, {"name", "privileged"}}},
        {ImportKind::Grants, {{"login", "definition", "from", "to"}, {}}},
    };
    // at() throws for a kind without an entry, so a new ImportKind needs a row in this table as
    // well as one in kind_table.
    return table.at(kind);
}

namespace {

// Accepts a decimal whole number with blanks around it and refuses anything left over: " 12 "
// gives 12, while "12a", "1.5" and "" fail. The out value may have been changed even when the
// result is false, so callers must not use it then.
bool parse_int(const std::string& text, long long& out) {
    const std::string t = platform::trim(text);
    if (t.empty()) {
        return false;
    }
    // strtoll reports overflow only through errno and leaves errno alone on success, so an old
    // value has to be cleared first or a good number would be refused.
    errno = 0;
    char* end = nullptr;
    out = std::strtoll(t.c_str(), &end, 10);
    // The end pointer must have reached the closing zero byte. For "12a" it stops at "a", and the
    // text is refused instead of being read as 12.
    return errno == 0 && end && *end == '\0';
}

// Reads a cell as a whole number within low and high, both included. An absent column, a blank
// cell, text that is not a number and a number out of range give the same message, which names the
// column and the range.
Result int_field(const std::map<std::string, std::string>& row, const char* name, long long low,
                 long long high, long long& out) {
    auto it = row.find(name);
    // The order of the tests matters: the iterator is checked before it is used, and out holds the
    // parsed number by the time it is compared with the limits.
    if (it == row.end() || !parse_int(it->second, out) || out < low || out > high) {
        return Result::Fail(std::string(name) + " must be a whole number from " + std::to_string(low) +
                            " to " + std::to_string(high));
    }
    return Result::Ok();
}

// Reads an amount into hundredths, so "12.34" becomes 1234. An absent column or a blank cell
// counts as 0 and is no error, which lets optional columns such as "adjustment" or "p13" be left
// out. Text that cannot be read and amounts past kMaxAmount are refused with the cell quoted.
Result amount_field(const std::map<std::string, std::string>& row, const char* name, std::int64_t& out) {
    auto it = row.find(name);
    if (it == row.end() || platform::trim(it->second).empty()) {
        out = 0;
        return Result::Ok();
    }
    auto value = kvCurrency::FromText(platform::trim(it->second));
    if (!value) {
        return Result::Fail(std::string(name) + " is not an amount (at most two decimals): \"" + it->second +
                            "\"");
    }
    out = value->Hundredths();
    if (!amount_in_bounds(out)) {
        return Result::Fail(std::string(name) + " is beyond the largest amount the ledger takes (" +
                            kvCurrency::FromHundredths(kMaxAmount).Text() + "): \"" + it->second + "\"");
    }
    return Result::Ok();
}

// Repeats the limit of amount_field for amounts that reach PostActivity, SetBalance or SetBudget
// as numbers, since those methods can be called without a file having been read.
Result amounts_in_bounds(std::initializer_list<std::int64_t> amounts) {
    for (std::int64_t amount : amounts) {
        if (!amount_in_bounds(amount)) {
            return Result::Fail("an amount is beyond the largest the ledger takes (" +
                                kvCurrency::FromHundredths(kMaxAmount).Text() + ")");
        }
    }
    return Result::Ok();
}

// 0 is the accrual basis, 1 the cash basis.
Result basis_in_range(int basis) {
    return basis < 0 || basis > 1 ? Result::Fail("basis must be accrual or cash") : Result::Ok();
}

Result fiscal_year_in_range(int fiscalYear) {
    return fiscalYear < 1900 || fiscalYear > 9999 ? Result::Fail("fiscal_year must be from 1900 to 9999")
                                                  : Result::Ok();
}

// Returns the trimmed cell, or an empty string if the row has no such column. Callers therefore
// cannot tell an absent column from a blank one and treat both as not given.
std::string field(const std::map<std::string, std::string>& row, const char* name) {
    auto it = row.find(name);
    return it == row.end() ? std::string() : platform::trim(it->second);
}

// Takes the word in any letter case or the stored digit, so "Cash" and "1" both give 1. Nothing is
// assumed for a blank cell: it is refused, and basis keeps the value the caller gave it.
Result basis_field(const std::map<std::string, std::string>& row, int& basis) {
    const std::string text = platform::toLower(field(row, "basis"));
    if (text == "accrual" || text == "0") {
        basis = 0;
        return Result::Ok();
    }
    if (text == "cash" || text == "1") {
        basis = 1;
        return Result::Ok();
    }
    return Result::Fail("basis must be \"accrual\" or \"cash\"");
}

// Whether a stored byte is a digit or a letter: an ASCII one or one of the letters Windows-1252 adds
// (Š Œ Ž š œ ž Ÿ and À to ÿ but × and ÷). Case is folded for ASCII letters only, everywhere keys are
// compared (the store's NOCASE, the library's order), so "é" and "É" are two keys alike in all.
bool key_character(char c) {
    // char may be signed, in which case a byte such as 0xE9 (é) would be negative and fail the
    // comparison with 0xC0 below. The cast makes it 233 on any platform.
    const auto b = static_cast<unsigned char>(c);
    if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) {
        return true;
    }
    switch (b) {
    case 0x8A:
    case 0x8C:
    case 0x8E:
    case 0x9A:
    case 0x9C:
    case 0x9E:
    case 0x9F:
        return true;
    default:
        return b >= 0xC0 && b != 0xD7 && b != 0xF7;
    }
}

// A key part must fill its section exactly (its width counts stored characters, one byte each) and
// hold letters and digits only.
Result check_part(const std::string& part, int width, const char* name) {
    // Width 0 means the company's key does not use this section, so the part has to be empty.
    // AddPrefix also passes 0 for levels below the one being added.
    if (width == 0) {
        if (!part.empty()) {
            return Result::Fail(std::string("the company's account key has no ") + name);
        }
        return Result::Ok();
    }
    // Parts are neither padded nor cut: with a width of 3, "01" is refused and "001" is taken.
    // Keys are parts joined without separators, so a short part would shift the sections after it.
    if (static_cast<int>(part.size()) != width) {
        return Result::Fail(std::string(name) + " \"" + part + "\" must be " + std::to_string(width) +
                            " characters long");
    }
    for (char c : part) {
        if (!key_character(c)) {
            return Result::Fail(std::string(name) + " \"" + part + "\" may hold letters and digits only");
        }
    }
    return Result::Ok();
}

// Runs a query that is expected to yield a row or nothing and tells "no row" apart from "the query
// failed". The value of found counts only when the result is ok. Callers pass numbers as decimal
// text too; SQLite converts such text when it is compared with a column of integer affinity.
Result exists(platform::SqliteDb& db, const char* sql, const std::vector<std::string>& texts, bool& found) {
    auto stmt = db.Prepare(sql);
    if (!stmt.Valid()) {
        return Result::Fail(db.LastError());
    }
    int i = 1;
    for (const auto& t : texts) {
        stmt.Bind(i++, t);
    }
    found = stmt.Row();
    // A failed step also yields no row, so without this test a read error would pass for "does not
    // exist".
    if (stmt.Failed()) {
        return Result::Fail(db.LastError());
    }
    return Result::Ok();
}

// Turns the last SQLite error into a message for the user. A duplicate key is recognised by the
// words SQLite puts in its constraint message. Call it right after the failed statement, before
// another statement on the connection replaces the error.
std::string constraint_reason(const platform::SqliteDb& db, const std::string& what) {
    const std::string& why = db.LastError();
    if (why.find("UNIQUE") != std::string::npos || why.find("PRIMARY KEY") != std::string::npos) {
        return what + " exists already (keys are unique without regard to case)";
    }
    return what + " cannot be written: " + why;
}

// Lays the 26 budget amounts out as 208 bytes, 8 for each amount with the lowest byte first,
// whatever the machine's own byte order. For example 258 becomes 02 01 and six zero bytes.
// SetBudget holds the matching decoder, so the two have to change together.
std::string encode_amounts(const std::array<std::int64_t, 26>& amounts) {
    std::string out;
    for (std::int64_t a : amounts) {
        // Shifting the unsigned form keeps the two's complement bit pattern of negative amounts:
        // -1 is written as eight 0xFF bytes and comes back as -1.
        auto v = static_cast<std::uint64_t>(a);
        for (int i = 0; i < 8; ++i) {
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
        }
    }
    return out;
}

} // namespace

// The match is exact, letter case included: "accounts" is found and "Accounts" is not. An unknown
// name gives an empty optional for the caller to report.
std::optional<ImportKind> import_kind_from_name(const std::string& name) {
    for (const auto& [kind, text] : kind_table()) {
        if (text == name) {
            return kind;
        }
    }
    return std::nullopt;
}

const std::vector<std::string>& import_kind_names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& entry : kind_table()) {
            out.push_back(entry.second);
        }
        return out;
    }();
    return names;
}

std::string ImportError::Text() const {
    return file + ", line " + std::to_string(line) + ": " + reason;
}

// The destructor may still run a ROLLBACK on this connection, so the connection has to outlive the
// writer.
LedgerWriter::LedgerWriter(platform::SqliteDb& db) : m_db(db) {}

// Work that was begun and not committed is discarded, so a caller may return early after an error
// without undoing anything itself.
LedgerWriter::~LedgerWriter() {
    if (m_open) {
        Rollback();
    }
}

// The first refusal among checks made in order, or ok. For checks without side effects: all are made.
Result first_refusal(std::initializer_list<Result> checks) {
    for (const Result& check : checks) {
        if (!check) {
            return check;
        }
    }
    return Result::Ok();
}

// Opens the transaction that later changes belong to. A second call while one is open does
// nothing, so steps begun separately join the same transaction and stand or fall together.
Result LedgerWriter::Begin() {
    if (m_open) {
        return Result::Ok();
    }
    // IMMEDIATE takes SQLite's write lock now. If another connection is writing, the caller learns
    // it here and not halfway through the changes.
    if (!m_db.Exec("BEGIN IMMEDIATE")) {
        return Result::Fail("the company store cannot be written: " + m_db.LastError());
    }
    m_open = true;
    // What the caches learned outside this transaction may have been changed since by another
    // connection, so both start empty and are filled again from the store.
    m_activity.clear();
    m_keyCache.clear();
    return Result::Ok();
}

// Undoes the open transaction; with none open it just empties the caches, so calling it twice does
// no harm. The caches have to go too, as they may hold accounts and amounts that were added in the
// transaction and no longer exist.
void LedgerWriter::Rollback() {
    if (m_open) {
        m_db.Exec("ROLLBACK");
    }
    m_open = false;
    m_activity.clear();
    m_keyCache.clear();
}

// Writes the cached activity, carries the year-end results and commits. A failure at any of these
// steps rolls the whole transaction back, so the writer is never left half committed. Without an
// open transaction there is nothing to do and the result is ok.
Result LedgerWriter::Commit() {
    if (!m_open) {
        return Result::Ok();
    }
    // Flush must come first: CarryYearEndResults reads activity from the account table and would
    // miss amounts still held in m_activity.
    Result written = Flush();
    if (written) {
        written = CarryYearEndResults();
    }
    if (!written) {
        Rollback();
        return written;
    }
    if (!m_db.Exec("COMMIT")) {
        // The message is built before Rollback, since the ROLLBACK statement would replace the
        // connection's last error.
        written = Result::Fail("the company store cannot be written: " + m_db.LastError());
        Rollback();
        return written;
    }
    m_open = false;
    m_activity.clear();
    m_keyCache.clear();
    return Result::Ok();
}

// Changes the one control row, id 1, which must be there already: an UPDATE that matches no row
// succeeds without storing anything.
Result LedgerWriter::SetCompany(const std::string& name, int accountingMethod, int fiscalLevel) {
    if (accountingMethod < 1 || accountingMethod > 3) {
        return Result::Fail("accounting_method must be 1 (accrual), 2 (cash) or 3 (both)");
    }
    if (fiscalLevel < 1 || fiscalLevel > 4) {
        return Result::Fail("fiscal_level must be 1 (company) to 4 (per A+B+C)");
    }
    // Fiscal level L makes an entity of the first L - 1 prefix sections. Level 3 therefore needs A
    // and B, and is refused for a company whose key has a single prefix level.
    if (fiscalLevel - 1 > platform::xk_definition().PrefixCount()) {
        return Result::Fail("fiscal_level " + std::to_string(fiscalLevel) + " needs " +
                            std::to_string(fiscalLevel - 1) + " prefix levels in the account key");
    }
    auto stmt = m_db.Prepare(
        "UPDATE gl_control SET company_name = ?, accounting_method = ?, fiscal_level = ? WHERE id = 1");
    if (!stmt.Valid() || !stmt.Bind(1, name).Bind(2, accountingMethod).Bind(3, fiscalLevel).Run()) {
        return Result::Fail("the control data cannot be written: " + m_db.LastError());
    }
    return Result::Ok();
}

// Replaces the account key definition, in the store first and then for the running program. In
// this order a failed write leaves the definition in use unchanged.
Result LedgerWriter::SetKeyDefinition(const platform::AccountKeyDefinition& definition) {
    std::string why;
    if (!definition.IsValid(&why)) {
        return Result::Fail("the account key is refused: " + why);
    }
    bool any = false;
    if (Result read = exists(m_db, "SELECT 1 FROM account LIMIT 1", {}, any); !read) {
        return read;
    }
    bool prefixes = false;
    if (Result read = exists(m_db, "SELECT 1 FROM prefix LIMIT 1", {}, prefixes); !read) {
        return read;
    }
    const auto& now = platform::xk_definition();
    // Only widths are frozen by existing data; descriptions may still change. Stored keys have no
    // separators, so the widths are what tells the parts apart: "011000" is 01 and 1000 at widths
    // 2 and 4, but 011 and 000 at widths 3 and 3.
    if ((any || prefixes) && now.width != definition.width) {
        return Result::Fail("the account key cannot change once prefixes or accounts exist");
    }
    if (!platform::xk_store_definition(m_db, definition)) {
        return Result::Fail("the account key cannot be written: " + m_db.LastError());
    }
    platform::xk_use_definition(definition);
    return Result::Ok();
}

// Adds a budget type or renames it if it exists, whether or not an import is in replace mode.
Result LedgerWriter::SetBudgetType(int type, const std::string& description) {
    if (type < 1 || type > 10) {
        return Result::Fail("budget_type must be 1 to 10");
    }
    if (description.empty()) {
        return Result::Fail("a budget type needs a description");
    }
    auto stmt = m_db.Prepare("INSERT INTO gl_budget_section(section, description) VALUES (?, ?) "
                             "ON CONFLICT(section) DO UPDATE SET description = excluded.description");
    // Budget types share the section numbering of gl_budget_section by a fixed offset: types 1 to
    // 10 are stored as sections 117 to 126.
    if (!stmt.Valid() || !stmt.Bind(1, 116 + type).Bind(2, description).Run()) {
        return Result::Fail("the budget type cannot be written: " + m_db.LastError());
    }
    return Result::Ok();
}

// Adds one prefix of level 1, 2 or 3, the level following from which parts are given. Each level
// below A needs its parent stored first, so a file has to list "01" before "01" with "02". In
// replace mode an existing prefix gets the new description and address and keeps its stored key.
Result LedgerWriter::AddPrefix(const std::string& a, const std::string& b, const std::string& c,
                               const PrefixInfo& info) {
    const auto& d = platform::xk_definition();
    // The deepest part given decides: with C it is level 3, with B alone below A it is 2, else 1.
    // A row with A and C but no B comes out as level 3 and is refused by the next test.
    const int level = c.empty() ? (b.empty() ? 1 : 2) : 3;
    if (a.empty() || (level == 3 && b.empty())) {
        return Result::Fail("a prefix names its levels from A down: A, A and B, or A, B and C");
    }
    if (level > d.PrefixCount()) {
        return Result::Fail("the company's account key has only " + std::to_string(d.PrefixCount()) +
                            " prefix levels");
    }
    // Parts below the prefix's own level are checked against width 0, which accepts an empty part.
    // Checking them against the company's widths would refuse a level 1 prefix in a company that
    // also has a B section.
    if (Result parts = first_refusal({check_part(a, d.width[1], "prefix A"),
                                      check_part(b, level >= 2 ? d.width[2] : 0, "prefix B"),
                                      check_part(c, level >= 3 ? d.width[3] : 0, "prefix C")});
        !parts) {
        return parts;
    }
    if (level > 1) {
        bool parent = false;
        // The parent's key is this key without its last part: the level 3 prefix 01, 02, 3 looks
        // for "0102" at level 2.
        const std::string parentKey = level == 2 ? a : a + b;
        if (Result read = exists(m_db, "SELECT 1 FROM prefix WHERE level = ? AND key = ?",
                                 {std::to_string(level - 1), parentKey}, parent);
            !read) {
            return read;
        }
        if (!parent) {
            return Result::Fail("prefix " + parentKey + " of the level above does not exist");
        }
    }
    const std::string key = a + b + c;
    // Without replace mode the statement is a plain INSERT, so a prefix that exists breaks the
    // unique key and is reported as a duplicate by constraint_reason.
    auto stmt = m_db.Prepare(
        std::string("INSERT INTO prefix(level, key, klen, description, address1, address2, city, state, zip) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)") +
        (m_replace ? " ON CONFLICT(level, key) DO UPDATE SET description = excluded.description, "
                     "address1 = excluded.address1, address2 = excluded.address2, city = excluded.city, "
                     "state = excluded.state, zip = excluded.zip"
                   : ""));
    if (!stmt.Valid()) {
        return Result::Fail(m_db.LastError());
    }
    stmt.Bind(1, level).Bind(2, key).Bind(3, static_cast<int>(key.size())).Bind(4, info.description);
    stmt.Bind(5, info.address1)
        .Bind(6, info.address2)
        .Bind(7, info.city)
        .Bind(8, info.state)
        .Bind(9, info.zip);
    if (!stmt.Run()) {
        return Result::Fail(constraint_reason(m_db, "prefix " + key));
    }
    return Result::Ok();
}

// Adds the part of an account that is shared across prefixes, its key being base and suffix
// joined. Replacing one changes its own title and type; accounts already made from it keep theirs,
// as the account table holds its own copies.
Result LedgerWriter::AddBaseAccount(const std::string& base, const std::string& suffix,
                                    const std::string& title, int type) {
    const auto& d = platform::xk_definition();
    if (Result parts = first_refusal(
            {check_part(base, d.width[4], "base part"), check_part(suffix, d.width[5], "suffix")});
        !parts) {
        return parts;
    }
    if (type < 1 || type > 12) {
        return Result::Fail("account_type must be 1 to 12");
    }
    const std::string key = base + suffix;
    auto stmt = m_db.Prepare(
        std::string("INSERT INTO base_account(key, klen, title, account_type) VALUES (?, ?, ?, ?)") +
        (m_replace ? " ON CONFLICT(key) DO UPDATE SET title = excluded.title, "
                     "account_type = excluded.account_type"
                   : ""));
    if (!stmt.Valid() ||
        !stmt.Bind(1, key).Bind(2, static_cast<int>(key.size())).Bind(3, title).Bind(4, type).Run()) {
        return Result::Fail(constraint_reason(m_db, "base account " + key));
    }
    return Result::Ok();
}

// Adds an account from its five key parts. The prefix must exist at the company's deepest level,
// while a missing base account is made on the way. In replace mode an account that exists goes to
// ReplaceAccount and keeps its key and activity.
Result LedgerWriter::AddAccount(const std::string& a, const std::string& b, const std::string& c,
                                const std::string& base, const std::string& suffix, const std::string& title,
                                const std::string& owner, int type, std::optional<bool> credit) {
    const auto& d = platform::xk_definition();
    if (Result parts =
            first_refusal({check_part(a, d.width[1], "prefix A"), check_part(b, d.width[2], "prefix B"),
                           check_part(c, d.width[3], "prefix C"), check_part(base, d.width[4], "base part"),
                           check_part(suffix, d.width[5], "suffix")});
        !parts) {
        return parts;
    }
    if (type < 1 || type > 12) {
        return Result::Fail("account_type must be 1 to 12");
    }
    const std::string prefixKey = a + b + c;
    // A company without prefix levels has an empty prefix key and nothing to look up. Otherwise
    // the full prefix is required: in a company with A and B, a prefix stored at level 1 is not
    // enough.
    if (d.PrefixCount() > 0) {
        bool found = false;
        if (Result read = exists(m_db, "SELECT 1 FROM prefix WHERE level = ? AND key = ?",
                                 {std::to_string(d.PrefixCount()), prefixKey}, found);
            !read) {
            return read;
        }
        if (!found) {
            return Result::Fail("prefix " + prefixKey + " does not exist");
        }
    }
    const std::string baseKey = base + suffix;
    const std::string key = prefixKey + baseKey;
    // The credit flag follows the account type unless the caller gave one. An explicit false is
    // kept, because value_or falls back only when the optional is empty.
    const int isCredit = credit.value_or(is_credit_type(static_cast<unsigned short>(type))) ? 1 : 0;
    if (m_replace) {
        if (auto stored = FindAccount(key)) {
            return ReplaceAccount(*stored, title, owner, type, isCredit);
        }
    }
    // OR IGNORE leaves an existing base account as it is. The first account with this base and
    // suffix gives the base account its title and type, and later accounts under other prefixes do
    // not overwrite them.
    auto ensureBase = m_db.Prepare(
        "INSERT OR IGNORE INTO base_account(key, klen, title, account_type) VALUES (?, ?, ?, ?)");
    if (!ensureBase.Valid() || !ensureBase.Bind(1, baseKey)
                                    .Bind(2, static_cast<int>(baseKey.size()))
                                    .Bind(3, title)
                                    .Bind(4, type)
                                    .Run()) {
        return Result::Fail(constraint_reason(m_db, "base account " + baseKey));
    }
    auto stmt = m_db.Prepare(
        "INSERT INTO account(key, klen, prefix_key, base_key, title, owner, account_type, is_credit) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    if (!stmt.Valid()) {
        return Result::Fail(m_db.LastError());
    }
    stmt.Bind(1, key)
        .Bind(2, static_cast<int>(key.size()))
        .Bind(3, prefixKey)
        .Bind(4, baseKey)
        .Bind(5, title);
    stmt.Bind(6, owner).Bind(7, type).Bind(8, isCredit);
    if (!stmt.Run()) {
        return Result::Fail(constraint_reason(m_db, "account " + key));
    }
    // The cache maps the upper-cased key to the spelling just stored, so activity rows for this
    // account that follow in the same transaction need no query.
    m_keyCache[platform::toUpper(key)] = key;
    return Result::Ok();
}

// Changes the description and type of an account that exists. The key must be in its stored
// spelling, as FindAccount returns it, because m_activity is keyed by that text. Changes to
// activity go through the cache and are written at commit.
Result LedgerWriter::ReplaceAccount(const std::string& key, const std::string& title,
                                    const std::string& owner, int type, int isCredit) {
    auto stored = m_db.Prepare("SELECT account_type FROM account WHERE key = ?");
    if (!stored.Valid() || !stored.Bind(1, key).Row()) {
        return Result::Fail("account " + key + " cannot be read: " + m_db.LastError());
    }
    const auto oldType = static_cast<unsigned short>(stored.Int(0));
    AccountActivity* activity = nullptr;
    // Activity returns the cached state, so the opening-balance test also sees openings set
    // earlier in this transaction and not yet written.
    if (Result read = Activity(key, activity); !read) {
        return read;
    }
    if (is_income_statement_type(static_cast<unsigned short>(type))) {
        // Both bases are tested: an opening balance on the cash basis alone is enough to refuse
        // the change to an income-statement type.
        for (const BasisActivity& basis : activity->basis) {
            if (basis.opening != 0) {
                return Result::Fail("account " + key +
                                    " has an opening balance, which an income-statement account cannot "
                                    "have: its balance restarts each year");
            }
        }
    }
    // Only the first retained-earnings account of a prefix part receives the year-end results; the
    // commit lays them down again from the types as they are then.
    if (oldType == kRetainedEarnings) {
        // CarryYearEndResults clears and refills just the account it picks for each prefix part.
        // If this one is no longer picked, amounts left here would stay in its balance while
        // another account receives the same results.
        for (BasisActivity& basis : activity->basis) {
            for (YearActivity& year : basis.years) {
                year.closing_in = 0;
            }
        }
    }
    auto stmt = m_db.Prepare(
        "UPDATE account SET title = ?, owner = ?, account_type = ?, is_credit = ? WHERE key = ?");
    if (!stmt.Valid() ||
        !stmt.Bind(1, title).Bind(2, owner).Bind(3, type).Bind(4, isCredit).Bind(5, key).Run()) {
        return Result::Fail(constraint_reason(m_db, "account " + key));
    }
    return Result::Ok();
}

// Looks an account up without regard to case and returns the key as stored, which is the form the
// other tables and m_activity use. Misses are not cached, so an account added later in the
// transaction is found.
std::optional<std::string> LedgerWriter::FindAccount(const std::string& account) {
    const std::string upper = platform::toUpper(account);
    auto cached = m_keyCache.find(upper);
    if (cached != m_keyCache.end()) {
        return cached->second;
    }
    auto stmt = m_db.Prepare("SELECT key FROM account WHERE key = ?");
    if (!stmt.Valid()) {
        return std::nullopt;
    }
    stmt.Bind(1, account);
    if (!stmt.Row()) {
        return std::nullopt;
    }
    std::string key = stmt.Text(0);
    m_keyCache[upper] = key;
    return key;
}

// Gives a pointer to the account's activity inside m_activity, loading and decoding it on first
// use. Changes made through the pointer are what Flush writes. The pointer must not be kept past
// Flush, Commit or Rollback, which empty the map.
Result LedgerWriter::Activity(const std::string& key, AccountActivity*& activity) {
    activity = nullptr;
    auto it = m_activity.find(key);
    if (it != m_activity.end()) {
        activity = &it->second.activity;
        return Result::Ok();
    }
    auto stmt = m_db.Prepare("SELECT activity FROM account WHERE key = ?");
    if (!stmt.Valid()) {
        return Result::Fail(m_db.LastError());
    }
    stmt.Bind(1, key);
    Pending pending;
    if (stmt.Row()) {
        int size = 0;
        const void* data = stmt.Blob(0, &size);
        // Activity that cannot be decoded is refused before it enters the cache; otherwise the
        // next Flush would overwrite the stored bytes with a partial reading of them.
        if (!pending.activity.Decode(data, size)) {
            return Result::Fail("the stored activity of account " + key + " is damaged");
        }
    } else if (stmt.Failed()) {
        return Result::Fail(m_db.LastError());
    }
    activity = &m_activity.emplace(key, std::move(pending)).first->second.activity;
    return Result::Ok();
}

// Sets the amounts of one account, basis, year and period. They replace what was there and are not
// added to it, so posting the same row twice gives the same ledger. Nothing is stored until Flush.
// The fiscal calendar is not consulted here; ImportRow does that for files.
Result LedgerWriter::PostActivity(const std::string& account, int basis, int fiscalYear, int period,
                                  std::int64_t net, std::int64_t debit) {
    auto key = FindAccount(account);
    if (!key) {
        return Result::Fail("account " + account + " does not exist");
    }
    if (Result valid = basis_in_range(basis); !valid) {
        return valid;
    }
    if (Result valid = fiscal_year_in_range(fiscalYear); !valid) {
        return valid;
    }
    if (period < 1 || period > 13) {
        return Result::Fail("period must be 1 to 13");
    }
    if (Result bounded = amounts_in_bounds({net, debit}); !bounded) {
        return bounded;
    }
    // Credits are not stored but follow as debit less net, so both must come out at 0 or more. Net
    // 300.00 with debit 1000.00 means credits of 700.00; net 50.00 with debit 20.00 would mean
    // credits of -30.00 and is refused.
    if (debit < 0 || debit - net < 0) {
        return Result::Fail(
            "debit must be at least 0 and at least the net amount (credits are debit less net)");
    }
    AccountActivity* activity = nullptr;
    if (Result read = Activity(*key, activity); !read) {
        return read;
    }
    // Years are kept as a run counted from first_year, so a distant year would fill the gap with
    // empty years. An account starting in 1998 takes 1948 to 2048. The test has to precede the
    // call to Year below.
    if (!activity->IsEmpty() &&
        (fiscalYear < activity->first_year - 50 || fiscalYear > activity->first_year + 50)) {
        return Result::Fail("fiscal_year lies more than 50 years from the account's other activity");
    }
    // Periods are numbered from 1 and stored from 0, so period 13 is element 12. The range test
    // above keeps the index inside the array.
    PeriodAmounts& p = activity->Year(basis, fiscalYear).periods[static_cast<std::size_t>(period - 1)];
    p.net = net;
    p.debit = debit;
    return Result::Ok();
}

// Sets the year's adjustment and, if one is given, the opening balance of the basis. An opening of
// 0 means "not given" and leaves the stored opening alone, whereas an adjustment of 0 does replace
// the stored one.
Result LedgerWriter::SetBalance(const std::string& account, int basis, int fiscalYear, std::int64_t opening,
                                std::int64_t adjustment) {
    auto key = FindAccount(account);
    if (!key) {
        return Result::Fail("account " + account + " does not exist");
    }
    if (Result bounded = amounts_in_bounds({opening, adjustment}); !bounded) {
        return bounded;
    }
    if (Result valid = basis_in_range(basis); !valid) {
        return valid;
    }
    if (Result valid = fiscal_year_in_range(fiscalYear); !valid) {
        return valid;
    }
    auto type = m_db.Prepare("SELECT account_type FROM account WHERE key = ?");
    if (!type.Valid() || !type.Bind(1, *key).Row()) {
        return Result::Fail("account " + account + " cannot be read: " + m_db.LastError());
    }
    if (opening != 0 && is_income_statement_type(static_cast<unsigned short>(type.Int(0)))) {
        return Result::Fail(
            "an income-statement account has no opening balance: its balance restarts each year");
    }
    AccountActivity* activity = nullptr;
    if (Result read = Activity(*key, activity); !read) {
        return read;
    }
    // There is one opening for a basis, not one for each year, and it stands before the first year
    // kept. With activity from 1998, an opening given for 1999 is refused, since it would be taken
    // for the balance before 1998.
    if (opening != 0 && !activity->IsEmpty() && fiscalYear > activity->first_year) {
        return Result::Fail("an opening balance belongs to the first year kept for the account (" +
                            std::to_string(activity->first_year) + ")");
    }
    YearActivity& year = activity->Year(basis, fiscalYear);
    year.adjustment = adjustment;
    if (opening != 0) {
        activity->basis[static_cast<std::size_t>(basis)].opening = opening;
    }
    return Result::Ok();
}

// Sets the 13 period amounts of one basis in a budget. Both bases share one stored row, so the row
// is read, half of it is replaced and the whole is written back. Unlike activity, budgets go to
// the database at once, inside the open transaction.
Result LedgerWriter::SetBudget(int fiscalYear, int budgetType, const std::string& account, int basis,
                               const std::array<std::int64_t, 13>& periods) {
    auto key = FindAccount(account);
    if (!key) {
        return Result::Fail("account " + account + " does not exist");
    }
    if (budgetType < 1 || budgetType > 10) {
        return Result::Fail("budget_type must be 1 to 10");
    }
    if (Result valid = basis_in_range(basis); !valid) {
        return valid;
    }
    for (std::int64_t amount : periods) {
        if (Result bounded = amounts_in_bounds({amount}); !bounded) {
            return bounded;
        }
    }
    // Starts from zeros, which stand for the other basis when there is no stored row or its data
    // is not exactly 208 bytes long.
    std::array<std::int64_t, 26> amounts{};
    auto read =
        m_db.Prepare("SELECT amounts FROM budget WHERE fiscal_year = ? AND budget_type = ? AND account = ?");
    if (!read.Valid()) {
        return Result::Fail(m_db.LastError());
    }
    read.Bind(1, fiscalYear).Bind(2, budgetType).Bind(3, *key);
    if (read.Row()) {
        int size = 0;
        const auto* data = static_cast<const unsigned char*>(read.Blob(0, &size));
        if (data && size == 26 * 8) {
            for (std::size_t i = 0; i < 26; ++i) {
                std::uint64_t v = 0;
                for (int b = 0; b < 8; ++b) {
                    // Byte b of an amount carries the bits from 8 * b upward, the reverse of
                    // encode_amounts: the bytes 02 01 followed by zeros give 2 + 256 = 258.
                    v |= static_cast<std::uint64_t>(data[i * 8 + static_cast<std::size_t>(b)]) << (8 * b);
                }
                amounts[i] = static_cast<std::int64_t>(v);
            }
        }
    }
    for (std::size_t p = 0; p < 13; ++p) {
        // Accrual fills elements 0 to 12 and cash 13 to 25, so cash period 1 is element 13.
        amounts[static_cast<std::size_t>(basis) * 13 + p] = periods[p];
    }
    const std::string blob = encode_amounts(amounts);
    auto write = m_db.Prepare(
        "INSERT INTO budget(fiscal_year, budget_type, account, klen, amounts) VALUES (?, ?, ?, ?, ?) "
        "ON CONFLICT(fiscal_year, budget_type, account) DO UPDATE SET amounts = excluded.amounts");
    if (!write.Valid()) {
        return Result::Fail(m_db.LastError());
    }
    write.Bind(1, fiscalYear).Bind(2, budgetType).Bind(3, *key).Bind(4, static_cast<int>(key->size()));
    write.BindBlob(5, blob.data(), static_cast<int>(blob.size()));
    if (!write.Run()) {
        return Result::Fail("the budget cannot be written: " + m_db.LastError());
    }
    return Result::Ok();
}

// Adds or updates a fiscal entity. An empty key stands for the company itself and is accepted at
// any fiscal level. Other keys must name a prefix, and whether an entity has a thirteenth period
// limits its current period.
Result LedgerWriter::SetEntity(const std::string& entity, const std::string& federalId,
                               const std::string& otherId, bool period13, int currentYear,
                               int currentPeriod) {
    if (currentPeriod < 1 || currentPeriod > (period13 ? 13 : 12)) {
        return Result::Fail("current_period must lie in the entity's year (1 to " +
                            std::to_string(period13 ? 13 : 12) + ")");
    }
    if (currentYear < 1900 || currentYear > 9999) {
        return Result::Fail("current_year must be from 1900 to 9999");
    }
    if (!entity.empty()) {
        auto control = m_db.Prepare("SELECT fiscal_level FROM gl_control WHERE id = 1");
        // If the control row cannot be read, level 1 is assumed, and the entity is then refused by
        // the next test.
        const int level = control.Valid() && control.Row() ? static_cast<int>(control.Int(0)) : 1;
        if (level == 1) {
            return Result::Fail("the company's fiscal level is 1: the company is its only fiscal entity");
        }
        bool found = false;
        // An entity at fiscal level L is a prefix of level L - 1: at level 3 the entity "0102"
        // must exist as an A and B prefix, and "01" alone is refused.
        if (Result read = exists(m_db, "SELECT 1 FROM prefix WHERE level = ? AND key = ?",
                                 {std::to_string(level - 1), entity}, found);
            !read) {
            return read;
        }
        if (!found) {
            return Result::Fail("entity " + entity + " is not a prefix of level " +
                                std::to_string(level - 1));
        }
    }
    auto stmt = m_db.Prepare(
        "INSERT INTO fiscal_entity(key, federal_id, other_id, has_period13, current_year, current_period) "
        "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT(key) DO UPDATE SET federal_id = excluded.federal_id, "
        "other_id = excluded.other_id, has_period13 = excluded.has_period13, "
        "current_year = excluded.current_year, current_period = excluded.current_period");
    if (!stmt.Valid()) {
        return Result::Fail(m_db.LastError());
    }
    stmt.Bind(1, entity)
        .Bind(2, federalId)
        .Bind(3, otherId)
        .Bind(4, period13 ? 1 : 0)
        .Bind(5, currentYear)
        .Bind(6, currentPeriod);
    if (!stmt.Run()) {
        return Result::Fail("the fiscal entity cannot be written: " + m_db.LastError());
    }
    return Result::Ok();
}

// Adds one period to an entity's calendar, or moves it if that year and period exist already.
// Overlaps are refused here; gaps are not, because a file may list periods in any order.
// CheckCalendars looks for gaps once the whole file is in.
Result LedgerWriter::AddCalendarPeriod(const std::string& entity, int fiscalYear, int period,
                                       const std::string& beginIso, const std::string& endIso) {
    auto begin = kvDate::FromIso(beginIso);
    auto end = kvDate::FromIso(endIso);
    if (!begin || !end) {
        return Result::Fail("begin_date and end_date must be dates written as 1999-12-31");
    }
    if (*end < *begin) {
        return Result::Fail("the period ends before it begins");
    }
    if (period < 1 || period > 13) {
        return Result::Fail("period must be 1 to 13");
    }
    bool found = false;
    if (Result read = exists(m_db, "SELECT 1 FROM fiscal_entity WHERE key = ?", {entity}, found); !read) {
        return read;
    }
    if (!found) {
        return Result::Fail("fiscal entity \"" + entity + "\" does not exist");
    }
    bool overlap = false;
    // Two periods overlap when each begins no later than the other ends, and ISO dates sort as
    // text in date order. A stored January ending 1999-01-31 clashes with a period beginning that
    // day. The period being replaced is left out, or changing its dates would clash with its own
    // old ones.
    if (Result read =
            exists(m_db,
                   "SELECT 1 FROM fiscal_period WHERE entity = ? AND begin_date <= ? AND end_date >= ? "
                   "AND NOT (fiscal_year = ? AND period = ?)",
                   {entity, endIso, beginIso, std::to_string(fiscalYear), std::to_string(period)}, overlap);
        !read) {
        return read;
    }
    if (overlap) {
        return Result::Fail("the period overlaps another period of the entity");
    }
    auto stmt = m_db.Prepare(
        "INSERT INTO fiscal_period(entity, fiscal_year, period, begin_date, end_date) VALUES (?, ?, ?, ?, ?) "
        "ON CONFLICT(entity, fiscal_year, period) DO UPDATE SET begin_date = excluded.begin_date, "
        "end_date = excluded.end_date");
    if (!stmt.Valid() || !stmt.Bind(1, entity)
                              .Bind(2, fiscalYear)
                              .Bind(3, period)
                              .Bind(4, begin->IsoText())
                              .Bind(5, end->IsoText())
                              .Run()) {
        return Result::Fail("the period cannot be written: " + m_db.LastError());
    }
    return Result::Ok();
}

// Every entity a calendar file touched: its periods, in date order, follow each other day after
// day and period after period (period 1 of the next year after a year's last period).
Result check_calendar(platform::SqliteDb& db, const std::string& entity, CalendarBreak* at) {
    auto stmt =
        db.Prepare("SELECT fiscal_year, period, begin_date, end_date FROM fiscal_period WHERE entity = ? "
                   "ORDER BY begin_date");
    if (!stmt.Valid()) {
        return Result::Fail(db.LastError());
    }
    stmt.Bind(1, entity);
    int lastYear = 0;
    int lastPeriod = 0;
    std::optional<kvDate> lastEnd;
    while (stmt.Row()) {
        const int year = static_cast<int>(stmt.Int(0));
        const int period = static_cast<int>(stmt.Int(1));
        const auto begin = kvDate::FromIso(stmt.Text(2));
        const auto end = kvDate::FromIso(stmt.Text(3));
        if (!begin || !end) {
            return Result::Fail("the calendar of entity \"" + entity + "\" holds a date that is not a date");
        }
        if (lastEnd) {
            kvDate expected = *lastEnd;
            // The next period must begin the day after the last one ended: after 1999-12-31 the
            // only accepted begin date is 2000-01-01.
            expected.AddDays(1);
            // Period 1 of the following year may come after any period number, which suits years
            // of 12 and of 13 periods alike. Within a year the numbers must rise by one, so period
            // 5 after period 3 is a break even if the dates meet.
            const bool next =
                (year == lastYear && period == lastPeriod + 1) || (year == lastYear + 1 && period == 1);
            if (!(*begin == expected) || !next) {
                if (at != nullptr) {
                    *at = {year, period, lastYear, lastPeriod};
                }
                return Result::Fail("the calendar of entity \"" + entity +
                                    "\" has a gap or is out of order before " + std::to_string(year) +
                                    " period " + std::to_string(period));
            }
        }
        lastYear = year;
        lastPeriod = period;
        lastEnd = end;
    }
    if (stmt.Failed()) {
        return Result::Fail(db.LastError());
    }
    return Result::Ok();
}

// Checks the whole stored calendar of each entity the file names, which includes periods from
// before the import. On refusal, line is set to the row of the file that best explains the break.
Result LedgerWriter::CheckCalendars(const CsvTable& table, int& line) {
    std::map<std::string, int> entities; // entity -> first line naming it
    // (entity upper-cased, fiscal year, period) -> the last line that laid the period down
    std::map<std::tuple<std::string, long long, long long>, int> periodLines;
    // Finds a column by name with the same trimming and lower-casing as the header check. A
    // missing column gives the header's size, an index past the last field, which the comparisons
    // below catch.
    auto column = [&](const char* name) {
        for (std::size_t i = 0; i < table.header.size(); ++i) {
            if (platform::toLower(platform::trim(table.header[i])) == name) {
                return i;
            }
        }
        return table.header.size();
    };
    const std::size_t entityColumn = column("entity");
    const std::size_t yearColumn = column("fiscal_year");
    const std::size_t periodColumn = column("period");
    for (const CsvRow& row : table.rows) {
        if (entityColumn >= row.fields.size()) {
            continue;
        }
        const std::string entity = platform::trim(row.fields[entityColumn]);
        // emplace keeps the first line for an entity, while the assignment below keeps the last
        // line for a period, because a later row for the same period has overwritten the earlier
        // one in the store.
        entities.emplace(entity, row.line);
        long long year = 0;
        long long period = 0;
        if (yearColumn < row.fields.size() && periodColumn < row.fields.size() &&
            parse_int(row.fields[yearColumn], year) && parse_int(row.fields[periodColumn], period)) {
            periodLines[{platform::toUpper(entity), year, period}] = row.line;
        }
    }
    // The line of the file that laid down the period, else 0.
    auto lineOf = [&](const std::string& entity, int year, int period) {
        auto found = periodLines.find({platform::toUpper(entity), year, period});
        return found == periodLines.end() ? 0 : found->second;
    };
    for (const auto& [entity, firstLine] : entities) {
        line = firstLine;
        CalendarBreak at;
        // The break may lie between a period from the file and one stored earlier. Either side may
        // therefore have no line in the file, and the lookups below try both before settling for
        // the entity's first line.
        if (Result checked = check_calendar(m_db, entity, &at); !checked) {
            // The line of the period after the gap, else of the one before it, else the entity's
            // first line.
            if (const int after = lineOf(entity, at.year, at.period); after != 0) {
                line = after;
            } else if (const int before = lineOf(entity, at.yearBefore, at.periodBefore); before != 0) {
                line = before;
            }
            return checked;
        }
    }
    return Result::Ok();
}

// Refuses a period that the calendar in force for the account does not contain. The entity comes
// from the leading part of the account key. Two different messages tell a missing year, which
// calls for a calendar import, from a missing period within a known year.
Result LedgerWriter::CheckInCalendar(const std::string& key, int fiscalYear, int period) {
    // The account's fiscal entity: its first L-1 prefix sections at fiscal level L, the company's
    // when that entity does not exist.
    auto control = m_db.Prepare("SELECT fiscal_level FROM gl_control WHERE id = 1");
    const int level = control.Valid() && control.Row() ? static_cast<int>(control.Int(0)) : 1;
    const auto& d = platform::xk_definition();
    std::size_t width = 0;
    // At fiscal level 3 with widths 2 for A and 3 for B, the loop adds 2 + 3 = 5, and the entity
    // is the first 5 bytes of the key. At level 1 the loop does not run, and the entity is empty,
    // meaning the company.
    for (int s = 1; s < level && s <= 3; ++s) {
        width += static_cast<std::size_t>(d.width[static_cast<std::size_t>(s)]);
    }
    std::string entity = key.substr(0, std::min(width, key.size()));
    bool found = false;
    if (!entity.empty()) {
        if (Result read = exists(m_db, "SELECT 1 FROM fiscal_entity WHERE key = ?", {entity}, found); !read) {
            return read;
        }
        if (!found) {
            entity.clear();
        }
    }
    if (Result read =
            exists(m_db, "SELECT 1 FROM fiscal_period WHERE entity = ? AND fiscal_year = ? AND period = ?",
                   {entity, std::to_string(fiscalYear), std::to_string(period)}, found);
        !read) {
        return read;
    }
    if (found) {
        return Result::Ok();
    }
    const std::string whose = entity.empty() ? "the company's calendar" : "the calendar of entity " + entity;
    // This second query runs only after the period was not found and serves to choose the message.
    bool yearKnown = false;
    if (Result read = exists(m_db, "SELECT 1 FROM fiscal_period WHERE entity = ? AND fiscal_year = ?",
                             {entity, std::to_string(fiscalYear)}, yearKnown);
        !read) {
        return read;
    }
    if (!yearKnown) {
        return Result::Fail("fiscal year " + std::to_string(fiscalYear) + " is not in " + whose +
                            " (import its calendar first)");
    }
    return Result::Fail("period " + std::to_string(period) + " is not in fiscal year " +
                        std::to_string(fiscalYear) + " of " + whose);
}

// Removes an entity's whole calendar. This is needed before laying down one with different period
// bounds, since AddCalendarPeriod refuses periods that overlap old ones stored under other
// numbers.
Result LedgerWriter::ClearCalendar(const std::string& entity) {
    auto stmt = m_db.Prepare("DELETE FROM fiscal_period WHERE entity = ?");
    if (!stmt.Valid() || !stmt.Bind(1, entity).Run()) {
        return Result::Fail("the calendar cannot be written: " + m_db.LastError());
    }
    return Result::Ok();
}

// Lays down a run of fiscal years with either 12 calendar months or 13 periods. The entity must
// exist already, as AddCalendarPeriod checks it. If a period is refused, those added before it
// remain in the transaction until the caller rolls back.
Result LedgerWriter::AddStandardCalendar(const std::string& entity, int firstYear, int years, int lastMonth,
                                         bool period13) {
    if (lastMonth < 1 || lastMonth > 12) {
        return Result::Fail("the fiscal year must end in a month 1 to 12");
    }
    for (int year = firstYear; year < firstYear + years; ++year) {
        // The fiscal year `year` ends on the last day of lastMonth in the calendar year `year`.
        kvDate yearEnd(lastMonth, kvDate::DaysInMonth(lastMonth, year), year);
        // A fiscal year begins the day after the previous one ended. For year 2000 ending in June
        // this is 1999-06-30 plus a day, 1999-07-01, and the year ends on 2000-06-30.
        kvDate begin(lastMonth, kvDate::DaysInMonth(lastMonth, year - 1), year - 1);
        begin.AddDays(1);
        const int count = period13 ? 13 : 12;
        for (int p = 1; p <= count; ++p) {
            kvDate end = begin;
            if (period13) {
                // A period of 28 days ends 27 days after it begins. Twelve of them cover 336 days,
                // and the thirteenth runs to the year's end with the other 29, or 30 in a leap
                // year. In calendar year 1999 it begins on December 3.
                end.AddDays(27);
                if (p == 13) {
                    end = yearEnd;
                }
            } else {
                // A month on and a day back gives the end of the month: from 1999-02-01 to
                // 1999-03-01, then to 1999-02-28.
                end.AddMonths(1);
                end.AddDays(-1);
                // The month's last day, whatever day the year began on.
                end = kvDate(end.Month(), kvDate::DaysInMonth(end.Month(), end.Year()), end.Year());
            }
            if (Result added = AddCalendarPeriod(entity, year, p, begin.IsoText(), end.IsoText()); !added) {
                return added;
            }
            begin = end;
            begin.AddDays(1);
        }
    }
    return Result::Ok();
}

// Adds a partner under a number chosen by the caller. A number already used is refused as a
// duplicate, or in replace mode has its name, address and federal id overwritten.
Result LedgerWriter::AddPartner(const PartnerInfo& partner) {
    if (partner.number <= 0) {
        return Result::Fail("a partner number must be above 0");
    }
    auto stmt = m_db.Prepare(
        std::string("INSERT INTO partner(number, name, address1, address2, city, state, zip, "
                    "federal_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?)") +
        (m_replace ? " ON CONFLICT(number) DO UPDATE SET name = excluded.name, address1 = "
                     "excluded.address1, address2 = excluded.address2, city = excluded.city, "
                     "state = excluded.state, zip = excluded.zip, federal_id = excluded.federal_id"
                   : ""));
    if (!stmt.Valid()) {
        return Result::Fail(m_db.LastError());
    }
    // long has 32 bits on some platforms and 64 on others, so the number is bound in a fixed
    // 64-bit type.
    stmt.Bind(1, static_cast<std::int64_t>(partner.number)).Bind(2, partner.name).Bind(3, partner.address1);
    stmt.Bind(4, partner.address2)
        .Bind(5, partner.city)
        .Bind(6, partner.state)
        .Bind(7, partner.zip)
        .Bind(8, partner.federal_id);
    if (!stmt.Run()) {
        return Result::Fail(constraint_reason(m_db, "partner " + std::to_string(partner.number)));
    }
    return Result::Ok();
}

// Adds one numbered entry to an entity's list of partners. The entry number, not the partner,
// identifies the row together with the entity, so replacing entry 2 can give it a different
// partner. The entity and the partner must both exist.
Result LedgerWriter::AddShare(const std::string& entity, int entry, long partner, std::int64_t share,
                              const std::string& text) {
    // A share of 0 would read as "no factor" when statements are printed per partner, and print the
    // whole entity for the partner.
    if (share <= 0 || share > 100000000) {
        return Result::Fail("share must be more than 0 and at most 100000000 hundred-millionths");
    }
    if (entry < 1) {
        return Result::Fail("entry must be 1 or more");
    }
    bool found = false;
    if (Result read = exists(m_db, "SELECT 1 FROM fiscal_entity WHERE key = ?", {entity}, found); !read) {
        return read;
    }
    if (!found) {
        return Result::Fail("fiscal entity \"" + entity + "\" does not exist");
    }
    if (Result read =
            exists(m_db, "SELECT 1 FROM partner WHERE number = ?", {std::to_string(partner)}, found);
        !read) {
        return read;
    }
    if (!found) {
        return Result::Fail("partner " + std::to_string(partner) + " does not exist");
    }
    auto stmt = m_db.Prepare(
        std::string(
            "INSERT INTO entity_partner(entity, entry_no, partner, share, text) VALUES (?, ?, ?, ?, ?)") +
        (m_replace ? " ON CONFLICT(entity, entry_no) DO UPDATE SET partner = excluded.partner, "
                     "share = excluded.share, text = excluded.text"
                   : ""));
    if (!stmt.Valid()) {
        return Result::Fail(m_db.LastError());
    }
    stmt.Bind(1, entity)
        .Bind(2, entry)
        .Bind(3, static_cast<std::int64_t>(partner))
        .Bind(4, share)
        .Bind(5, text);
    if (!stmt.Run()) {
        return Result::Fail(
            constraint_reason(m_db, "entry " + std::to_string(entry) + " of entity \"" + entity + "\""));
    }
    return Result::Ok();
}

// Writes the cached activity of the accounts touched and empties the cache. After a failure some
// rows may be written and the cache is still full, so the transaction has to be rolled back, as
// Commit does.
Result LedgerWriter::Flush() {
    auto stmt = m_db.Prepare("UPDATE account SET activity = ? WHERE key = ?");
    if (!stmt.Valid()) {
        return Result::Fail(m_db.LastError());
    }
    for (const auto& [key, pending] : m_activity) {
        // Each amount was within bounds when it was set, but many of them together can still pass
        // what a sum holds. That is tested here, on the final state, before it is stored.
        if (!pending.activity.SumsFit()) {
            return Result::Fail("the amounts of account " + key + " add up beyond what the ledger can sum");
        }
        const std::string blob = pending.activity.Encode();
        stmt.Reset();
        stmt.BindBlob(1, blob.data(), static_cast<int>(blob.size())).Bind(2, key);
        if (!stmt.Run()) {
            return Result::Fail("the activity of account " + key + " cannot be written: " + m_db.LastError());
        }
    }
    // Cached copies would be out of date once CarryYearEndResults rewrites stored activity, so
    // later reads have to come from the table.
    m_activity.clear();
    return Result::Ok();
}

// Each fiscal year's result of the income-statement accounts of a prefix part (their ending
// balance, adjustment included) goes into the next year of the first retained-earnings account
// of that prefix part.
Result LedgerWriter::CarryYearEndResults() {
    // The order decides which retained-earnings account counts as the first of its prefix part, so
    // it has to be fixed: shorter keys come first, then keys in order.
    auto stmt =
        m_db.Prepare("SELECT key, prefix_key, account_type, activity FROM account ORDER BY klen, key");
    if (!stmt.Valid()) {
        return Result::Fail(m_db.LastError());
    }
    // prefix part (upper-cased) -> basis -> fiscal year -> result
    // Summed in 128 bits: the results of many accounts may pass what the ledger takes, which is
    // refused below rather than wrapped round.
    std::map<std::string, std::array<std::map<int, __int128>, 2>> results;
    std::map<std::string, std::pair<std::string, AccountActivity>>
        retained; // prefix part -> first RE account
    while (stmt.Row()) {
        const auto type = static_cast<unsigned short>(stmt.Int(2));
        if (!is_income_statement_type(type) && type != kRetainedEarnings) {
            continue;
        }
        // Upper-casing puts accounts whose prefix differs only in the case of ASCII letters into
        // the same group, as the store treats such keys as equal.
        const std::string part = platform::toUpper(stmt.Text(1));
        int size = 0;
        const void* data = stmt.Blob(3, &size);
        AccountActivity activity;
        if (!activity.Decode(data, size)) {
            return Result::Fail("the stored activity of account " + stmt.Text(0) + " is damaged");
        }
        if (type == kRetainedEarnings) {
            // Later retained-earnings accounts of the same part are passed over and keep their
            // activity unchanged.
            if (!retained.count(part)) {
                retained.emplace(part, std::make_pair(stmt.Text(0), std::move(activity)));
            }
            continue;
        }
        for (int b = 0; b < 2; ++b) {
            const auto& years = activity.basis[static_cast<std::size_t>(b)].years;
            for (std::size_t i = 0; i < years.size(); ++i) {
                std::int64_t total = years[i].adjustment;
                for (const PeriodAmounts& p : years[i].periods) {
                    total += p.net;
                }
                // Element i belongs to first_year + i. An account starting in 1998 adds its second
                // element to 1999. With revenue of -1000.00 and expenses of 700.00 in that year,
                // the part's result is -300.00.
                results[part][static_cast<std::size_t>(b)][activity.first_year + static_cast<int>(i)] +=
                    total;
            }
        }
    }
    if (stmt.Failed()) {
        return Result::Fail(m_db.LastError());
    }
    auto write = m_db.Prepare("UPDATE account SET activity = ? WHERE key = ?");
    if (!write.Valid()) {
        return Result::Fail(m_db.LastError());
    }
    for (auto& [part, entry] : retained) {
        AccountActivity& activity = entry.second;
        bool changed = false;
        for (int b = 0; b < 2; ++b) {
            auto& years = activity.basis[static_cast<std::size_t>(b)].years;
            for (std::size_t i = 0; i < years.size(); ++i) {
                // A year whose result has since become 0 gets no new amount below, so its old one
                // has to be removed here. The flag makes sure that such a removal is written even
                // if nothing else changes.
                if (years[i].closing_in != 0) {
                    years[i].closing_in = 0;
                    changed = true;
                }
            }
        }
        // Results of a prefix part without a retained-earnings account are not carried anywhere,
        // and a retained account whose part has no results is merely cleared.
        auto found = results.find(part);
        if (found != results.end()) {
            for (int b = 0; b < 2; ++b) {
                for (const auto& [year, result] : found->second[static_cast<std::size_t>(b)]) {
                    if (result == 0) {
                        continue;
                    }
                    // The limit is tested on the 128-bit sum, before the cast to 64 bits that
                    // could otherwise change the value.
                    if (result > kMaxAmount || result < -kMaxAmount) {
                        return Result::Fail("the result of fiscal year " + std::to_string(year) +
                                            " carried into account " + entry.first +
                                            " is beyond the largest amount the ledger takes");
                    }
                    // The result of a year opens the next one: -300.00 for 1999 is stored as
                    // -30000 in the year 2000 of the same basis.
                    activity.Year(b, year + 1).closing_in = static_cast<std::int64_t>(result);
                    changed = true;
                }
            }
        }
        if (!changed) {
            continue;
        }
        // Flush tested this account before the carried amounts were added, so its sums have to be
        // tested again.
        if (!activity.SumsFit()) {
            return Result::Fail("the amounts of account " + entry.first +
                                " add up beyond what the ledger can sum");
        }
        const std::string blob = activity.Encode();
        write.Reset();
        write.BindBlob(1, blob.data(), static_cast<int>(blob.size())).Bind(2, entry.first);
        if (!write.Run()) {
            return Result::Fail(m_db.LastError());
        }
    }
    return Result::Ok();
}

// Turns one row, keyed by lower-case column name, into a call of the method for its kind. Cells
// are converted and checked for range here, and the called method applies the rules that need the
// store. A refusal is returned without a line number, which Import adds.
Result LedgerWriter::ImportRow(ImportKind kind, const std::map<std::string, std::string>& row) {
    long long n1 = 0, n2 = 0, n3 = 0;
    // The row's numbers are read (in order) before the change that takes them is made.
    auto read = [](std::initializer_list<Result> fields) { return first_refusal(fields); };
    switch (kind) {
    case ImportKind::Company:
        if (Result r = read(
                {int_field(row, "accounting_method", 1, 3, n1), int_field(row, "fiscal_level", 1, 4, n2)});
            !r) {
            return r;
        }
        return SetCompany(field(row, "company_name"), static_cast<int>(n1), static_cast<int>(n2));
    case ImportKind::Keys: {
        if (Result r = read({int_field(row, "section", 1, 5, n1), int_field(row, "width", 0, 20, n2)}); !r) {
            return r;
        }
        platform::AccountKeyDefinition d = platform::xk_definition();
        // Sections 1 to 5 index the widths directly: A, B, C, base part and suffix. A section the
        // file does not list keeps its present width and description.
        d.width[static_cast<std::size_t>(n1)] = static_cast<int>(n2);
        d.description[static_cast<std::size_t>(n1)] = field(row, "description");
        // The definition is judged and stored whole at the end of the file.
        platform::xk_use_definition(d);
        return Result::Ok();
    }
    case ImportKind::BudgetTypes:
        if (Result r = int_field(row, "budget_type", 1, 10, n1); !r) {
            return r;
        }
        return SetBudgetType(static_cast<int>(n1), field(row, "description"));
    case ImportKind::Prefixes:
        return AddPrefix(field(row, "a"), field(row, "b"), field(row, "c"),
                         PrefixInfo{field(row, "description"), field(row, "address1"), field(row, "address2"),
                                    field(row, "city"), field(row, "state"), field(row, "zip")});
    case ImportKind::BaseAccounts:
        if (Result r = int_field(row, "account_type", 1, 12, n1); !r) {
            return r;
        }
        return AddBaseAccount(field(row, "base"), field(row, "suffix"), field(row, "title"),
                              static_cast<int>(n1));
    case ImportKind::Accounts: {
        if (Result r = int_field(row, "account_type", 1, 12, n1); !r) {
            return r;
        }
        std::optional<bool> credit;
        const std::string c = field(row, "credit");
        if (!c.empty()) {
            if (c != "0" && c != "1") {
                return Result::Fail("credit must be 0 or 1");
            }
            // The optional is filled only if the cell has a value. A blank one leaves it empty,
            // and AddAccount takes the credit flag from the account type.
            credit = c == "1";
        }
        return AddAccount(field(row, "a"), field(row, "b"), field(row, "c"), field(row, "base"),
                          field(row, "suffix"), field(row, "title"), field(row, "owner"),
                          static_cast<int>(n1), credit);
    }
    case ImportKind::Activity: {
        int basis = 0;
        std::int64_t net = 0, debit = 0;
        if (Result r = read({basis_field(row, basis), int_field(row, "fiscal_year", 1900, 9999, n1),
                             int_field(row, "period", 1, 13, n2), amount_field(row, "net", net),
                             amount_field(row, "debit", debit)});
            !r) {
            return r;
        }
        // Without a debit figure the net amount is taken as a single movement. A net of 500.00
        // becomes a debit of 500.00; a net of -500.00 becomes a debit of 0 and so credits of
        // 500.00.
        if (!row.count("debit") || field(row, "debit").empty()) {
            debit = net > 0 ? net : 0;
        }
        // An unknown account skips the calendar check on purpose of the message: PostActivity
        // below then reports that the account does not exist.
        if (auto key = FindAccount(field(row, "account"))) {
            if (Result r = CheckInCalendar(*key, static_cast<int>(n1), static_cast<int>(n2)); !r) {
                return r;
            }
        }
        return PostActivity(field(row, "account"), basis, static_cast<int>(n1), static_cast<int>(n2), net,
                            debit);
    }
    case ImportKind::Balances: {
        int basis = 0;
        std::int64_t opening = 0, adjustment = 0;
        if (Result r =
                read({basis_field(row, basis), int_field(row, "fiscal_year", 1900, 9999, n1),
                      amount_field(row, "opening", opening), amount_field(row, "adjustment", adjustment)});
            !r) {
            return r;
        }
        return SetBalance(field(row, "account"), basis, static_cast<int>(n1), opening, adjustment);
    }
    case ImportKind::Budgets: {
        int basis = 0;
        if (Result r = read({basis_field(row, basis), int_field(row, "fiscal_year", 1900, 9999, n1),
                             int_field(row, "budget_type", 1, 10, n2)});
            !r) {
            return r;
        }
        std::array<std::int64_t, 13> periods{};
        // Cells p1 to p13 fill elements 0 to 12. A file without the optional p13 column gives 0
        // for that period, and this replaces an amount stored there before.
        for (int p = 1; p <= 13; ++p) {
            const std::string name = "p" + std::to_string(p);
            if (Result r = amount_field(row, name.c_str(), periods[static_cast<std::size_t>(p - 1)]); !r) {
                return r;
            }
        }
        return SetBudget(static_cast<int>(n1), static_cast<int>(n2), field(row, "account"), basis, periods);
    }
    case ImportKind::Entities: {
        const std::string p13 = field(row, "has_period13");
        if (!p13.empty() && p13 != "0" && p13 != "1") {
            return Result::Fail("has_period13 must be 0 or 1");
        }
        // Period 13 passes this range for any entity; SetEntity then refuses it if has_period13 is
        // blank or 0.
        if (Result r = read({int_field(row, "current_year", 1900, 9999, n1),
                             int_field(row, "current_period", 1, 13, n2)});
            !r) {
            return r;
        }
        return SetEntity(field(row, "entity"), field(row, "federal_id"), field(row, "other_id"), p13 == "1",
                         static_cast<int>(n1), static_cast<int>(n2));
    }
    case ImportKind::Calendars:
        if (Result r =
                read({int_field(row, "fiscal_year", 1900, 9999, n1), int_field(row, "period", 1, 13, n2)});
            !r) {
            return r;
        }
        return AddCalendarPeriod(field(row, "entity"), static_cast<int>(n1), static_cast<int>(n2),
                                 field(row, "begin_date"), field(row, "end_date"));
    case ImportKind::Partners:
        // The upper limit is the largest 32-bit signed number, so the cast to long below keeps the
        // value on platforms where long has 32 bits.
        if (Result r = int_field(row, "number", 1, 2147483647, n1); !r) {
            return r;
        }
        return AddPartner(PartnerInfo{static_cast<long>(n1), field(row, "name"), field(row, "address1"),
                                      field(row, "address2"), field(row, "city"), field(row, "state"),
                                      field(row, "zip"), field(row, "federal_id")});
    case ImportKind::Shares:
        if (Result r =
                read({int_field(row, "entry", 1, 65535, n1), int_field(row, "partner", 1, 2147483647, n2),
                      int_field(row, "share", 1, 100000000, n3)});
            !r) {
            return r;
        }
        return AddShare(field(row, "entity"), static_cast<int>(n1), static_cast<long>(n2), n3,
                        field(row, "text"));
    case ImportKind::Operators:
    case ImportKind::Grants:
        return Result::Fail("operators and grants are kept in the rights store, not in the ledger");
    }
    return Result::Fail("unknown kind of file");
}

bool check_import_header(ImportKind kind, const CsvTable& table, const std::string& fileName,
                         ImportError& error) {
    error = ImportError{fileName, 1, {}};
    const ImportColumns& columns = import_columns(kind);
    std::set<std::string> seen;
    for (const std::string& name : table.header) {
        const std::string n = platform::toLower(platform::trim(name));
        const bool known =
            std::find(columns.required.begin(), columns.required.end(), n) != columns.required.end() ||
            std::find(columns.optional.begin(), columns.optional.end(), n) != columns.optional.end();
        if (!known) {
            error.reason = "unknown column \"" + name + "\"";
            return false;
        }
        // A repeated column has to be refused because a row becomes a map by column name, where
        // the later cell would silently replace the earlier one.
        if (!seen.insert(n).second) {
            error.reason = "column \"" + name + "\" appears twice";
            return false;
        }
    }
    for (const std::string& name : columns.required) {
        if (!seen.count(name)) {
            error.reason = "the header lacks the column \"" + name + "\"";
            return false;
        }
    }
    return true;
}

// Takes in a whole file or nothing. If the caller had already begun a transaction, the file joins
// it: success commits the earlier changes as well, and a refused row or failed check undoes them
// too. With replace set, existing records are updated where they would otherwise be refused as
// duplicates.
bool LedgerWriter::Import(ImportKind kind, const CsvTable& table, const std::string& fileName,
                          ImportError& error, bool replace) {
    error = ImportError{fileName, 1, {}};
    m_replace = replace;
    // Turns replace mode off on every way out, so that direct calls of AddPrefix, AddAccount and
    // the like after the import refuse duplicates again.
    struct ReplaceOff {
        bool& flag;
        ~ReplaceOff() { flag = false; }
    } replaceOff{m_replace};
    if (!check_import_header(kind, table, fileName, error)) {
        return false;
    }
    // A copy is needed, not a reference: the rows of a keys file change the definition in use, and
    // both refuse and the width comparison below need the one from before.
    const platform::AccountKeyDefinition keyBefore = platform::xk_definition();
    auto refuse = [&](int line, const std::string& reason) {
        // Both halves are needed: Rollback restores the database, and the next call restores the
        // key definition, which lives outside it.
        Rollback();
        platform::xk_use_definition(keyBefore);
        error.line = line;
        error.reason = reason;
        return false;
    };
    if (Result begun = Begin(); !begun) {
        return refuse(1, begun.error());
    }
    for (const CsvRow& row : table.rows) {
        // Equal counts also make the loop below valid, since it uses one index for both the fields
        // and the header.
        if (row.fields.size() != table.header.size()) {
            return refuse(row.line, "the line has " + std::to_string(row.fields.size()) +
                                        " fields, the header " + std::to_string(table.header.size()));
        }
        std::map<std::string, std::string> values;
        for (std::size_t i = 0; i < row.fields.size(); ++i) {
            values[platform::toLower(platform::trim(table.header[i]))] = row.fields[i];
        }
        if (Result taken = ImportRow(kind, values); !taken) {
            return refuse(row.line, taken.error());
        }
    }
    if (kind == ImportKind::Calendars) {
        // Calendars are checked after the last row, as in the middle of a file a gap may just mean
        // that the period between comes on a later line.
        int line = 0;
        if (Result checked = CheckCalendars(table, line); !checked) {
            return refuse(line, checked.error());
        }
    }
    if (kind == ImportKind::Keys) {
        // Taken row by row, a new definition may be invalid halfway, for instance when one section
        // grows before another shrinks. Only the final state is checked, and a refusal names the
        // file's last row.
        const auto& d = platform::xk_definition();
        std::string why;
        if (!d.IsValid(&why)) {
            return refuse(table.rows.empty() ? 1 : table.rows.back().line,
                          "the account key is refused: " + why);
        }
        bool any = false;
        // The comparison is with the widths from before the file. The definition in use already
        // holds the new ones, so comparing with that would find no difference.
        if (exists(m_db, "SELECT 1 FROM prefix UNION ALL SELECT 1 FROM account LIMIT 1", {}, any) && any &&
            d.width != keyBefore.width) {
            return refuse(table.rows.empty() ? 1 : table.rows.front().line,
                          "the account key cannot change once prefixes or accounts exist");
        }
        if (!platform::xk_store_definition(m_db, d)) {
            return refuse(1, "the account key cannot be written: " + m_db.LastError());
        }
    }
    // Trouble found at commit, such as sums that do not fit, has no single row to blame and is
    // reported for the last one. Commit has already rolled back by then, so the Rollback in refuse
    // finds nothing open and what remains is to restore the key definition.
    if (Result committed = Commit(); !committed) {
        return refuse(table.rows.empty() ? 1 : table.rows.back().line, committed.error());
    }
    return true;
}

// Creates the schema and gives the new company its first content: control data, the company as
// fiscal entity and three calendar years. Each step runs only if the one before succeeded. After a
// failure the writer's destructor rolls back, and it runs before db closes because writer is
// declared later.
Result init_company_ledger(const std::string& folder, const std::string& name, int year) {
    platform::SqliteDb db;
    if (!db.Open(folder + "/" + platform::Company::kDatabaseName, platform::SqliteDb::Mode::ReadWrite) ||
        !create_ledger_schema(db)) {
        return Result::Fail("the company store cannot be made: " + db.LastError());
    }
    // The running program may still use another company's key definition, and SetCompany checks
    // the fiscal level against the one in use. The default is therefore put in place first.
    platform::xk_use_definition(platform::AccountKeyDefinition{});
    LedgerWriter writer(db);
    Result done = writer.Begin();
    if (done) {
        // Accounting method 3 keeps both bases, and fiscal level 1 makes the company its own and
        // only entity, which needs no prefixes.
        done = writer.SetCompany(name, 3, 1);
    }
    if (done) {
        // The empty key is the company itself. It has to be stored before the calendar, since
        // AddCalendarPeriod refuses an entity that does not exist.
        done = writer.SetEntity("", "", "", false, year, 1);
    }
    if (done) {
        // For year 2000 this lays down 1999, 2000 and 2001 as calendar months, 36 periods in all,
        // so that entries for the year before and the year after find a period.
        done = writer.AddStandardCalendar("", year - 1, 3, 12, false);
    }
    if (done) {
        done = writer.Commit();
    }
    return done;
}

// Makes the company folder and then its ledger. If the ledger step fails, the folder is left in
// place.
Result init_company(const std::string& folder, const std::string& name, int year) {
    if (folder.empty()) {
        return Result::Fail("no company folder named");
    }
    struct stat st {};
    // The test looks for the database file and not for the folder, so an existing folder without a
    // company passes on to Company::create. A result of 0 from stat means the file is there, and
    // it must not be set up again over its data.
    if (::stat((folder + "/" + platform::Company::kDatabaseName).c_str(), &st) == 0) {
        return Result::Fail(folder + " holds a company already");
    }
    std::string why;
    if (!platform::Company::create(folder, &why)) {
        return Result::Fail("the company folder cannot be made: " + why);
    }
    return init_company_ledger(folder, name, year);
}

} // namespace ledgcore
