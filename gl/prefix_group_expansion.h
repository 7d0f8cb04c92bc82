#pragma once

#include <string>

#include "gl/stmt_prefix_info.h"

class GlmDataFile;
class PrefixGrp;
class RLSPrefixCacheManager;
class RLSPrefixCacheObject;

// Turns one prefix group into the statements of a print run: a statement record for each copy of
// the designs to print, each naming the prefix rows whose accounts it adds up. Under record security
// every walk records a verdict for each prefix it meets in the run's prefix cache, chained in the
// order met, and folds those verdicts into a verdict for each statement and for the whole group.

// Appends the statements of the group. `not_understood` (when given) says whether the group's
// choices were refused as not understood (a separate-statement criteria asked to consolidate).
// Answers the group's authorisation state (0 to 4).
int evaluate_prefix_group(const PrefixGrp& group, StmtPrefixInfoList* statements, GlmDataFile* file,
                          bool* not_understood);

// 4 for a found record (0) and for a missing one (13), 2 for one record security withholds (23),
// 1 for anything else.
int authorization_from_status(int status);
// The all-or-nothing merge of a part's verdict into a whole.
void merge_bi_state_authorization(int& stored, int incoming);
// The merge that tells partly authorised wholes apart.
void merge_tri_state_authorization(int& stored, int incoming);
// False while record security does not apply to the run. Otherwise a state of 1 sets the run's
// fast-fail flag; true when that flag is set, or when the run makes no detailed error page and the
// state is a refusal (2 or 3).
bool rls_should_fast_fail(int state);

// Records a prefix's verdict in the prefix cache, unless record security does not apply, the
// prefix is not complete for the GL's levels or `current` is not given. An object that already holds
// a verdict keeps it. With `previous` given, the object recorded before is linked to this one.
void record_prefix_verdict(RLSPrefixCacheManager* manager, bool applies, const std::string& a,
                           const std::string& b, const std::string& c, int authorisation, int existence,
                           RLSPrefixCacheObject** current, RLSPrefixCacheObject** previous);

// Tells the user that the group will not be processed; nothing in a background run.
void report_prefix_group_not_understood(const PrefixGrp& group);

// The walks. Each answers its authorisation state.
// One statement holding every prefix of the deepest level, each row for the partner and share.
int consolidate_all_prefixes(StmtPrefixInfoList* statements, const std::string& name,
                             const std::string& description, GlmDataFile* file, long partner, double share);
// A statement for each prefix A (A+B, A+B+C) that has prefixes under it.
int statement_per_prefix_a(StmtPrefixInfoList* statements, const std::string& name,
                           const std::string& description, GlmDataFile* file);
int statement_per_prefix_ab(StmtPrefixInfoList* statements, const std::string& name,
                            const std::string& description, GlmDataFile* file);
int statement_per_prefix_abc(StmtPrefixInfoList* statements, const std::string& name,
                             const std::string& description, GlmDataFile* file);
// The rows of every full prefix under A (under A+B); the match ignores case and the rows carry the
// texts passed in. `parent_status` is the fetch status of the parent prefix, which stands for the
// row itself when the GL has no deeper level.
int collect_prefixes_under_a(PrefixRowList& rows, const std::string& a, GlmDataFile* file, long partner,
                             double share, int parent_status);
int collect_prefixes_under_ab(PrefixRowList& rows, const std::string& a, const std::string& b,
                              GlmDataFile* file, long partner, double share, int parent_status);

// What a walk needs of record security: whether it applies to the run, the prefix cache and the
// walk's own chain of the prefixes it recorded.
struct RlsWalk {
    RlsWalk();
    // Records with this walk's chain.
    void Record(const std::string& a, const std::string& b, const std::string& c, int authorisation,
                int existence = 1);
    // Verdict 1 and the fast-fail flag, when record security applies.
    void IOFailure(int& verdict) const;
    // Clears the statement's fully-authorised flag when record security applies and the verdict is
    // not 4.
    void Flag(one_stmt_prefix_info& statement, int verdict) const;
    // Whether the run's I/O-failure fast-fail flag is set (false without record security).
    bool IOFailureFlagSet() const;

    bool applies = false;
    RLSPrefixCacheManager* prefixes = nullptr;
    RLSPrefixCacheObject* current = nullptr;
    RLSPrefixCacheObject* previous = nullptr;
};

// The parts of a fetched prefix key of the given level (1 A, 2 A+B, 3 A+B+C); levels the key lacks
// are empty.
void split_prefix_key(const std::string& key, int level, std::string& a, std::string& b, std::string& c);

// The key a walk under a parent starts from: the parent's key padded with blanks to the width of
// the level walked (1 A, 2 A+B, 3 A+B+C), so that it orders just before the parent's first child.
std::string prefix_walk_key(const std::string& key, int level);
