/*
 * Adds the accumulator's own values to an account range and carries them through comparison,
 * display texts and streams. The display texts are worked out from the stored codes at each call.
 * Both stream forms hold two version numbers, one for the base range and one for the added fields,
 * but in different order: Read and Write put the whole base range first, while ReadBorland meets
 * the accumulator version before it.
 */
#include "model/io_accum_acct_range_class.h"

#include <cstdint>

#include "model/budget_types.h"
#include "model/field_description_service.h"
#include "platform/core/text.h"

namespace {

constexpr std::int32_t kAccumRangeVersion = 1;

} // namespace

IOAccumAcctRangeClass::IOAccumAcctRangeClass(short baseOrFull, const std::string& fromAcct,
                                             const std::string& toAcct, short op, const std::string& glField,
                                             short budgetType, short budgetYearOffset)
    : IOAcctRangeClass(baseOrFull, fromAcct, toAcct), m_operator(op), m_glField(glField),
      m_budgetType(budgetType), m_budgetYearOffset(budgetYearOffset) {}

bool IOAccumAcctRangeClass::operator==(const IOAccumAcctRangeClass& other) const {
    // This hides the base operator, which is not virtual. Compared through IOAcctRangeClass
    // references, two ranges that differ only in operator or GL field would count as equal.
    return IOAcctRangeClass::operator==(other) && m_operator == other.m_operator &&
           m_glField == other.m_glField && m_budgetType == other.m_budgetType &&
           m_budgetYearOffset == other.m_budgetYearOffset;
}

void IOAccumAcctRangeClass::TranslateOperator(std::string& text) const {
    text = m_operator == SubtractOperator ? "-" : "+";
}

void IOAccumAcctRangeClass::TranslateGLField(const GlmDataFile* glm, std::string& text) const {
    text = describe_gl_field(m_glField, glm);
}

void IOAccumAcctRangeClass::TranslateBudgetType(std::string& text) const {
    text = translate_budget_type(m_budgetType);
}

void IOAccumAcctRangeClass::TranslateBudgetYearOffset(std::string& text) const {
    // The sign shows only for negative offsets: -1 gives "-1" and 1 gives "1".
    text = platform::format("%d", static_cast<int>(m_budgetYearOffset));
}

void IOAccumAcctRangeClass::Read(RecordStream& stream) {
    // The base part must be taken first, since Write puts it first. Read is not virtual, so a call
    // through an IOAcctRangeClass reference would stop after the base part and leave the
    // accumulator fields in the stream.
    IOAcctRangeClass::Read(stream);
    std::int32_t version = 0;
    read_long(version, stream, "accumulator range version number");
    read_short(m_operator, stream, "accumulator range operator");
    read_string(m_glField, stream, "accumulator range GL field");
    read_short(m_budgetType, stream, "accumulator range budget type");
    read_short(m_budgetYearOffset, stream, "accumulator range budget year offset");
}

void IOAccumAcctRangeClass::Write(RecordStream& stream) const {
    IOAcctRangeClass::Write(stream);
    write_long(kAccumRangeVersion, stream, "accumulator range version number");
    write_short(m_operator, stream, "accumulator range operator");
    write_string(m_glField, stream, "accumulator range GL field");
    write_short(m_budgetType, stream, "accumulator range budget type");
    write_short(m_budgetYearOffset, stream, "accumulator range budget year offset");
}

void IOAccumAcctRangeClass::ReadBorland(RecordStream& stream) {
    read_class_prefix(stream, "IOAccumAcctRangeClass");
    std::int32_t version = 0;
    read_long(version, stream, "accumulator range version number");
    // A version other than 1 ends the read here, before any member is set.
    if (version != kAccumRangeVersion) {
        throw ZVIOException("accumulator range version number");
    }
    // The base class's ReadBorland would look for a second class prefix, which this layout does
    // not have. This call also reads and checks the base range's own version number.
    IOAcctRangeClass::ReadBorlandBase(stream);
    read_short(m_operator, stream, "accumulator range operator");
    read_string(m_glField, stream, "accumulator range GL field");
    read_short(m_budgetType, stream, "accumulator range budget type");
    read_short(m_budgetYearOffset, stream, "accumulator range budget year offset");
    read_class_suffix(stream, "IOAccumAcctRangeClass");
}
