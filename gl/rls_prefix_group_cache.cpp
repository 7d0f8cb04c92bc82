/*
 * Gathers the prefixes that the statements of a prefix group consolidate, reaches one verdict per
 * group and prints what failed. A manager owns the groups and a group owns its statements, but the
 * statements only point to prefix objects of the run's prefix cache, so a prefix that several
 * groups use has one shared verdict. Rows come in through CollectStatements or AddStatement;
 * CheckAuthorization then merges prefix verdicts into statements and statement verdicts into the
 * group, and PrintErrors reads the result. The rows must be taken in before the check, which walks
 * only the statements already held.
 */
#include "gl/rls_prefix_group_cache.h"

#include <algorithm>
#include <utility>

#include "gl/account_keys.h"
#include "gl/rls_cache_manager.h"
#include "gl/rls_error_report.h"

namespace {

constexpr short kWrapIndent = 125;
constexpr short kHeadingIndent = 250;

RLSPrefixCacheManager* prefix_cache() {
    RLSCacheManager* manager = GetCacheManager();
    return manager ? manager->getPrefixCM() : nullptr;
}

// A state without a verdict is not a failure, so an unchecked object reports nothing; a partial
// authorisation and an I/O failure both count.
bool failed(int state) {
    return state != AUTHORIZATION_NOT_VERIFIED && state != FULLY_AUTHORIZED;
}

} // namespace

bool RLSOneStatementPrefixInfoCacheObject::AddPrefix(RLSPrefixCacheObject* prefix) {
    // Comparing pointers is enough, because the prefix cache keeps one object per key.
    if (prefix != nullptr && std::find(m_prefixes.begin(), m_prefixes.end(), prefix) == m_prefixes.end()) {
        m_prefixes.push_back(prefix);
    }
    return false;
}

int RLSOneStatementPrefixInfoCacheObject::MergePrefix(int state) {
    MergeAuthorization(m_authorization, state);
    return m_authorization;
}

int RLSOneStatementPrefixInfoCacheObject::CheckAuthorization() {
    RLSCacheManager* manager = GetCacheManager();
    GlmDataFile* file = manager ? manager->getGlmDataFile() : nullptr;
    for (RLSPrefixCacheObject* prefix : m_prefixes) {
        // Tested before each prefix, so a state merged while the rows were taken in can already
        // spare the fetches.
        if (ShouldFastFail(m_authorization)) {
            break;
        }
        try {
            MergeAuthorization(m_authorization, prefix->CheckExistence(file));
        } catch (const std::exception&) {
            // An exception becomes an I/O failure of this prefix and does not leave the method, so
            // the group still gets a state to merge.
            MergeAuthorization(m_authorization, IO_FAILURE);
        }
    }
    return m_authorization;
}

void RLSOneStatementPrefixInfoCacheObject::CollectFailedPrefixes(RLSPrefixErrorSet* set) {
    for (RLSPrefixCacheObject* prefix : m_prefixes) {
        if (ShouldFastFail(m_authorization)) {
            break;
        }
        if (failed(prefix->m_authorization)) {
            prefix->AddToErrorSet(set);
        }
    }
}

RLSPrefixGroupCacheObject::RLSPrefixGroupCacheObject(std::string name) : m_name(std::move(name)) {}

// This setter and the three below answer the value they replace, not the new one.
int RLSPrefixGroupCacheObject::SetExistence(int state) {
    return std::exchange(m_existence, state);
}

int RLSPrefixGroupCacheObject::SetAuthorization(int state) {
    return std::exchange(m_authorization, state);
}

bool RLSPrefixGroupCacheObject::SetNotUnderstood(bool value) {
    return std::exchange(m_notUnderstood, value);
}

std::string RLSPrefixGroupCacheObject::SetRemark(const std::string& remark) {
    return std::exchange(m_remark, remark);
}

void RLSPrefixGroupCacheObject::Finalize() {
    // Settles only a group still without a verdict: one marked not understood passes, and
    // PrintErrors gives its notice instead; any other is refused.
    if (m_authorization == AUTHORIZATION_NOT_VERIFIED) {
        m_authorization = m_notUnderstood ? FULLY_AUTHORIZED : NOT_AUTHORIZED;
    }
}

