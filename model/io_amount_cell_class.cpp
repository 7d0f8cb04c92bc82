/*
 * Copies, compares and streams the cells of an Amount line. The account ranges are held through
 * unique pointers, so copying builds new range objects and comparing looks at the values behind
 * the pointers. Write puts out one fixed layout, which Read follows field for field; ReadBorland
 * also takes older layouts by leaving out groups of fields according to the version number. In
 * each layout the single fields come first, then the account ranges, then the total ids.
 */
#include "model/io_amount_cell_class.h"

#include <cstdint>

#include "model/record_version.h"

namespace {
// Write stamps this number on each cell and both readers refuse a version above it, so a change of
// layout has to keep all three in step.
constexpr std::int32_t kAmountCellVersion = 3;
// These mark the steps of the 4x layout. Version 1 has neither group of fields, version 2 adds the
// budget, expression and calculation fields, and version 3 adds the title and indent as well.
constexpr std::int32_t kFirst4xVersionWithExpression = 2;
constexpr std::int32_t kFirst4xVersionWithTitle = 3;
} // namespace

std::vector<std::unique_ptr<IOAcctRangeClass>>
copy_acct_ranges(const std::vector<std::unique_ptr<IOAcctRangeClass>>& ranges) {
    std::vector<std::unique_ptr<IOAcctRangeClass>> copies;
    copies.reserve(ranges.size());
    for (const auto& range : ranges) {
        // Each source pointer must be non-null, as it is dereferenced here. The copy is made as a
        // plain IOAcctRangeClass, whatever class the source object has.
        copies.push_back(std::make_unique<IOAcctRangeClass>(*range));
    }
    return copies;
}

// The members are listed by hand because the unique pointers rule out a default copy. A new member
// has to be added here too; if left out, it compiles and the copy starts with that member's
// default.
IOAmountCellClass::IOAmountCellClass(const IOAmountCellClass& other)
    : m_acctRanges(copy_acct_ranges(other.m_acctRanges)), m_columnID(other.m_columnID),
      m_overridePrintTest(other.m_overridePrintTest), m_printTest(other.m_printTest),
      m_overrideAcctRange(other.m_overrideAcctRange), m_overrideColumnField(other.m_overrideColumnField),
      m_overridingType(other.m_overridingType), m_genericOverrideField(other.m_genericOverrideField),
      m_budgetType(other.m_budgetType), m_budgetYearOffset(other.m_budgetYearOffset),
      m_expressionName(other.m_expressionName), m_expression(other.m_expression),
      m_calculationOpt(other.m_calculationOpt), m_title(other.m_title), m_indent(other.m_indent) {}

IOAmountCellClass::~IOAmountCellClass() = default;

bool IOAmountCellClass::AcctRangeMatches(const std::vector<std::unique_ptr<IOAcctRangeClass>>& ranges) const {
    if (ranges.size() != m_acctRanges.size()) {
        return false;
    }
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        // Position counts: the same two ranges in swapped order do not match, while two empty
        // lists do. The size test above keeps the index within both lists. The accounts are
        // compared with case, so "ab" and "AB" differ.
        if (*ranges[i] != *m_acctRanges[i]) {
            return false;
        }
    }
    return true;
}

void IOAmountCellClass::Read(RecordStream& stream) {
    std::int32_t version = 0;
    read_long(version, stream, "amount cell version number");
    // A newer record is refused before any member is set, since its fields may not line up with
    // the reads below.
    if (version_above(version, kAmountCellVersion)) {
        throw ZVIOException("amount cell version number");
    }
    read_short(m_columnID, stream, "amount cell column id");
    read_short(m_overridePrintTest, stream, "amount cell print test override");
    read_short(m_printTest, stream, "amount cell print test");
    read_short(m_overrideAcctRange, stream, "amount cell account range override");
    read_short(m_overrideColumnField, stream, "amount cell column field override");
    read_short(m_overridingType, stream, "amount cell overriding type");
    read_string(m_genericOverrideField, stream, "amount cell generic field");
    read_short(m_budgetType, stream, "amount cell budget type");
    read_short(m_budgetYearOffset, stream, "amount cell budget year offset");
    read_string(m_expressionName, stream, "amount cell expression name");
    read_string(m_expression, stream, "amount cell expression");
    read_short(m_calculationOpt, stream, "amount cell calculation option");
    read_string(m_title, stream, "amount cell title");
    read_short(m_indent, stream, "amount cell indent");
    read_counted_list(m_acctRanges, stream, kAcctRangeList, "amount cell account ranges");
    read_counted_list(m_totalIDs, stream, kTotalIdList, "amount cell total ids");
}

