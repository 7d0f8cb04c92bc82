#include "engine/accumulator_calculation.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gl/account_cursor.h"
#include "gl/account_keys.h"
#include "gl/budget_cursor.h"
#include "gl/fiscal_periods.h"
#include "gl/general_print_info.h"
#include "gl/gl_field_value.h"
#include "gl/glm_data_file.h"
#include "gl/prefix_cursor.h"
#include "gl/prefix_walk.h"
#include "gl/rls_accumulator_cache.h"
#include "gl/rls_cache_manager.h"
#include "model/accumulator.h"
#include "model/accumulator_collection.h"
#include "model/io_acct_range_class.h"
#include "platform/core/text.h"
#include "platform/kvio/kvio_status.h"

namespace {

// One accumulator name of the run and the accumulator of that name, if any.
struct NameEntry {
    std::string name;
    const Accumulator* accumulator = nullptr;
};
using NameList = std::vector<NameEntry>;

// One range of a paired accumulator, with the index of the accumulator's entry in every value list.
struct RangeRef {
    const IOAccumAcctRangeClass* range = nullptr;
    std::size_t entry = 0;
};
using RangeList = std::vector<RangeRef>;

// The value lists one account's amounts go to.
using Targets = std::vector<AccumValueList*>;

struct Prefixes {
    std::string a;
    std::string b;
    std::string c;
};

bool no_case_less(const std::string& x, const std::string& y) {
    return platform::compareNoCase(x, y) < 0;
}

// A fetch status that ends a walk because the GL could not be read, not because it has no more.
bool read_failed(kvioStatus::Status status) {
    return status != kvioStatus::OK && status != kvioStatus::AT_END && status != kvioStatus::NOT_FOUND &&
           status != kvioStatus::NO_OBJECT;
}

// The designs' names in one list ordered without regard to case, each name once (the first
// spelling met); each design's own list is released.
NameList build_name_list(GeneralPrintInfo& job) {
    NameList names;
    for (auto& item : job.m_design_items) {
        if (!item || !item->accum_names) {
            continue;
        }
        for (const std::string& name : *item->accum_names) {
            auto at = std::lower_bound(
                names.begin(), names.end(), name,
                [](const NameEntry& e, const std::string& n) { return no_case_less(e.name, n); });
            if (at != names.end() && platform::equalsNoCase(at->name, name)) {
                continue;
            }
            names.insert(at, NameEntry{name, nullptr});
        }
        item->accum_names.reset();
    }
    return names;
}

// The collection the run's values come from. Under record security it is the one the verdicts were
// judged on: reading the file again could print from other ranges than those judged.
const AccumulatorCollection* run_accumulators(GeneralPrintInfo& job) {
    if (!job.m_accumulators) {
        RLSCacheManager* manager = GetCacheManager();
        RLSAccumulatorCacheManager* judged = manager != nullptr && manager->GetRLSPreprocessingNecessary()
                                                 ? manager->getAccumulatorCM()
                                                 : nullptr;
        if (judged != nullptr) {
            job.m_accumulators = judged->SharedAccumulators();
        } else {
            job.m_accumulators = std::make_shared<AccumulatorCollection>();
        }
    }
    return job.m_accumulators.get();
}

// Pairs each name with the accumulator of that name by one merge of the two name-ordered lists.
void pair_accumulators(NameList& names, const AccumulatorCollection* accums) {
    if (accums == nullptr) {
        return;
    }
    std::vector<const Accumulator*> sorted;
    for (const auto& accum : accums->m_accumulators) {
        if (accum) {
            sorted.push_back(accum.get());
        }
    }
    // A collection read from the file is in this order already; one built in memory may not be.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Accumulator* x, const Accumulator* y) {
        return no_case_less(x->GetAccumName(), y->GetAccumName());
    });
    std::size_t next = 0;
    for (NameEntry& entry : names) {
        while (next < sorted.size() && no_case_less(sorted[next]->GetAccumName(), entry.name)) {
            ++next;
        }
        if (next < sorted.size() && platform::equalsNoCase(sorted[next]->GetAccumName(), entry.name)) {
            entry.accumulator = sorted[next];
        }
    }
}

