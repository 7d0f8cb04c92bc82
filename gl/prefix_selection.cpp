/*
 * Expands the chosen prefix groups into statements, drops the groups, designs and
 * entity-comparison entries that record security refuses, and collects the fiscal dates the rows
 * need. Verdicts travel in each statement's fully_authorised flag and in the run's prefix-group
 * and design caches, so groups must be evaluated before they are reconciled with the designs. Run
 * names and design items describe the same designs, are matched by name plus extension without
 * regard to case, and are pruned together. Rows only point at the date records, so the date list
 * must outlive their use of it.
 */
#include "gl/prefix_selection.h"

#include <algorithm>

#include "gl/account_keys.h"
#include "gl/fiscal_entity.h"
#include "gl/fiscal_periods.h"
#include "gl/glm_data_file.h"
#include "gl/prefix_cursor.h"
#include "gl/prefix_group_expansion.h"
#include "gl/prefix_walk.h"
#include "gl/rls_cache_manager.h"
#include "gl/rls_cache_util.h"
#include "gl/rls_prefix_group_cache.h"
#include "gl/rls_statement_design_cache.h"
#include "model/prefix_grp_collection.h"
#include "platform/core/text.h"
#include "platform/ledgcore_api.h"

namespace {

constexpr const char* kPrefixGroupsFile = "PREFIXES";

// True also means that the cache manager exists, so callers may use GetCacheManager() without a
// null check after it.
bool rls_applies() {
    RLSCacheManager* manager = GetCacheManager();
    return manager != nullptr && manager->GetRLSPreprocessingNecessary();
}

// Clears the fast-fail flag after a group that failed to read, so the next group is expanded.
void clear_io_failure_after(int verdict) {
    // The flag is lowered only for a verdict of IO_FAILURE; after other verdicts it is left as
    // found.
    RLSCacheManager* manager = GetCacheManager();
    if (verdict == IO_FAILURE && manager != nullptr && manager->GetIOFailureTemporaryFastFail()) {
        manager->SetIOFailureTemporaryFastFail(false);
    }
}

PrefixGrp* find_group(PrefixGrpCollection& groups, const std::string& name) {
    for (PrefixGrp& group : groups.m_prefixGrps) {
        if (platform::equalsNoCase(group.GetPrefixGrpName(), name)) {
            return &group;
        }
    }
    return nullptr;
}

RLSStatementDesignCacheManager* design_cache() {
    RLSCacheManager* manager = GetCacheManager();
    return manager != nullptr ? manager->getStatementDesignCM() : nullptr;
}

std::string design_file_name(const std::string& name) {
    return name + "." + "ZVD";
}

// Empties accum_names, when there is a list, before the item goes. The items after it move down by
// one, so a loop must look at `index` again or stop.
void remove_item(DesignItemList& items, std::size_t index) {
    if (items[index]->accum_names) {
        items[index]->accum_names->clear();
    }
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
}

// For each run name, drops the first of its design items that `drop` refuses, and then the run
// name. Without a design cache nothing is dropped.
template <typename Drop>
void drop_refused_designs(std::vector<std::string>& run_names, DesignItemList& items, Drop drop) {
    RLSStatementDesignCacheManager* cache = design_cache();
    if (cache == nullptr) {
        return;
    }
    // `r` moves on only when nothing was dropped, since an erase brings the next name to the same
    // place: with A.ZVD and B.ZVD, dropping index 0 leaves B.ZVD at index 0.
    for (std::size_t r = 0; r < run_names.size();) {
        bool dropped = false;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (!platform::equalsNoCase(design_file_name(items[i]->name), run_names[r])) {
                continue;
            }
            // An item whose design the cache does not know is kept, and the search goes on to the
            // next item of that name.
            RLSStatementDesignCacheObject* design = cache->GetCacheObject(items[i]->name);
            if (design != nullptr && drop(*design)) {
                remove_item(items, i);
                dropped = true;
                break;
            }
        }
        if (dropped) {
            run_names.erase(run_names.begin() + static_cast<std::ptrdiff_t>(r));
        } else {
            ++r;
        }
    }
}

