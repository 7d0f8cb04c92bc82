// ledgcore-admin: the GL module's data tool. Creates company folders, imports CSV files into a
// company's ledger, and builds the demo company and synthetic ledgers.

#include "ledgcore/csv.h"
#include "ledgcore/ledger_writer.h"
#include "ledgcore/sample_ledgers.h"
#include "platform/core/account_key.h"
#include "platform/core/company.h"
#include "platform/kvio/sqlite_db.h"
#include "platform/security/record_security.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kUsage = 2;

int usage() {
    std::string kinds;
    for (const std::string& k : ledgcore::import_kind_names()) {
        kinds += (kinds.empty() ? "" : ", ") + k;
    }
    std::fprintf(
        stderr,
        "usage:\n"
        "  ledgcore-admin init <company-folder> [--name <name>] [--year <fiscal year>]\n"
        "  ledgcore-admin import <company-folder> <kind> <file.csv>\n"
        "  ledgcore-admin demo <company-folder>\n"
        "  ledgcore-admin synth <company-folder> [--accounts N] [--prefixes M] [--years Y] [--seed S]\n"
        "  ledgcore-admin operator add <company-folder> <login> [--name <name>] [--privileged yes|no]\n"
        "  ledgcore-admin grant <company-folder> <login> <definition 1-3> <from key> <to key>\n"
        "  ledgcore-admin security <company-folder> on|off\n"
        "kinds: %s\n",
        kinds.c_str());
    return kUsage;
}

int fail(const std::string& text) {
    std::fprintf(stderr, "ledgcore-admin: %s\n", text.c_str());
    return 1;
}

// A whole decimal number; one beyond the range of long long is refused, not clamped.
bool number(const std::string& text, long long& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(text.c_str(), &end, 10);
    return !text.empty() && end && *end == '\0' && errno != ERANGE;
}

// Options after the folder: "--name value" pairs.
bool options(const std::vector<std::string>& args, std::size_t from,
             std::vector<std::pair<std::string, std::string>>& out) {
    for (std::size_t i = from; i < args.size(); i += 2) {
        if (args[i].rfind("--", 0) != 0 || i + 1 >= args.size()) {
            return false;
        }
        out.emplace_back(args[i].substr(2), args[i + 1]);
    }
    return true;
}

int run_init(const std::vector<std::string>& args) {
    std::vector<std::pair<std::string, std::string>> opts;
    if (args.size() < 3 || !options(args, 3, opts)) {
        return usage();
    }
    std::string name = "New company";
    long long year = 2025;
    for (const auto& [key, value] : opts) {
        if (key == "name") {
            name = value;
        } else if (key == "year" && number(value, year) && year >= 1900 && year <= 9999) {
            continue;
        } else {
            return usage();
        }
    }
    if (const ledgcore::Result made = ledgcore::init_company(args[2], name, static_cast<int>(year)); !made) {
        return fail(made.error());
    }
    std::printf("company created in %s\n", args[2].c_str());
    return 0;
}

int run_import(const std::vector<std::string>& args) {
    if (args.size() != 5) {
        return usage();
    }
    const auto kind = ledgcore::import_kind_from_name(args[3]);
    if (!kind) {
        return fail("unknown kind of file \"" + args[3] + "\"");
    }
    std::ifstream in(args[4], std::ios::binary);
    if (!in) {
        return fail(args[4] + " cannot be read");
    }
    std::stringstream text;
    text << in.rdbuf();
    ledgcore::CsvTable table;
    int line = 0;
    std::string why;
    if (!ledgcore::parse_csv(text.str(), table, line, why)) {
        return fail(args[4] + ", line " + std::to_string(line) + ": " + why + "; nothing was imported");
    }
    platform::SqliteDb db;
    if (!db.Open(args[2] + "/" + platform::Company::kDatabaseName, platform::SqliteDb::Mode::ReadWrite)) {
        return fail(args[2] + " holds no readable company: " + db.LastError());
    }
    if (!platform::xk_load_definition(db)) {
        return fail("the account key of " + args[2] + " cannot be read: " + db.LastError());
    }
    ledgcore::LedgerWriter writer(db);
    ledgcore::ImportError error;
    if (!writer.Import(*kind, table, args[4], error)) {
        return fail(error.Text() + "; nothing of the file was imported");
    }
    std::printf("%zu rows imported from %s\n", table.rows.size(), args[4].c_str());
    return 0;
}

