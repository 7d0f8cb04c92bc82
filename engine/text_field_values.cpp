// The texts of the text fields of a Text instruction: dates, period and quarter numbers, the report's
// date, time and page number, the company, the data folder and the design's file, prefix, partner
// and fiscal-entity data, the statement's prefix group and accumulator values.

#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

#include "engine/amount_text.h"
#include "engine/report.h"
#include "engine/stmt_des.h"
#include "engine/text_instr_class.h"
#include "gl/account_keys.h"
#include "gl/fiscal_entity.h"
#include "gl/fiscal_periods.h"
#include "gl/general_print_info.h"
#include "gl/gl_partner_cursor.h"
#include "gl/glm_data_file.h"
#include "gl/partner_statements.h"
#include "gl/prefix_cursor.h"
#include "model/date_format.h"
#include "model/io_stmt_des.h"
#include "model/io_text_chunk_class.h"
#include "model/rounding.h"
#include "platform/core/company.h"
#include "platform/core/date.h"
#include "platform/core/text.h"
#include "platform/kvio/kvio_control.h"
#include "platform/ledgcore_api.h"

// Turns a text field's number into the text it prints, with BuildTextFieldUsingID choosing the
// route. Dates go through settled_date, which asks the company's entity at fiscal level 0 and
// otherwise makes the statement's rows agree in prefix_date; entity_date then expresses rollback
// and quarter as one offset in periods from a period end. Prefix, partner and fiscal-entity data
// go through a TextBuilder, which gathers one text per row and drops it on disagreement. On an
// entity-comparison design the current group's statements replace the statement passed in. Period,
// quarter and accumulator values that cannot be settled show as asterisks.
short quarter_end_period(short p, bool thirteen) {
    // Integer division groups the periods by three: 1 to 3 give 3, 4 to 6 give 6, 10 to 12 give
    // 12, and 13 gives 15.
    const auto end = static_cast<short>(((p - 1) / 3 + 1) * 3);
    // In a thirteen-period year the last quarter runs from 10 to 13, so both the 12 and the 15
    // computed above become 13.
    return thirteen && end >= 12 ? static_cast<short>(13) : end;
}

// Gives the last period before the quarter of p, not the quarter's first period: 5 gives 3. The
// period end it leads to is the day before the quarter starts, and entity_date adds that day.
short quarter_begin_period(short p, bool thirteen) {
    const auto c = static_cast<short>(((p - 1) / 3) * 3);
    // Of the periods 1 to 13, 13 alone computes to 12. It belongs to the quarter that follows
    // period 9, as periods 10 to 12 do.
    if (c == 12) {
        return 9;
    }
    // The first quarter follows the last period of the previous year, so the result is larger than
    // p here. Subtracting p from it would move forward in time, which is why
    // fe_rollback_quarter_begin treats periods up to 3 on its own.
    if (c == 0) {
        return thirteen ? static_cast<short>(13) : static_cast<short>(12);
    }
    return c;
}

namespace {

// The period of the period end `rollback` periods before `periodEnd`, and that end; 0 when the
// entity cannot answer.
short rolled_back_period_of(glpoIFiscalEntityInfo& entity, const kvDate& periodEnd, short rollback) {
    // Shifts count forward, so going back needs the negated rollback.
    kvDate shifted;
    if (!entity.ShiftPeriodEndDate(periodEnd, static_cast<short>(-rollback), shifted)) {
        return 0;
    }
    kvDate end;
    return entity.GetPeriodOfDate(shifted, end);
}

} // namespace

