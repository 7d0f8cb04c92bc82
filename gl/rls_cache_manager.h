#pragma once

#include <memory>
#include <string>

#include "gl/stmt_prefix_info.h"

class GlmDataFile;
class RLSErrorReport;
class GeneralPrintInfo;
class RLSStatementGroupCacheManager;
class RLSStatementDesignCacheManager;
class RLSPrefixGroupCacheManager;
class RLSAccumulatorCacheManager;
class RLSPrefixCacheManager;

// The one record-security manager of the process. At the start of a print run it decides whether
// record security applies to the run, reads the company's two error-page settings and makes the
// run's five cache managers; during the run it carries the fast-fail flag; at the end it prints the
// record-security error page. Between runs it is uninitialised and holds no verdicts.
class RLSCacheManager {
public:
    static RLSCacheManager* Instance();
    // Uninitialises and frees the manager; the next Instance() makes a fresh one.
    static void Terminate();

    RLSCacheManager(const RLSCacheManager&) = delete;
    RLSCacheManager& operator=(const RLSCacheManager&) = delete;

    // Sets up a run on the GL master file (which stays the caller's). An earlier run still set up is
    // ended first. False only when the cache managers could not be made.
    bool Initialize(GlmDataFile* file);
    // Frees the cache managers, resets the flags and forgets the file.
    void Uninitialize();

    bool GetInitialized() const { return m_initialized; }
    bool GetRLSPreprocessingNecessary() const { return m_rlsPreprocessingNecessary; }
    bool GetDoExtendedProcessing() const { return m_doExtendedProcessing; }
    bool GetPrintErrorPage() const { return m_printErrorPage; }
    bool RLSPrefixSecurityActive() const { return m_prefixSecurityActive; }
    bool GetIOFailureTemporaryFastFail() const { return m_ioFailureTemporaryFastFail; }
    // Sets the fast-fail flag; answers its previous value.
    bool SetIOFailureTemporaryFastFail(bool value);

    // Null while record security does not apply to the run.
    RLSStatementGroupCacheManager* getStatementGroupCM() const { return m_statementGroupCM.get(); }
    RLSStatementDesignCacheManager* getStatementDesignCM() const { return m_statementDesignCM.get(); }
    RLSPrefixGroupCacheManager* getPrefixGroupCM() const { return m_prefixGroupCM.get(); }
    RLSAccumulatorCacheManager* getAccumulatorCM() const { return m_accumulatorCM.get(); }
    RLSPrefixCacheManager* getPrefixCM() const { return m_prefixCM.get(); }
    GlmDataFile* getGlmDataFile() const { return m_file; }

    // The one-sentence summary of the designs that did not print; empty when all printed.
    std::string getGeneralDesignErrorMessage() const;

    // Prints the error page when the run asks for one: `before` holds the statements of the run's
    // prefix group as expanded, `after` those left once record security filtered them.
    void PrintErrorPage(RLSErrorReport* report, const GeneralPrintInfo* job, const StmtPrefixInfoList* before,
                        const StmtPrefixInfoList* after);

private:
    RLSCacheManager();
    ~RLSCacheManager();
    friend struct std::default_delete<RLSCacheManager>;

    void InitializePrefixSecurityActive();
    void InitializeRLSPreprocessingNecessary();
    void InitializePrintingVariables();
    void PrintPrefixErrors(RLSErrorReport* report, const StmtPrefixInfoList* after,
                           const StmtPrefixInfoList* before);
    bool FileUsable() const;
    bool RLSEnabledForFile() const;

    bool m_initialized = false;
    bool m_rlsPreprocessingNecessary = false;
    bool m_doExtendedProcessing = true;
    bool m_printErrorPage = false;
    bool m_prefixSecurityActive = false;
    bool m_ioFailureTemporaryFastFail = false;
    std::unique_ptr<RLSStatementGroupCacheManager> m_statementGroupCM;
    std::unique_ptr<RLSStatementDesignCacheManager> m_statementDesignCM;
    std::unique_ptr<RLSPrefixGroupCacheManager> m_prefixGroupCM;
    std::unique_ptr<RLSAccumulatorCacheManager> m_accumulatorCM;
    std::unique_ptr<RLSPrefixCacheManager> m_prefixCM;
    GlmDataFile* m_file = nullptr;
};

// The manager, made on first call; every caller in the library reaches it this way.
RLSCacheManager* GetCacheManager();
