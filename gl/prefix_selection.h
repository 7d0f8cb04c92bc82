#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gl/general_print_info.h"
#include "gl/stmt_prefix_info.h"

class GlmDataFile;

// What a print run asks about prefixes and fiscal periods: the statements of the chosen prefix
// groups and of the entity-comparison designs, the copies kept for the record-security error page,
// the designs dropped from a run that record security withholds, and the fiscal dates of every
// fiscal entity the statements touch.

using DesignItemList = std::vector<std::unique_ptr<ZVDesignItem>>;
using ECGroupList = std::vector<std::unique_ptr<ZVECGroupEntry>>;

// The statements of the chosen groups, group after group in the order chosen. A name chosen twice
// (in any case) is expanded once. Under record security each group's verdict, description and
// statements go to the prefix-group cache; a group the file lacks is recorded as missing.
StmtPrefixInfoList evaluate_prefix_groups(const std::vector<std::string>& names, GlmDataFile* file);

// The statements of an entity-comparison design's group, always expanded as consolidated. Answers
// the group's verdict (0 when it is not found); `unreadable` is set when the prefix-groups file
// could not be read.
int evaluate_ec_prefix_groups(const std::string& name, GlmDataFile* file, StmtPrefixInfoList* statements,
                              bool* unreadable);

// Appends copies of the source's statements: names, descriptions, flags and rows (keys, prefixes,
// share and verdict), without partners or fiscal dates.
void build_statement_prefix_lists(const StmtPrefixInfoList* source, StmtPrefixInfoList* destination);

// Under record security: keeps only the fully authorised statements of the chosen groups, drops
// the designs that cannot print without a group, and the entity-comparison designs refused.
void reconcile_designs_and_prefix_groups(std::vector<std::string>* groups, StmtPrefixInfoList* statements,
                                         std::vector<std::string>& run_names, DesignItemList& items,
                                         ECGroupList* ec_groups);
// Drops the designs whose verdict in the design cache is not 4.
void filter_designs_by_security(std::vector<std::string>& run_names, DesignItemList& items,
                                ECGroupList* ec_groups);
// Removes the design (a name without extension) from the run names and the design items.
void drop_design_from_run(std::vector<std::string>& run_names, const std::string& name,
                          DesignItemList& items);

// The fiscal dates of every entity the rows of the statements (and of every entity-comparison
// design) touch, each read once; every row is linked to its record.
PrefixDateList build_prefix_date_list(const StmtPrefixInfoList* statements, GlmDataFile* file,
                                      const ECGroupList* ec_groups);
void link_rows_to_fiscal_dates(const StmtPrefixInfoList& statements, GlmDataFile* file,
                               PrefixDateList& dates);
void read_entity_fiscal_dates(const PrefixPartner& row, PrefixDateList& dates, GlmDataFile* file);