int RLSPrefixGroupCacheObject::AddStatement(const PrefixRowList* rows, bool finalize) {
    if (m_statementsCollected || rows == nullptr) {
        return m_authorization;
    }
    auto statement = std::make_unique<RLSOneStatementPrefixInfoCacheObject>();
    RLSPrefixCacheManager* prefixes = prefix_cache();
    for (const auto& row : *rows) {
        // Without a prefix cache every row is skipped, yet the statement is still appended, empty.
        if (!row || prefixes == nullptr) {
            continue;
        }
        if (RLSPrefixCacheObject* prefix = prefixes->GetCacheObject(row->m_abc_key)) {
            statement->AddPrefix(prefix);
            // Also merged for a repeated key that AddPrefix dropped; a prefix not judged yet
            // brings in the unverified state.
            statement->MergePrefix(prefix->m_authorization);
        }
    }
    MergeAuthorization(m_authorization, statement->m_authorization);
    m_statements.push_back(std::move(statement));
    if (finalize) {
        Finalize();
    }
    // Set whatever finalize says, so a second direct call takes nothing in.
    m_statementsCollected = true;
    return m_authorization;
}

int RLSPrefixGroupCacheObject::CollectStatements(const StmtPrefixInfoList* statements) {
    if (m_statementsCollected || statements == nullptr) {
        return m_authorization;
    }
    for (const auto& statement : *statements) {
        if (statement && platform::equalsNoCase(statement->name, m_name)) {
            AddStatement(&statement->rows, false);
            // AddStatement has just closed the collection. It is reopened here, or the second of
            // two statements with the group's name would be skipped.
            m_statementsCollected = false;
        }
    }
    // Runs once after the whole list, so a group with no matching statement gets a verdict too.
    Finalize();
    m_statementsCollected = true;
    return m_authorization;
}

int RLSPrefixGroupCacheObject::CheckAuthorization() {
    for (const auto& statement : m_statements) {
        if (ShouldFastFail(m_authorization)) {
            break;
        }
        try {
            MergeAuthorization(m_authorization, statement->CheckAuthorization());
        } catch (const std::exception&) {
            MergeAuthorization(m_authorization, IO_FAILURE);
        }
    }
    return m_authorization;
}

void RLSPrefixGroupCacheObject::PrintErrors(RLSErrorReport* report, short indent, bool withHeading) {
    if (report == nullptr) {
        return;
    }
    // Under a heading the list moves one step in: an indent of 250 puts the prefixes at 500.
    const short listIndent = withHeading ? static_cast<short>(indent + kHeadingIndent) : indent;
    const std::string heading = "Prefix Group " + m_name + " (" + m_remark + ")";
    if (withHeading && failed(m_authorization)) {
        report->PrintAndWrapText(heading, indent, 0, kWrapIndent);
    }
    // Filled on first need and kept for later calls. The map is keyed by prefix, so one that two
    // statements share is printed once, in key order.
    if (m_errorPrefixes.empty()) {
        for (const auto& statement : m_statements) {
            if (ShouldFastFail(m_authorization) || !failed(m_authorization)) {
                break;
            }
            statement->CollectFailedPrefixes(&m_errorPrefixes);
        }
    }
    if (!m_errorPrefixes.empty()) {
        for (const auto& [key, prefix] : m_errorPrefixes) {
            report->PrintAndWrapText("Prefix " + format_full_prefix(key), listIndent, 0, kWrapIndent);
        }
        return;
    }
    if (m_notUnderstood) {
        if (withHeading) {
            report->PrintAndWrapText(heading, indent, 0, kWrapIndent);
        }
        report->PrintAndWrapText(kNotUnderstoodText, listIndent, 0, kWrapIndent);
    }
}

RLSPrefixGroupCacheManager::~RLSPrefixGroupCacheManager() {
    m_entityComparison.clear();
    m_ordinary.clear();
}

RLSPrefixGroupCacheObject* RLSPrefixGroupCacheManager::GetCacheObject(const std::string& name,
                                                                      bool entityComparison) {
    if (name.empty()) {
        return nullptr;
    }
    // The same name asked for with both flag values gives two separate groups, each with its own
    // verdict.
    GroupMap& map = entityComparison ? m_entityComparison : m_ordinary;
    auto it = map.find(name);
    if (it == map.end()) {
        it = map.emplace(name, std::make_unique<RLSPrefixGroupCacheObject>(name)).first;
    }
    return it->second.get();
}

void RLSPrefixGroupCacheManager::CollectMissingGroupNames(std::list<std::string>* names,
                                                          bool ordinary) const {
    if (names == nullptr) {
        return;
    }
    for (const auto& [name, group] : ordinary ? m_ordinary : m_entityComparison) {
        // A group whose existence has not been verified is not listed.
        if (group->m_existence == DOES_NOT_EXIST) {
            names->push_back(name);
        }
    }
}