// Removes the entity-comparison entries `refused` says no to, with their designs.
template <typename Refused>
void drop_refused_ec_groups(ECGroupList& ec_groups, std::vector<std::string>& run_names,
                            DesignItemList& items, Refused refused) {
    RLSStatementDesignCacheManager* cache = design_cache();
    for (std::size_t e = 0; e < ec_groups.size();) {
        ZVECGroupEntry& entry = *ec_groups[e];
        // A null design, from a missing cache or an unknown name, is passed on to `refused`, which
        // must allow for it.
        RLSStatementDesignCacheObject* design =
            cache != nullptr ? cache->GetCacheObject(design_file_name(entry.design_name)) : nullptr;
        if (!refused(entry, design)) {
            ++e;
            continue;
        }
        entry.stmt_prefix_lists.clear();
        // The name is copied before the erase, after which `entry` must not be used;
        // drop_design_from_run still needs it.
        const std::string name = entry.design_name;
        ec_groups.erase(ec_groups.begin() + static_cast<std::ptrdiff_t>(e));
        drop_design_from_run(run_names, name, items);
    }
}

// Clears a single remaining run name when no design item is left for it. With two or more names
// the list stays as it is.
void forget_lone_group_name(std::vector<std::string>& run_names, const DesignItemList& items) {
    if (items.empty() && run_names.size() == 1) {
        run_names.clear();
    }
}

void add_dates_at(glpoIFiscalEntityInfo& entity, GlmDataFile* file, PrefixDateList& dates,
                  const std::string& a, const std::string& b, const std::string& c,
                  const PrefixPartner& row) {
    // Opening moves the caller's entity object to this prefix, so whatever it had open before is
    // gone afterwards. A key that does not open adds no dates.
    if (entity.Open(static_cast<unsigned short>(file->GetFileNumber()), build_acct_key(a, b, c, "", ""), 0)) {
        add_prefix_date_info(dates, entity, a, b, c, &row);
    }
}

// Adds the dates of every entity of `level` under the parent. The walk ends at the first prefix
// record security withholds, and at the first one whose parent differs in case from the row's.
void walk_dated_entities(glpoIFiscalEntityInfo& entity, GlmDataFile* file, PrefixDateList& dates,
                         const PrefixPartner& row, int level, const PrefixParent& parent) {
    walk_prefixes(level, parent, file, [&](const WalkedPrefix& p) {
        // B is compared only for a parent of depth 2. Under parent 10 a level 3 walk accepts
        // 10-200-1 and 10-300-1 alike; under 10-200 it stops at 10-300-1.
        if (p.status != kvioStatus::OK || p.a != parent.a || (parent.depth == 2 && p.b != parent.b)) {
            return WalkStep::Stop;
        }
        add_dates_at(entity, file, dates, p.a, p.b, p.c, row);
        return WalkStep::Next;
    });
}

} // namespace

