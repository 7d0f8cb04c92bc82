// ledgcore-admin: the GL module's data tool. Creates company folders, imports CSV files into a
// company's ledger and exports them again, builds the demo company and synthetic ledgers, and keeps
// the operators and grants of record security.
//
// Files and terminals speak UTF-8, stored text is Windows-1252: imported text is converted on the way
// in (a file with a byte-order mark or valid UTF-8 throughout; any other file is taken as
// Windows-1252 as it is), exports and messages that quote stored text on the way out.

#include "ledgcore/company_check.h"
#include "ledgcore/csv.h"
#include "ledgcore/ledger_export.h"
#include "ledgcore/ledger_writer.h"
#include "ledgcore/sample_ledgers.h"
#include "platform/core/account_key.h"
#include "platform/core/clock.h"
#include "platform/core/company.h"
#include "platform/core/cp1252.h"
#include "platform/core/operator_identity.h"
#include "platform/kvio/sqlite_db.h"
#include "platform/security/record_security.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Exit status for a command line that cannot be carried out as written. Work that was understood
// but failed exits with 1 through fail(), so a script can tell the two apart.
constexpr int kUsage = 2;

// The kinds come from import_kind_names(), the same list kind_argument() quotes, so the help and
// the refusals name the same kinds.
std::string usage_text() {
    std::string kinds;
    for (const std::string& k : ledgcore::import_kind_names()) {
        kinds += (kinds.empty() ? "" : ", ") + k;
    }
    return "usage:\n"
           "  ledgcore-admin init <company-folder> [--name <name>] [--year <fiscal year>]\n"
           "  ledgcore-admin import <company-folder> <kind> <file.csv> [--replace]\n"
           "  ledgcore-admin export <company-folder> <kind> [file.csv]\n"
           "  ledgcore-admin demo <company-folder>\n"
           "  ledgcore-admin synth <company-folder> [--accounts N] [--prefixes M] [--years Y] [--seed S] "
           "[--budget T]\n"
           "  ledgcore-admin operator add <company-folder> <login> [--name <name>] [--privileged yes|no]\n"
           "  ledgcore-admin grant <company-folder> <login> <definition 1-3> <from key> <to key>\n"
           "  ledgcore-admin security <company-folder> on|off\n"
           "  ledgcore-admin check <company-folder>\n"
           "  ledgcore-admin help\n"
           "kinds: " +
           kinds + "\n";
}

// Help that was asked for goes to stdout and exits 0; the same text after a mistake goes through
// usage_error() to stderr with status 2.
int help() {
    std::fputs(usage_text().c_str(), stdout);
    return 0;
}

// A usage error: one line naming what was wrong, then the usage, on stderr.
int usage_error(const std::string& what) {
    std::fprintf(stderr, "ledgcore-admin: %s\n%s", what.c_str(), usage_text().c_str());
    return kUsage;
}

// Prints the text as it stands, so a caller whose message quotes stored Windows-1252 text must
// convert it to UTF-8 first. The result is the exit status, which lets callers write "return
// fail(...)".
int fail(const std::string& text) {
    std::fprintf(stderr, "ledgcore-admin: %s\n", text.c_str());
    return 1;
}

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// A whole decimal number; one beyond the range of long long is refused, not clamped.
bool number(const std::string& text, long long& out) {
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success; an ERANGE left by an
    // earlier call would refuse a good number.
    errno = 0;
    out = std::strtoll(text.c_str(), &end, 10);
    // The end pointer must have reached the closing NUL, so "12x" is refused because parsing stops
    // at the x. Empty text would pass that test, since parsing stops at once on its NUL, hence the
    // separate check. Leading blanks and a sign are accepted, as strtoll takes them. On false,
    // `out` has been written all the same and must not be used.
    return !text.empty() && end && *end == '\0' && errno != ERANGE;
}

