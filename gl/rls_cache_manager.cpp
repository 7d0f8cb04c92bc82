/*
 * Decides for each print run whether GL record security applies, keeps the caches that collect the
 * run's verdicts, and words what was withheld at the end. Initialize derives the flags from the
 * file, the macro state, the operator and the company settings, and makes the caches only when the
 * flags call for them. The checks done during the run fill those caches, and PrintErrorPage and
 * getGeneralDesignErrorMessage read them back, so both must run before Uninitialize drops them.
 * One process-wide slot owns the manager; Instance fills it and Terminate empties it.
 */
#include "gl/rls_cache_manager.h"

#include <set>

#include "gl/glm_data_file.h"
#include "gl/rls_accumulator_cache.h"
#include "gl/rls_error_report.h"
#include "gl/rls_prefix_cache.h"
#include "gl/rls_prefix_group_cache.h"
#include "gl/rls_statement_design_cache.h"
#include "gl/zv_settings.h"
#include "model/library_entry.h"
#include "platform/core/account_key.h"
#include "platform/core/app_context.h"
#include "platform/core/command_log.h"
#include "platform/security/record_security.h"

namespace {

// The slot is handed out by reference so that Terminate can empty it and a later Instance can fill
// it again.
std::unique_ptr<RLSCacheManager>& instance_slot() {
    static std::unique_ptr<RLSCacheManager> instance;
    return instance;
}

// Lines of the error page wrap with a continuation indent of 125 thousandths.
constexpr short kWrapIndent = 125;

std::string count_text(const char* before, int count, const char* after) {
    return std::string(before) + std::to_string(count) + after;
}

} // namespace

RLSCacheManager::RLSCacheManager() = default;

RLSCacheManager::~RLSCacheManager() {
    Uninitialize();
}

RLSCacheManager* RLSCacheManager::Instance() {
    auto& slot = instance_slot();
    if (!slot) {
        // With the non-throwing new, lack of memory leaves the slot empty and the caller gets
        // null; the next call tries again.
        slot.reset(new (std::nothrow) RLSCacheManager);
        if (slot) {
            // Registered whenever a manager is made, so one made after a Terminate gets the hook
            // as well.
            zvcommon_set_shutdown_hook([] { RLSCacheManager::Terminate(); });
        }
    }
    return slot.get();
}

void RLSCacheManager::Terminate() {
    auto& slot = instance_slot();
    if (!slot) {
        return;
    }
    // The destructor uninitialises too. Running Uninitialize twice does no harm, because it only
    // empties pointers and sets flags to fixed values.
    if (slot->m_initialized) {
        slot->Uninitialize();
    }
    slot.reset();
    // Rights read for the company are not kept past the manager's end.
    platform::record_security_flush();
}

RLSCacheManager* GetCacheManager() {
    return RLSCacheManager::Instance();
}

// A null file counts as unusable, as does one that did not open. RLSEnabledForFile reads m_file
// without a test of its own, so its callers ask this first in the same && chain.
bool RLSCacheManager::FileUsable() const {
    return m_file != nullptr && m_file->getConstructorStatus() == GlmDataFile::kOpened;
}

bool RLSCacheManager::RLSEnabledForFile() const {
    xio_rls_enabled_def def;
    def.file_type[0] = 'G';
    def.file_type[1] = 'L';
    def.file_type[2] = 'M';
    def.file_number = m_file->FileNum();
    def.kind = 1;
    return xio_rls_get_enabled_state(def, false) != 0;
}

// A null or unopened file is no failure here: the security flags come out false, no caches are
// made and the answer is true. m_initialized is set last, so it is true only after a complete
// set-up.
bool RLSCacheManager::Initialize(GlmDataFile* file) {
    if (m_initialized) {
        // Must come before m_file is assigned, since Uninitialize clears that pointer.
        Uninitialize();
    }
    // Each run reads the current rights and switch.
    platform::record_security_flush();
    m_file = file;
    // The next three calls read m_file, and InitializePrintingVariables also reads the flag that
    // InitializeRLSPreprocessingNecessary sets, so their order matters.
    InitializePrefixSecurityActive();
    InitializeRLSPreprocessingNecessary();
    InitializePrintingVariables();
    if (m_rlsPreprocessingNecessary) {
        try {
            m_statementGroupCM = std::make_unique<RLSStatementGroupCacheManager>();
            m_statementDesignCM = std::make_unique<RLSStatementDesignCacheManager>();
            m_prefixGroupCM = std::make_unique<RLSPrefixGroupCacheManager>();
            m_accumulatorCM = std::make_unique<RLSAccumulatorCacheManager>();
            m_prefixCM = std::make_unique<RLSPrefixCacheManager>(m_file);
        } catch (const std::exception& e) {
            x_log(platform::runningCommand(),
                  std::string("Record security could not be set up: ") + e.what());
            // Drops the caches made before the one that threw and clears the flags. The getters
            // then read as they do between runs, so the false result is what tells the caller.
            Uninitialize();
            return false;
        }
    }
    m_initialized = true;
    return true;
}

