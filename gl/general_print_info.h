#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gl/accum_value.h"
#include "gl/stmt_prefix_info.h"
#include "platform/core/date.h"

class AccumulatorCollection;
class GlmDataFile;
class glpoIFiscalEntityInfo;

// Releases a GL fiscal-entity object through its root interface, exactly once.
struct FiscalEntityRelease {
    void operator()(glpoIFiscalEntityInfo* entity) const;
};
using FiscalEntityPtr = std::unique_ptr<glpoIFiscalEntityInfo, FiscalEntityRelease>;

// One design of the run, for each ".ZVD" entry of the run names.
struct ZVDesignItem {
    std::string name;               // without extension
    std::string second_name;        // kept empty
    bool entity_comparison = false; // entity-comparison design, or one naming prefix groups of its own
    std::unique_ptr<std::vector<std::string>> accum_names; // absent until the design names one
};

// The statements of one entity-comparison design.
struct ZVECGroupEntry {
    std::string design_name; // without extension
    StmtPrefixInfoList stmt_prefix_lists;
    bool authorized = true; // false when record security withholds one of its prefix groups
};

// The job record of one print run: the company's fiscal state, what the user chose, the statements
// the prefix groups yield, the designs to print, the accumulator values and the GL master file.
// Every print object receives it; the print run creates, fills and deletes it.
class GeneralPrintInfo {
public:
    GeneralPrintInfo();
    ~GeneralPrintInfo();
    GeneralPrintInfo(const GeneralPrintInfo&) = delete;
    GeneralPrintInfo& operator=(const GeneralPrintInfo&) = delete;

    std::int32_t m_fiscal_level = 0; // 0: company state held below; 1: fiscal dates per prefix
    std::int16_t m_current_period = 0;
    kvDate m_period_end_date;
    kvDate m_fiscal_year_date;
    bool m_thirteen_periods = false;
    FiscalEntityPtr m_fiscal_entity; // the company's, kept for the run
    // One per fiscal entity, sorted by A, B, C. The period questions add records while printing,
    // through a job record that the print objects hold as const.
    mutable PrefixDateList m_prefix_dates;
    bool m_no_prefix_group = true; // false once the prefix-group chooser has been shown
    // Chosen prefix-group names, ascending (case-sensitive), no duplicates; absent until chosen.
    std::unique_ptr<std::vector<std::string>> m_prefix_groups;
    std::unique_ptr<std::vector<std::string>> m_saved_prefix_groups; // before record security
    bool m_prefix_groups_saved = false;
    StmtPrefixInfoList m_stmt_prefix_lists; // one per statement to print
    // "name.ZVD" for one design, or "group.ZVN" followed by "design.ZVD" per design of the group.
    std::vector<std::string> m_run_names;
    std::unique_ptr<std::vector<std::string>> m_saved_run_names; // before record security
    bool m_run_names_saved = false;
    std::vector<std::unique_ptr<ZVDesignItem>> m_design_items; // one per ".ZVD" run name
    std::int16_t m_rollback = 0;                               // 0 to 25 periods
    AccumValueList m_accum_values; // the run's own values when it has no statement lists
    std::vector<std::unique_ptr<ZVECGroupEntry>> m_ec_groups; // ascending by design name
    std::int16_t m_current_ec_group = 0; // valid while the entity-comparison designs print
    std::unique_ptr<GlmDataFile> m_glm_file;
    // The run's accumulators: under record security the collection its verdicts were judged on,
    // shared with the record-security manager; otherwise read by the accumulator calculation.
    std::shared_ptr<AccumulatorCollection> m_accumulators;
};

// The statement lists of the entity-comparison design now printing; null when the current position
// lies outside the list.
const StmtPrefixInfoList* current_ec_prefix_lists(const GeneralPrintInfo& job);

// The statement of the current entity-comparison design whose prefix-group name equals the name
// (case-sensitive), or null.
const one_stmt_prefix_info* find_ec_statement_info(const GeneralPrintInfo& job, const std::string& group);

// The first fiscal-date record whose prefix A equals the row's and whose B and C each equal the row's
// or are empty.
bool find_prefix_dates(const GeneralPrintInfo& job, const PrefixPartner& row, PrefixDateInfo*& out);