// The arguments after the fixed ones: "--name value" pairs of the options `allowed`, and the flags
// `flags` on their own. Answers the fault, or "" when the arguments are good.
std::string options(const std::vector<std::string>& args, std::size_t from,
                    const std::set<std::string>& allowed, std::map<std::string, std::string>& out,
                    const std::set<std::string>& flags = {}) {
    for (std::size_t i = from; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.rfind("--", 0) != 0) {
            return "unexpected argument " + quoted(arg);
        }
        const std::string name = arg.substr(2);
        // Flags are looked up before options and take no value. The empty entry only marks
        // presence, so callers ask count() and not the value.
        if (flags.count(name) != 0) {
            out[name] = "";
            continue;
        }
        if (allowed.count(name) == 0) {
            return "unknown option " + arg;
        }
        if (i + 1 >= args.size()) {
            return "option " + arg + " needs a value";
        }
        // Takes the next argument whatever it looks like, even one that begins with "--", and
        // steps over it so that the loop goes on with the following option. An option given twice
        // keeps its last value.
        out[name] = args[++i];
    }
    return "";
}

// A count option: a whole number from `low` to `high`; answers the fault or "".
std::string count_option(const std::string& name, const std::string& value, long long low, long long high,
                         long long& out) {
    // `out` is overwritten even when the value is refused, so a default that the caller put there
    // is lost; callers leave on any fault. For --year with 1899 the answer is "--year: 1899 is not
    // from 1900 to 9999".
    if (!number(value, out)) {
        return "--" + name + ": " + quoted(value) + " is not a whole number";
    }
    if (out < low || out > high) {
        return "--" + name + ": " + value + " is not from " + std::to_string(low) + " to " +
               std::to_string(high);
    }
    return "";
}

// Text from the command line (UTF-8 on this system) as it is stored; answers the fault or "".
std::string stored_text(const std::string& option, const std::string& value, std::string& out) {
    if (!platform::is_utf8(value)) {
        out = value; // bytes of some 8-bit code page: kept as they are, as an imported file's
        return "";
    }
    platform::Cp1252Refusal refusal;
    // The bytes have passed is_utf8() above, so a refusal here concerns a character and not broken
    // encoding. Plain ASCII also takes this way and comes out unchanged.
    if (!platform::utf8_to_cp1252(value, out, &refusal)) {
        return "--" + option + ": " + quoted(value) + " holds a character that Windows-1252 has not (" +
               platform::code_point_name(refusal.codePoint) + ")";
    }
    return "";
}

// In this and the other commands args[0] is the program and args[1] the command, so the folder is
// args[2] and the options start at index 3.
int run_init(const std::vector<std::string>& args) {
    if (args.size() < 3) {
        return usage_error("init needs a company folder");
    }
    std::map<std::string, std::string> opts;
    if (std::string why = options(args, 3, {"name", "year"}, opts); !why.empty()) {
        return usage_error(why);
    }
    std::string name = "New company";
    if (auto it = opts.find("name"); it != opts.end()) {
        if (std::string why = stored_text("name", it->second, name); !why.empty()) {
            return usage_error(why);
        }
    }
    // tm_year counts from 1900, so 125 means 2025. This is the default in local time; --year
    // replaces it below.
    long long year = platform::clock().now().local.tm_year + 1900;
    if (auto it = opts.find("year"); it != opts.end()) {
        // The upper bound of 9999 also ensures that the cast to int below loses nothing of a year
        // given by option.
        if (std::string why = count_option("year", it->second, 1900, 9999, year); !why.empty()) {
            return usage_error(why);
        }
    }
    if (const ledgcore::Result made = ledgcore::init_company(args[2], name, static_cast<int>(year)); !made) {
        return fail(made.error());
    }
    std::printf("company created in %s (fiscal year %lld)\n", args[2].c_str(), year);
    return 0;
}

// Looks up the kind by name. When there is none the result is empty and `why` holds a message
// listing the valid kinds; when one is found `why` is left alone.
std::optional<ledgcore::ImportKind> kind_argument(const std::string& name, std::string& why) {
    auto kind = ledgcore::import_kind_from_name(name);
    if (!kind) {
        std::string kinds;
        for (const std::string& k : ledgcore::import_kind_names()) {
            kinds += (kinds.empty() ? "" : ", ") + k;
        }
        why = "unknown kind of file " + quoted(name) + "; the kinds are: " + kinds;
    }
    return kind;
}

// Separates the two kinds that import_rights() and export_rights() handle by company folder from
// the rest, which go through the open ledger database. A new rights kind must be added here, or
// import and export would send it to the ledger.
bool is_rights_kind(ledgcore::ImportKind kind) {
    return kind == ledgcore::ImportKind::Operators || kind == ledgcore::ImportKind::Grants;
}