std::unique_ptr<AccumValueList> fresh_values(const NameList& names) {
    auto values = std::make_unique<AccumValueList>();
    values->reserve(names.size());
    for (const NameEntry& entry : names) {
        values->push_back(AccumValue{entry.name, 0, true});
    }
    return values;
}

void make_value_lists(GeneralPrintInfo& job, const NameList& names) {
    for (auto& stmt : job.m_stmt_prefix_lists) {
        stmt->accum_values = fresh_values(names);
    }
    if (job.m_stmt_prefix_lists.empty()) {
        job.m_accum_values = *fresh_values(names);
    }
    for (auto& group : job.m_ec_groups) {
        for (auto& stmt : group->stmt_prefix_lists) {
            stmt->accum_values = fresh_values(names);
        }
    }
}

RangeList ranges_of_kind(const NameList& names, short base_or_full) {
    RangeList ranges;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i].accumulator == nullptr) {
            continue;
        }
        for (const auto& range : names[i].accumulator->m_acctRanges) {
            if (range && range->GetBaseOrFullFlag() == base_or_full) {
                ranges.push_back(RangeRef{range.get(), i});
            }
        }
    }
    return ranges;
}

// Every statement value list of the run and of the entity-comparison designs.
Targets statement_lists(GeneralPrintInfo& job) {
    Targets lists;
    for (auto& stmt : job.m_stmt_prefix_lists) {
        lists.push_back(stmt->accum_values.get());
    }
    for (auto& group : job.m_ec_groups) {
        for (auto& stmt : group->stmt_prefix_lists) {
            lists.push_back(stmt->accum_values.get());
        }
    }
    return lists;
}

// Adds one range's GL value of the account under the cursor to the range's entry of every target:
// added or subtracted by its operator, left alone by any other operator; a value that cannot be
// computed makes the entry invalid whatever the operator.
void add_range_value(const RangeRef& ref, const AccountCursor& account, BudgetCursor& budget,
                     const GeneralPrintInfo& job, const PeriodInfo& period, double factor,
                     const Targets& targets) {
    const IOAccumAcctRangeClass& range = *ref.range;
    bool valid = true;
    const double value = get_gl_field_value(
        &account, &budget, range.GetGLField(), static_cast<std::uint16_t>(range.GetBudgetType()),
        range.GetBudgetYearOffset(), job.m_rollback, period, valid, factor);
    for (AccumValueList* list : targets) {
        AccumValue& entry = (*list)[ref.entry];
        if (!valid) {
            entry.valid = false;
        } else if (range.GetOperator() == IOAccumAcctRangeClass::AddOperator) {
            entry.value += value;
        } else if (range.GetOperator() == IOAccumAcctRangeClass::SubtractOperator) {
            entry.value -= value;
        }
    }
}

void invalidate(const RangeList& ranges, const Targets& targets) {
    for (const RangeRef& ref : ranges) {
        for (AccumValueList* list : targets) {
            (*list)[ref.entry].valid = false;
        }
    }
}

// The lowest range start, in account order, that lies above `above` (any start without it).
const std::string* lowest_start(const RangeList& ranges, const std::string* above) {
    const std::string* lowest = nullptr;
    for (const RangeRef& ref : ranges) {
        const std::string& start = ref.range->GetFromAcct();
        if (above != nullptr && compare_accounts(start, *above) <= 0) {
            continue;
        }
        if (lowest == nullptr || compare_accounts(start, *lowest) < 0) {
            lowest = &start;
        }
    }
    return lowest;
}