void IOAmountCellClass::Write(RecordStream& stream) const {
    // The fields carry no tags, so their order is the format. A field added, dropped or moved here
    // without the same change in Read would make Read take each later value from the wrong place.
    write_long(kAmountCellVersion, stream, "amount cell version number");
    write_short(m_columnID, stream, "amount cell column id");
    write_short(m_overridePrintTest, stream, "amount cell print test override");
    write_short(m_printTest, stream, "amount cell print test");
    write_short(m_overrideAcctRange, stream, "amount cell account range override");
    write_short(m_overrideColumnField, stream, "amount cell column field override");
    write_short(m_overridingType, stream, "amount cell overriding type");
    write_string(m_genericOverrideField, stream, "amount cell generic field");
    write_short(m_budgetType, stream, "amount cell budget type");
    write_short(m_budgetYearOffset, stream, "amount cell budget year offset");
    write_string(m_expressionName, stream, "amount cell expression name");
    write_string(m_expression, stream, "amount cell expression");
    write_short(m_calculationOpt, stream, "amount cell calculation option");
    write_string(m_title, stream, "amount cell title");
    write_short(m_indent, stream, "amount cell indent");
    write_counted_list(m_acctRanges, stream, kAcctRangeList, "amount cell account ranges");
    write_counted_list(m_totalIDs, stream, kTotalIdList, "amount cell total ids");
}

void IOAmountCellClass::ReadBorland(RecordStream& stream) {
    read_class_prefix(stream, "IOAmountCellClass");
    std::int32_t version = 0;
    read_long(version, stream, "amount cell version number");
    if (version_above(version, kAmountCellVersion)) {
        throw ZVIOException("amount cell version number");
    }
    read_short(m_columnID, stream, "amount cell column id");
    read_short(m_overridePrintTest, stream, "amount cell print test override");
    read_short(m_printTest, stream, "amount cell print test");
    read_short(m_overrideAcctRange, stream, "amount cell account range override");
    read_short(m_overrideColumnField, stream, "amount cell column field override");
    read_short(m_overridingType, stream, "amount cell overriding type");
    read_string(m_genericOverrideField, stream, "amount cell generic field");
    // Fields that a version lacks keep the values the cell already has. In a new cell these are
    // budget type 1, year offset 0, empty expression texts and kCalculateThenAdd; a cell that was
    // filled before keeps its earlier values.
    if (version_has(version, kFirst4xVersionWithExpression)) {
        read_short(m_budgetType, stream, "amount cell budget type");
        read_short(m_budgetYearOffset, stream, "amount cell budget year offset");
        read_string(m_expressionName, stream, "amount cell expression name");
        read_string(m_expression, stream, "amount cell expression");
        read_short(m_calculationOpt, stream, "amount cell calculation option");
    }
    // A version 2 record goes from the calculation option straight to the lists. Reading a title
    // there would consume the start of the account range list.
    if (version_has(version, kFirst4xVersionWithTitle)) {
        read_string(m_title, stream, "amount cell title");
        read_short(m_indent, stream, "amount cell indent");
    }
    // Both lists are read for each accepted version, outside the version tests. They go through
    // the 4x list reader, not the read_counted_list that Read uses, and must be finished before
    // the class suffix is read.
    read_4x_counted_list(m_acctRanges, stream, kAcctRangeList, "amount cell account ranges");
    read_4x_counted_list(m_totalIDs, stream, kTotalIdList, "amount cell total ids");
    read_class_suffix(stream, "IOAmountCellClass");
}