StmtPrefixInfoList evaluate_prefix_groups(const std::vector<std::string>& names, GlmDataFile* file) {
    StmtPrefixInfoList statements;
    auto groups = PrefixGrpCollection::ReadPrefixGrpCollection(kPrefixGroupsFile, nullptr);
    if (!groups) {
        return statements;
    }
    const bool applies = rls_applies();
    RLSPrefixGroupCacheManager* cache = applies ? GetCacheManager()->getPrefixGroupCM() : nullptr;
    std::vector<std::string> done;
    for (const std::string& name : names) {
        // A group chosen twice, in whatever case, would print every design twice for it.
        if (std::any_of(done.begin(), done.end(),
                        [&](const std::string& d) { return platform::equalsNoCase(d, name); })) {
            continue;
        }
        // Names are noted before the lookup, so an unknown name is also handled once: East and
        // EAST give one pass.
        done.push_back(name);
        RLSPrefixGroupCacheObject* object = cache != nullptr ? cache->GetCacheObject(name, false) : nullptr;
        const PrefixGrp* group = find_group(*groups, name);
        if (group == nullptr) {
            if (object != nullptr) {
                object->SetExistence(DOES_NOT_EXIST);
                object->SetAuthorization(NOT_AUTHORIZED);
                object->SetRemark("PREFIX GROUP DOES NOT EXIST in Prefixes.ZVP");
            }
            continue;
        }
        // Without a cache object the verdict starts as not verified, and the group is expanded
        // without recording anything.
        const int prior = object != nullptr ? object->m_authorization : AUTHORIZATION_NOT_VERIFIED;
        int verdict = prior;
        // First evaluation of a cached group: when the expansion gives no verdict, the group
        // counts as refused.
        if (object != nullptr && prior == AUTHORIZATION_NOT_VERIFIED) {
            verdict = evaluate_prefix_group(*group, &statements, file, nullptr);
            if (verdict == AUTHORIZATION_NOT_VERIFIED) {
                verdict = NOT_AUTHORIZED;
            }
            object->SetExistence(EXISTS);
            object->SetRemark(group->GetPrefixGrpDesc());
            object->CollectStatements(&statements);
        } else if (object == nullptr || prior == PARTIALLY_AUTHORIZED || prior == FULLY_AUTHORIZED) {
            // A group found authorised earlier is expanded again, because the cached verdict alone
            // puts no statements in this call's list.
            verdict = evaluate_prefix_group(*group, &statements, file, nullptr);
        } else if (prior == NOT_AUTHORIZED) {
            if (applies) {
                // A group refused earlier is not expanded. It gets one statement without rows,
                // flagged as not authorised, which reconcile_designs_and_prefix_groups later
                // removes along with the group's name.
                auto refused = new_stmt_prefix_info(name, group->GetPrefixGrpDesc());
                refused->fully_authorised = false;
                statements.push_back(std::move(refused));
            }
        }
        clear_io_failure_after(verdict);
    }
    return statements;
}

// Expands one group for an entity comparison, with consolidation forced. Unlike in
// evaluate_prefix_groups, an earlier refusal does not stop the expansion. `unreadable` is only
// ever set to true, so the caller must clear it first.
int evaluate_ec_prefix_groups(const std::string& name, GlmDataFile* file, StmtPrefixInfoList* statements,
                              bool* unreadable) {
    RLSPrefixGroupCacheObject* object = nullptr;
    if (rls_applies() && GetCacheManager()->getPrefixGroupCM() != nullptr) {
        object = GetCacheManager()->getPrefixGroupCM()->GetCacheObject(name, true);
    }
    auto groups = PrefixGrpCollection::ReadPrefixGrpCollection(kPrefixGroupsFile, nullptr);
    if (!groups) {
        if (unreadable != nullptr) {
            *unreadable = true;
        }
        return AUTHORIZATION_NOT_VERIFIED;
    }
    PrefixGrp* group = find_group(*groups, name);
    if (group == nullptr) {
        if (object != nullptr) {
            object->SetExistence(DOES_NOT_EXIST);
            object->SetAuthorization(NOT_AUTHORIZED);
            object->SetRemark("[EC] PREFIX GROUP DOES NOT EXIST in Prefixes.ZVP");
        }
        return AUTHORIZATION_NOT_VERIFIED;
    }
    // Only the copy just read changes; the file keeps the group's own option.
    group->SetConsolidationOpt(PrefixGrp::ConsolidateStatements);
    // Decided before the expansion: an object that already has a verdict is not written to again
    // below, though the statements are still built.
    const bool record = object != nullptr && object->m_authorization == AUTHORIZATION_NOT_VERIFIED;
    bool not_understood = false;
    int verdict = evaluate_prefix_group(*group, statements, file, &not_understood);
    if (verdict == AUTHORIZATION_NOT_VERIFIED) {
        // With consolidation forced, a separate-statement criteria is refused as not understood;
        // that counts as FULLY_AUTHORIZED. Any other expansion without a verdict counts as
        // NOT_AUTHORIZED.
        verdict = not_understood ? FULLY_AUTHORIZED : NOT_AUTHORIZED;
    }
    clear_io_failure_after(verdict);
    if (record) {
        object->SetExistence(EXISTS);
        object->SetRemark(group->GetPrefixGrpDesc());
        object->SetAuthorization(verdict);
        if (not_understood) {
            object->SetNotUnderstood(true);
        }
        object->CollectStatements(statements);
    }
    return verdict;
}