// The full-account ranges: one walk from the lowest start. A range takes no further part once the
// walk has passed its end, and from an account that no range holds the walk jumps to the next start.
void full_account_pass(GeneralPrintInfo& job, const NameList& names) {
    RangeList ranges = ranges_of_kind(names, IOAcctRangeClass::FullAccounts);
    const std::string* start = lowest_start(ranges, nullptr);
    if (start == nullptr) {
        return;
    }
    Targets targets = statement_lists(job);
    if (job.m_stmt_prefix_lists.empty()) {
        targets.insert(targets.begin(), &job.m_accum_values);
    }
    const RangeList all_ranges = ranges;
    AccountCursor account(kvAlpha(*start), job.m_glm_file.get());
    BudgetCursor budget(job.m_glm_file.get());
    kvioStatus::Status status = account.FetchGE(false);
    while (status == kvioStatus::OK) {
        const std::string acct = account.GetAccount();
        std::optional<PeriodInfo> period;
        bool held = false;
        for (auto it = ranges.begin(); it != ranges.end();) {
            if (it->range->AcctInRange(acct)) {
                if (!period) {
                    period.emplace();
                    get_account_period_info(acct, job, *period, nullptr);
                }
                add_range_value(*it, account, budget, job, *period, 0, targets);
                held = true;
                ++it;
            } else if (it->range->AcctAboveRange(acct)) {
                it = ranges.erase(it);
            } else {
                ++it;
            }
        }
        if (held) {
            status = account.FetchNext(false);
            continue;
        }
        const std::string* next = lowest_start(ranges, &acct);
        if (next == nullptr) {
            return;
        }
        account.SetAccount(*next);
        status = account.FetchGE(false);
    }
    if (read_failed(status)) {
        invalidate(all_ranges, targets);
    }
}

bool same_partners(const PrefixPartner& x, const PrefixPartner& y) {
    return x.m_partners == y.m_partners;
}

int compare_rows(const PrefixPartner& x, const PrefixPartner& y) {
    if (int r = platform::compareNoCase(x.m_prefix_a, y.m_prefix_a); r != 0) {
        return r;
    }
    if (int r = platform::compareNoCase(x.m_prefix_b, y.m_prefix_b); r != 0) {
        return r;
    }
    return platform::compareNoCase(x.m_prefix_c, y.m_prefix_c);
}

// Whether every account that row `x` takes is one that row `r` takes, for the same partners.
bool row_covers(const PrefixPartner& r, const PrefixPartner& x) {
    return same_partners(r, x) && platform::equalsNoCase(r.m_prefix_a, x.m_prefix_a) &&
           (r.m_prefix_b.empty() ||
            (!x.m_prefix_b.empty() && platform::equalsNoCase(r.m_prefix_b, x.m_prefix_b))) &&
           (r.m_prefix_c.empty() ||
            (!x.m_prefix_c.empty() && platform::equalsNoCase(r.m_prefix_c, x.m_prefix_c)));
}

bool row_takes(const PrefixPartner& row, const std::string& account) {
    return account_in_prefix(row.m_prefix_a, row.m_prefix_b, row.m_prefix_c, account);
}

using RowList = std::vector<const PrefixPartner*>;

// Inserts the row in A, B, C order unless an equal row with the same partners is there.
void insert_distinct(RowList& list, const PrefixPartner* row) {
    auto at =
        std::upper_bound(list.begin(), list.end(), row, [](const PrefixPartner* x, const PrefixPartner* y) {
            return compare_rows(*x, *y) < 0;
        });
    for (auto it = at; it != list.begin();) {
        --it;
        if (compare_rows(**it, *row) != 0) {
            break;
        }
        if (same_partners(**it, *row)) {
            return;
        }
    }
    list.insert(at, row);
}

void sort_row(RowList (&lists)[3], const PrefixPartner* row) {
    if (row->m_prefix_b.empty()) {
        insert_distinct(lists[0], row);
    } else if (!row->m_prefix_c.empty()) {
        insert_distinct(lists[2], row);
    } else {
        insert_distinct(lists[1], row);
    }
}