// The fields of a UTF-8 file as stored text; false with the fault's line, column and character.
bool convert_table(ledgcore::CsvTable& table, int& line, std::string& why) {
    // Converts one field in place and, on a refusal, fills `line` and `why` for the caller. The
    // refusal branch still reads the field at the offset reported, so it relies on a refused
    // conversion leaving the field as it was.
    auto convert = [&](std::string& field, int lineNumber, std::size_t column,
                       const std::string& columnName) {
        platform::Cp1252Refusal refusal;
        if (platform::utf8_to_cp1252(field, field, &refusal)) {
            return true;
        }
        line = lineNumber;
        const std::string where =
            "column " + std::to_string(column + 1) + (columnName.empty() ? "" : " (" + columnName + ")");
        // A code point of 0 marks bytes that are not UTF-8 at all. A file with a byte-order mark
        // is taken as UTF-8 without a check of its contents, so this is where its broken bytes are
        // found.
        if (refusal.codePoint == 0) {
            why = where + " is not valid UTF-8";
        } else {
            // The character's own bytes: a lead byte and its continuation bytes.
            std::size_t end = refusal.offset + 1;
            // Continuation bytes have the form 10xxxxxx, which the mask 0xC0 reduces to 0x80. For
            // the arrow U+2192, stored as E2 86 92, `end` moves from offset + 1 to offset + 3, and
            // the message quotes all three bytes instead of a broken piece.
            while (end < field.size() && (static_cast<unsigned char>(field[end]) & 0xC0) == 0x80) {
                ++end;
            }
            why = where + ": " + quoted(field.substr(refusal.offset, end - refusal.offset)) + " (" +
                  platform::code_point_name(refusal.codePoint) + ") has no Windows-1252 form";
        }
        return false;
    };
    for (std::size_t c = 0; c < table.header.size(); ++c) {
        if (!convert(table.header[c], 1, c, "")) {
            return false;
        }
    }
    for (ledgcore::CsvRow& row : table.rows) {
        for (std::size_t c = 0; c < row.fields.size(); ++c) {
            // A row may have more fields than the header; the surplus ones have no column name,
            // and the test on `c` keeps the lookup inside the header. The line comes from the row
            // itself and not from its position in the table.
            if (!convert(row.fields[c], row.line, c, c < table.header.size() ? table.header[c] : "")) {
                return false;
            }
        }
    }
    return true;
}

// Opens the company's database for import and export and loads its account key definition, so
// neither goes on with a company whose key could not be read. On false `why` holds the whole
// message.
bool open_company(const std::string& folder, platform::SqliteDb& db, platform::SqliteDb::Mode mode,
                  std::string& why) {
    // The probe finds a missing or unreadable file before SQLite is asked to open it. No database
    // error need exist in that case, which is why the message adds one only when there is text for
    // it.
    std::ifstream probe(folder + "/" + platform::Company::kDatabaseName, std::ios::binary);
    if (!probe || !db.Open(folder + "/" + platform::Company::kDatabaseName, mode)) {
        why = folder + " holds no readable company" + (db.LastError().empty() ? "" : ": " + db.LastError());
        return false;
    }
    if (!platform::xk_load_definition(db)) {
        why = "the account key of " + folder + " cannot be read: " + db.LastError();
        return false;
    }
    return true;
}