// Looks only at the account key and the file, not at the operator or macro state. For a privileged
// operator on a secured file this is true while m_rlsPreprocessingNecessary is false.
void RLSCacheManager::InitializePrefixSecurityActive() {
    m_prefixSecurityActive = xk_prefixed(kGLAccountKey) && FileUsable() && RLSEnabledForFile();
}

void RLSCacheManager::InitializeRLSPreprocessingNecessary() {
    const MacroStatusType macro = KVGetApp()->MacroStatus();
    // The file tests stand last, so the switch is looked up only when nothing earlier has ruled
    // preprocessing out, and FileUsable shields the lookup from a null file.
    m_rlsPreprocessingNecessary = xk_prefixed(kGLAccountKey) && macro != kvMacroRecord &&
                                  macro != kvMacroChange && !xs_privileged_operator() && FileUsable() &&
                                  RLSEnabledForFile();
}

void RLSCacheManager::InitializePrintingVariables() {
    // Stands as the default when the settings cannot be read: a secured run then still prints its
    // error page, in the short form.
    m_printErrorPage = m_rlsPreprocessingNecessary;
    if (m_rlsPreprocessingNecessary) {
        zvSettings settings(*m_file);
        if (settings.Get(false) == kvioStatus::OK) {
            m_doExtendedProcessing = settings.GetPrintEnhancedErrorInfo();
            m_printErrorPage = settings.GetPrintErrorPage();
        } else {
            m_doExtendedProcessing = false;
        }
    } else {
        // No error page is printed in this branch, but the flag still counts: while it is true,
        // ShouldFastFail does not stop at a refusal.
        m_doExtendedProcessing = FileUsable();
    }
}

void RLSCacheManager::Uninitialize() {
    m_statementGroupCM.reset();
    m_statementDesignCM.reset();
    m_prefixGroupCM.reset();
    m_accumulatorCM.reset();
    m_prefixCM.reset();
    m_initialized = false;
    m_rlsPreprocessingNecessary = false;
    m_printErrorPage = false;
    m_prefixSecurityActive = false;
    m_ioFailureTemporaryFastFail = false;
    // Goes back to true, the member's initial value, unlike the other flags.
    m_doExtendedProcessing = true;
    // The run's file goes with the run; keeping it would leave a pointer to a freed file.
    m_file = nullptr;
}

// The previous value lets a caller change the flag for a while and then put it back.
bool RLSCacheManager::SetIOFailureTemporaryFastFail(bool value) {
    const bool previous = m_ioFailureTemporaryFastFail;
    m_ioFailureTemporaryFastFail = value;
    return previous;
}

// With 3 designs printed, 2 refused and 1 missing, failed is 3 and the text reads "Some designs
// did not print because operator does not have authorization to view 2 designs and 1 design has
// been deleted or cannot be read from disk."
std::string RLSCacheManager::getGeneralDesignErrorMessage() const {
    if (!m_statementDesignCM) {
        return {};
    }
    using M = RLSStatementDesignCacheManager;
    const int printed = m_statementDesignCM->CountDesigns(M::kPrinted);
    const int unverified = m_statementDesignCM->CountDesigns(M::kUnverified);
    const int ioFailed = m_statementDesignCM->CountDesigns(M::kIOFailed);
    const int refused = m_statementDesignCM->CountDesigns(M::kRefused);
    const int missing = m_statementDesignCM->CountDesigns(M::kMissing);
    const int failed = unverified + ioFailed + refused + missing;
    // Nothing is said when the run had no designs or when all of them printed.
    if (printed + failed == 0 || (printed > 0 && failed == 0)) {
        return {};
    }
    std::string message;
    if (printed == 0) {
        message = failed == 1 ? "The design did not print" : "No designs printed";
    } else {
        message = failed == 1 ? "A design did not print" : "Some designs did not print";
    }
    message += " because ";
    std::vector<std::string> clauses;
    if (refused > 0) {
        clauses.push_back(count_text("operator does not have authorization to view ", refused,
                                     refused > 1 ? " designs" : " design"));
    }
    if (missing > 0) {
        clauses.push_back(count_text("", missing, missing == 1 ? " design has" : " designs have") +
                          " been deleted or cannot be read from disk");
    }
    if (ioFailed > 0) {
        clauses.push_back(count_text("database i/o errors were encountered when processing ", ioFailed,
                                     ioFailed > 1 ? " designs" : " design"));
    }
    for (std::size_t i = 0; i < clauses.size(); ++i) {
        message += (i > 0 ? " and " : "") + clauses[i];
    }
    return message + ".";
}

