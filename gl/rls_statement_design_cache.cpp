/*
 * Decides for each design of a run whether it may be printed, and reports why not. The manager
 * finds or makes one object per design key; Fill copies the design's names and flags and resolves
 * its accumulators and prefix groups through the run's other caches, which keep ownership of them.
 * CheckAuthorization merges the verdicts of ranges, groups and accumulators, in that order, into
 * the design's own, and CountDesigns and PrintErrors only read the stored states. An object must
 * therefore be filled before it is checked, and checked before it is counted or printed.
 */
#include "gl/rls_statement_design_cache.h"

#include <list>
#include <utility>

#include "gl/rls_accumulator_cache.h"
#include "gl/rls_cache_manager.h"
#include "gl/rls_error_report.h"
#include "gl/rls_prefix_group_cache.h"
#include "model/io_acct_range_class.h"
#include "model/io_stmt_des.h"

namespace {

constexpr short kWrapIndent = 125;
constexpr short kPartIndent = 250;
constexpr short kGroupIndent = 500;

bool failed(int state) {
    return state != AUTHORIZATION_NOT_VERIFIED && state != FULLY_AUTHORIZED;
}

} // namespace

RLSStatementDesignCacheObject::RLSStatementDesignCacheObject(std::string name) : m_name(std::move(name)) {}

int RLSStatementDesignCacheObject::SetAuthorization(int state) {
    return std::exchange(m_authorization, state);
}

int RLSStatementDesignCacheObject::SetExistence(int state) {
    return std::exchange(m_existence, state);
}

void RLSStatementDesignCacheObject::Fill(const IOStmtDes* design) {
    if (m_filled) {
        return;
    }
    // Without a record the object takes a placeholder name. m_filled stays false, so a later call
    // with a record is not turned away.
    if (design == nullptr) {
        m_name = kUnfilledName;
        m_fillFailed = true;
        m_existence = DOES_NOT_EXIST;
        return;
    }
    RLSCacheManager* manager = GetCacheManager();
    try {
        m_name = design->GetFilename();
        m_description = design->GetStmtDesDesc();
        // Must be set before the groups are looked up below, because it selects which of the two
        // group maps they come from.
        m_entityComparison = design->GetEntityCompStmtFlag() != 0;
        m_usesBaseAccounts = design->GetUsesBaseAcctsFlag() != 0;
        m_existence = EXISTS;
        RLSAccumulatorCacheManager* accums = manager ? manager->getAccumulatorCM() : nullptr;
        for (const std::string& name : design->m_accumNames) {
            // The map ignores case, so "Sales" after "SALES" is skipped; without an accumulator
            // manager no name is taken in.
            if (name.empty() || m_accumulators.count(name) != 0 || accums == nullptr) {
                continue;
            }
            if (RLSAccumulatorCacheObject* accum = accums->GetCacheObject(name)) {
                m_accumulators.emplace(name, accum);
            }
        }
        RLSPrefixGroupCacheManager* groups = manager ? manager->getPrefixGroupCM() : nullptr;
        for (const std::string& name : design->m_prefixGrpNames) {
            if (name.empty() || m_prefixGroups.count(name) != 0 || groups == nullptr) {
                continue;
            }
            if (RLSPrefixGroupCacheObject* group = groups->GetCacheObject(name, m_entityComparison)) {
                m_prefixGroups.emplace(name, group);
            }
        }
        // Unlike groups and accumulators, the range objects belong to this design alone and are
        // owned by it.
        for (const auto& range : design->m_fullAcctRanges) {
            m_accountRanges.push_back(std::make_unique<RLSAccountRangeObject>(range.get()));
        }
        m_filled = true;
    } catch (const std::exception&) {
        // What could not be taken in cannot be checked: the design is withheld as unreadable.
        m_fillFailed = true;
        // Overrides the EXISTS set above when a later step throws; parts already taken in remain
        // in the object.
        m_existence = DOES_NOT_EXIST;
    }
}