// Finds the quarter's end by a single shift from periodEnd, the end of the period before any
// rollback. The parameter period is read only without a rollback; otherwise the period is looked
// up from the shifted date.
bool fe_rollback_quarter_end(glpoIFiscalEntityInfo& entity, const kvDate& periodEnd, short rollback,
                             bool thirteen, short period, kvDate& out) {
    short offset = 0;
    if (rollback <= 0) {
        // Period 5 gives 6 - 5 = 1, one period forward; a period that already closes its quarter
        // gives 0.
        offset = static_cast<short>(quarter_end_period(period, thirteen) - period);
    } else {
        const short p = rolled_back_period_of(entity, periodEnd, rollback);
        // The offset still counts from the original periodEnd, so it holds the way back and the
        // way forward to the quarter's end. From period 8 with a rollback of 3, p is 5 and the
        // offset is 6 - 3 - 5 = -2, which lands on period 6.
        offset = static_cast<short>(quarter_end_period(p, thirteen) - rollback - p);
    }
    return entity.ShiftPeriodEndDate(periodEnd, offset, out);
}

// Yields the end of the period before the quarter, so a caller that wants the quarter's first day
// must add one day.
bool fe_rollback_quarter_begin(glpoIFiscalEntityInfo& entity, const kvDate& periodEnd, short rollback,
                               bool thirteen, short period, kvDate& out) {
    short offset = 0;
    if (rollback <= 0) {
        // In the first quarter, going back as many periods as have passed lands on the previous
        // year's last period: period 2 gives -2. Later quarters take the difference, so period 8
        // gives 6 - 8 = -2, the end of period 6.
        offset = period <= 3 ? static_cast<short>(-period)
                             : static_cast<short>(quarter_begin_period(period, thirteen) - period);
    } else {
        const short p = rolled_back_period_of(entity, periodEnd, rollback);
        // The same two cases for the rolled-back period, with the rollback added to the way back.
        // From period 8 with a rollback of 3, p is 5 and the offset is 3 - 3 - 5 = -5, the end of
        // period 3.
        offset = p <= 3 ? static_cast<short>(-rollback - p)
                        : static_cast<short>(quarter_begin_period(p, thirteen) - rollback - p);
    }
    return entity.ShiftPeriodEndDate(periodEnd, offset, out);
}

// Starts from the period end the entity itself holds, not from one the caller passes, so the
// entity must be opened on the right account first.
bool get_rollback_fiscal_date(glpoIFiscalEntityInfo& entity, short rollback, bool ending, kvDate& out) {
    kvDate shifted;
    // The shift comes before the year is looked up because a rollback can cross into an earlier
    // fiscal year, whose bounds are then the ones wanted.
    if (!entity.ShiftPeriodEndDate(entity.GetPeriodEndDate(), static_cast<short>(-rollback), shifted)) {
        return false;
    }
    return ending ? entity.GetFiscalYearEnd(shifted, out) : entity.GetFiscalYearBegin(shifted, out);
}

