#pragma once

#include <memory>
#include <string>

#include "gl/general_print_info.h"
#include "gl/rls_cache_util.h"
#include "gl/stmt_prefix_info.h"

class GlmDataFile;
class glpoIFiscalEntity;

// Partner statements: for one partner, the prefixes of every fiscal entity in which the partner
// holds a share, each row carrying the partner and its share of the row's entity.

// A fiscal-entity object with the partner interface, released when the pointer goes.
using PartnerEntityPtr = std::unique_ptr<glpoIFiscalEntity, FiscalEntityRelease>;
// Null when the GL module cannot make one.
PartnerEntityPtr make_partner_entity();

// Entry `index` (from 1) of the open entity: true when it could be read and its share is not 0.
// The share is a fraction of the entity (the module's hundred-millionths divided out).
bool partner_share_at(glpoIFiscalEntity& entity, unsigned short index, long& partner, double& share);
// The share of the partner's first listed entry in the open entity; 0 when it has none.
double entity_partner_share(glpoIFiscalEntity& entity, long partner);
// The partner's share of the fiscal entity of prefix A, B, C; 0 when there is none.
double prefix_partner_share(long partner, const std::string& a, const std::string& b, const std::string& c,
                            GlmDataFile* file);
// The account key of the first full prefix under A (A+B). `found` is left as the caller set it
// when the GL has no prefix levels.
void first_account_key_under_a(const std::string& a, std::string& key, GlmDataFile* file, bool& found);
void first_account_key_under_ab(const std::string& a, std::string& key, const std::string& b,
                                GlmDataFile* file, bool& found);

// One statement for the partner (a group of a single partner). Answers its verdict; no statement
// when the company is the one fiscal entity and does not list the partner.
RLSAuthorizationState single_partner_statement(StmtPrefixInfoList* statements, const std::string& name,
                                               const std::string& description, GlmDataFile* file,
                                               long partner);
// The partner's statement when the fiscal entities sit below the company; appended even when empty.
RLSAuthorizationState single_partner_by_entity(glpoIFiscalEntity* entity, StmtPrefixInfoList* statements,
                                               const std::string& name, const std::string& description,
                                               GlmDataFile* file, long partner);
// The partner's rows under prefix A when the entities are A+B (A+B+C) prefixes.
RLSAuthorizationState partner_rows_by_ab_entity(GlmDataFile* file, long partner, glpoIFiscalEntity* entity,
                                                const std::string& a, PrefixRowList& rows);
RLSAuthorizationState partner_rows_by_abc_entity(GlmDataFile* file, long partner, glpoIFiscalEntity* entity,
                                                 const std::string& a, PrefixRowList& rows);
// One single-partner evaluation for each GL partner, in partner-number order.
RLSAuthorizationState statement_per_partner(StmtPrefixInfoList* statements, const std::string& name,
                                            const std::string& description, GlmDataFile* file);
