// The data tool as a new user meets it: files in UTF-8 or Windows-1252, help and usage errors,
// export and import round trips, corrections with --replace, and the calendar's checks.

#include "tests/ledgcore/ledger_test_util.h"
#include "tests/support/admin_tool.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/temp_company.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace {

using testsupport::run_admin_tool;
using testsupport::run_admin_tool_streams;
using testsupport::ToolResult;

// An empty part is found in any text, so a case with an empty message puts no demand on the
// output.
bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The order in which a new company takes the kinds of file.
const std::vector<std::string> kKinds = {"keys",     "company",  "budget-types", "prefixes",  "base-accounts",
                                         "accounts", "partners", "entities",     "calendars", "shares",
                                         "activity", "balances", "budgets",      "operators", "grants"};

// Every kind of the company exported to stdout, by kind.
std::map<std::string, std::string> export_all(const std::string& company) {
    std::map<std::string, std::string> out;
    for (const std::string& kind : kKinds) {
        // The streams are kept apart so that a message on stderr cannot end up in the CSV text.
        const auto r = run_admin_tool_streams({"export", company, kind});
        // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
        EXPECT_EQ(r.status, 0) << kind << ": " << r.err;
        out[kind] = r.out;
    }
    return out;
}

// A company with a four-character base part and one prefix level of two.
std::string small_company(const testsupport::TempDir& dir, const std::string& name) {
    std::string company = dir.file(name);
    EXPECT_EQ(run_admin_tool({"init", company, "--year", "2025"}).status, 0);
    // Section 1 is the two-character prefix and section 4 the four-character base, so account
    // 011000 is prefix 01 with base 1000. The keys go in before the prefixes, whose length depends
    // on them.
    testsupport::writeBytes(dir.file(name + "-keys.csv"), "section,width\n1,2\n4,4\n");
    testsupport::writeBytes(dir.file(name + "-prefixes.csv"), "a,description\n01,North\n");
    EXPECT_EQ(run_admin_tool({"import", company, "keys", dir.file(name + "-keys.csv")}).status, 0);
    EXPECT_EQ(run_admin_tool({"import", company, "prefixes", dir.file(name + "-prefixes.csv")}).status, 0);
    return company;
}

