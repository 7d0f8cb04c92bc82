#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/amount_instr_class.h"
#include "gl/account_cursor.h"
#include "gl/budget_cursor.h"
#include "gl/general_print_info.h"
#include "gl/glm_data_file.h"
#include "platform/core/account_key.h"
#include "tests/support/counting_account_cursor.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/temp_company.h"

namespace amounttest {

// One account of a test ledger and its current-period activity (period 1 of 2025) in whole units:
// the net (debit-positive) and, when not -1, the debits.
struct Posting {
    std::string a;
    std::string b;
    std::string c;
    std::string base;
    std::string suffix;
    std::string title;
    int type = 1;
    std::int64_t net = 0;
    std::int64_t debit = -1;
    std::string owner = {};

    std::string Key() const { return a + b + c + base + suffix; }
};

// A small ledger read through the GL module with counting account cursors, and the job record of a
// run over it (period 1 of a 12-period 2025, no rollback).
class LedgerJob {
public:
    LedgerJob() = default;
    ~LedgerJob() { platform::xk_use_definition(platform::AccountKeyDefinition{}); }
    LedgerJob(const LedgerJob&) = delete;
    LedgerJob& operator=(const LedgerJob&) = delete;

    // Prefix levels of the widths given, base parts of four characters and suffixes of
    // `suffixWidth`; every prefix a posting names is made. `more` adds to the ledger before the
    // prefixes and accounts (base accounts of titles of their own, for instance).
    void Build(std::array<int, 3> widths, int suffixWidth, const std::vector<Posting>& postings,
               const std::function<void(testsupport::LedgerBuilder&)>& more = {}) {
        testsupport::LedgerBuilder b(m_company.folder());
        b.Key(widths, 4, suffixWidth).Company(1);
        if (more) {
            more(b);
        }
        for (const Posting& p : postings) {
            b.PrefixesOf(p.a, p.b, p.c);
            b.Account(p.a, p.b, p.c, p.base, p.suffix, p.title.empty() ? "Account " + p.Key() : p.title,
                      p.type, p.owner);
            b.Activity(p.Key(), 0, 2025, 1, p.net * 100, p.debit < 0 ? -1 : p.debit * 100);
        }
        b.Build();
        job.m_glm_file = std::make_unique<GlmDataFile>(7130, kvioFile::ReadOnly, kvioFile::Shared);
        ASSERT_EQ(job.m_glm_file->getConstructorStatus(), GlmDataFile::kOpened);
        job.m_current_period = 1;
        job.m_fiscal_year_date = kvDate(12, 31, 2025);
        job.m_thirteen_periods = false;
        account = std::make_unique<AccountCursor>(kvAlpha(""), job.m_glm_file.get());
        budget = std::make_unique<BudgetCursor>(job.m_glm_file.get());
    }

    // Puts the account cursor on the account (unformatted key); fails the test when it is missing.
    void On(const std::string& key) {
        account->SetAccount(key);
        ASSERT_EQ(account->FetchEQ(false), kvioStatus::OK) << key;
    }

    // Feeds the account to every field of the list.
    void Feed(SummarizedFieldList& fields, AmountInstrClass& amount, const std::string& key, StmtDes* design,
              bool several = false, const PrefixPartner* row = nullptr) {
        On(key);
        AccountContext context;
        context.account = account.get();
        context.budget = budget.get();
        context.job = &job;
        context.row = row;
        context.several = several;
        context.design = design;
        for (const auto& field : fields) {
            field->Accumulate(context, &amount);
        }
    }

    testsupport::CountingGlModule module;
    testsupport::TempCompany m_company;
    GeneralPrintInfo job;
    std::unique_ptr<AccountCursor> account;
    std::unique_ptr<BudgetCursor> budget;
};

} // namespace amounttest
