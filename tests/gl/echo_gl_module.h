#pragma once

// An in-process GL module whose account and budget objects answer every amount with a number that
// names what was asked, and note each read: the field-value tests see exactly which activity slots,
// balances and budget records a code reads.
//
// Amounts in units (the module's hundredths / 100), for a debit account:
//   accrual net activity of slot s   10000 + s     accrual debit activity   20000 + s
//   cash net activity of slot s      30000 + s     cash debit activity      40000 + s
//   end balance n years ago          accrual 600000 + n, cash 700000 + n
//   other accrual amounts            800000 + position in the list below, cash 900000 + position
//   budgets: accrual period p        1000 + p, annual 1100; cash period p 2000 + p, annual 2100

#include <string>
#include <vector>

namespace echo_gl {

// The single-valued accrual amounts, in the order of their offsets (cash alike).
inline const char* const kSingleAmounts[] = {"CurrentBalance",    "FutureBalance",  "Balance1YrAgo",
                                             "PriorYrAdjustment", "YTDNet",         "YTDNet1YrAgo",
                                             "DebitYTD",          "DebitYTD1YrAgo", "DebitEnd1YrAgo"};

struct State {
    std::vector<std::string> reads; // "AccrAct(4)", "AccrEndBalance(1)", "Budget(2024,3,ACCOUNT)", ...
    unsigned short account_type = 1;
    bool budget_found = true;
};

// Registers the module as "LEDGCORE" and clears the state; unregistered by the destructor.
class Module {
public:
    Module();
    ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;
};

State& state();

double single_amount(bool cash, const char* name);

} // namespace echo_gl