// Files in UTF-8 (with or without a byte-order mark) are converted to Windows-1252, others are
// taken as Windows-1252 bytes; a character the code page has not is refused with its line and column
// and keeps nothing. Widths count the converted characters.
TEST(AdminToolEncoding, FilesAreStoredAsWindows1252) {
    struct Case {
        const char* name;
        std::string file;
        int status;
        std::string storedTitle; // of account 011000, when imported
        std::string message;     // a part of what the tool prints
    };
    const std::string header = "a,base,title,account_type\n";
    // The two UTF-8 bytes of é become the one byte E9. A byte-order mark commits the file to
    // UTF-8: the E9 byte that is accepted without the mark is refused with it. The key 26é0 is
    // four characters but five bytes, so a width check on the unconverted bytes would refuse it.
    // String literals are broken after \xA9 where a digit follows, because a hex escape takes in
    // all the hex digits behind it.
    const std::vector<Case> cases = {
        {"utf-8", header + "01,1000,Caf\xC3\xA9,1\n", 0, "Caf\xE9", "1 row imported"},
        {"utf-8 with a byte-order mark", "\xEF\xBB\xBF" + header + "01,1000,Caf\xC3\xA9,1\n", 0, "Caf\xE9",
         ""},
        {"windows-1252", header + "01,1000,Caf\xE9,1\n", 0, "Caf\xE9", ""},
        {"utf-8 euro sign", header + "01,1000,\xE2\x82\xAC 10,1\n", 0, "\x80 10", ""},
        {"windows-1252 euro sign", header + "01,1000,\x80 10,1\n", 0, "\x80 10", ""},
        {"a character windows-1252 has not", header + "01,0999,Plain,1\n01,1000,B\xC4\x81rs,1\n", 1, "",
         "line 3: column 3 (title): \"\xC4\x81\" (U+0101) has no Windows-1252 form; nothing of the file"},
        {"a byte-order mark before bytes that are not utf-8", "\xEF\xBB\xBF" + header + "01,1000,Caf\xE9,1\n",
         1, "", "line 2: column 3 (title) is not valid UTF-8"},
        {"a four-character key with an accent",
         header + "01,26\xC3\xA9"
                  "0,Key,1\n",
         0, "", ""},
        {"a five-character key with an accent, quoted back in utf-8",
         header + "01,26\xC3\xA9"
                  "00,Key,1\n",
         1, "",
         "base part \"26\xC3\xA9"
         "00\" must be 4 characters long"},
    };
    testsupport::TempDir dir;
    // One number names the company, the CSV file and the ledger of a case; it is raised at
    // open_ledger, the last place that uses it in a round.
    short fileNumber = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string company = small_company(dir, "c" + std::to_string(fileNumber));
        // A byte copy of the store taken before the import, so that a refused file can be shown to
        // have changed nothing, not even for a good row ahead of the faulty one.
        const std::string before = testsupport::readBytes(company + "/company.sqlite");
        const std::string csv = dir.file("accounts" + std::to_string(fileNumber) + ".csv");
        testsupport::writeBytes(csv, c.file);
        const ToolResult r = run_admin_tool({"import", company, "accounts", csv});
        EXPECT_EQ(r.status, c.status) << r.output;
        EXPECT_TRUE(contains(r.output, c.message)) << r.output;
        if (c.status != 0) {
            EXPECT_EQ(testsupport::readBytes(company + "/company.sqlite"), before) << "nothing is kept";
        }
        auto file = testsupport::open_ledger(company, fileNumber++);
        ASSERT_NE(file, nullptr);
        if (!c.storedTitle.empty()) {
            auto account = ledgtest::account_cursor(file.get(), "011000");
            ASSERT_EQ(account->FetchEQ(false), kvioStatus::OK);
            EXPECT_EQ(account->GetTitle().Text(), c.storedTitle);
        }
    }
    // The accented key is stored as its four Windows-1252 bytes and exported as UTF-8 again.
    const auto exported = run_admin_tool_streams({"export", dir.file("c8"), "accounts"});
    // Folder c8 belongs to the eighth case, the accepted accented key; a case inserted before it
    // would shift that number. The export puts base part, title and type before the prefix, hence
    // the 01 at the end of the text looked for.
    EXPECT_TRUE(contains(exported.out, "26\xC3\xA9"
                                       "0,Key,1,01"))
        << exported.out;
    // Number 20 lies beyond the 1 to 9 used in the loop.
    auto file = testsupport::open_ledger(dir.file("c8"), 20);
    ASSERT_NE(file, nullptr);
    // The key is given in its stored form: 01, then 26, the byte E9 and 0.
    auto account = ledgtest::account_cursor(file.get(), "0126\xE9"
                                                        "0");
    EXPECT_EQ(account->FetchEQ(false), kvioStatus::OK);
}