// The file is read, parsed and converted completely before the company is opened, so a malformed
// file is refused without touching the company.
int run_import(const std::vector<std::string>& args) {
    if (args.size() < 5) {
        return usage_error("import needs a company folder, a kind of file and the file");
    }
    std::map<std::string, std::string> opts;
    if (std::string why = options(args, 5, {}, opts, {"replace"}); !why.empty()) {
        return usage_error(why);
    }
    const bool replace = opts.count("replace") != 0;
    std::string why;
    const auto kind = kind_argument(args[3], why);
    if (!kind) {
        return usage_error(why);
    }
    const std::string& file = args[4];
    // Binary mode keeps the bytes as they are on disk; the encoding test and the parser must see
    // them without any translation of line ends.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return fail(file + " cannot be read");
    }
    std::stringstream read;
    read << in.rdbuf();
    std::string text = read.str();
    bool utf8 = false;
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) {
        // The three bytes of the mark must go before parsing, or they would become part of the
        // first column's name.
        text.erase(0, 3);
        utf8 = true;
    } else {
        utf8 = platform::is_utf8(text);
    }
    ledgcore::CsvTable table;
    int line = 0;
    // A refusal quotes the file's own text: UTF-8 already, or Windows-1252 bytes to convert.
    if (!ledgcore::parse_csv(text, table, line, why)) {
        return fail(file + ", line " + std::to_string(line) + ": " +
                    (utf8 ? why : platform::cp1252_to_utf8(why)) + "; nothing of the file was imported");
    }
    // Conversion comes after parsing so that a fault can be given by line and column. Parsing the
    // unconverted bytes is sound because every byte of a multi-byte UTF-8 character is 0x80 or
    // above and cannot be mistaken for a comma, quote or line end.
    if (utf8 && !convert_table(table, line, why)) {
        return fail(file + ", line " + std::to_string(line) + ": " + why +
                    "; nothing of the file was imported");
    }
    platform::SqliteDb db;
    if (!open_company(args[2], db, platform::SqliteDb::Mode::ReadWrite, why)) {
        return fail(why);
    }
    ledgcore::ImportError error;
    // Rights are imported by folder and everything else through the open database. The company is
    // opened for both, so rights are not imported into a folder that holds no readable company.
    const bool imported = is_rights_kind(*kind)
                              ? ledgcore::import_rights(args[2], *kind, table, file, replace, error)
                              : ledgcore::LedgerWriter(db).Import(*kind, table, file, error, replace);
    if (!imported) {
        // The reason quotes stored text; the file name is the command line's.
        return fail(file + ", line " + std::to_string(error.line) + ": " +
                    platform::cp1252_to_utf8(error.reason) + "; nothing of the file was imported");
    }
    // The count is of data rows; the header is kept apart from table.rows and is not included.
    std::printf("%zu %s %s from %s\n", table.rows.size(), table.rows.size() == 1 ? "row" : "rows",
                replace ? "imported, replacing what they name," : "imported", file.c_str());
    return 0;
}

int run_export(const std::vector<std::string>& args) {
    if (args.size() < 4 || args.size() > 5) {
        // args[5] is read only when there are not too few arguments; the outer test then
        // guarantees at least six, so the index exists.
        return usage_error(args.size() < 4 ? "export needs a company folder and a kind of file"
                                           : "unexpected argument " + quoted(args[5]));
    }
    std::string why;
    const auto kind = kind_argument(args[3], why);
    if (!kind) {
        return usage_error(why);
    }
    platform::SqliteDb db;
    // An export only reads, so the database is opened read-only.
    if (!open_company(args[2], db, platform::SqliteDb::Mode::ReadOnly, why)) {
        return fail(why);
    }
    ledgcore::CsvTable table;
    const ledgcore::Result exported = is_rights_kind(*kind) ? ledgcore::export_rights(args[2], *kind, table)
                                                            : ledgcore::export_ledger(db, *kind, table);
    if (!exported) {
        return fail(platform::cp1252_to_utf8(exported.error()));
    }
    // Converted once as a whole: the separators and quotes of the CSV form are ASCII and the same
    // in both encodings.
    const std::string text = platform::cp1252_to_utf8(ledgcore::format_csv(table));
    // Without a file name the CSV text alone goes to stdout, with no closing message, so that the
    // output can be redirected or piped as it is.
    if (args.size() == 4) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return std::fflush(stdout) == 0 ? 0 : fail("the export cannot be written to the standard output");
    }
    // The whole text is ready before the file is opened, so an export that fails earlier does not
    // truncate an existing file.
    std::ofstream out(args[4], std::ios::binary | std::ios::trunc);
    out << text;
    // Closing writes out what is still buffered and sets the stream's failure state if that fails.
    // Testing before the close would miss a disk that fills up at the last moment.
    out.close();
    if (!out) {
        return fail(args[4] + " cannot be written");
    }
    std::printf("%zu %s exported to %s\n", table.rows.size(), table.rows.size() == 1 ? "row" : "rows",
                args[4].c_str());
    return 0;
}

int run_demo(const std::vector<std::string>& args) {
    if (args.size() != 3) {
        return usage_error(args.size() < 3 ? "demo needs a company folder"
                                           : "unexpected argument " + quoted(args[3]));
    }
    if (const ledgcore::Result built = ledgcore::build_demo_company(args[2]); !built) {
        return fail(built.error());
    }
    std::printf("demo company created in %s\n", args[2].c_str());
    return 0;
}

