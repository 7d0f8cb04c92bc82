/*
 * Builds up what a statement run is to print in one shared GeneralPrintInfo record.
 * choose_statements turns the user's choice into run names and derives the design items from them;
 * examine_run_designs then reads each item's design to learn whether accumulators and a prefix
 * group are needed, and fills the entity-comparison entries on the way. choose_prefix_groups asks
 * for the group and looks back at the run names to word its prompt. The design items must
 * therefore exist before the designs are examined. Where record-security caches are present, they
 * steer which prefix groups of a design are evaluated.
 */
#include <algorithm>

#include "engine/design_chooser_dlg.h"
#include "engine/prefix_chooser_dlg.h"
#include "engine/print_statements.h"
#include "gl/account_keys.h"
#include "gl/rls_cache_manager.h"
#include "gl/rls_prefix_group_cache.h"
#include "gl/rls_statement_design_cache.h"
#include "model/io_stmt_des.h"
#include "model/prefix_grp_collection.h"
#include "model/stmt_grp.h"
#include "platform/core/app_context.h"
#include "platform/core/message_box.h"
#include "platform/core/text.h"
#include "platform/ui/kv_app_frame.h"

namespace {

constexpr unsigned kDesignChooserId = 2000;
constexpr unsigned kPrefixChooserId = 2010;
const char* const kDesignExtension = ".ZVD";
const char* const kGroupExtension = ".ZVN";
const char* const kPrefixGroupsFile = "PREFIXES";

// Cuts at the last dot, whatever follows it: "A.B.ZVD" gives "A.B". A name without a dot comes
// back unchanged.
std::string without_extension(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// While a macro is being changed, the choosers start from the stored choices; otherwise they start
// from empty lists.
bool macro_change() {
    return KVGetApp()->MacroStatus() == kvMacroChange;
}

// Appends the designs of the group that the run names last, and warns once when an
// entity-comparison design comes before an ordinary one: those print after all the others.
void add_group_designs(GeneralPrintInfo& job, const std::string& group) {
    short status = 0;
    const std::unique_ptr<StmtGrp> read = StmtGrp::ReadStmtGrp(group, &status);
    if (!read) {
        AfxMessageBox(platform::format("Unable to read the statement group %s.", group.c_str()),
                      MB_ICONEXCLAMATION);
        // Drops the group's own entry too, which choose_statements has already added, so no design
        // item results and the run ends without printing.
        job.m_run_names.clear();
        return;
    }
    if (read->m_designs.empty()) {
        AfxMessageBox("No statements found to print.", MB_ICONINFORMATION);
        return;
    }
    bool ecSeen = false;
    bool outOfOrder = false;
    for (const StmtDesIOArrayItem& item : read->m_designs) {
        job.m_run_names.push_back(item.GetFilename() + kDesignExtension);
        // Once the order is known to be mixed, the remaining names are still added but no longer
        // read. With ordinary, comparison, ordinary, ordinary, the third design settles it and the
        // fourth is not opened here.
        if (outOfOrder) {
            continue;
        }
        short designStatus = 0;
        const auto design = IOStmtDes::ReadStmtDes(item.GetFilename(), true, &designStatus);
        // A design that cannot be read counts as neither kind, so it does not affect the warning.
        if (design && design->IsEntityCompStmt()) {
            ecSeen = true;
        } else if (design && ecSeen) {
            outOfOrder = true;
        }
    }
    if (outOfOrder) {
        AfxMessageBox(
            "Statements will be printed out of order.  Entity comparison statements will be printed "
            "last.",
            MB_OK);
    }
}

void add_accum_names(ZVDesignItem& item, const IOStmtDes& design, bool& accumsNeeded) {
    if (design.m_accumNames.empty()) {
        return;
    }
    accumsNeeded = true;
    // The list is created on first use, so a null accum_names means that no names were added to
    // the item.
    if (!item.accum_names) {
        item.accum_names = std::make_unique<std::vector<std::string>>();
    }
    item.accum_names->insert(item.accum_names->end(), design.m_accumNames.begin(), design.m_accumNames.end());
}

bool prefix_groups_file_readable() {
    return PrefixGrpCollection::ReadPrefixGrpCollection(kPrefixGroupsFile, nullptr) != nullptr;
}

// Whether a design read for the run needs the prefix group the user chooses.
bool examine_design(ZVDesignItem& item, const IOStmtDes& design, GeneralPrintInfo& job,
                    RLSStatementDesignCacheManager* designs) {
    // Comes before collect_ec_groups, which looks up the design's cache object by file name.
    if (designs != nullptr) {
        designs->GetCacheObjectForDesign(&design);
    }
    // An ordinary design that names no prefix groups depends on the user's choice. An ordinary
    // design with groups of its own goes the same way as an entity comparison below, flag
    // included.
    if (!design.IsEntityCompStmt() && design.m_prefixGrpNames.empty()) {
        return true;
    }
    item.entity_comparison = true;
    bool unreadable = false;
    collect_ec_groups(job, item.name, design.m_prefixGrpNames, unreadable);
    bool needed = unreadable;
    // Without group names collect_ec_groups evaluates nothing and cannot notice an unreadable
    // file, so the file is tried here directly.
    if (design.m_prefixGrpNames.empty() && !prefix_groups_file_readable()) {
        needed = true;
    }
    return needed;
}

} // namespace

bool is_statement_group_name(const std::string& name) {
    return platform::endsWithNoCase(name, kGroupExtension);
}

void insert_sorted_name(std::vector<std::string>& names, const std::string& name) {
    if (std::find(names.begin(), names.end(), name) != names.end()) {
        return;
    }
    // Inserting before the first larger name keeps a sorted list sorted: "B" goes between "A" and
    // "C". With no larger name the position is end() and the name is appended.
    names.insert(std::find_if(names.begin(), names.end(), [&](const std::string& n) { return n > name; }),
                 name);
}

void build_design_items(GeneralPrintInfo& job) {
    job.m_design_items.clear();
    for (const std::string& name : job.m_run_names) {
        // A group's entry stands for no design itself; its members follow it under their own
        // names. {"Q.ZVN", "A.ZVD", "B.ZVD"} gives the items A and B.
        if (is_statement_group_name(name)) {
            continue;
        }
        auto item = std::make_unique<ZVDesignItem>();
        item->name = without_extension(name);
        job.m_design_items.push_back(std::move(item));
    }
}

void choose_statements(GeneralPrintInfo& job, bool& cancelled) {
    if (!macro_change()) {
        job.m_run_names.clear();
    }
    DesignChooserDlg dialog(KVGetApp()->MainWindow(), kDesignChooserId, &job.m_run_names, job.m_rollback);
    if (dialog.DoModal() != IDOK) {
        cancelled = true;
        return;
    }
    // The stored names had to last until here because the dialog was given them. They go only
    // after OK, so the new choice replaces them and a cancel leaves them alone.
    if (macro_change()) {
        job.m_run_names.clear();
    }
    const std::string& name = dialog.GetChoice();
    if (name.empty()) {
        // Nothing chosen: no design of a stored run may stay behind to print.
        build_design_items(job);
        return;
    }
    if (dialog.GetMode() == DesignChooserDlg::kIndividualMode) {
        job.m_run_names.push_back(name + kDesignExtension);
    } else {
        // The group's entry must come before its designs: choose_prefix_groups recognises a group
        // run by the first name.
        job.m_run_names.push_back(name + kGroupExtension);
        add_group_designs(job, name);
    }
    build_design_items(job);
    job.m_rollback = dialog.GetRollback();
}

bool examine_run_designs(DesignItemList& items, GeneralPrintInfo& job, bool& accumsNeeded) {
    // Without prefixes there is no group to ask for, so the designs are read just for their
    // accumulator names.
    if (number_of_prefixes() < 1) {
        for (const auto& item : items) {
            short status = 0;
            if (const auto design = IOStmtDes::ReadStmtDes(item->name, true, &status)) {
                add_accum_names(*item, *design, accumsNeeded);
            }
        }
        return false;
    }
    RLSCacheManager* manager = GetCacheManager();
    RLSStatementDesignCacheManager* designs = manager != nullptr ? manager->getStatementDesignCM() : nullptr;
    bool needed = false;
    for (const auto& item : items) {
        short status = 0;
        const auto design = IOStmtDes::ReadStmtDes(item->name, designs == nullptr, &status);
        if (!design) {
            if (designs != nullptr) {
                // The failed read is noted on the cache object. The item stays in the list and has
                // no say in whether a prefix group is needed.
                if (RLSStatementDesignCacheObject* object =
                        designs->GetCacheObject(item->name + kDesignExtension)) {
                    object->SetExistence(DOES_NOT_EXIST);
                    object->SetAuthorization(NOT_AUTHORIZED);
                }
            }
            continue;
        }
        // The call stands left of || on purpose: the other way round, the first design that needs
        // a group would keep later ones from being examined and their groups from being collected.
        needed = examine_design(*item, *design, job, designs) || needed;
        add_accum_names(*item, *design, accumsNeeded);
    }
    return needed;
}

// Adds one entry for the design and evaluates its groups into it. Without a cached design or a
// group cache, each name is evaluated; with both, the cached authorisations decide which are, and
// a refusal is recorded on the entry.
void collect_ec_groups(GeneralPrintInfo& job, const std::string& designName,
                       const std::vector<std::string>& groupNames, bool& unreadable) {
    auto& entries = job.m_ec_groups;
    // A design that occurs twice in the run keeps its first entry. `unreadable` is left as it is,
    // since the first pass has already reported it.
    if (std::any_of(entries.begin(), entries.end(),
                    [&](const auto& entry) { return entry->design_name == designName; })) {
        return;
    }
    const auto at = std::find_if(entries.begin(), entries.end(),
                                 [&](const auto& entry) { return entry->design_name > designName; });
    // The entry lives on the heap behind its pointer, so this reference does not depend on where
    // the list keeps the slot. Inserting before the first larger name keeps the entries sorted by
    // design.
    ZVECGroupEntry& entry = **entries.insert(at, std::make_unique<ZVECGroupEntry>());
    entry.design_name = designName;

    RLSCacheManager* manager = GetCacheManager();
    RLSStatementDesignCacheManager* designs = manager != nullptr ? manager->getStatementDesignCM() : nullptr;
    RLSPrefixGroupCacheManager* groups = manager != nullptr ? manager->getPrefixGroupCM() : nullptr;
    RLSStatementDesignCacheObject* design =
        designs != nullptr ? designs->GetCacheObject(designName + kDesignExtension) : nullptr;
    GlmDataFile* file = job.m_glm_file.get();
    if (design == nullptr || groups == nullptr) {
        for (const std::string& name : groupNames) {
            evaluate_ec_prefix_groups(name, file, &entry.stmt_prefix_lists, &unreadable);
        }
        return;
    }
    // Once the design's authorisation is settled, its groups are not evaluated again; the new
    // entry stays without statements.
    if (design->m_authorization != AUTHORIZATION_NOT_VERIFIED) {
        return;
    }
    for (const std::string& name : groupNames) {
        const auto found = groups->m_entityComparison.find(name);
        if (found == groups->m_entityComparison.end() || !found->second) {
            continue;
        }
        int value = found->second->m_authorization;
        // A cached refusal stands as it is. A fully authorised group is evaluated all the same,
        // because that call is what receives the entry's statement lists.
        if (value == AUTHORIZATION_NOT_VERIFIED || value == FULLY_AUTHORIZED) {
            value = evaluate_ec_prefix_groups(name, file, &entry.stmt_prefix_lists, &unreadable);
        }
        // One refused group is enough to mark the entry, and a later authorised group does not set
        // it back.
        if (value != FULLY_AUTHORIZED) {
            entry.authorized = false;
            if (design->m_entityComparison) {
                design->SetAuthorization(NOT_AUTHORIZED);
            }
        }
        // The flag is used up here: it ends this design's loop and is cleared so that it does not
        // also stop the next design.
        if (manager->GetIOFailureTemporaryFastFail()) {
            manager->SetIOFailureTemporaryFastFail(false);
            return;
        }
        // Without extended processing the first refusal settles the design, and its remaining
        // groups are skipped.
        if (value != FULLY_AUTHORIZED && !manager->GetDoExtendedProcessing()) {
            return;
        }
    }
}

void choose_prefix_groups(GeneralPrintInfo& job, bool& cancelled) {
    if (!macro_change() || !job.m_prefix_groups) {
        job.m_prefix_groups = std::make_unique<std::vector<std::string>>();
    }
    // Stored options may have set this flag, and the caller prints without a group while it is
    // set, so a new choice has to start with it cleared.
    job.m_no_prefix_group = false;
    const auto collection = PrefixGrpCollection::ReadPrefixGrpCollection(kPrefixGroupsFile, nullptr);
    if (!collection || collection->m_prefixGrps.empty()) {
        AfxMessageBox("No prefix groups found.  Please set up a prefix group before printing.",
                      MB_ICONINFORMATION);
        return;
    }
    std::string promptName;
    bool groupMode = false;
    // The prompt names the group for a group run and the design for a run of one design. Several
    // designs without a group entry leave it empty.
    if (!job.m_run_names.empty() && is_statement_group_name(job.m_run_names.front())) {
        promptName = without_extension(job.m_run_names.front());
        groupMode = true;
    } else if (job.m_run_names.size() == 1) {
        promptName = without_extension(job.m_run_names.front());
    }
    PrefixChooserDlg dialog(KVGetApp()->MainWindow(), kPrefixChooserId, collection.get(), promptName,
                            groupMode, job.m_prefix_groups.get());
    if (dialog.DoModal() != IDOK) {
        cancelled = true;
        return;
    }
    if (macro_change()) {
        job.m_prefix_groups->clear();
    }
    // No row chosen adds no group, so the run ends as one without a prefix group.
    if (!dialog.GetChoice().empty()) {
        insert_sorted_name(*job.m_prefix_groups, dialog.GetChoice());
    }
}
