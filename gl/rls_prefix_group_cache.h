#pragma once

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gl/rls_cache_util.h"
#include "gl/rls_prefix_cache.h"
#include "gl/stmt_prefix_info.h"
#include "platform/core/text.h"

class RLSErrorReport;

// The verdict on one statement of a prefix group: the prefixes it consolidates (two-sided).
class RLSOneStatementPrefixInfoCacheObject : public RLSBiStateAuthCacheUtil {
public:
    // Appends the prefix unless it is null or already there; always answers false.
    bool AddPrefix(RLSPrefixCacheObject* prefix);
    // Folds a prefix verdict into the statement; answers the statement's state.
    int MergePrefix(int state);
    // Judges every prefix without a verdict by an exact fetch on the run's GL master file.
    int CheckAuthorization();
    // Adds the statement's failed prefixes to a group's set.
    void CollectFailedPrefixes(RLSPrefixErrorSet* set);

    std::vector<RLSPrefixCacheObject*> m_prefixes; // owned by the prefix cache
    int m_authorization = AUTHORIZATION_NOT_VERIFIED;
};

// The verdict on one prefix group (three-sided: fully, partly or not authorised).
class RLSPrefixGroupCacheObject : public RLSTriStateAuthCacheUtil {
public:
    static constexpr const char* kNotUnderstoodText =
        "This Prefix Group is not understood. All Column Instructions and/or Accumulators using this Prefix "
        "Group will not be evaluated.";

    explicit RLSPrefixGroupCacheObject(std::string name);

    int SetExistence(int state);
    int SetAuthorization(int state);
    bool SetNotUnderstood(bool value);
    std::string SetRemark(const std::string& remark);
    const std::string& GetName() const { return m_name; }

    // Takes in one statement's rows, unless the statements are already collected.
    int AddStatement(const PrefixRowList* rows, bool finalize);
    // Takes in every statement of the run whose name is the group's (without regard to case).
    int CollectStatements(const StmtPrefixInfoList* statements);
    int CheckAuthorization();
    void PrintErrors(RLSErrorReport* report, short indent, bool withHeading);

    bool m_notUnderstood = false;
    std::vector<std::unique_ptr<RLSOneStatementPrefixInfoCacheObject>> m_statements;
    int m_authorization = AUTHORIZATION_NOT_VERIFIED;
    int m_existence = EXISTENCE_NOT_VERIFIED;
    std::string m_remark;
    std::string m_name;
    bool m_statementsCollected = false;
    RLSPrefixErrorSet m_errorPrefixes;

private:
    void Finalize();
};

// The prefix groups of a run, by name without regard to case, in two maps: the ordinary one (the
// group of the run and those ordinary designs name) and the entity-comparison one.
class RLSPrefixGroupCacheManager {
public:
    RLSPrefixGroupCacheManager() = default;
    virtual ~RLSPrefixGroupCacheManager();
    RLSPrefixGroupCacheManager(const RLSPrefixGroupCacheManager&) = delete;
    RLSPrefixGroupCacheManager& operator=(const RLSPrefixGroupCacheManager&) = delete;

    // Null for an empty name.
    RLSPrefixGroupCacheObject* GetCacheObject(const std::string& name, bool entityComparison);
    // Appends, in name order, the names of the groups of one map that do not exist.
    void CollectMissingGroupNames(std::list<std::string>* names, bool ordinary) const;

    using GroupMap = std::map<std::string, std::unique_ptr<RLSPrefixGroupCacheObject>, platform::NoCaseLess>;
    GroupMap m_ordinary;
    GroupMap m_entityComparison;
};