int run_synth(const std::vector<std::string>& args) {
    if (args.size() < 3) {
        return usage_error("synth needs a company folder");
    }
    std::map<std::string, std::string> opts;
    if (std::string why = options(args, 3, {"accounts", "prefixes", "years", "seed", "budget"}, opts);
        !why.empty()) {
        return usage_error(why);
    }
    // Options not given keep the values SynthOptions starts with.
    ledgcore::SynthOptions synth;
    // The map is sorted by name, so with several bad values the first in alphabetical order is
    // reported, not the first typed.
    for (const auto& [key, value] : opts) {
        long long n = 0;
        // A size beyond int would wrap round into some other, possibly valid, size.
        const long long high = key == "seed"     ? std::numeric_limits<long long>::max()
                               : key == "budget" ? 10
                                                 : std::numeric_limits<int>::max();
        // Negative values are refused here, but 0 is passed on to build_synthetic_ledger() for
        // each option.
        if (std::string why = count_option(key, value, 0, high, n); !why.empty()) {
            return usage_error(why);
        }
        if (key == "accounts") {
            synth.accounts = static_cast<int>(n);
        } else if (key == "prefixes") {
            synth.prefixes = static_cast<int>(n);
        } else if (key == "years") {
            synth.years = static_cast<int>(n);
        } else if (key == "budget") {
            synth.budget = static_cast<int>(n);
        } else {
            // This branch means "seed" only because options() lets no other name through. An
            // option added to that set without a branch of its own would silently overwrite the
            // seed.
            synth.seed = static_cast<std::uint64_t>(n);
        }
    }
    if (const ledgcore::Result built = ledgcore::build_synthetic_ledger(args[2], synth); !built) {
        return fail(built.error());
    }
    // The first factor is widened before multiplying, as two int values can exceed int: 100000
    // accounts by 50000 prefixes make 5000000000.
    std::printf("synthetic ledger of %lld accounts created in %s\n",
                static_cast<long long>(synth.accounts) * synth.prefixes, args[2].c_str());
    return 0;
}

// Tells where the rights went and who owns them: the program believes them only when it runs
// under an account that can neither write nor replace them.
void tell_rights_owner(const std::string& folder) {
    std::printf("the rights are in %s, owned by %s: run the program under other accounts, which cannot "
                "change them\n",
                platform::rights_store_path(folder).c_str(), platform::operatorLogin().c_str());
}

// Operators, grants and the switch go to the company's rights store (security/security.sqlite);
// the login is the operating-system account name the operator runs the program as.
int run_operator(const std::vector<std::string>& args) {
    // The word "add" takes index 2, so here the folder is args[3], the login args[4], and the
    // options begin at 5.
    if (args.size() < 3 || args[2] != "add") {
        return usage_error(args.size() < 3 ? "operator needs \"add\""
                                           : "unknown operator command " + quoted(args[2]));
    }
    if (args.size() < 5) {
        return usage_error("operator add needs a company folder and a login");
    }
    std::map<std::string, std::string> opts;
    if (std::string why = options(args, 5, {"name", "privileged"}, opts); !why.empty()) {
        return usage_error(why);
    }
    // Stays empty without --name and is handed to the rights store like that.
    std::string name;
    if (auto it = opts.find("name"); it != opts.end()) {
        if (std::string why = stored_text("name", it->second, name); !why.empty()) {
            return usage_error(why);
        }
    }
    // An operator is unprivileged unless --privileged yes is given. Only the exact words count:
    // "Yes" or "1" is a usage error and is not read as no.
    bool privileged = false;
    if (auto it = opts.find("privileged"); it != opts.end()) {
        if (it->second != "yes" && it->second != "no") {
            return usage_error("--privileged: " + quoted(it->second) + " is not yes or no");
        }
        privileged = it->second == "yes";
    }
    std::string error;
    if (!platform::rls_add_operator(args[3], args[4], name, privileged, error)) {
        return fail(error);
    }
    std::printf("operator %s %s\n", args[4].c_str(), privileged ? "added, privileged" : "added");
    tell_rights_owner(args[3]);
    return 0;
}