// The prefix rows the base-account pass scans: every distinct row of the run's statements and of
// the entity-comparison designs, less those that a row kept before covers. Rows with an empty B come
// first and rows with a C last, so a covering row is always met before the rows it covers.
RowList build_scan_rows(const GeneralPrintInfo& job) {
    RowList lists[3];
    for (const auto& stmt : job.m_stmt_prefix_lists) {
        for (const auto& row : stmt->rows) {
            sort_row(lists, row.get());
        }
    }
    for (const auto& group : job.m_ec_groups) {
        for (const auto& stmt : group->stmt_prefix_lists) {
            for (const auto& row : stmt->rows) {
                sort_row(lists, row.get());
            }
        }
    }
    RowList scan;
    for (const RowList& list : lists) {
        for (const PrefixPartner* row : list) {
            const bool covered = std::any_of(
                scan.begin(), scan.end(), [&](const PrefixPartner* kept) { return row_covers(*kept, *row); });
            if (!covered) {
                scan.push_back(row);
            }
        }
    }
    return scan;
}

// The base-account ranges over the scan rows, with one account cursor, one budget cursor and one
// prefix cursor for the whole pass.
class BaseAccountPass {
public:
    BaseAccountPass(GeneralPrintInfo& job, const NameList& names)
        : m_job(job), m_ranges(ranges_of_kind(names, IOAcctRangeClass::BaseAccounts)),
          m_levels(number_of_prefixes()), m_suffixes(suffixes_defined()),
          m_account(kvAlpha(""), job.m_glm_file.get()), m_budget(job.m_glm_file.get()) {
        for (const RangeRef& ref : m_ranges) {
            m_starts.push_back(ref.range->GetFromAcct());
        }
        std::sort(m_starts.begin(), m_starts.end(),
                  [](const std::string& x, const std::string& y) { return compare_accounts(x, y) < 0; });
        if (m_levels == 2) {
            m_prefixes = std::make_unique<PrefixBCursor>(kvAlpha(""), job.m_glm_file.get());
        } else if (m_levels == 3) {
            m_prefixes = std::make_unique<PrefixCCursor>(kvAlpha(""), job.m_glm_file.get());
        }
    }

    void Run() {
        if (m_starts.empty()) {
            return;
        }
        m_scan = build_scan_rows(m_job);
        bool failed = false;
        for (std::size_t i = 0; i < m_scan.size(); ++i) {
            failed = !ScanRow(i) || failed;
        }
        if (failed) {
            invalidate(m_ranges, statement_lists(m_job));
        }
    }

private:
    // Answers false when the GL could not be read.
    bool ScanRow(std::size_t index) {
        const PrefixPartner& row = *m_scan[index];
        PrepareRow(index);
        Prefixes combination;
        kvioStatus::Status status = FindCombination(row, FirstCombinationKey(row), false, combination);
        if (status != kvioStatus::OK) {
            return !read_failed(status);
        }
        m_account.SetAccount(StartAccount(combination, m_starts.front()));
        status = m_account.FetchGE(false);
        while (status == kvioStatus::OK) {
            const std::string acct = m_account.GetAccount();
            if (!InRowPrefix(row, acct)) {
                return true;
            }
            std::optional<std::string> seek;
            if (row_takes(row, acct)) {
                const std::string base = get_base_account(acct);
                if (AddHeldRanges(index, acct, base)) {
                    status = m_account.FetchNext(false);
                    continue;
                }
                if (const std::string* next = NextStart(base)) {
                    seek = StartAccount(PrefixesOf(acct), *next);
                }
            }
            if (!seek) {
                // No range start lies above this account in its combination: on to the next one.
                status = FindCombination(row, CombinationKey(PrefixesOf(acct)), true, combination);
                if (status != kvioStatus::OK) {
                    return !read_failed(status);
                }
                seek = StartAccount(combination, m_starts.front());
            }
            if (compare_accounts(*seek, acct) > 0) {
                m_account.SetAccount(*seek);
                status = m_account.FetchGE(false);
            } else {
                // Never seek back to or before the account in hand: a walk that does so never ends.
                status = m_account.FetchNext(false);
            }
        }
        return !read_failed(status);
    }

    // Whether the row's walk has every level of the GL's key given, so it covers one combination.
    bool Complete(const PrefixPartner& row) const {
        return m_levels <= 1 || (m_levels == 2 && !row.m_prefix_b.empty()) ||
               (m_levels == 3 && !row.m_prefix_b.empty() && !row.m_prefix_c.empty());
    }

