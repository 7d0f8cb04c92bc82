#pragma once
// The ledgers the data tool builds: the demo company and large synthetic ledgers.

#include "ledgcore/result.h"

#include <cstdint>
#include <string>

namespace ledgcore {

// The demo company: a small manufacturer with three divisions (prefix A, each its own fiscal entity,
// the third a partnership of two partners) of two departments each (prefix B), 84 accounts of every
// type, fiscal years 2024 and 2025 of monthly activity on both bases (current period: October
// 2025, November and December posted ahead), two budgets for 2025. Its books balance on both bases
// in every period. The folder must not hold a company yet.
Result build_demo_company(const std::string& folder);

struct SynthOptions {
    int accounts = 1000; // base accounts under each prefix
    int prefixes = 10;   // prefixes A
    int years = 2;       // fiscal years of monthly activity, ending with the current one
    std::uint64_t seed = 1;
    int budget = 0; // budget type 1 to 10 written for every account in the current year; 0 none
};

// A ledger of accounts x prefixes accounts with random activity drawn from `seed` (the same seed
// gives the same ledger).
Result build_synthetic_ledger(const std::string& folder, const SynthOptions& options);

} // namespace ledgcore