// Takes one of two forms. The detailed one lets the group and design caches print their own
// errors; the short one writes at most one sentence on prefixes and one on designs.
void RLSCacheManager::PrintErrorPage(RLSErrorReport* report, const GeneralPrintInfo*,
                                     const StmtPrefixInfoList* before, const StmtPrefixInfoList* after) {
    if (!m_printErrorPage || report == nullptr) {
        return;
    }
    const std::size_t beforeCount = before ? before->size() : 0;
    const std::size_t afterCount = after ? after->size() : 0;
    if (m_doExtendedProcessing) {
        PrintPrefixErrors(report, after, before);
        if (m_statementDesignCM) {
            m_statementDesignCM->PrintErrors(report, afterCount == 0);
        }
        return;
    }
    const std::string groupName = beforeCount > 0 && before->front() ? before->front()->name : std::string();
    std::string sentence;
    // Only the counts are compared: 5 before and 0 after gives the first sentence, 5 and 3 the
    // second, 5 and 5 none.
    if (afterCount == 0 && beforeCount > 0) {
        sentence = "Prefix group " + groupName +
                   " failed record security validation:  No non-Entity Comparison statement(s) printed.";
    } else if (afterCount != beforeCount) {
        sentence = "Some prefix elements from prefix group " + groupName +
                   " failed record security validation. One or more statements were not printed.";
    }
    if (!sentence.empty()) {
        // Called only once there is text to print, so a run with nothing to report starts no page.
        // The second call below continues on the same page.
        report->InitRLSErrorReporting();
        report->PrintAndWrapText(sentence, 0, 0, kWrapIndent);
    }
    const std::string designs = getGeneralDesignErrorMessage();
    if (!designs.empty()) {
        report->InitRLSErrorReporting();
        report->PrintAndWrapText(designs, 0, 0, kWrapIndent);
    }
}

// Takes `after` ahead of `before`, the reverse of PrintErrorPage. Both have the same type, so the
// compiler would not notice a swap.
void RLSCacheManager::PrintPrefixErrors(RLSErrorReport* report, const StmtPrefixInfoList* after,
                                        const StmtPrefixInfoList* before) {
    const std::size_t beforeCount = before ? before->size() : 0;
    const std::size_t afterCount = after ? after->size() : 0;
    // Since `after` is a filtered `before`, different counts mean that `before` holds at least one
    // entry, which the front() calls below rely on.
    if (afterCount == beforeCount) {
        return;
    }
    report->InitRLSErrorReporting();
    const std::string groupName = before->front() ? before->front()->name : std::string();
    report->PrintAndWrapText("Prefix Group " + groupName, 0, 2, kWrapIndent);
    std::set<std::string> handled;
    for (const auto& statement : *before) {
        // Several statements can carry the same name; the insert fails for a repeated one, so each
        // group is printed once.
        if (!statement || !handled.insert(statement->name).second) {
            continue;
        }
        RLSPrefixGroupCacheObject* group =
            m_prefixGroupCM ? m_prefixGroupCM->GetCacheObject(statement->name, false) : nullptr;
        // A group that was never verified also differs from FULLY_AUTHORIZED and is passed on to
        // PrintErrors.
        if (group != nullptr && group->m_authorization != FULLY_AUTHORIZED) {
            group->PrintErrors(report, 0, false);
        }
    }
    report->PrintText("", 0, 6000, 1);
    report->PrintBlankLine();
}