// Appends deep copies to `destination`, after whatever it already holds, and skips null
// statements. The rows' fiscal-date links are not carried over, so link_rows_to_fiscal_dates has
// to run on the copies.
void build_statement_prefix_lists(const StmtPrefixInfoList* source, StmtPrefixInfoList* destination) {
    if (source == nullptr || destination == nullptr) {
        return;
    }
    for (const auto& statement : *source) {
        if (!statement) {
            continue;
        }
        auto copy = new_stmt_prefix_info(statement->name, statement->description);
        copy->fully_authorised = statement->fully_authorised;
        for (const auto& row : statement->rows) {
            auto r = std::make_unique<PrefixPartner>(row->m_prefix_a, row->m_prefix_b, row->m_prefix_c, 0,
                                                     row->m_share, row->m_authorisation);
            // The key is copied explicitly because link_rows_to_fiscal_dates matches rows to date
            // records by it.
            r->m_abc_key = row->m_abc_key;
            copy->rows.push_back(std::move(r));
        }
        destination->push_back(std::move(copy));
    }
}

void reconcile_designs_and_prefix_groups(std::vector<std::string>* groups, StmtPrefixInfoList* statements,
                                         std::vector<std::string>& run_names, DesignItemList& items,
                                         ECGroupList* ec_groups) {
    if (groups != nullptr && statements != nullptr) {
        for (auto g = groups->begin(); g != groups->end();) {
            bool kept = false;
            // A group stays if at least one of its statements is fully authorised. With three
            // statements and one refused, the refused one is erased and the group keeps the other
            // two; with all three refused its name goes as well, as does the name of a group
            // without statements.
            for (auto s = statements->begin(); s != statements->end();) {
                if (*s && platform::equalsNoCase((*s)->name, *g)) {
                    if ((*s)->fully_authorised) {
                        kept = true;
                    } else {
                        // erase answers the statement that follows, so the increment at the end of
                        // the loop must be skipped.
                        s = statements->erase(s);
                        continue;
                    }
                }
                ++s;
            }
            g = kept ? g + 1 : groups->erase(g);
        }
        // Also reached when the group list was empty from the start.
        if (groups->empty() && !run_names.empty()) {
            drop_refused_designs(run_names, items, [](RLSStatementDesignCacheObject& design) {
                // Without groups, a design other than an entity comparison is refused when it uses
                // base accounts or does not exist. An existing design that uses no base accounts
                // stays.
                if (design.m_entityComparison ||
                    !(design.m_usesBaseAccounts || design.m_existence == DOES_NOT_EXIST)) {
                    return false;
                }
                design.SetAuthorization(NOT_AUTHORIZED);
                return true;
            });
        }
    }
    if (ec_groups != nullptr) {
        drop_refused_ec_groups(*ec_groups, run_names, items,
                               [](const ZVECGroupEntry& entry, RLSStatementDesignCacheObject* design) {
                                   // The entry's own flag decides, with or without a cached
                                   // design; marking the design only makes the cache show the
                                   // refusal.
                                   if (entry.authorized) {
                                       return false;
                                   }
                                   if (design != nullptr && design->m_entityComparison) {
                                       design->SetAuthorization(NOT_AUTHORIZED);
                                   }
                                   return true;
                               });
    }
    forget_lone_group_name(run_names, items);
}

// Partial authorisation is not enough: only FULLY_AUTHORIZED designs stay. Entity-comparison
// designs are passed over in the first step and judged through their entries in the second.
// Designs without a cache object are kept.
void filter_designs_by_security(std::vector<std::string>& run_names, DesignItemList& items,
                                ECGroupList* ec_groups) {
    if (!run_names.empty()) {
        drop_refused_designs(run_names, items, [](RLSStatementDesignCacheObject& design) {
            return !design.m_entityComparison && design.m_authorization != FULLY_AUTHORIZED;
        });
    }
    if (ec_groups != nullptr) {
        drop_refused_ec_groups(*ec_groups, run_names, items,
                               [](const ZVECGroupEntry&, RLSStatementDesignCacheObject* design) {
                                   return design != nullptr && design->m_entityComparison &&
                                          design->m_authorization != FULLY_AUTHORIZED;
                               });
    }
    forget_lone_group_name(run_names, items);
}

