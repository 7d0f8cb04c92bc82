/*
 * Builds two kinds of ledger through LedgerWriter: a fixed demo company and a random ledger of a
 * chosen size. Both first create the company and open its database, then write the key definition,
 * entities, calendars and accounts before the activity that refers to them, and commit last. Each
 * step returns a Result, and the first failure ends the work before the commit. The demo gathers
 * its double-entry postings in a Journal and writes them at the end, while the synthetic ledger
 * posts straight to the writer. Fixed seeds make both repeatable.
 */
#include "ledgcore/sample_ledgers.h"

#include "ledgcore/ledger_schema.h"
#include "ledgcore/ledger_writer.h"
#include "platform/core/company.h"

#include <map>
#include <random>
#include <tuple>

namespace ledgcore {

namespace {

// The demo's activity covers this year and the one before; its entities are set to this year and
// period, though postings run through period 12.
constexpr int kDemoYear = 2025;
constexpr int kDemoPeriod = 10;

struct DemoAccount {
    const char* base;
    const char* title;
    int type;
};

// The whole chart is added under each division and department, so a line added here adds six
// accounts: 14 lines x 3 divisions x 2 departments give 84. The postings and budgets name these
// base numbers directly, so a renumbered account must be changed there too.
constexpr DemoAccount kDemoChart[] = {
    {"1000", "Cash", kCurrentAssets},
    {"1100", "Accounts receivable", kCurrentAssets},
    {"1200", "Inventory", kCurrentAssets},
    {"1500", "Machinery and equipment", kOtherAssets},
    {"2000", "Accounts payable", kCurrentLiabilities},
    {"2500", "Equipment loan", kLongTermLiabilities},
    {"3000", "Capital", kEquity},
    {"3900", "Retained earnings", kRetainedEarnings},
    {"4000", "Sales", kRevenue},
    {"5000", "Cost of goods sold", kCostOfSales},
    {"6000", "Wages", kExpenses},
    {"7000", "Interest expense", kOtherIncomeAndExpenses},
    {"9000", "Units produced", kStatistical},
    {"9900", "Payroll clearing", kClearing},
};

// Double-entry postings gathered per account, basis, year and period.
class Journal {
public:
    // Debits count as positive and credits as negative in net, while debit gathers the debit side
    // alone. Posting 100 gives the debited account net 100 and debit 100, and the credited one net
    // -100 and debit 0. Both sides take the same amount, so the nets of all Post calls add up to
    // zero.
    void Post(const std::string& debit, const std::string& credit, int basis, int year, int period,
              std::int64_t amount) {
        Entry& d = m_entries[{debit, basis, year, period}];
        d.net += amount;
        d.debit += amount;
        m_entries[{credit, basis, year, period}].net -= amount;
    }
    // A one-sided entry, used for the unit counts, which have no opposite account.
    void Single(const std::string& account, int basis, int year, int period, std::int64_t amount) {
        Entry& e = m_entries[{account, basis, year, period}];
        e.net += amount;
        e.debit += amount;
    }
    // Writes each account, basis, year and period once, in key order, and stops at the first
    // refusal.
    Result WriteTo(LedgerWriter& writer) const {
        for (const auto& [key, entry] : m_entries) {
            const auto& [account, basis, year, period] = key;
            if (Result r = writer.PostActivity(account, basis, year, period, entry.net, entry.debit); !r) {
                return r;
            }
        }
        return Result::Ok();
    }

private:
    // The credit side is debit - net. With sales of 1000000, wages of 250000 and interest of
    // 25000, accrual cash gets 900000 in and 775000 out: net 125000, debit 900000.
    struct Entry {
        std::int64_t net = 0;
        std::int64_t debit = 0;
    };
    std::map<std::tuple<std::string, int, int, int>, Entry> m_entries;
};

// Each step runs only while r is ok, so the first error passes through the rest of the function
// untouched and is returned at the end.
Result demo_structure(LedgerWriter& w) {
    platform::AccountKeyDefinition key;
    // Full keys have eight characters: division 2, department 2, account 4. Division "01",
    // department "10" and base "1000" give "01101000", the form demo_activity builds by joining
    // the parts.
    key.width = {0, 2, 2, 0, 4, 0};
    key.description = {"", "Division", "Department", "", "Account", ""};
    Result r = w.SetKeyDefinition(key);
    if (r) {
        r = w.SetCompany("Demo Manufacturing Company", 3, 2);
    }
    if (r) {
        r = w.SetBudgetType(1, "Original budget");
    }
    if (r) {
        r = w.SetBudgetType(2, "Revised budget");
    }
    const char* divisions[][2] = {{"01", "Fabrication"}, {"02", "Assembly"}, {"03", "Finishing Partnership"}};
    const char* departments[][2] = {{"10", "Production"}, {"20", "Administration"}};
    for (const auto& d : divisions) {
        if (r) {
            r = w.AddPrefix(d[0], "", "",
                            PrefixInfo{d[1], "100 Mill Road", "", "Springfield", "OH", "45501"});
        }
        for (const auto& dep : departments) {
            if (r) {
                r = w.AddPrefix(d[0], dep[0], "", PrefixInfo::Described(std::string(d[1]) + " " + dep[1]));
            }
        }
        // Division 03 alone gets a federal ID of its own here, and the two partner shares below
        // are attached to it.
        const bool partnership = std::string(d[0]) == "03";
        if (r) {
            r = w.SetEntity(d[0], partnership ? "31-4455667" : "", "", false, kDemoYear, kDemoPeriod);
        }
        if (r) {
            // Starts at 2023 and spans four years, so the calendar reaches one year past the
            // posted activity on either side.
            r = w.AddStandardCalendar(d[0], kDemoYear - 2, 4, 12, false);
        }
        for (const auto& dep : departments) {
            for (const DemoAccount& a : kDemoChart) {
                if (r) {
                    r = w.AddAccount(d[0], dep[0], "", a.base, "", a.title, "", a.type, std::nullopt);
                }
            }
        }
    }
    if (r) {
        r = w.SetEntity("", "31-1234567", "", false, kDemoYear, kDemoPeriod);
    }
    if (r) {
        r = w.AddStandardCalendar("", kDemoYear - 2, 4, 12, false);
    }
    if (r) {
        r = w.AddPartner(PartnerInfo{1, "Alder Holdings LLC", "12 Harbor Street", "", "Dayton", "OH", "45402",
                                     "36-1111111"});
    }
    if (r) {
        r = w.AddPartner(PartnerInfo{2, "Birch Capital LP", "400 Elm Avenue", "Suite 9", "Columbus", "OH",
                                     "43215", "36-2222222"});
    }
    if (r) {
        // The two shares stand at 60 to 40 and add up to 100000000; change them together to keep
        // that total.
        r = w.AddShare("03", 1, 1, 60000000, "General partner");
    }
    if (r) {
        r = w.AddShare("03", 2, 2, 40000000, "Limited partner");
    }
    return r;
}

Result demo_activity(LedgerWriter& w) {
    // The standard fixes this engine's output for a given seed, and the plain remainder in between
    // avoids a library distribution, whose results may differ by platform. Both ends of the range
    // are included.
    std::mt19937_64 random(20250101);
    auto between = [&](std::int64_t low, std::int64_t high) {
        return low + static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(high - low + 1));
    };
    Journal journal;
    for (const char* division : {"01", "02", "03"}) {
        for (const char* department : {"10", "20"}) {
            const std::string p = std::string(division) + department;
            auto acct = [&](const char* base) { return p + base; };
            // Opening balances before 2024 (hundredths); capital makes them balance.
            const std::int64_t cash = 5000000, receivables = 1000000, inventory = 2000000,
                               equipment = 10000000;
            const std::int64_t payables = 1500000, loan = 6000000;
            for (int basis = 0; basis < 2; ++basis) {
                const bool accrual = basis == 0;
                // Capital is what remains after the other openings. On the accrual basis 5000000 +
                // 2000000 + 10000000 - 6000000 + 1000000 - 1500000 gives 10500000; the cash basis
                // leaves out receivables and payables and gives 11000000. It is stored negative,
                // as a credit, so the openings add up to zero.
                const std::int64_t capital =
                    cash + inventory + equipment - loan + (accrual ? receivables - payables : 0);
                const std::pair<const char*, std::int64_t> openings[] = {
                    {"1000", cash},      {"1100", accrual ? receivables : 0}, {"1200", inventory},
                    {"1500", equipment}, {"2000", accrual ? -payables : 0},   {"2500", -loan},
                    {"3000", -capital}};
                for (const auto& [base, amount] : openings) {
                    // Skips receivables and payables on the cash basis, where both are zero.
                    if (amount != 0) {
                        if (Result r = w.SetBalance(acct(base), basis, kDemoYear - 1, amount, 0); !r) {
                            return r;
                        }
                    }
                }
            }
            for (int year = kDemoYear - 1; year <= kDemoYear; ++year) {
                for (int period = 1; period <= 12; ++period) {
                    // The order of these four draws is part of the result: adding, removing or
                    // moving one changes the figures that follow, in later departments and
                    // divisions too.
                    const std::int64_t sales = between(800000, 1600000);
                    const std::int64_t wages = between(200000, 300000);
                    const std::int64_t interest = between(20000, 30000);
                    const std::int64_t units = between(500, 900) * 100;
                    // Accrual basis: sales on account, cost of sales from stock, purchases on account.
                    journal.Post(acct("1100"), acct("4000"), 0, year, period, sales);
                    // The division drops fractions, but each Post uses one amount for both sides,
                    // so rounding can't unbalance the books. Cost and purchases are the same 60%
                    // of sales, so inventory keeps its opening balance.
                    journal.Post(acct("5000"), acct("1200"), 0, year, period, sales * 6 / 10);
                    journal.Post(acct("1200"), acct("2000"), 0, year, period, sales * 6 / 10);
                    journal.Post(acct("1000"), acct("1100"), 0, year, period, sales * 9 / 10);
                    // Purchases are 60% of sales and payments 50%, so payables grow by about a
                    // tenth of sales each period; receivables grow likewise, as 90% is collected.
                    journal.Post(acct("2000"), acct("1000"), 0, year, period, sales * 5 / 10);
                    // Cash basis: income when collected, purchases expensed when paid.
                    journal.Post(acct("1000"), acct("4000"), 1, year, period, sales * 9 / 10);
                    journal.Post(acct("5000"), acct("1000"), 1, year, period, sales * 5 / 10);
                    for (int basis = 0; basis < 2; ++basis) {
                        journal.Post(acct("6000"), acct("1000"), basis, year, period, wages);
                        journal.Post(acct("7000"), acct("1000"), basis, year, period, interest);
                        // Periods 6 and 12 each add equipment paid for by the loan, so no cash
                        // moves.
                        if (period % 6 == 0) {
                            journal.Post(acct("1500"), acct("2500"), basis, year, period, 250000);
                        }
                        journal.Single(acct("9000"), basis, year, period, units);
                    }
                }
            }
            // Budgets of 2025 for the income-statement accounts: the original and a revised one.
            for (const char* base : {"4000", "5000", "6000", "7000"}) {
                const bool revenue = std::string(base) == "4000";
                // Revenue is budgeted negative, matching the sign of its credit postings; the
                // expense accounts are positive.
                const std::int64_t monthly = revenue                       ? -1200000
                                             : std::string(base) == "5000" ? 700000
                                             : std::string(base) == "6000" ? 250000
                                                                           : 25000;
                for (int type = 1; type <= 2; ++type) {
                    for (int basis = 0; basis < 2; ++basis) {
                        // Twelve of the 13 slots are filled; the last stays zero.
                        std::array<std::int64_t, 13> periods{};
                        for (int m = 0; m < 12; ++m) {
                            // Type 2 is 5% above type 1: 700000 becomes 735000, and revenue of
                            // -1200000 becomes -1260000.
                            periods[static_cast<std::size_t>(m)] = type == 1 ? monthly : monthly * 105 / 100;
                        }
                        if (Result r = w.SetBudget(kDemoYear, type, acct(base), basis, periods); !r) {
                            return r;
                        }
                    }
                }
            }
        }
    }
    // Balances and budgets have already gone to the writer by now; the gathered postings of all
    // divisions follow here in one pass.
    return journal.WriteTo(w);
}

// Opens and commits its own transaction, unlike the demo functions, whose caller does so.
Result synthetic_rows(LedgerWriter& w, const SynthOptions& options, int currentYear) {
    platform::AccountKeyDefinition key;
    key.width = {0, 4, 0, 0, 6, 0};
    key.description = {"", "Unit", "", "", "Account", ""};
    Result r = w.Begin();
    if (r) {
        r = w.SetKeyDefinition(key);
    }
    if (r) {
        r = w.SetCompany("Synthetic ledger", 3, 1);
    }
    if (r) {
        r = w.SetEntity("", "", "", false, currentYear, 6);
    }
    // The calendar holds every year the activity is posted to, so the ledger reads back whole.
    if (r) {
        // The first year is counted back inclusively: with 2025 and two years it is 2024.
        r = w.AddStandardCalendar("", currentYear - options.years + 1, options.years, 12, false);
    }
    if (r && options.budget != 0) {
        r = w.SetBudgetType(options.budget, "Budget " + std::to_string(options.budget));
    }
    if (!r) {
        return r;
    }
    std::mt19937_64 random(options.seed);
    // Budgets draw from a stream of their own, so a ledger with a budget has the same activity as
    // one without.
    std::mt19937_64 budgetRandom(options.seed ^ 0x9E3779B97F4A7C15ULL);
    // The number must not have more digits than the width, or the subtraction wraps around; the
    // limits in build_synthetic_ledger ensure this. pad(7, 4) gives "0007".
    auto pad = [](int n, int width) {
        std::string s = std::to_string(n);
        return std::string(static_cast<std::size_t>(width) - s.size(), '0') + s;
    };
    for (int p = 0; p < options.prefixes; ++p) {
        const std::string a = pad(p + 1, 4);
        if (r = w.AddPrefix(a, "", "", PrefixInfo::Described("Unit " + a)); !r) {
            return r;
        }
        for (int n = 0; n < options.accounts; ++n) {
            const std::string base = pad(n + 1, 6);
            // Draws a type from 1 to 11. It shares the stream with the amounts, so it affects all
            // later draws.
            const int type = 1 + static_cast<int>(random() % 11);
            if (r = w.AddAccount(a, "", "", base, "", "Account " + base, "", type, std::nullopt); !r) {
                return r;
            }
            const std::string account = a + base;
            for (int year = currentYear - options.years + 1; year <= currentYear; ++year) {
                for (int period = 1; period <= 12; ++period) {
                    for (int basis = 0; basis < 2; ++basis) {
                        // Debit and credit are drawn separately from 0 to 999999, so the net lies
                        // between -999999 and 999999 and nothing makes these books balance.
                        const auto debit = static_cast<std::int64_t>(random() % 1000000);
                        const auto credit = static_cast<std::int64_t>(random() % 1000000);
                        if (r = w.PostActivity(account, basis, year, period, debit - credit, debit); !r) {
                            return r;
                        }
                    }
                }
            }
            if (options.budget != 0) {
                for (int basis = 0; basis < 2; ++basis) {
                    std::array<std::int64_t, 13> periods{};
                    for (int m = 0; m < 12; ++m) {
                        // Gives values from -500000 to 499999 whatever the account's type.
                        periods[static_cast<std::size_t>(m)] =
                            static_cast<std::int64_t>(budgetRandom() % 1000000) - 500000;
                    }
                    if (r = w.SetBudget(currentYear, options.budget, account, basis, periods); !r) {
                        return r;
                    }
                }
            }
        }
        // Runs once per prefix, after its last account. With the default options that is 1000
        // accounts x 2 years x 12 periods x 2 bases, or 48000 postings between flushes.
        if (r = w.FlushActivity(); !r) {
            return r;
        }
    }
    return w.Commit();
}

// Makes an empty company in `folder` and opens its database in `db` for writing.
Result make_company(const std::string& folder, const std::string& name, int currentYear,
                    platform::SqliteDb& db) {
    if (Result made = init_company(folder, name, currentYear); !made) {
        return made;
    }
    if (!db.Open(folder + "/" + platform::Company::kDatabaseName, platform::SqliteDb::Mode::ReadWrite)) {
        return Result::Fail(db.LastError());
    }
    return Result::Ok();
}

} // namespace