// Starts from the verdict already held and merges into it, so a repeated call does not begin
// afresh. An exception from a part counts as an I/O failure of that part.
int RLSStatementDesignCacheObject::CheckAuthorization() {
    int last = AUTHORIZATION_NOT_VERIFIED;
    for (const auto& range : m_accountRanges) {
        if (ShouldFastFail(m_authorization)) {
            break;
        }
        try {
            last = range->CheckAuthorization();
        } catch (const std::exception&) {
            last = IO_FAILURE;
        }
        MergeAuthorization(m_authorization, last);
    }
    // Here last is the state of the last range judged; if that calls for a fast fail, the groups
    // are skipped. The groups then update it, and it decides in the same way whether the
    // accumulators are judged.
    if (!m_prefixGroups.empty() && !ShouldFastFail(last)) {
        for (const auto& [name, group] : m_prefixGroups) {
            if (ShouldFastFail(m_authorization)) {
                break;
            }
            try {
                last = group->CheckAuthorization();
            } catch (const std::exception&) {
                last = IO_FAILURE;
            }
            MergeAuthorization(m_authorization, last);
        }
    }
    if (!m_accumulators.empty() && !ShouldFastFail(last)) {
        for (const auto& [name, accum] : m_accumulators) {
            if (ShouldFastFail(m_authorization)) {
                break;
            }
            // Starts as a failure, so that an accumulator whose check throws is merged as an I/O
            // failure although the handler is empty.
            int state = IO_FAILURE;
            try {
                state = accum->CheckAuthorization();
            } catch (const std::exception&) {
            }
            MergeAuthorization(m_authorization, state);
        }
    }
    if (m_fillFailed) {
        // A design that could not be taken in is never judged printable.
        MergeAuthorization(m_authorization, NOT_AUTHORIZED);
    }
    // Reached without a verdict when no part gave one, for example by a design with no ranges,
    // groups or accumulators: nothing restricts it, so it passes.
    if (m_authorization == AUTHORIZATION_NOT_VERIFIED) {
        m_authorization = FULLY_AUTHORIZED;
    }
    return m_authorization;
}

void RLSStatementDesignCacheObject::PrintErrors(RLSErrorReport* report, bool noStatementsLeft) {
    if (report == nullptr) {
        return;
    }
    // Each part prints its own lines and decides itself whether it has any, so all of them are
    // called.
    if (failed(m_authorization)) {
        report->InitRLSErrorReporting();
        report->PrintAndWrapText("Design " + m_name, 0, 2, kWrapIndent);
        for (const auto& range : m_accountRanges) {
            range->PrintErrors(report, kPartIndent);
        }
        for (const auto& [name, group] : m_prefixGroups) {
            group->PrintErrors(report, kPartIndent, true);
        }
        for (const auto& [name, accum] : m_accumulators) {
            accum->PrintErrors(report, kPartIndent);
        }
        // This explanation takes the place of the deleted-or-unreadable line below; a design gets
        // one of them at most.
        if (noStatementsLeft && m_usesBaseAccounts && !m_entityComparison) {
            std::string line = "This design uses base accounts and requires prefixes.  ";
            RLSCacheManager* manager = GetCacheManager();
            RLSPrefixGroupCacheManager* groups = manager ? manager->getPrefixGroupCM() : nullptr;
            if (groups != nullptr) {
                std::list<std::string> missing;
                // Looks at every ordinary group of the run, not just those this design names.
                groups->CollectMissingGroupNames(&missing, true);
                line += missing.empty()
                            ? "No valid, accessible prefixes are left to match with this design."
                            : "The chosen prefix group either doesn't exist in Prefixes.ZVP or the "
                              "Prefixes.ZVP file cannot be read.";
                report->PrintAndWrapText(line, kPartIndent, 0, kWrapIndent);
                for (const std::string& name : missing) {
                    // The names were just read from the ordinary map, so the lookup finds an
                    // existing group and cannot answer null. Its heading stands at 500 and its
                    // list at 750.
                    groups->GetCacheObject(name, false)->PrintErrors(report, kGroupIndent, true);
                }
            } else {
                line += "No prefixes found to match with this design.";
                report->PrintAndWrapText(line, kPartIndent, 0, kWrapIndent);
            }
        } else if (m_existence == DOES_NOT_EXIST) {
            report->PrintAndWrapText("This design has either been deleted or could not be read from disk.",
                                     kPartIndent, 0, kWrapIndent);
        }
        report->PrintText("", 0, 6000, 1);
        report->PrintBlankLine();
        return;
    }
    // A group that is not understood can still be fully authorised, so a design that passed may
    // need the notice. Only entity-comparison designs that were filled get it.
    bool namesNotUnderstood = false;
    for (const auto& [name, group] : m_prefixGroups) {
        namesNotUnderstood = namesNotUnderstood || group->m_notUnderstood;
    }
    if (m_existence == EXISTS && m_filled && m_entityComparison && namesNotUnderstood) {
        report->InitRLSErrorReporting();
        report->PrintAndWrapText("Design " + m_name, 0, 2, kWrapIndent);
        for (const auto& [name, group] : m_prefixGroups) {
            group->PrintErrors(report, kPartIndent, true);
        }
        report->PrintText("", 0, 6000, 1);
        report->PrintBlankLine();
    }
}