int run_demo(const std::vector<std::string>& args) {
    if (args.size() != 3) {
        return usage();
    }
    if (const ledgcore::Result built = ledgcore::build_demo_company(args[2]); !built) {
        return fail(built.error());
    }
    std::printf("demo company created in %s\n", args[2].c_str());
    return 0;
}

int run_synth(const std::vector<std::string>& args) {
    std::vector<std::pair<std::string, std::string>> opts;
    if (args.size() < 3 || !options(args, 3, opts)) {
        return usage();
    }
    ledgcore::SynthOptions synth;
    for (const auto& [key, value] : opts) {
        long long n = 0;
        if (!number(value, n) || n < 0) {
            return usage();
        }
        // A size beyond int would wrap round into some other, possibly valid, size.
        if (key != "seed" && n > std::numeric_limits<int>::max()) {
            return usage();
        }
        if (key == "accounts") {
            synth.accounts = static_cast<int>(n);
        } else if (key == "prefixes") {
            synth.prefixes = static_cast<int>(n);
        } else if (key == "years") {
            synth.years = static_cast<int>(n);
        } else if (key == "seed") {
            synth.seed = static_cast<std::uint64_t>(n);
        } else {
            return usage();
        }
    }
    if (const ledgcore::Result built = ledgcore::build_synthetic_ledger(args[2], synth); !built) {
        return fail(built.error());
    }
    std::printf("synthetic ledger of %lld accounts created in %s\n",
                static_cast<long long>(synth.accounts) * synth.prefixes, args[2].c_str());
    return 0;
}

// Operators and grants go to the company's security.sqlite; the login is the operating-system
// account name the operator runs the program as.
int run_operator(const std::vector<std::string>& args) {
    std::vector<std::pair<std::string, std::string>> opts;
    if (args.size() < 5 || args[2] != "add" || !options(args, 5, opts)) {
        return usage();
    }
    std::string name;
    bool privileged = false;
    for (const auto& [key, value] : opts) {
        if (key == "name") {
            name = value;
        } else if (key == "privileged" && (value == "yes" || value == "no")) {
            privileged = value == "yes";
        } else {
            return usage();
        }
    }
    std::string error;
    if (!platform::rls_add_operator(args[3], args[4], name, privileged, error)) {
        return fail(error);
    }
    std::printf("operator %s %s\n", args[4].c_str(), privileged ? "added, privileged" : "added");
    return 0;
}

int run_grant(const std::vector<std::string>& args) {
    long long definition = 0;
    if (args.size() != 7 || !number(args[4], definition)) {
        return usage();
    }
    std::string error;
    if (!platform::rls_add_grant(args[2], args[3], static_cast<int>(definition), args[5], args[6], error)) {
        return fail(error);
    }
    std::printf("operator %s may see %s to %s of definition %lld\n", args[3].c_str(), args[5].c_str(),
                args[6].c_str(), definition);
    return 0;
}

int run_security(const std::vector<std::string>& args) {
    if (args.size() != 4 || (args[3] != "on" && args[3] != "off")) {
        return usage();
    }
    std::string error;
    if (!platform::rls_set_enabled(args[2], platform::kGLMasterFileType, args[3] == "on", error)) {
        return fail(error);
    }
    std::printf("record security %s for %s\n", args[3].c_str(), args[2].c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    if (args.size() < 2) {
        return usage();
    }
    const std::string& command = args[1];
    if (command == "init") {
        return run_init(args);
    }
    if (command == "import") {
        return run_import(args);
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
    return usage();
}