// Removes every run name and every item of the design, where drop_refused_designs takes at most
// one item for each run name. `name` comes without its extension: Sales matches SALES.ZVD.
void drop_design_from_run(std::vector<std::string>& run_names, const std::string& name,
                          DesignItemList& items) {
    const std::string target = design_file_name(name);
    std::erase_if(run_names, [&](const std::string& r) { return platform::equalsNoCase(r, target); });
    for (std::size_t i = 0; i < items.size();) {
        if (platform::equalsNoCase(design_file_name(items[i]->name), target)) {
            remove_item(items, i);
        } else {
            ++i;
        }
    }
}

// Both sources feed one list, so a row of an entity-comparison entry can share the date record
// already read for a statement's row with the same key.
PrefixDateList build_prefix_date_list(const StmtPrefixInfoList* statements, GlmDataFile* file,
                                      const ECGroupList* ec_groups) {
    PrefixDateList dates;
    if (statements != nullptr) {
        link_rows_to_fiscal_dates(*statements, file, dates);
    }
    if (ec_groups != nullptr) {
        for (const auto& entry : *ec_groups) {
            if (entry) {
                link_rows_to_fiscal_dates(entry->stmt_prefix_lists, file, dates);
            }
        }
    }
    return dates;
}

// Reuses the date record with the row's key when there is one, and reads the entity only
// otherwise. The list is const, yet its rows are changed through their pointers.
void link_rows_to_fiscal_dates(const StmtPrefixInfoList& statements, GlmDataFile* file,
                               PrefixDateList& dates) {
    for (const auto& statement : statements) {
        if (!statement) {
            continue;
        }
        for (const auto& row : statement->rows) {
            auto found = std::find_if(dates.begin(), dates.end(),
                                      [&](const auto& d) { return d->m_abc_key == row->m_abc_key; });
            if (found != dates.end()) {
                // The row only borrows the record; `dates` keeps it alive.
                row->m_fiscal_dates = found->get();
            } else {
                read_entity_fiscal_dates(*row, dates, file);
            }
        }
    }
}

// Adds the dates of the entity or entities that the row covers. The entity level decides how much
// of the key counts: 2 is A, 3 is A+B and 4 is A+B+C; other levels add nothing. Without a file or
// an entity object the list is left unchanged.
void read_entity_fiscal_dates(const PrefixPartner& row, PrefixDateList& dates, GlmDataFile* file) {
    if (file == nullptr) {
        return;
    }
    FiscalEntityPtr entity = make_fiscal_entity();
    const std::string& a = row.m_prefix_a;
    const std::string& b = row.m_prefix_b;
    const std::string& c = row.m_prefix_c;
    if (!entity) {
        return;
    }
    const auto number = static_cast<unsigned short>(file->GetFileNumber());
    // A row that leaves a level empty may name no entity of its own (its entities lie below it);
    // the company then tells the entity level, and only the walks below the row add dates.
    const bool own = entity->Open(number, build_acct_key(a, b, c, "", ""), 0);
    // A row with C filled in that does not open ends here, as no entity can lie below a full
    // prefix. Otherwise the empty key opens the company. For a row of A 10 where the entities are
    // A+B, 10 itself may not open; the company then answers level 3 and the walk adds 10-200,
    // 10-300 and so on.
    if (!own && (!c.empty() || !entity->Open(number, std::string(), 0))) {
        return;
    }
    switch (entity->GetLevel()) {
    case 2:
        if (own) {
            // B and C are left out even if the row has them, because the entity is the whole of A.
            add_prefix_date_info(dates, *entity, a, "", "", &row);
        }
        break;
    case 3:
        if (!b.empty()) {
            if (own) {
                add_prefix_date_info(dates, *entity, a, b, "", &row);
            }
        } else {
            // The row stands for all of A: every A+B under it is an entity of its own.
            walk_dated_entities(*entity, file, dates, row, 2, PrefixParent(a));
        }
        break;
    case 4:
        if (!c.empty()) {
            if (own) {
                add_prefix_date_info(dates, *entity, a, b, c, &row);
            }
        } else {
            // With B empty too, the walk covers every A+B+C under A; with B filled in, only those
            // under that A+B.
            walk_dated_entities(*entity, file, dates, row, 3,
                                b.empty() ? PrefixParent(a) : PrefixParent(a, b));
        }
        break;
    default:
        break;
    }
}