TEST(AdminToolUsage, HelpGoesToStdoutAndUsageErrorsNameTheFault) {
    testsupport::TempDir dir;
    const std::string company = dir.file("co");
    ASSERT_EQ(run_admin_tool({"init", company, "--year", "2025"}).status, 0);
    for (const char* help : {"--help", "help", "-h"}) {
        SCOPED_TRACE(help);
        const auto r = run_admin_tool_streams({help});
        EXPECT_EQ(r.status, 0);
        // rfind with position 0 can match at the start alone, so this says that the text begins
        // with the usage.
        EXPECT_EQ(r.out.rfind("usage:\n", 0), 0u) << r.out;
        EXPECT_TRUE(contains(r.out, "ledgcore-admin export <company-folder> <kind> [file.csv]")) << r.out;
        EXPECT_EQ(r.err, "");
    }
    struct Case {
        std::vector<std::string> args;
        std::string firstLine;
    };
    // Each case holds the start of the first line, so a list of kinds may be cut short. The file
    // x.csv is not made by the test: the command line is refused before the file matters. Bounds
    // are inclusive, so 11 is the first value above the budget range.
    const std::vector<Case> cases = {
        {{}, "ledgcore-admin: no command given"},
        {{"frobnicate"}, "ledgcore-admin: unknown command \"frobnicate\""},
        {{"--bogus"}, "ledgcore-admin: unknown option --bogus"},
        {{"synth", dir.file("s"), "--accounts", "abc"},
         "ledgcore-admin: --accounts: \"abc\" is not a whole number"},
        {{"synth", dir.file("s"), "--bogus", "1"}, "ledgcore-admin: unknown option --bogus"},
        {{"synth", dir.file("s"), "--seed"}, "ledgcore-admin: option --seed needs a value"},
        {{"synth", dir.file("s"), "--budget", "11"}, "ledgcore-admin: --budget: 11 is not from 0 to 10"},
        {{"init", dir.file("i"), "--year", "20x5"}, "ledgcore-admin: --year: \"20x5\" is not a whole number"},
        {{"init", dir.file("i"), "--year", "99999"},
         "ledgcore-admin: --year: 99999 is not from 1900 to 9999"},
        {{"init"}, "ledgcore-admin: init needs a company folder"},
        {{"import", company, "acounts", "x.csv"},
         "ledgcore-admin: unknown kind of file \"acounts\"; the kinds are: company, keys, budget-types, "
         "prefixes, "
         "base-accounts, accounts, activity, balances, budgets, entities, calendars, partners, shares, "
         "operators, "
         "grants"},
        {{"import", company, "accounts"},
         "ledgcore-admin: import needs a company folder, a kind of file and the file"},
        {{"import", company, "accounts", "x.csv", "--force"}, "ledgcore-admin: unknown option --force"},
        {{"export", company, "ledger"},
         "ledgcore-admin: unknown kind of file \"ledger\"; the kinds are: company"},
        {{"operator", "add", company, "ann", "--privileged", "maybe"},
         "ledgcore-admin: --privileged: \"maybe\" is not yes or no"},
        {{"grant", company, "ann", "one", "01", "02"},
         "ledgcore-admin: definition: \"one\" is not a whole number"},
        {{"security", company, "maybe"}, "ledgcore-admin: security: \"maybe\" is not on or off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstLine);
        const auto r = run_admin_tool_streams(c.args);
        // A wrong command line gives status 2 and leaves stdout empty, so a redirected export
        // would hold no usage text.
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind(c.firstLine, 0), 0u) << r.err;
        EXPECT_TRUE(contains(r.err, "\nusage:\n")) << r.err;
    }
    // A fault of the data, not of the command line, is exit 1 without the usage.
    const auto missing = run_admin_tool_streams({"import", company, "accounts", dir.file("none.csv")});
    // The command line is in order here, but the file it names does not exist.
    EXPECT_EQ(missing.status, 1);
    EXPECT_FALSE(contains(missing.err, "usage:")) << missing.err;
}

TEST(AdminToolInit, WithoutAYearTakesTheClocksYear) {
    testsupport::TempDir dir;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900: 125 stands for 2025.
    const std::string year = std::to_string(local.tm_year + 1900);
    const ToolResult made = run_admin_tool({"init", dir.file("co")});
    ASSERT_EQ(made.status, 0) << made.output;
    const auto entities = run_admin_tool_streams({"export", dir.file("co"), "entities"});
    // The newline and comma in front pin the match to a row whose first column, the entity, is
    // empty.
    EXPECT_TRUE(contains(entities.out, "\n," + year + ",1,")) << entities.out;
    const auto calendar = run_admin_tool_streams({"export", dir.file("co"), "calendars"});
    // A row for period 12 shows that the calendar of that year was laid down through twelve
    // periods.
    EXPECT_TRUE(contains(calendar.out, "," + year + ",12,")) << calendar.out;
}

// The name on the command line is UTF-8 and stored as Windows-1252: it exports as it was given (a name
// stored as its UTF-8 bytes would export as "CafÃ©"); one the code page cannot hold is refused.
TEST(AdminToolInit, TheNameIsStoredAsWindows1252) {
    testsupport::TempDir dir;
    // In UTF-8 é takes two bytes and € three, in Windows-1252 one each.
    ASSERT_EQ(run_admin_tool({"init", dir.file("co"), "--name", "Caf\xC3\xA9 \xE2\x82\xAC"}).status, 0);
    // Compares the whole export, so the two values init sets besides the name, 3 and 1, are pinned
    // as well.
    EXPECT_EQ(run_admin_tool_streams({"export", dir.file("co"), "company"}).out,
              "company_name,accounting_method,fiscal_level\nCaf\xC3\xA9 \xE2\x82\xAC,3,1\n");
    const auto refused = run_admin_tool_streams({"init", dir.file("other"), "--name", "B\xC4\x81rs"});
    // The faulty name came with the command line, so the status is 2; the same character in an
    // imported file gives 1.
    EXPECT_EQ(refused.status, 2);
    EXPECT_TRUE(contains(refused.err, "(U+0101)")) << refused.err;
}

