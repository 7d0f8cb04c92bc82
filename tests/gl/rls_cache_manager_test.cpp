/*
 * Drives the cache manager through print runs on a test company and checks when record security
 * applies, what the error-page settings change and what is left once a run ends. Tests put the
 * operator, macro status, key definition or settings in place, start a run with Initialize or
 * StartRun, then read the manager's answers or build a policy changer on the run's file. The
 * manager, macro status and file policies outlive a single case, so order matters: conditions are
 * set before the run starts and put back before the next case relies on them.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "gl/glm_data_file_policy_changer.h"
#include "gl/rls_accumulator_cache.h"
#include "gl/rls_prefix_cache.h"
#include "gl/rls_prefix_group_cache.h"
#include "gl/rls_statement_design_cache.h"
#include "model/library_entry.h"
#include "platform/kvio/kvio_data_file.h"
#include "tests/gl/rls_fixture.h"

namespace {

using rlstest::RlsCompany;

// Gives each test its own company and clears the process-wide state afterwards. TearDown runs
// before the fixture's members are destroyed, so the manager ends while the company and its GL
// file still exist.
class RLSCacheManagerTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The macro status belongs to the application, not the fixture; a status left at record or
        // change would keep record security off in the next test.
        KVGetApp()->SetMacroStatus(kvMacroNone);
        RLSCacheManager::Terminate();
    }
    // Writes the same operator again with the flag wanted, so a test can change it between runs. A
    // failed ASSERT leaves only this helper, not the test that called it.
    void SetPrivileged(bool privileged) {
        std::string error;
        ASSERT_TRUE(platform::rls_add_operator(company.Folder(), "alice", "Alice", privileged, error))
            << error;
    }
    void SetSwitch(bool on) {
        std::string error;
        ASSERT_TRUE(platform::rls_set_enabled(company.Folder(), "GLM", on, error)) << error;
    }

    // Two accounts' prefixes on three levels of two characters: 01 10 20 and 02 10 30. The depth
    // of three is what the policy changer tests count on as the highest definition number.
    RlsCompany company{{"011020", "021030"}};
};

// Record security applies to a run only when the GL has prefixes, no macro is being recorded or
// changed, the operator is not privileged, the GL master file is open and the switch is on. The
// narrower "prefix security active" ignores the macro and the operator.
TEST_F(RLSCacheManagerTest, ActivationRules) {
    struct Case {
        const char* what;
        bool prefixes;
        MacroStatusType macro;
        bool privileged;
        bool fileOpen;
        bool switchOn;
        bool applies;
        bool prefixSecurityActive;
    };
    // The first row meets every condition and each later row alters just one of them, so a wrong
    // answer points at its condition. The two results differ only in the recorded, changed and
    // privileged rows.
    const Case cases[] = {
        {"all hold", true, kvMacroNone, false, true, true, true, true},
        {"macro runs unattended", true, kvMacroRun, false, true, true, true, true},
        {"no prefixes", false, kvMacroNone, false, true, true, false, false},
        {"macro recorded", true, kvMacroRecord, false, true, true, false, true},
        {"macro changed", true, kvMacroChange, false, true, true, false, true},
        {"privileged operator", true, kvMacroNone, true, true, true, false, true},
        {"no GL master file", true, kvMacroNone, false, false, true, false, false},
        {"switch off", true, kvMacroNone, false, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetPrivileged(c.privileged);
        SetSwitch(c.switchOn);
        KVGetApp()->SetMacroStatus(c.macro);
        // The key definition is process-wide, so it is saved here and put back straight after
        // Initialize. The answers checked below must therefore come from what Initialize found,
        // not from the definition in force when they are asked for.
        const platform::AccountKeyDefinition keys = platform::xk_definition();
        if (!c.prefixes) {
            platform::xk_use_definition(platform::AccountKeyDefinition{});
        }
        RLSCacheManager* manager = GetCacheManager();
        ASSERT_TRUE(manager->Initialize(c.fileOpen ? company.Glm() : nullptr));
        platform::xk_use_definition(keys);
        EXPECT_TRUE(manager->GetInitialized());
        EXPECT_EQ(manager->GetRLSPreprocessingNecessary(), c.applies);
        EXPECT_EQ(manager->RLSPrefixSecurityActive(), c.prefixSecurityActive);
        EXPECT_EQ(manager->GetPrintErrorPage(), c.applies);
        // Extended processing also stays on where security does not apply but a file is open:
        // "switch off" gives false || true, so true. Only the row without a file expects false.
        EXPECT_EQ(manager->GetDoExtendedProcessing(), c.applies || c.fileOpen);
        // The five caches exist only for a run under record security; otherwise the getters answer
        // null, which callers have to allow for.
        EXPECT_EQ(manager->getPrefixCM() != nullptr, c.applies);
        EXPECT_EQ(manager->getStatementGroupCM() != nullptr, c.applies);
        EXPECT_EQ(manager->getStatementDesignCM() != nullptr, c.applies);
        EXPECT_EQ(manager->getPrefixGroupCM() != nullptr, c.applies);
        EXPECT_EQ(manager->getAccumulatorCM() != nullptr, c.applies);
        manager->Uninitialize();
    }
}

TEST_F(RLSCacheManagerTest, ErrorPageSettingsAreReadWhenRecordSecurityApplies) {
    struct Case {
        bool print;
        bool detailed;
    };
    for (const Case& c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        SCOPED_TRACE(std::to_string(c.print) + std::to_string(c.detailed));
        // Must come before StartRun, because the settings are taken up when the run is set up.
        company.SetErrorPage(c.print, c.detailed);
        RLSCacheManager& manager = company.StartRun();
        EXPECT_EQ(manager.GetPrintErrorPage(), c.print);
        EXPECT_EQ(manager.GetDoExtendedProcessing(), c.detailed);
        // Without the detailed page the first refusal ends a check.
        RLSBiStateAuthCacheUtil util;
        EXPECT_EQ(util.ShouldFastFail(NOT_AUTHORIZED), !c.detailed);
        EXPECT_FALSE(manager.GetIOFailureTemporaryFastFail()) << "a refusal never sets the flag";
        manager.Uninitialize();
    }
}

// Settings that cannot be read still print the error page, but only the summary: the detailed
// page would need every check run to the end.
TEST_F(RLSCacheManagerTest, UnreadableErrorPageSettingsGiveTheSummary) {
    // Stored as the opposite of what is expected below (print on, detailed off), so neither check
    // can pass on the stored values.
    company.SetErrorPage(false, true);
    {
        // The block closes this connection before StartRun needs the company's database.
        platform::SqliteDb db;
        ASSERT_TRUE(db.Open(company.Folder() + "/" + platform::Company::kDatabaseName,
                            platform::SqliteDb::Mode::ReadWrite));
        ASSERT_TRUE(db.Exec("DROP TABLE gl_header")) << db.LastError();
    }
    RLSCacheManager& manager = company.StartRun();
    ASSERT_TRUE(manager.GetRLSPreprocessingNecessary());
    EXPECT_TRUE(manager.GetPrintErrorPage());
    EXPECT_FALSE(manager.GetDoExtendedProcessing());
    RLSBiStateAuthCacheUtil util;
    EXPECT_TRUE(util.ShouldFastFail(NOT_AUTHORIZED)) << "the first refusal ends a check";
}

// A second set-up ends the first; Uninitialize forgets the run's file; Terminate with no manager
// does nothing; the library's shutdown ends the manager.
// A copied manager or policy changer would end or restore the same run twice.
static_assert(!std::is_copy_constructible_v<RLSCacheManager> && !std::is_copy_assignable_v<RLSCacheManager>);
static_assert(!std::is_copy_constructible_v<GlmDataFilePolicyChanger> &&
              !std::is_copy_assignable_v<GlmDataFilePolicyChanger>);

TEST_F(RLSCacheManagerTest, Lifecycle) {
    // Whatever the first call finds, the second one runs with no manager.
    RLSCacheManager::Terminate();
    RLSCacheManager::Terminate();
    RLSCacheManager& manager = company.StartRun();
    // This pointer belongs to the first run's cache and must not be used after the second
    // Initialize.
    RLSPrefixCacheObject* first = manager.getPrefixCM()->GetCacheObject("011020");
    first->m_authorization = NOT_AUTHORIZED;
    manager.SetIOFailureTemporaryFastFail(true);
    // Called without Uninitialize in between: the new set-up itself has to drop the refusal and
    // the flag left above.
    ASSERT_TRUE(manager.Initialize(company.Glm()));
    EXPECT_FALSE(manager.GetIOFailureTemporaryFastFail());
    EXPECT_EQ(manager.getPrefixCM()->FindCacheObject("011020"), nullptr) << "no verdict outlives its run";

    manager.Uninitialize();
    EXPECT_FALSE(manager.GetInitialized());
    EXPECT_EQ(manager.getGlmDataFile(), nullptr);
    // At rest the manager answers as it does before any run: extended processing on, error page
    // off.
    EXPECT_TRUE(manager.GetDoExtendedProcessing());
    EXPECT_FALSE(manager.GetPrintErrorPage());
    EXPECT_EQ(manager.getPrefixCM(), nullptr);

    zvcommon_library_init();
    company.StartRun();
    zvcommon_library_shutdown();
    EXPECT_FALSE(GetCacheManager()->GetInitialized()) << "shutdown ended the manager; this one is new";
}

// The policy changer acts on a valid file number (1 to 200, or 601 and up, open) and definition
// number (1 to the number of prefix levels) only, while record security applies to the run.
TEST_F(RLSCacheManagerTest, PolicyChangerValidity) {
    struct Case {
        short fileNumber;
        short authDef;
        bool switches;
        short usedDef;
    };
    // Definition 0 or -1 falls back to 3, the deepest level of this company, while 4 is past it
    // and is refused. The file numbers sit on both sides of each limit: 200 and 201, 600 and 601.
    const Case cases[] = {
        {7010, 0, true, 3}, {7010, -1, true, 3}, {7010, 2, true, 2}, {7010, 4, false, 4},
        {1, 1, true, 1},    {200, 3, true, 3},   {201, 3, false, 3}, {600, 3, false, 3},
        {601, 3, true, 3},  {-5, 3, false, 3},   {0, 3, false, 3},
    };
    company.StartRun();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fileNumber) + "/" + std::to_string(c.authDef));
        // The run's own file is already open in the fixture; other numbers get a file of their
        // own, declared outside the inner block so that it outlives the changer.
        auto file = c.fileNumber == rlstest::kRunFileNumber
                        ? nullptr
                        : std::make_unique<GlmDataFile>(c.fileNumber, kvioFile::ReadOnly, kvioFile::Shared);
        GlmDataFile* glm = file ? file.get() : company.Glm();
        ASSERT_EQ(glm->getConstructorStatus(), 0);
        // Starts from 5, which differs from the target 2, so switching, refusing and restoring can
        // be told apart.
        xio_rls_set_auth_policy(c.fileNumber, c.usedDef, 5);
        {
            GlmDataFilePolicyChanger changer(glm, 2, true, c.authDef, 1);
            // Depends on the run alone, so it holds for refused numbers too; getInitialized adds
            // the check of the file and definition numbers.
            EXPECT_TRUE(changer.getShouldSwitchPolicy());
            EXPECT_EQ(changer.getInitialized(), c.switches);
            EXPECT_EQ(changer.getSwitched(), c.switches);
            EXPECT_EQ(xio_rls_get_auth_policy(c.fileNumber, c.usedDef), c.switches ? 2 : 5);
            if (c.switches) {
                EXPECT_EQ(changer.getOriginalPolicy(), 5);
                EXPECT_EQ(changer.getTargetAuthDefNumber(), c.usedDef);
                EXPECT_EQ(xio_rls_get_cache_level(c.fileNumber, c.usedDef), 1);
            }
        }
        // Leaving the block destroyed the changer, which restores the policy: 5, 2, 5 where it
        // switched, and 5 throughout where it was refused.
        EXPECT_EQ(xio_rls_get_auth_policy(c.fileNumber, c.usedDef), 5) << "the original policy is back";
    }
}

// Takes one changer through its states, waiting, switched, restored, with each step accepted once
// and only in that order.
TEST_F(RLSCacheManagerTest, PolicyChangerStates) {
    GlmDataFile* glm = company.Glm();
    {
        // Record security does not apply: the changer never acts.
        SetPrivileged(true);
        // Initialize reads the operator as privileged, so this run is not under record security;
        // the flag is cleared before the next run starts.
        GetCacheManager()->Initialize(glm);
        GlmDataFilePolicyChanger changer(glm, 2);
        EXPECT_FALSE(changer.getShouldSwitchPolicy());
        EXPECT_FALSE(changer.getInitialized());
        EXPECT_FALSE(changer.SwitchToTargetPolicy());
        SetPrivileged(false);
    }
    company.StartRun();
    xio_rls_set_auth_policy(glm->FileNum(), 3, 7);
    // The false puts off the switch that the constructor otherwise makes. With no definition
    // number given, it works on 3, where the 7 was just stored, so the policy goes 7, 2, 7 below.
    GlmDataFilePolicyChanger later(glm, 2, false);
    EXPECT_TRUE(later.getInitialized());
    EXPECT_FALSE(later.getSwitched());
    EXPECT_FALSE(later.RestoreToOriginalPolicy()) << "nothing to restore before switching";
    EXPECT_EQ(xio_rls_get_auth_policy(glm->FileNum(), 3), 7);
    EXPECT_TRUE(later.SwitchToTargetPolicy());
    EXPECT_FALSE(later.SwitchToTargetPolicy()) << "switched once";
    EXPECT_EQ(xio_rls_get_auth_policy(glm->FileNum(), 3), 2);
    EXPECT_TRUE(later.RestoreToOriginalPolicy());
    EXPECT_FALSE(later.RestoreToOriginalPolicy()) << "restored once";
    EXPECT_EQ(xio_rls_get_auth_policy(glm->FileNum(), 3), 7);
    EXPECT_TRUE(later.getRestored());

    // Record security applies to this run, so the missing file alone keeps the changer from being
    // initialized.
    GlmDataFilePolicyChanger none(nullptr, 2);
    EXPECT_FALSE(none.getInitialized());
}

} // namespace
