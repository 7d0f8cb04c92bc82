#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "gl/rls_cache_util.h"
#include "gl/stmt_prefix_info.h"

class GlmDataFile;
class PrefixGrp;
class RLSPrefixCacheManager;

// Custom prefix groups: each row of the group says, for prefix A, B and C and for the partner,
// whether the level is consolidated, given one value, printed once for each value, left empty or
// (partner only) not applicable; the group's consolidation option says whether every row ends up on
// one statement.

// Appends the group's statements; answers the group's authorisation state.
RLSAuthorizationState evaluate_custom_prefix_group(const PrefixGrp& group, StmtPrefixInfoList* statements,
                                                   GlmDataFile* file);

// The verdict of the prefix A, B, C that a row names, recorded in the prefix cache; 0 without
// record security. A prefix the GL lacks is recorded as not existing (verdict 4) and the next one the
// GL holds with its own verdict. A prefix that leaves a level empty stands for every full prefix
// under it and answers their folded verdict (4 when there is none).
RLSAuthorizationState row_prefix_verdict(const std::string& a, const std::string& b, const std::string& c,
                                         GlmDataFile* file, RLSPrefixCacheManager* manager, bool applies);

// The statements of one row being filled, one per partner, in partner-number order.
using PartnerStatementMap = std::map<std::int32_t, std::unique_ptr<one_stmt_prefix_info>>;
// Moves the map's statements to the list in ascending partner number; the map is left empty.
void append_partner_statements(PartnerStatementMap& map, StmtPrefixInfoList* statements);
// The three-sided fold over the map's statements of 4 (fully authorised) or 2; 0 for an empty map.
RLSAuthorizationState partner_map_verdict(const PartnerStatementMap& map);