// Export every kind, import the files into a new company in the order the README gives, export
// again: the same files.
void expect_round_trip(const testsupport::TempDir& dir, const std::string& source, const std::string& year) {
    const auto before = export_all(source);
    // The copy is named after its source; the synthetic ledger test opens it again by this name.
    const std::string copy = source + "-copy";
    ASSERT_EQ(run_admin_tool({"init", copy, "--year", year}).status, 0);
    // The order of kKinds matters, since later kinds rest on earlier ones: a grant needs its
    // operator on file, and activity needs its year in the calendar. The imports run without
    // --replace, as they would for a new company.
    for (const std::string& kind : kKinds) {
        const std::string file = dir.file(kind + ".csv");
        ASSERT_EQ(run_admin_tool({"export", source, kind, file}).status, 0);
        const ToolResult r = run_admin_tool({"import", copy, kind, file});
        // A failure here leaves this helper at the first refused import but not the calling test,
        // which goes on.
        ASSERT_EQ(r.status, 0) << kind << ": " << r.output;
    }
    const auto after = export_all(copy);
    for (const std::string& kind : kKinds) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(after.at(kind), before.at(kind));
        // Two empty exports would be equal too; asking for a header line rules that out.
        EXPECT_TRUE(contains(before.at(kind), "\n")) << "the header at least";
    }
}

TEST(AdminToolExport, TheDemoCompanyExportedAndImportedGivesTheSameExports) {
    testsupport::TempDir dir;
    const std::string demo = dir.file("demo");
    ASSERT_EQ(run_admin_tool({"demo", demo}).status, 0);
    // Operators and grants are added by command so that these two kinds hold rows of their own in
    // the round trip below.
    ASSERT_EQ(
        run_admin_tool({"operator", "add", demo, "ann", "--name", "Ann \xC3\x85s", "--privileged", "no"})
            .status,
        0);
    ASSERT_EQ(run_admin_tool({"operator", "add", demo, "bo", "--privileged", "yes"}).status, 0);
    ASSERT_EQ(run_admin_tool({"grant", demo, "ann", "1", "01", "02"}).status, 0);
    // Definition 2 goes with a four-character key here, and the empty end is exported as an empty
    // column.
    ASSERT_EQ(run_admin_tool({"grant", demo, "ann", "2", "0310", ""}).status, 0);
    const auto operators = run_admin_tool_streams({"export", demo, "operators"});
    EXPECT_EQ(operators.out, "login,name,privileged\nann,Ann \xC3\x85s,0\nbo,,1\n");
    const auto grants = run_admin_tool_streams({"export", demo, "grants"});
    EXPECT_EQ(grants.out, "login,definition,from,to\nann,1,01,02\nann,2,0310,\n");
    // Level a and the description come first, the deeper levels b and c after them.
    const auto prefixes = run_admin_tool_streams({"export", demo, "prefixes"});
    EXPECT_EQ(prefixes.out.rfind("a,description,b,c,address1,address2,city,state,zip\n", 0), 0u)
        << prefixes.out;
    expect_round_trip(dir, demo, "2025");
}