namespace {

enum class DateKind { PeriodEnd, QuarterEnd, QuarterBegin, FiscalYearEnd, FiscalYearBegin };

bool is_ec_design(const StmtDes* design) {
    return design != nullptr && design->IsEntityComparisonStmt();
}

// Without a GL file the number is 0, and callers pass that on to the entity's Open.
unsigned short gl_file_number(const GeneralPrintInfo& job) {
    return job.m_glm_file != nullptr ? static_cast<unsigned short>(job.m_glm_file->GetFileNumber())
                                     : static_cast<unsigned short>(0);
}

// The date of one kind for an entity whose period `period` ends on `periodEnd`, `rollback` periods
// back. The empty date when the entity cannot answer.
kvDate entity_date(glpoIFiscalEntityInfo& entity, DateKind kind, const kvDate& periodEnd, short rollback,
                   bool thirteen, short period) {
    kvDate out;
    bool ok = false;
    switch (kind) {
    case DateKind::PeriodEnd:
        // This is the one case answered without asking the entity, and prefix_date relies on it
        // when it decides whether an entity is needed.
        if (rollback <= 0) {
            return periodEnd;
        }
        ok = entity.ShiftPeriodEndDate(periodEnd, static_cast<short>(-rollback), out);
        break;
    case DateKind::QuarterEnd:
        ok = fe_rollback_quarter_end(entity, periodEnd, rollback, thirteen, period, out);
        break;
    case DateKind::QuarterBegin:
        ok = fe_rollback_quarter_begin(entity, periodEnd, rollback, thirteen, period, out);
        if (ok) {
            // The shift gave the last day before the quarter; one day more is its first day. This
            // is done only after success, so no offset is applied to a date that was never found.
            xd_offset_date(out, 0, 1);
        }
        break;
    case DateKind::FiscalYearEnd:
    case DateKind::FiscalYearBegin:
        // periodEnd, thirteen and period play no part for fiscal years, since the entity's own
        // period end is used.
        ok = get_rollback_fiscal_date(entity, rollback, kind == DateKind::FiscalYearEnd, out);
        break;
    }
    // A failed call may leave something in out, so the empty date is returned in its place.
    return ok ? out : kvDate();
}

// The statement whose prefixes the dates and the period follow: the first statement of the
// current entity-comparison group on such a design, else the statement printing.
const one_stmt_prefix_info* date_statement(const StmtDes* design, const one_stmt_prefix_info* info,
                                           const GeneralPrintInfo& job) {
    if (!is_ec_design(design)) {
        return info;
    }
    const StmtPrefixInfoList* lists = current_ec_prefix_lists(job);
    // The first statement alone stands for the group here, while scan_ec_prefixes_for_period
    // compares the periods of all of them.
    return lists != nullptr && !lists->empty() ? lists->front().get() : nullptr;
}

// The date of a statement's rows; the rows must agree, else there is none.
std::optional<kvDate> prefix_date(const one_stmt_prefix_info& stmt, const GeneralPrintInfo& job,
                                  DateKind kind, short rollback) {
    // One entity object serves the whole loop and is opened again for each row's account key.
    FiscalEntityPtr entity = make_fiscal_entity();
    std::optional<kvDate> reference;
    bool first = true;
    for (const auto& row : stmt.rows) {
        const bool isFirst = first;
        // The flag drops before any skip below, so only the row in first place can set the
        // reference.
        first = false;
        PrefixDateInfo* dates = nullptr;
        // A row without date information is passed over and does not count as a disagreement.
        if (row == nullptr || !find_prefix_dates(job, *row, dates) || dates == nullptr) {
            continue;
        }
        // A plain period end comes straight from the row's date information; a quarter, a fiscal
        // year or a rollback needs the fiscal calendar.
        const bool needsEntity = kind != DateKind::PeriodEnd || rollback > 0;
        const bool opened =
            entity != nullptr &&
            entity->Open(gl_file_number(job),
                         build_acct_key(row->m_prefix_a, row->m_prefix_b, row->m_prefix_c, "", ""), 0);
        const bool fiscalYear = kind == DateKind::FiscalYearEnd || kind == DateKind::FiscalYearBegin;
        // A fiscal-year row whose entity did not open is skipped. For the other kinds that need
        // the entity, such a row keeps an empty date and takes part in the comparison below.
        if (fiscalYear && !opened) {
            continue;
        }
        kvDate date;
        if (!needsEntity) {
            date = dates->m_period_end_date;
        } else if (opened) {
            date = entity_date(*entity, kind, dates->m_period_end_date, rollback, dates->m_thirteen_periods,
                               dates->m_period);
        }
        if (isFirst) {
            reference = date;
            continue;
        }
        // If the first row was skipped there is no reference, and later rows are measured against
        // the empty date. One differing date ends the search with no result: rows ending on March
        // 31 and April 30 give none.
        const kvDate against = reference.value_or(kvDate());
        if (!(date == against)) {
            return std::nullopt;
        }
    }
    return reference;
}

// The date of one kind for the statement, or for the company at fiscal level 0; empty when it is
// not settled.
kvDate settled_date(const StmtDes* design, const one_stmt_prefix_info* info, const GeneralPrintInfo* job,
                    DateKind kind, short rollback) {
    if (job == nullptr) {
        return {};
    }
    // At level 0 the whole company shares one fiscal calendar, so the run's own period data are
    // used and no prefix row is read.
    if (job->m_fiscal_level == 0) {
        if (job->m_fiscal_entity == nullptr) {
            return {};
        }
        return entity_date(*job->m_fiscal_entity, kind, job->m_period_end_date, rollback,
                           job->m_thirteen_periods, job->m_current_period);
    }
    const one_stmt_prefix_info* stmt = date_statement(design, info, *job);
    if (stmt == nullptr) {
        return {};
    }
    return prefix_date(*stmt, *job, kind, rollback).value_or(kvDate());
}

DateFormatOpts date_format(const StmtDes* design) {
    const IOStmtDes* record = design != nullptr ? design->GetDesign() : nullptr;
    return record != nullptr ? record->GetDateFormatA() : DateFormatOpts{};
}

// An unsettled date is still passed to format_date, as the empty date; period_beginning_text
// returns before formatting instead.
std::string date_text(const StmtDes* design, const one_stmt_prefix_info* info, const GeneralPrintInfo* job,
                      DateKind kind) {
    const short rollback = job != nullptr ? job->m_rollback : static_cast<short>(0);
    return format_date(date_format(design), settled_date(design, info, job, kind, rollback));
}

std::string period_beginning_text(const StmtDes* design, const one_stmt_prefix_info* info,
                                  const GeneralPrintInfo* job) {
    if (job == nullptr) {
        return {};
    }
    // The start of a period is the day after the previous one ends, hence one period more of
    // rollback. With monthly periods, no rollback and a period ending June 30, this finds May 31
    // and the added day gives June 1.
    kvDate date =
        settled_date(design, info, job, DateKind::PeriodEnd, static_cast<short>(job->m_rollback + 1));
    // An unsettled date must leave here, before the day is added to it.
    if (date.IsEmpty()) {
        return {};
    }
    xd_offset_date(date, 0, 1);
    return format_date(date_format(design), date);
}

// The rolled-back period of the current entity-comparison group: the statements must agree on it.
short scan_ec_prefixes_for_period(const GeneralPrintInfo& job) {
    const StmtPrefixInfoList* lists = current_ec_prefix_lists(job);
    if (lists == nullptr) {
        return 0;
    }
    // 0 doubles as "no reference yet", so leading statements without a period are passed over: 0,
    // 5, 5 gives 5. A 0 after a real period counts as a difference, so 5, 0 gives 0, as does 5, 6.
    short reference = 0;
    short last = 0;
    for (const auto& stmt : *lists) {
        last = get_rolled_back_period(stmt.get(), job);
        if (reference == 0) {
            reference = last;
        } else if (last != reference) {
            return 0;
        }
    }
    return last;
}

short period_number(const StmtDes* design, const one_stmt_prefix_info* info, const GeneralPrintInfo* job) {
    if (job == nullptr) {
        return 0;
    }
    return is_ec_design(design) ? scan_ec_prefixes_for_period(*job) : get_rolled_back_period(info, *job);
}

// Period 0 means that none was settled, or that the statements disagreed, and prints as two
// asterisks.
std::string period_text(short period) {
    return period > 0 ? std::to_string(period) : std::string("**");
}

std::string quarter_text(short period) {
    if (period <= 0) {
        return "*";
    }
    // Division rounded up: period 7 gives 2 + 1 = 3 and period 6 gives 2. Period 13 gives 5, which
    // the cap turns into quarter 4.
    int quarter = period / 3 + (period % 3 != 0 ? 1 : 0);
    quarter = quarter > 4 ? 4 : quarter;
    return std::to_string(quarter);
}

// The accumulator values the element reads: those of its entity-comparison group on such a design,
// else the statement's, or the run's own without a statement.
const AccumValueList* accum_values(const IOTextChunkClass& chunk, const StmtDes* design,
                                   const one_stmt_prefix_info* info, const GeneralPrintInfo* job) {
    if (is_ec_design(design)) {
        const one_stmt_prefix_info* stmt =
            job != nullptr ? find_ec_statement_info(*job, chunk.GetECPrefixGrpName()) : nullptr;
        // A group that is not found gives no values; there is no fallback to the statement or to
        // the run on such a design.
        return stmt != nullptr ? stmt->accum_values.get() : nullptr;
    }
    if (info != nullptr) {
        return info->accum_values.get();
    }
    return job != nullptr ? &job->m_accum_values : nullptr;
}

std::string accum_text(const IOTextChunkClass& chunk, StmtDes* design, const one_stmt_prefix_info* info,
                       const GeneralPrintInfo* job) {
    const AccumValueList* values = accum_values(chunk, design, info, job);
    const AccumValue* found = nullptr;
    if (values != nullptr) {
        // The run merges accumulator names without regard to case, so a design may write a name
        // in a case of its own.
        for (const AccumValue& entry : *values) {
            if (platform::equalsNoCase(entry.name, chunk.GetAccumName())) {
                found = &entry;
                break;
            }
        }
    }
    // An accumulator that is missing and one marked invalid look the same in print, and neither is
    // shown as zero.
    if (found == nullptr || !found->valid) {
        return "*******";
    }
    double value = found->value;
    const std::string zero = design != nullptr ? design->GetZeroPrintString() : std::string();
    std::string text;
    if (chunk.GetAccumColumnType() == ColumnCurrency) {
        const IOStmtDes* record = design != nullptr ? design->GetDesign() : nullptr;
        const RoundToNearestOpts round =
            record != nullptr ? record->GetRoundToNearestOpt() : RoundToNearestOpts{};
        // Rounding comes before the tests for zero and for a negative value. A small amount that
        // rounds to 0 therefore prints the design's zero text and gets no abnormal mask.
        if (round != 0) {
            value = round_to_place(static_cast<short>(round), value);
        }
        text = value == 0 ? zero : format_amount_text(value, ColumnCurrency, design, -1);
    } else {
        // Units are not rounded here; the element's own number of decimal places goes to the
        // formatter.
        text = value == 0 ? zero
                          : format_amount_text(value, ColumnUnits, design,
                                               static_cast<short>(chunk.GetUnitsDecimalPlaces()));
    }
    if (value < 0) {
        wrap_abnormal_mask(text, design);
    }
    return text;
}

// Reads one text of the statement (or of each statement of an entity-comparison group) from the
// GL; the statement's rows, and the statements of a group, must agree on it.
class TextBuilder {
public:
    // Both pointers are borrowed and must outlive the builder. When both are given, the list wins
    // over the statement.
    TextBuilder(const one_stmt_prefix_info* stmt, const StmtPrefixInfoList* ecList)
        : m_stmt(stmt), m_ecList(ecList) {}
    TextBuilder(const TextBuilder&) = delete;
    TextBuilder& operator=(const TextBuilder&) = delete;
    virtual ~TextBuilder() = default;

