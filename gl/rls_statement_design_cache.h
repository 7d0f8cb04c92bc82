#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gl/rls_account_range_object.h"
#include "gl/rls_cache_util.h"
#include "platform/core/text.h"

class IOStmtDes;
class RLSErrorReport;
class RLSAccumulatorCacheObject;
class RLSPrefixGroupCacheObject;

// The verdict on one design: its full-account ranges, the prefix groups it names and its
// accumulators.
class RLSStatementDesignCacheObject : public RLSBiStateAuthCacheUtil {
public:
    static constexpr const char* kUnfilledName = "DefaultStatementDesignNameToBeReplaced";

    explicit RLSStatementDesignCacheObject(std::string name);

    int SetAuthorization(int state);
    int SetExistence(int state);
    // Fills the object from the design record, once.
    void Fill(const IOStmtDes* design);
    // The design's verdict. A design whose record could not be taken in is refused.
    int CheckAuthorization();
    void PrintErrors(RLSErrorReport* report, bool noStatementsLeft);

    bool m_filled = false;
    // Made from a record that could not be taken in: unreadable, never judged printable.
    bool m_fillFailed = false;
    int m_authorization = AUTHORIZATION_NOT_VERIFIED;
    int m_existence = EXISTENCE_NOT_VERIFIED;
    std::vector<std::unique_ptr<RLSAccountRangeObject>> m_accountRanges;
    std::map<std::string, RLSPrefixGroupCacheObject*, platform::NoCaseLess> m_prefixGroups; // not owned
    std::map<std::string, RLSAccumulatorCacheObject*, platform::NoCaseLess> m_accumulators; // not owned
    bool m_usesBaseAccounts = false;
    bool m_entityComparison = false;
    std::string m_description;
    std::string m_name;
};

// The designs of a run, by design key (the file name without folder and ".ZVD"), without regard to
// case.
class RLSStatementDesignCacheManager {
public:
    // Count classes of CountDesigns.
    enum : int { kPrinted = 1, kUnverified = 2, kIOFailed = 4, kRefused = 8, kMissing = 16 };

    RLSStatementDesignCacheManager() = default;
    virtual ~RLSStatementDesignCacheManager();
    RLSStatementDesignCacheManager(const RLSStatementDesignCacheManager&) = delete;
    RLSStatementDesignCacheManager& operator=(const RLSStatementDesignCacheManager&) = delete;

    // The key of a design name: without a final ".ZVD" (any case) and without any folder ('/' or
    // '\'); empty when nothing is left.
    static std::string DesignKey(const std::string& name);

    // The object of a design name, made unfilled on first request; null for an empty key.
    RLSStatementDesignCacheObject* GetCacheObject(const std::string& name);
    // The object of a design record, made and filled from the record on first request.
    RLSStatementDesignCacheObject* GetCacheObjectForDesign(const IOStmtDes* design);
    // Judges every design again, each after clearing the run's fast-fail flag.
    void RecheckAll();
    int CountDesigns(int classMask) const;
    void PrintErrors(RLSErrorReport* report, bool noStatementsLeft);

    std::map<std::string, std::unique_ptr<RLSStatementDesignCacheObject>, platform::NoCaseLess> m_designs;
};

// Exists with the other managers of a run and holds nothing: the designs of a statement group are
// judged one by one.
class RLSStatementGroupCacheManager {
public:
    RLSStatementGroupCacheManager() = default;
    virtual ~RLSStatementGroupCacheManager() = default;
    RLSStatementGroupCacheManager(const RLSStatementGroupCacheManager&) = delete;
    RLSStatementGroupCacheManager& operator=(const RLSStatementGroupCacheManager&) = delete;
};