TEST(AdminToolExport, ASyntheticLedgerExportedAndImportedReadsTheSameThroughTheModule) {
    testsupport::TempDir dir;
    const std::string synth = dir.file("synth");
    // Six accounts under two prefixes make the twelve accounts asserted below.
    ASSERT_EQ(
        run_admin_tool({"synth", synth, "--accounts", "6", "--prefixes", "2", "--years", "4", "--seed", "5"})
            .status,
        0);
    expect_round_trip(dir, synth, "2025");
    // Reads the ledger through its cursor and turns an account into one line with its current
    // accrual balance, its cash net for the year and its accrual balance three years back. This
    // catches a difference that two equal CSV exports would hide.
    auto walk = [](const std::string& folder, short number) {
        std::vector<std::string> lines;
        auto file = testsupport::open_ledger(folder, number);
        // An empty result fails the checks below, so a ledger that does not open cannot pass as
        // equal.
        if (!file) {
            return lines;
        }
        auto c = ledgtest::account_cursor(file.get());
        for (int s = c->FetchFirst(false); s == kvioStatus::OK; s = c->FetchNext(false)) {
            lines.push_back(c->GetAccount().Text() + " " + c->GetAccrCurrentBalance().Text() + " " +
                            c->GetCashYTDNet().Text() + " " + c->GetAccrEndBalanceXYrsAgo(3).Text());
        }
        return lines;
    };
    const auto original = walk(synth, 1);
    ASSERT_EQ(original.size(), 12u);
    EXPECT_EQ(walk(synth + "-copy", 2), original);

    // The budget option adds budget 1 of the current year for every account on both bases and keeps
    // the activity of the same seed.
    const std::string budgeted = dir.file("budgeted");
    ASSERT_EQ(run_admin_tool({"synth", budgeted, "--accounts", "6", "--prefixes", "2", "--years", "4",
                              "--seed", "5", "--budget", "1"})
                  .status,
              0);
    // Seed and sizes are the same, so adding budgets must not disturb the numbers drawn for the
    // activity.
    EXPECT_EQ(walk(budgeted, 3), original);
    const auto budgets = run_admin_tool_streams({"export", budgeted, "budgets"});
    ASSERT_EQ(budgets.status, 0) << budgets.err;
    auto lines = [](const std::string& text) { return std::count(text.begin(), text.end(), '\n'); };
    // One header line and twelve accounts on two bases: 1 + 12 * 2 = 25 lines.
    EXPECT_EQ(lines(budgets.out), 1 + 12 * 2) << budgets.out;
    EXPECT_TRUE(contains(budgets.out, "\n2025,1,0001000001,accrual,")) << budgets.out;
    EXPECT_TRUE(contains(run_admin_tool_streams({"export", budgeted, "budget-types"}).out, "1,Budget 1"));
    EXPECT_EQ(lines(run_admin_tool_streams({"export", synth, "budgets"}).out), 1) << "the header line only";
}