    std::string Build() {
        std::string text;
        // IsValid runs before the source is chosen because an override may change m_stmt and
        // m_ecList, as FiscalEntityTextBuilder does. PostProcess comes last and sees the one
        // agreed text, so a subclass can gather keys per row and read the record just once.
        if (IsValid()) {
            if (m_ecList != nullptr) {
                text = ByList(*m_ecList);
            } else if (m_stmt != nullptr) {
                text = ByOne(*m_stmt);
            } else {
                text = Default();
            }
            // This runs for an empty text too, so overrides that look up a record test for that
            // first.
            PostProcess(text);
        }
        return text;
    }

protected:
    virtual bool IsValid() { return true; }
    virtual std::string Default() { return {}; }
    // Returns either the final text or a key that PostProcess replaces. The choice decides what
    // the rows must agree on.
    virtual std::string RowText(const PrefixPartner& row) = 0;
    virtual void PostProcess(std::string& /*text*/) {}

    const one_stmt_prefix_info* m_stmt;
    const StmtPrefixInfoList* m_ecList;

private:
    std::string ByList(const StmtPrefixInfoList& list) {
        std::string common;
        bool first = true;
        for (const auto& stmt : list) {
            // A null statement counts as an empty text, so it disagrees with a statement that has
            // one. A statement whose own rows differ also arrives here as empty.
            const std::string text = stmt != nullptr ? ByOne(*stmt) : std::string();
            if (first) {
                common = text;
                first = false;
            } else if (text != common) {
                return {};
            }
        }
        return common;
    }
    std::string ByOne(const one_stmt_prefix_info& stmt) {
        std::string common;
        bool first = true;
        for (const auto& row : stmt.rows) {
            // Rows giving "10" and "10" yield "10", while "10" and "20" yield nothing. A null row
            // counts as empty, and a statement without rows gives an empty text.
            const std::string text = row != nullptr ? RowText(*row) : std::string();
            if (first) {
                common = text;
                first = false;
            } else if (text != common) {
                return {};
            }
        }
        return common;
    }
};

// The address lines a prefix or a partner record has, in the order of their text fields: first and
// second address line, city, state, zip (0 to 4); any other index gives no text.
template <typename Cursor> std::string address_line(const Cursor& cursor, int index) {
    switch (index) {
    case 0:
        return cursor.GetAddress1();
    case 1:
        return cursor.GetAddress2();
    case 2:
        return cursor.GetCity();
    case 3:
        return cursor.GetState();
    case 4:
        return cursor.GetZip();
    default:
        return {};
    }
}

// A prefix's description or address line, at level 0 (A), 1 (A+B) or 2 (A+B+C).
class PrefixDataTextBuilder final : public TextBuilder {
public:
    PrefixDataTextBuilder(const one_stmt_prefix_info* stmt, int level, int item, const GlmDataFile* glm)
        : TextBuilder(stmt, nullptr), m_level(level), m_item(item), m_glm(glm) {}

protected:
    // Gives the key, not the printed text, so rows with different prefixes disagree even if their
    // descriptions happen to be equal.
    std::string RowText(const PrefixPartner& row) override {
        switch (m_level) {
        case 0:
            return row.m_prefix_a;
        case 1:
            return build_ab_key(row.m_prefix_a, row.m_prefix_b);
        case 2:
            return build_abc_key(row.m_prefix_a, row.m_prefix_b, row.m_prefix_c);
        default:
            return {};
        }
    }
    void PostProcess(std::string& text) override {
        if (text.empty()) {
            return;
        }
        std::unique_ptr<PrefixCursor> cursor;
        // The cursor must match the level RowText built the key for, since each kind takes a key
        // of its own length.
        if (m_level == 0) {
            cursor = std::make_unique<PrefixACursor>(kvAlpha(text), m_glm);
        } else if (m_level == 1) {
            cursor = std::make_unique<PrefixBCursor>(kvAlpha(text), m_glm);
        } else {
            cursor = std::make_unique<PrefixCCursor>(kvAlpha(text), m_glm);
        }
        // Clearing the text keeps the bare key from being printed when the record cannot be read.
        if (cursor->FetchEQ(false) != kvioStatus::OK) {
            text.clear();
            return;
        }
        // Item 0 is the description; items 1 to 5 move down by one to the address indexes 0 to 4.
        text = m_item == 0 ? std::string(cursor->GetDescription()) : address_line(*cursor, m_item - 1);
    }

private:
    int m_level;
    int m_item;
    const GlmDataFile* m_glm;
};

// The partner's number, name, address lines or federal ID.
class PartnerDataTextBuilder final : public TextBuilder {
public:
    PartnerDataTextBuilder(const one_stmt_prefix_info* stmt, const StmtPrefixInfoList* ecList, int item,
                           const GlmDataFile* glm)
        : TextBuilder(stmt, ecList), m_item(item), m_glm(glm) {}

protected:
    // The partners within a row must agree before the rows are compared: 3 and 3 give "3", 3 and 4
    // give nothing, and so does a row without partners.
    std::string RowText(const PrefixPartner& row) override {
        std::string common;
        bool first = true;
        for (const std::int32_t partner : row.m_partners) {
            const std::string text = std::to_string(partner);
            if (first) {
                common = text;
                first = false;
            } else if (text != common) {
                return {};
            }
        }
        return common;
    }
    void PostProcess(std::string& text) override {
        // Item 0 leaves here with the partner number as its text. The empty test keeps a missing
        // partner from being looked up as number 0.
        if (m_item < 1 || m_item > 7 || text.empty()) {
            return;
        }
        // The text is always a partner number this builder wrote.
        GLPartnerCursor cursor(kvNum<long>(std::atol(text.c_str())), m_glm);
        if (cursor.FetchEQ(false) != kvioStatus::OK) {
            text.clear();
            return;
        }
        if (m_item == 1) {
            text = cursor.GetName();
        } else if (m_item == 7) {
            text = cursor.GetFederalID();
        } else {
            // Items 2 to 6 map to the address indexes 0 to 4, between the name at 1 and the
            // federal ID at 7.
            text = address_line(cursor, m_item - 2);
        }
    }

private:
    int m_item;
    const GlmDataFile* m_glm;
};

// The federal ID (item 1) or other ID (item 0) of the statement's fiscal entity.
class FiscalEntityTextBuilder final : public TextBuilder {
public:
    FiscalEntityTextBuilder(const one_stmt_prefix_info* stmt, const StmtPrefixInfoList* ecList, int item,
                            unsigned short fileNumber)
        : TextBuilder(stmt, ecList), m_item(item), m_fileNumber(fileNumber) {}

protected:
    // The entity is created here rather than in the constructor, so Build can give an empty text
    // when there is none.
    bool IsValid() override {
        m_entity = make_partner_entity();
        if (m_entity == nullptr) {
            return false;
        }
        if (m_entity->Open(m_fileNumber, "", 0) && m_entity->GetLevel() == 1) {
            // The company is the one fiscal entity: its IDs whatever the prefixes.
            m_stmt = nullptr;
            // With both sources cleared, Build falls through to Default, which looks up the
            // company's IDs.
            m_ecList = nullptr;
        }
        return true;
    }
    std::string Default() override { return LookupEntity(""); }
    // Returns the ID itself and not a key, so rows of different entities still agree when their
    // IDs are equal. PostProcess is left at its empty default.
    std::string RowText(const PrefixPartner& row) override {
        return LookupEntity(build_acct_key(row.m_prefix_a, row.m_prefix_b, row.m_prefix_c, "", ""));
    }

private:
    std::string LookupEntity(const std::string& key) {
        // The same entity is opened again for each key, so the result holds strings and nothing
        // tied to an earlier row.
        if (m_entity == nullptr || !m_entity->Open(m_fileNumber, key, 0)) {
            return {};
        }
        return m_item == 1 ? m_entity->GetFederalID() : m_entity->GetOtherID();
    }