int run_grant(const std::vector<std::string>& args) {
    // Seven are the program, the command, the folder, the login, the definition and the two keys;
    // there are no options.
    if (args.size() != 7) {
        return usage_error(args.size() < 7
                               ? "grant needs a company folder, a login, a definition and two keys"
                               : "unexpected argument " + quoted(args[7]));
    }
    // A number outside 1 to 3 is refused by the rights store, with what the definitions are.
    long long definition = 0;
    // The int range is checked before the cast below, because 4294967297 would typically wrap
    // round to 1 and grant rights on a definition nobody asked for.
    if (!number(args[4], definition) || definition < std::numeric_limits<int>::min() ||
        definition > std::numeric_limits<int>::max()) {
        return usage_error("definition: " + quoted(args[4]) + " is not a whole number");
    }
    std::string error;
    if (!platform::rls_add_grant(args[2], args[3], static_cast<int>(definition), args[5], args[6], error)) {
        return fail(error);
    }
    std::printf("operator %s may see %s to %s of definition %lld\n", args[3].c_str(), args[5].c_str(),
                args[6].c_str(), definition);
    tell_rights_owner(args[2]);
    return 0;
}

int run_security(const std::vector<std::string>& args) {
    if (args.size() != 4 || (args[3] != "on" && args[3] != "off")) {
        // The last message is reached only with exactly four arguments, so args[3] exists and is
        // neither on nor off.
        return usage_error(args.size() < 4   ? "security needs a company folder and on or off"
                           : args.size() > 4 ? "unexpected argument " + quoted(args[4])
                                             : "security: " + quoted(args[3]) + " is not on or off");
    }
    std::string error;
    // The switch is set for the GL master file type alone. Comparing with "on" is enough, since
    // the test above let only on and off through.
    if (!platform::rls_set_enabled(args[2], platform::kGLMasterFileType, args[3] == "on", error)) {
        return fail(error);
    }
    std::printf("record security %s for %s\n", args[3].c_str(), args[2].c_str());
    tell_rights_owner(args[2]);
    return 0;
}

// SQLite's integrity check of the company's stores and the ledger's own rules; exits 1 naming
// each problem found.
int run_check(const std::vector<std::string>& args) {
    if (args.size() != 3) {
        return usage_error(args.size() < 3 ? "check needs a company folder"
                                           : "unexpected argument " + quoted(args[3]));
    }
    // The check gathers all problems before anything is printed, so one run shows the complete
    // list. They go to stderr with a closing count; stdout gets a line only when the list is
    // empty.
    const std::vector<std::string> problems = ledgcore::check_company(args[2]);
    for (const std::string& problem : problems) {
        std::fprintf(stderr, "ledgcore-admin: %s\n", problem.c_str());
    }
    if (!problems.empty()) {
        std::fprintf(stderr, "ledgcore-admin: %zu problem%s found in %s\n", problems.size(),
                     problems.size() == 1 ? "" : "s", args[2].c_str());
        return 1;
    }
    std::printf("no problem found in %s\n", args[2].c_str());
    return 0;
}

} // namespace

// Picks the command by its first argument and returns that command's status: 0 for success, 1 for
// failed work, 2 for a usage error. Each command checks its own argument count, so a new one needs
// a branch here, its own checks and a line in usage_text().
int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    // Also covers an empty argument vector, so args[1] below exists.
    if (args.size() < 2) {
        return usage_error("no command given");
    }
    const std::string& command = args[1];
    if (command == "help" || command == "--help" || command == "-h") {
        return help();
    }
    if (command == "init") {
        return run_init(args);
    }
    if (command == "import") {
        return run_import(args);
    }
    if (command == "export") {
        return run_export(args);
    }
    if (command == "demo") {
        return run_demo(args);
    }
    if (command == "synth") {
        return run_synth(args);
    }
    if (command == "operator") {
        return run_operator(args);
    }
    if (command == "grant") {
        return run_grant(args);
    }
    if (command == "security") {
        return run_security(args);
    }
    if (command == "check") {
        return run_check(args);
    }
    // rfind with position 0 looks only at the first character: "-x" is called an unknown option,
    // "x" or "a-b" an unknown command.
    return usage_error(command.rfind('-', 0) == 0 ? "unknown option " + command
                                                  : "unknown command " + quoted(command));
}