TEST(AdminToolReplace, ACorrectedAccountsFileChangesThoseRowsOnly) {
    testsupport::TempDir dir;
    const std::string demo = dir.file("demo");
    ASSERT_EQ(run_admin_tool({"demo", demo}).status, 0);
    const auto before = export_all(demo);

    const std::string fix = dir.file("fix.csv");
    testsupport::writeBytes(fix, "a,b,base,title,account_type\n"
                                 "01,10,1000,Cash at bank,1\n"
                                 "01,10,6000,Wages and salaries,9\n");
    const ToolResult plain = run_admin_tool({"import", demo, "accounts", fix});
    EXPECT_EQ(plain.status, 1);
    EXPECT_TRUE(contains(plain.output, "fix.csv, line 2: account 01101000 exists already")) << plain.output;

    const ToolResult replaced = run_admin_tool({"import", demo, "accounts", fix, "--replace"});
    ASSERT_EQ(replaced.status, 0) << replaced.output;
    EXPECT_TRUE(contains(replaced.output, "2 rows imported")) << replaced.output;
    const auto after = export_all(demo);
    for (const std::string& kind : kKinds) {
        if (kind != "accounts") {
            EXPECT_EQ(after.at(kind), before.at(kind)) << kind << " stays as it was";
        }
    }
    // The accounts export differs in the two corrected lines only.
    auto lines = [](const std::string& text) {
        std::vector<std::string> out;
        std::size_t at = 0;
        for (std::size_t end = text.find('\n'); end != std::string::npos;
             at = end + 1, end = text.find('\n', at)) {
            out.push_back(text.substr(at, end - at));
        }
        return out;
    };
    const auto old = lines(before.at("accounts"));
    const auto now = lines(after.at("accounts"));
    ASSERT_EQ(old.size(), now.size());
    std::vector<std::string> changed;
    // Compares by position, which works because a replaced account keeps its place in the export;
    // a row that moved would show up as further changed lines.
    for (std::size_t i = 0; i < old.size(); ++i) {
        if (old[i] != now[i]) {
            changed.push_back(now[i]);
        }
    }
    EXPECT_EQ(changed, (std::vector<std::string>{"1000,Cash at bank,1,01,10,,,,0",
                                                 "6000,Wages and salaries,9,01,10,,,,0"}));

    // Cash has an opening balance: as an expense account it would lose it, as on a first import.
    const std::string state = testsupport::readBytes(demo + "/company.sqlite");
    const std::string breaking = dir.file("breaking.csv");
    // The first row is acceptable and the second is not, so a tool that stored rows as it went
    // would leave a trace of the first.
    testsupport::writeBytes(breaking, "a,b,base,title,account_type\n"
                                      "01,10,1100,Receivables,1\n"
                                      "01,10,1000,Cash,9\n");
    const ToolResult refused = run_admin_tool({"import", demo, "accounts", breaking, "--replace"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(contains(refused.output, "breaking.csv, line 3: account 01101000 has an opening balance"))
        << refused.output;
    // The state was taken after the accepted correction, so the refused file is measured against
    // the corrected company and not the first demo.
    EXPECT_EQ(testsupport::readBytes(demo + "/company.sqlite"), state) << "nothing of the file is kept";
}

// Each kind whose records have keys: a second import of a key is refused, with --replace it
// changes that record.
TEST(AdminToolReplace, EachKindWithKeysReplacesOnlyWhenAsked) {
    testsupport::TempDir dir;
    const std::string company = small_company(dir, "co");
    struct Case {
        const char* kind;
        const char* first;
        const char* corrected;
        const char* refusal;
        const char* exported; // a line of the export after the correction
    };
    // The cases share one company and run in order: the shares name partner 7, which the partners
    // case has brought in. Three of the corrected files also carry a column the first ones lack,
    // such as city, so replacing is shown to fill new fields as well.
    const Case cases[] = {
        {"prefixes", "a,description\n02,South\n", "a,description,city\n02,South side,Bergen\n",
         "prefix 02 exists already", "02,South side,,,,,Bergen,,"},
        {"base-accounts", "base,title,account_type\n2000,Loans,4\n",
         "base,title,account_type\n2000,Bank loans,3\n", "base account 2000 exists already",
         "2000,Bank loans,3,"},
        {"partners", "number,name\n7,Seven\n", "number,name,city\n7,Seven Ltd,Oslo\n",
         "partner 7 exists already", "7,Seven Ltd,,,Oslo,,,"},
        {"shares", "entity,entry,partner,share\n,1,7,50000000\n",
         "entity,entry,partner,share,text\n,1,7,25000000,Half\n", "entry 1 of entity \"\" exists already",
         ",1,7,25000000,Half"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::string first = dir.file(std::string(c.kind) + "-first.csv");
        const std::string corrected = dir.file(std::string(c.kind) + "-corrected.csv");
        testsupport::writeBytes(first, c.first);
        testsupport::writeBytes(corrected, c.corrected);
        ASSERT_EQ(run_admin_tool({"import", company, c.kind, first}).status, 0);
        const ToolResult again = run_admin_tool({"import", company, c.kind, corrected});
        EXPECT_EQ(again.status, 1);
        EXPECT_TRUE(contains(again.output, c.refusal)) << again.output;
        const ToolResult replaced = run_admin_tool({"import", company, c.kind, corrected, "--replace"});
        EXPECT_EQ(replaced.status, 0) << replaced.output;
        const auto exported = run_admin_tool_streams({"export", company, c.kind});
        // The newlines on both sides make this a match of a whole line, not of a part of one.
        EXPECT_TRUE(contains(exported.out, std::string("\n") + c.exported + "\n")) << exported.out;
    }
}

// Operators and grants as files: an existing login is refused without --replace; with it, the
// grants of a login the file names replace that operator's grants.
TEST(AdminToolReplace, OperatorsAndGrants) {
    testsupport::TempDir dir;
    const std::string company = small_company(dir, "co");
    const std::string ops = dir.file("ops.csv");
    testsupport::writeBytes(ops, "login,name,privileged\nann,Ann,0\nbo,Bo,1\n");
    ASSERT_EQ(run_admin_tool({"import", company, "operators", ops}).status, 0);
    // The same file again: even unchanged rows are refused for an existing login.
    const ToolResult again = run_admin_tool({"import", company, "operators", ops});
    EXPECT_EQ(again.status, 1);
    EXPECT_TRUE(contains(again.output, "ops.csv, line 2: operator ann exists already")) << again.output;

    const std::string grants = dir.file("grants.csv");
    testsupport::writeBytes(grants, "login,definition,from,to\nann,1,01,01\nbo,1,,\n");
    ASSERT_EQ(run_admin_tool({"import", company, "grants", grants}).status, 0);
    const std::string bad = dir.file("bad-grants.csv");
    testsupport::writeBytes(bad, "login,definition,from,to\nann,1,02,03\ncy,1,01,02\n");
    const ToolResult unknown = run_admin_tool({"import", company, "grants", bad});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_TRUE(contains(unknown.output, "bad-grants.csv, line 3: no operator cy")) << unknown.output;

    const std::string fix = dir.file("fix-grants.csv");
    testsupport::writeBytes(fix, "login,definition,from,to\nann,1,02,03\n");
    ASSERT_EQ(run_admin_tool({"import", company, "grants", fix, "--replace"}).status, 0);
    // The range 01 to 01 of ann is gone and 02 to 03 stands in its place, while bo, not named in
    // the file, keeps the open grant. The row for ann now follows bo, though it came first in the
    // first import.
    EXPECT_EQ(run_admin_tool_streams({"export", company, "grants"}).out,
              "login,definition,from,to\nbo,1,,\nann,1,02,03\n");
}

TEST(AdminToolCalendar, AGapNamesItsOwnLineAndActivityOutsideTheCalendarIsRefused) {
    testsupport::TempDir dir;
    const std::string company = small_company(dir, "co");
    // init laid down 2024 to 2026; this file lays 2027 down with a gap before period 3.
    const std::string calendar = dir.file("calendar.csv");
    testsupport::writeBytes(calendar, "entity,fiscal_year,period,begin_date,end_date\n"
                                      ",2027,1,2027-01-01,2027-01-31\n"
                                      ",2027,2,2027-02-01,2027-02-28\n"
                                      ",2027,3,2027-03-02,2027-03-31\n"
                                      ",2027,4,2027-04-01,2027-04-30\n");
    const ToolResult gap = run_admin_tool({"import", company, "calendars", calendar});
    EXPECT_EQ(gap.status, 1);
    EXPECT_TRUE(contains(gap.output, "calendar.csv, line 4: the calendar of entity \"\" has a gap"))
        << gap.output;

    const std::string accounts = dir.file("accounts.csv");
    // Gives the company account 011000, so that the activity rows below fail on the calendar and
    // not on a missing account.
    testsupport::writeBytes(accounts, "a,base,title,account_type\n01,1000,Cash,1\n");
    ASSERT_EQ(run_admin_tool({"import", company, "accounts", accounts}).status, 0);
    struct Case {
        const char* row;
        const char* message;
    };
    // 2023 lies before the years init laid down. 2027 is refused because the calendar file with
    // the gap was not kept. 2025 is there but has no period 13.
    const Case cases[] = {
        {"011000,accrual,2023,1,10", "line 3: fiscal year 2023 is not in the company's calendar"},
        {"011000,cash,2027,1,10", "line 3: fiscal year 2027 is not in the company's calendar"},
        {"011000,accrual,2025,13,10",
         "line 3: period 13 is not in fiscal year 2025 of the company's calendar"},
    };
    const std::string before = testsupport::readBytes(company + "/company.sqlite");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const std::string file = dir.file("activity.csv");
        testsupport::writeBytes(
            file,
            std::string("account,basis,fiscal_year,period,net\n011000,accrual,2025,12,5\n") + c.row + "\n");
        const ToolResult r = run_admin_tool({"import", company, "activity", file});
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(contains(r.output, c.message)) << r.output;
        EXPECT_EQ(testsupport::readBytes(company + "/company.sqlite"), before);
    }
}

// The install tree holds the data tool beside the program, and it runs from there.
TEST(AdminToolInstall, CmakeInstallPutsTheToolBesideTheProgram) {
    testsupport::TempDir dir;
    const std::string prefix = dir.file("prefix");
    // The build folder comes from a macro set by the build. Paths are quoted for the shell, and
    // the output goes to a log that the assertion prints on failure.
    const std::string command = "cmake --install '" + std::string(ZV_BUILD_DIR) + "' --prefix '" + prefix +
                                "' > '" + dir.file("install.log") + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << testsupport::readBytes(dir.file("install.log"));
    const std::string tool = prefix + "/bin/ledgcore-admin";
    EXPECT_FALSE(testsupport::readBytes(prefix + "/bin/zv").empty());
    // Started by its full path in the install tree, so it is the installed copy that runs and not
    // the one in the build folder.
    const std::string run =
        "'" + tool + "' demo '" + dir.file("demo") + "' > '" + dir.file("demo.log") + "' 2>&1";
    EXPECT_EQ(std::system(run.c_str()), 0) << testsupport::readBytes(dir.file("demo.log"));
    // The exit status alone would not show that the demo company was written.
    EXPECT_FALSE(testsupport::readBytes(dir.file("demo") + "/company.sqlite").empty());
}

} // namespace