    // The prefix key from which the row's first combination is sought: its given leading levels,
    // padded to the width of the deepest level so that it orders just before their first child.
    std::string FirstCombinationKey(const PrefixPartner& row) const {
        if (m_levels == 3 && !row.m_prefix_b.empty()) {
            return prefix_walk_key(build_ab_key(row.m_prefix_a, row.m_prefix_b), 3);
        }
        return prefix_walk_key(build_a_key(row.m_prefix_a), m_levels);
    }

    std::string CombinationKey(const Prefixes& p) const {
        return m_levels == 3 ? build_abc_key(p.a, p.b, p.c) : build_ab_key(p.a, p.b);
    }

    // The row's own prefixes when it gives every level; else the first prefix combination of the
    // deepest level at or after (`after`: after) the key that lies in the row's given leading levels.
    kvioStatus::Status FindCombination(const PrefixPartner& row, const std::string& key, bool after,
                                       Prefixes& out) {
        if (Complete(row)) {
            if (after) {
                return kvioStatus::AT_END;
            }
            out = Prefixes{row.m_prefix_a, row.m_prefix_b, row.m_prefix_c};
            return kvioStatus::OK;
        }
        if (!m_prefixes) {
            return kvioStatus::AT_END;
        }
        m_prefixes->SetPrefix(kvAlpha(key));
        kvioStatus::Status status = after ? m_prefixes->FetchGT(false) : m_prefixes->FetchGE(false);
        // A prefix the operator may not see still positions the walk; its accounts are not shown.
        if (status != kvioStatus::OK && status != kvioStatus::REFUSED) {
            return status;
        }
        const int combo = m_levels == 3 ? kPrefixComboABC : kPrefixComboAB;
        const std::string found = m_prefixes->GetPrefix();
        out = Prefixes{get_a_prefix(found, combo), get_b_prefix(found, combo), get_c_prefix(found, combo)};
        if (!platform::equalsNoCase(out.a, row.m_prefix_a) ||
            (!row.m_prefix_b.empty() && !platform::equalsNoCase(out.b, row.m_prefix_b))) {
            return kvioStatus::AT_END;
        }
        return kvioStatus::OK;
    }

    // Whether the account lies in the row's given leading levels; the accounts of a row are
    // contiguous in key order, so the first account outside them ends the row.
    bool InRowPrefix(const PrefixPartner& row, const std::string& account) const {
        if (!platform::equalsNoCase(get_account_a_prefix(account), row.m_prefix_a)) {
            return false;
        }
        if (row.m_prefix_b.empty()) {
            return true;
        }
        if (!platform::equalsNoCase(get_account_b_prefix(account), row.m_prefix_b)) {
            return false;
        }
        return row.m_prefix_c.empty() ||
               platform::equalsNoCase(get_account_c_prefix(account), row.m_prefix_c);
    }

    static Prefixes PrefixesOf(const std::string& account) {
        return Prefixes{get_account_a_prefix(account), get_account_b_prefix(account),
                        get_account_c_prefix(account)};
    }

    // The full account of the prefixes and a base-account range start.
    std::string StartAccount(const Prefixes& p, const std::string& start) const {
        if (!m_suffixes) {
            return build_acct_key(p.a, p.b, p.c, start, "");
        }
        return build_acct_key(p.a, p.b, p.c, get_base_account_base_part(start),
                              get_base_account_suffix(start));
    }

    const std::string* NextStart(const std::string& base) const {
        auto it = std::upper_bound(
            m_starts.begin(), m_starts.end(), base,
            [](const std::string& x, const std::string& y) { return compare_accounts(x, y) < 0; });
        return it == m_starts.end() ? nullptr : &*it;
    }

