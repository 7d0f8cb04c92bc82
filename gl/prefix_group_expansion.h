#pragma once

#include "gl/rls_cache_util.h"
#include "gl/stmt_prefix_info.h"

class GlmDataFile;
class PrefixGrp;

// Turns one prefix group into the statements of a print run: a statement record for each copy of
// the designs to print, each naming the prefix rows whose accounts it adds up. Under record security
// every walk records a verdict for each prefix it meets in the run's prefix cache, chained in the
// order met, and folds those verdicts into a verdict for each statement and for the whole group.

// Appends the statements of the group. `not_understood` (when given) says whether the group's
// choices were refused as not understood (a separate-statement criteria asked to consolidate).
// Answers the group's authorization state.
RLSAuthorizationState evaluate_prefix_group(const PrefixGrp& group, StmtPrefixInfoList* statements,
                                            GlmDataFile* file, bool* not_understood);
