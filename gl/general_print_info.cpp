/*
 * Supplies the job record's clean-up and the lookups over its lists. The current entity-comparison
 * position selects a design's statements, and the name search walks those; pointers handed back
 * still belong to the job.
 */
#include "gl/general_print_info.h"

#include "gl/glm_data_file.h"
#include "model/accumulator_collection.h"
#include "platform/ledgcore_api.h"

void FiscalEntityRelease::operator()(glpoIFiscalEntityInfo* entity) const {
    if (entity != nullptr) {
        entity->Release();
    }
}

GeneralPrintInfo::GeneralPrintInfo() = default;

// Defined here, where the owned types are complete, as the unique pointers need that to delete
// them.
GeneralPrintInfo::~GeneralPrintInfo() = default;

const StmtPrefixInfoList* current_ec_prefix_lists(const GeneralPrintInfo& job) {
    // The sign is tested first, since a negative position would turn into a huge index when cast.
    if (job.m_current_ec_group < 0 || static_cast<size_t>(job.m_current_ec_group) >= job.m_ec_groups.size()) {
        return nullptr;
    }
    return &job.m_ec_groups[static_cast<size_t>(job.m_current_ec_group)]->stmt_prefix_lists;
}

const one_stmt_prefix_info* find_ec_statement_info(const GeneralPrintInfo& job, const std::string& group) {
    const StmtPrefixInfoList* lists = current_ec_prefix_lists(job);
    if (lists == nullptr) {
        return nullptr;
    }
    for (const auto& stmt : *lists) {
        if (stmt->name == group) {
            return stmt.get();
        }
    }
    return nullptr;
}

bool find_prefix_dates(const GeneralPrintInfo& job, const PrefixPartner& row, PrefixDateInfo*& out) {
    for (const auto& record : job.m_prefix_dates) {
        // List order decides between several matches; without one, the output pointer stays
        // untouched.
        if (record->m_prefix_a == row.m_prefix_a &&
            (record->m_prefix_b.empty() || record->m_prefix_b == row.m_prefix_b) &&
            (record->m_prefix_c.empty() || record->m_prefix_c == row.m_prefix_c)) {
            out = record.get();
            return true;
        }
    }
    return false;
}
