// The cursors walk an index: a seek runs one statement, a Next only steps the running one, and the
// getters read what the fetch brought (no statement per amount). Counted with SQLite's statement
// trace on the store the cursors share.

#include "tests/ledgcore/ledger_test_util.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/temp_company.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace {

// SQLite calls this as a statement starts to run; the context is the fixture's counter, handed
// over in SetUp.
int count_statement(unsigned, void* context, void*, void*) {
    ++*static_cast<int*>(context);
    return 0;
}

class CursorStatements : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::LedgerBuilder b(m_dir.file("company"));
        b.Key({2, 0, 0}, 4).Entity("", 2025, 3);
        b.Prefix("01").Prefix("02");
        for (const char* prefix : {"01", "02"}) {
            for (const char* base : {"1000", "2000", "3000"}) {
                const std::string account = std::string(prefix) + base;
                b.Account(prefix, "", "", base, "", "Account " + account, 1);
                for (int period = 1; period <= 12; ++period) {
                    b.Activity(account, 0, 2025, period, std::int64_t{100} * period,
                               std::int64_t{200} * period);
                }
            }
        }
        b.Build();
        m_file = testsupport::open_ledger(b.Folder());
        // These must hold before the trace is set, because the next lines use the store's handle.
        // The trace starts after opening, so the statements of opening the file are not counted.
        ASSERT_NE(m_file, nullptr);
        ASSERT_NE(m_file->Store(), nullptr);
        sqlite3_trace_v2(m_file->Store()->Handle(), SQLITE_TRACE_STMT, &count_statement, &m_statements);
    }
    // Runs even when SetUp stopped at an ASSERT, hence the tests for null. The trace is taken off
    // here because the counter, declared last, is destroyed before the file; a statement run while
    // closing would otherwise write to a dead member.
    void TearDown() override {
        if (m_file && m_file->Store()) {
            sqlite3_trace_v2(m_file->Store()->Handle(), 0, nullptr, nullptr);
        }
    }

    // Statements run by `step`.
    template <class F> int StatementsOf(F step) {
        // The difference of two readings, so earlier statements need no reset of the counter.
        const int before = m_statements;
        step();
        return m_statements - before;
    }

    // Declared before the file so that it is destroyed after it: the file closes while its
    // directory still exists.
    testsupport::TempDir m_dir;
    std::unique_ptr<kvioDataFile> m_file;
    int m_statements = 0;
};

TEST_F(CursorStatements, SeeksRunOneStatementNextsAndGettersNone) {
    auto c = ledgtest::account_cursor(m_file.get(), "011000");
    // Opening and the first fetch may read what the cursor keeps for the whole walk (fiscal
    // positions, the record-security switch); everything after is counted.
    ASSERT_EQ(c->FetchEQ(false), kvioStatus::OK);

    struct Seek {
        const char* what;
        const char* key;
        kvioStatus::Status (*fetch)(glpoIAccountCursor&);
        const char* found;
    };
    // "011500" does not exist and lies between two accounts, so GE lands on 012000. "013000" is
    // the last account of prefix 01, so GT has to cross into prefix 02. The last seek shows that
    // an exact fetch after a GT still costs one statement.
    const Seek seeks[] = {
        {"EQ", "012000", [](glpoIAccountCursor& a) { return a.FetchEQ(false); }, "012000"},
        {"GE", "011500", [](glpoIAccountCursor& a) { return a.FetchGE(false); }, "012000"},
        {"GT", "013000", [](glpoIAccountCursor& a) { return a.FetchGT(false); }, "021000"},
        {"EQ again", "023000", [](glpoIAccountCursor& a) { return a.FetchEQ(false); }, "023000"},
    };
    for (const Seek& s : seeks) {
        SCOPED_TRACE(s.what);
        c->SetAccount(s.key);
        // Starts as a failure so that a step which never sets it cannot pass the ASSERT below.
        kvioStatus::Status status = kvioStatus::IO_ERROR;
        EXPECT_EQ(StatementsOf([&] { status = s.fetch(*c.get()); }), 1);
        ASSERT_EQ(status, kvioStatus::OK);
        EXPECT_EQ(c->GetAccount().Text(), s.found);
    }

    // The first fetch runs the statement of the walk, so it stays outside the counted part.
    ASSERT_EQ(c->FetchFirst(false), kvioStatus::OK);
    std::vector<std::string> walked{c->GetAccount().Text()};
    double sum = 0;
    const int during = StatementsOf([&] {
        for (;;) {
            sum += c->GetAccrCurrentBalance().Value(1) + c->GetAccrYTDNet().Value(1) +
                   c->GetAccrAct(1).Value(1) + c->GetAccrBalance1YrAgo().Value(1) +
                   c->GetAccrDebitYTD().Value(1) + c->GetCashCurrentBalance().Value(1) +
                   c->GetAccrEndBalanceXYrsAgo(1).Value(1) + c->GetAccrFutureAct(1).Value(1);
            (void)c->GetTitle();
            (void)c->GetAccountType();
            // The last call, the one that finds the end, is counted with the others and must not
            // run a statement either.
            if (c->FetchNext(false) != kvioStatus::OK) {
                break;
            }
            walked.push_back(c->GetAccount().Text());
        }
    });
    EXPECT_EQ(during, 0) << "a walk steps the statement of its first fetch; getters read the row";
    EXPECT_EQ(walked, (std::vector<std::string>{"011000", "012000", "013000", "021000", "022000", "023000"}));
    // Shows that the getters returned real amounts: at period 3 the year-to-date net of one
    // account is 100 + 200 + 300 = 600 hundredths.
    EXPECT_NE(sum, 0.0);
}

} // namespace