Result build_demo_company(const std::string& folder) {
    platform::SqliteDb db;
    if (Result made = make_company(folder, "Demo Manufacturing Company", kDemoYear, db); !made) {
        return made;
    }
    // The writer is declared after db and so is destroyed before it.
    LedgerWriter writer(db);
    Result r = writer.Begin();
    if (r) {
        r = demo_structure(writer);
    }
    if (r) {
        r = demo_activity(writer);
    }
    if (r) {
        r = writer.Commit();
    }
    return r;
}

Result build_synthetic_ledger(const std::string& folder, const SynthOptions& options) {
    // Checked before the folder is touched. The upper limits for prefixes and accounts are the
    // largest numbers that fit the four- and six-digit key sections.
    if (options.accounts < 1 || options.accounts > 999999 || options.prefixes < 1 ||
        options.prefixes > 9999 || options.years < 1 || options.years > 20 || options.budget < 0 ||
        options.budget > 10) {
        return Result::Fail(
            "accounts must be 1 to 999999, prefixes 1 to 9999, years 1 to 20 and the budget 0 to 10");
    }
    const int currentYear = 2025;
    platform::SqliteDb db;
    if (Result made = make_company(folder, "Synthetic ledger", currentYear, db); !made) {
        return made;
    }
    LedgerWriter w(db);
    return synthetic_rows(w, options, currentYear);
}

} // namespace ledgcore