    int m_item;
    unsigned short m_fileNumber;
    PartnerEntityPtr m_entity;
};

const GlmDataFile* glm_of(const GeneralPrintInfo* job) {
    return job != nullptr ? job->m_glm_file.get() : nullptr;
}

// Null on an ordinary design, which makes a TextBuilder read the statement it was given.
const StmtPrefixInfoList* ec_list(const StmtDes* design, const GeneralPrintInfo* job) {
    return is_ec_design(design) && job != nullptr ? current_ec_prefix_lists(*job) : nullptr;
}

std::string page_number_text(const Report* report) {
    return report != nullptr ? std::to_string(report->GetPageNum()) : std::string();
}

// The comparison is on text, so "1" alone takes the singular: "For the 1 Month Ended ", "For the 6
// Months Ended ". An unsettled number such as "**" takes the plural.
std::string plural_phrase(const std::string& number, const char* one, const char* many) {
    return "For the " + number + (number == "1" ? one : many);
}

} // namespace

// pageNumberField is set to true for field 113 and otherwise left as it was, so the caller must
// initialize it. An ID that no branch handles gives an empty text.
std::string TextInstrClass::BuildTextFieldUsingID(const IOTextChunkClass& chunk, StmtDes* design,
                                                  const one_stmt_prefix_info* info,
                                                  const GeneralPrintInfo* job, const Report* report,
                                                  bool& pageNumberField) {
    const unsigned short id = chunk.GetTextFieldID();
    const IOStmtDes* record = design != nullptr ? design->GetDesign() : nullptr;
    switch (id) {
    case 1:
        return "For the Month Ended " + date_text(design, info, job, DateKind::PeriodEnd);
    case 2:
        return "For the Period Ended " + date_text(design, info, job, DateKind::PeriodEnd);
    case 3:
        return "For the Quarter Ended " + date_text(design, info, job, DateKind::QuarterEnd);
    case 4:
        return plural_phrase(period_text(period_number(design, info, job)), " Month Ended ",
                             " Months Ended ") +
               date_text(design, info, job, DateKind::PeriodEnd);
    case 5:
        return plural_phrase(period_text(period_number(design, info, job)), " Period Ended ",
                             " Periods Ended ") +
               date_text(design, info, job, DateKind::PeriodEnd);
    case 6:
        return plural_phrase(quarter_text(period_number(design, info, job)), " Quarter Ended ",
                             " Quarters Ended ") +
               date_text(design, info, job, DateKind::QuarterEnd);
    case 100: {
        xcControlDef control;
        // If the control record cannot be read, the company name is left empty.
        return xc_get_control_def(control) == kvioStatus::OK ? control.company_name : std::string();
    }
    case 101:
        return period_text(period_number(design, info, job));
    case 102:
        return quarter_text(period_number(design, info, job));
    case 103: {
        kvDate today;
        xd_get_date(today);
        return format_date(date_format(design), today);
    }
    case 104:
        return date_text(design, info, job, DateKind::PeriodEnd);
    case 105:
        return period_beginning_text(design, info, job);
    case 106:
        return date_text(design, info, job, DateKind::QuarterEnd);
    case 107:
        return date_text(design, info, job, DateKind::QuarterBegin);
    case 108:
        return date_text(design, info, job, DateKind::FiscalYearEnd);
    case 109:
        return date_text(design, info, job, DateKind::FiscalYearBegin);
    case 110:
        return record != nullptr ? record->GetFilename() : std::string();
    case 111: {
        kvTime now;
        xd_get_time(now);
        return now.Format(true);
    }
    case 112:
        // The path is cut to at most 255 characters; a shorter one passes unchanged.
        return xdf_get_global_data_folder().substr(0, 255);
    case 113:
        // Set before the first-page test, so the caller learns that this is a page number even
        // when the design hides it on the first page. Field 2000 prints the number without the
        // flag and without that test.
        pageNumberField = true;
        if (report != nullptr && report->FirstPage() && record != nullptr &&
            record->GetPrintPageNumOn1stPg() == 0) {
            return {};
        }
        return page_number_text(report);
    case kAccumulatorTextField:
        return accum_text(chunk, design, info, job);
    case 2000:
        return page_number_text(report);
    case 3000:
        // A group on an entity-comparison design can hold several statements, so no single name or
        // description is given there.
        return !is_ec_design(design) && info != nullptr ? info->name : std::string();
    case 3001:
        return !is_ec_design(design) && info != nullptr ? info->description : std::string();
    case 3002:
    case 3003:
        return FiscalEntityTextBuilder(info, ec_list(design, job), id == 3002 ? 1 : 0,
                                       job != nullptr ? gl_file_number(*job) : static_cast<unsigned short>(0))
            .Build();
    default:
        break;
    }
    // The hundreds give the level and the rest the item: 304 is level 1, item 4, the state of an
    // A+B prefix. The remainder test keeps out numbers such as 206 or 399, which have no item.
    if (id >= 200 && id <= 405 && id % 100 <= 5) {
        if (is_ec_design(design)) {
            return {};
        }
        return PrefixDataTextBuilder(info, id / 100 - 2, id % 100, glm_of(job)).Build();
    }
    // Field 499 is the partner number itself, 500 the name, 501 to 505 the address parts and 506
    // the federal ID. Unlike the prefix fields, these also work on an entity-comparison design,
    // where the group's statements must agree on the partner.
    if (id >= 499 && id <= 506) {
        return PartnerDataTextBuilder(info, ec_list(design, job), id - 499, glm_of(job)).Build();
    }
    return {};
}