RLSStatementDesignCacheManager::~RLSStatementDesignCacheManager() = default;

std::string RLSStatementDesignCacheManager::DesignKey(const std::string& name) {
    std::string key = name;
    // The length test comes first, since the subtraction would wrap round for a name shorter than
    // four characters.
    if (key.size() >= 4 && platform::equalsNoCase(std::string_view(key).substr(key.size() - 4), ".ZVD")) {
        key.resize(key.size() - 4);
    }
    // Cuts after the last separator of either kind: "reports/Income.zvd" has become
    // "reports/Income" and ends as "Income", while "reports/.zvd" leaves an empty key.
    const auto folder = key.find_last_of("/\\");
    if (folder != std::string::npos) {
        key.erase(0, folder + 1);
    }
    return key;
}

RLSStatementDesignCacheObject* RLSStatementDesignCacheManager::GetCacheObject(const std::string& name) {
    std::string key = DesignKey(name);
    if (key.empty()) {
        return nullptr;
    }
    auto it = m_designs.find(key);
    if (it == m_designs.end()) {
        auto object = std::make_unique<RLSStatementDesignCacheObject>(key);
        // The key is moved into the map here and must not be read afterwards; the object has its
        // own copy.
        it = m_designs.emplace(std::move(key), std::move(object)).first;
    }
    return it->second.get();
}

RLSStatementDesignCacheObject*
RLSStatementDesignCacheManager::GetCacheObjectForDesign(const IOStmtDes* design) {
    std::string key = design ? DesignKey(design->GetFilename()) : std::string();
    if (key.empty()) {
        return nullptr;
    }
    auto it = m_designs.find(key);
    // An object already held is returned as it stands, and the record is not read.
    if (it != m_designs.end()) {
        return it->second.get();
    }
    try {
        auto object = std::make_unique<RLSStatementDesignCacheObject>(key);
        // Fill turns its own exceptions into a failed fill, so an unreadable design is still
        // stored and later reported. It also replaces the object's name with the record's file
        // name, while the map keeps the shortened key.
        object->Fill(design);
        return m_designs.emplace(std::move(key), std::move(object)).first->second.get();
    } catch (const std::exception&) {
        return nullptr;
    }
}

void RLSStatementDesignCacheManager::RecheckAll() {
    RLSCacheManager* manager = GetCacheManager();
    for (const auto& [name, design] : m_designs) {
        if (manager != nullptr) {
            // Cleared before each design, because a flag left set by one would make prefix range
            // checks for the next answer I/O failure at once. After the last design it stays as
            // that check left it.
            manager->SetIOFailureTemporaryFastFail(false);
        }
        design->CheckAuthorization();
    }
}

// Counts a design once even when it fits several chosen classes: one that is missing and
// unverified adds 1 under mask 18 (2 + 16). A refused design that does not exist counts as
// missing, not refused, and one that is fully authorised but whose existence was never verified
// fits no class.
int RLSStatementDesignCacheManager::CountDesigns(int classMask) const {
    int count = 0;
    for (const auto& [name, d] : m_designs) {
        const bool printed = d->m_existence == EXISTS && d->m_authorization == FULLY_AUTHORIZED;
        const bool unverified = d->m_authorization == AUTHORIZATION_NOT_VERIFIED;
        const bool ioFailed = d->m_existence == EXISTS && d->m_authorization == IO_FAILURE;
        const bool refused = d->m_existence == EXISTS && (d->m_authorization == NOT_AUTHORIZED ||
                                                          d->m_authorization == PARTIALLY_AUTHORIZED);
        const bool missing = d->m_existence == DOES_NOT_EXIST;
        if (((classMask & kPrinted) && printed) || ((classMask & kUnverified) && unverified) ||
            ((classMask & kIOFailed) && ioFailed) || ((classMask & kRefused) && refused) ||
            ((classMask & kMissing) && missing)) {
            ++count;
        }
    }
    return count;
}

void RLSStatementDesignCacheManager::PrintErrors(RLSErrorReport* report, bool noStatementsLeft) {
    for (const auto& [name, design] : m_designs) {
        design->PrintErrors(report, noStatementsLeft);
    }
}