    // Adds every base-account range holding the account's base account to the statements that take
    // the account; answers whether some range held it.
    bool AddHeldRanges(std::size_t index, const std::string& account, const std::string& base) {
        const PrefixPartner& row = *m_scan[index];
        const Targets* targets = nullptr;
        std::optional<PeriodInfo> period;
        bool held = false;
        for (const RangeRef& ref : m_ranges) {
            if (!ref.range->AcctInRange(base)) {
                continue;
            }
            held = true;
            if (targets == nullptr) {
                targets = &TargetsFor(account);
            }
            if (targets->empty()) {
                continue;
            }
            if (!period) {
                period.emplace();
                get_account_period_info(account, m_job, *period, &row);
            }
            add_range_value(ref, m_account, m_budget, m_job, *period, row.m_share, *targets);
        }
        return held;
    }

    // What the scan of a row can reach: the earlier scan rows and the statements with a row of the
    // same prefix A and the same partners. No other row can take an account of this row.
    void PrepareRow(std::size_t index) {
        const PrefixPartner& scanned = *m_scan[index];
        auto related = [&](const PrefixPartner& row) {
            return same_partners(row, scanned) && platform::equalsNoCase(row.m_prefix_a, scanned.m_prefix_a);
        };
        m_earlier.clear();
        for (std::size_t j = 0; j < index; ++j) {
            if (related(*m_scan[j])) {
                m_earlier.push_back(m_scan[j]);
            }
        }
        m_candidates.clear();
        auto consider = [&](const one_stmt_prefix_info& stmt) {
            if (std::any_of(stmt.rows.begin(), stmt.rows.end(),
                            [&](const auto& row) { return related(*row); })) {
                m_candidates.push_back(&stmt);
            }
        };
        for (const auto& stmt : m_job.m_stmt_prefix_lists) {
            consider(*stmt);
        }
        for (const auto& group : m_job.m_ec_groups) {
            for (const auto& stmt : group->stmt_prefix_lists) {
                consider(*stmt);
            }
        }
        m_scanned = &scanned;
        m_targets_for.reset();
    }

    // The statements that take an account in the scan of the prepared row: those with a row that
    // takes the account and carries the scanned row's partners. None when an earlier scan row with
    // the same partners takes the account too, as that scan has added it already. Kept for the
    // account's prefix part, which changes far less often than the account.
    const Targets& TargetsFor(const std::string& account) {
        const std::string prefix_part = get_account_prefix_part(account);
        if (m_targets_for && platform::equalsNoCase(*m_targets_for, prefix_part)) {
            return m_targets;
        }
        m_targets_for = prefix_part;
        m_targets.clear();
        if (std::any_of(m_earlier.begin(), m_earlier.end(),
                        [&](const PrefixPartner* earlier) { return row_takes(*earlier, account); })) {
            return m_targets;
        }
        for (const one_stmt_prefix_info* stmt : m_candidates) {
            if (std::any_of(stmt->rows.begin(), stmt->rows.end(), [&](const auto& row) {
                    return same_partners(*row, *m_scanned) && row_takes(*row, account);
                })) {
                m_targets.push_back(stmt->accum_values.get());
            }
        }
        return m_targets;
    }

    GeneralPrintInfo& m_job;
    RangeList m_ranges;
    std::vector<std::string> m_starts; // ascending in account order
    int m_levels;
    bool m_suffixes;
    AccountCursor m_account;
    BudgetCursor m_budget;
    std::unique_ptr<PrefixCursor> m_prefixes; // over the deepest level, with two or three levels
    RowList m_scan;
    const PrefixPartner* m_scanned = nullptr;              // the row being scanned
    RowList m_earlier;                                     // earlier scan rows it may overlap
    std::vector<const one_stmt_prefix_info*> m_candidates; // statements it may reach
    std::optional<std::string> m_targets_for;              // the prefix part m_targets was chosen for
    Targets m_targets;
};

} // namespace

void calculate_accumulators(GeneralPrintInfo* job) {
    if (job == nullptr) {
        return;
    }
    NameList names = build_name_list(*job);
    if (names.empty()) {
        return;
    }
    pair_accumulators(names, run_accumulators(*job));
    make_value_lists(*job, names);
    full_account_pass(*job, names);
    BaseAccountPass(*job, names).Run();
}
