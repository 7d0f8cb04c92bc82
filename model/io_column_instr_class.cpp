/*
 * Copies, loads and stores the Column instruction, and builds its print object by handing the
 * column definitions to a builder in list order. Horizontal totals refer to columns by their place
 * in that list, so the copy keeps the order, and removing a column calls for
 * FixHorizontalTotalsAfterDelete afterwards. Write must put the fields down in the order in which
 * Read takes them up, the base part first.
 */
#include "model/io_column_instr_class.h"

#include <algorithm>
#include <cstdint>

#include "model/record_version.h"

namespace {
constexpr std::int32_t kColumnInstrVersion = 1;
}

IOColumnInstrClass::IOColumnInstrClass(const IOColumnInstrClass& other)
    : IOInstrClass(other), m_maxNumHeadingLines(other.m_maxNumHeadingLines) {
    m_columnDefs.reserve(other.m_columnDefs.size());
    // Every definition is copied into an object of its own, so the two instructions do not share
    // columns and each frees its own. An entry must not be null, as it is dereferenced here.
    for (const auto& column : other.m_columnDefs) {
        m_columnDefs.push_back(std::make_unique<IOColumnDefClass>(*column));
    }
}

IOColumnInstrClass::~IOColumnInstrClass() = default;

ProcessObjectPtr IOColumnInstrClass::CreateProcessObject() {
    ProcessObjectFactory* factory = process_object_factory();
    if (factory == nullptr) {
        return nullptr;
    }
    std::unique_ptr<ColumnInstrBuilder> builder = factory->BeginColumnInstrClass();
    for (const auto& column : m_columnDefs) {
        builder->AddColumnDef(*column);
    }
    return builder->Finish();
}

void IOColumnInstrClass::FixHorizontalTotalsAfterDelete(int index) {
    if (index < 0) {
        return;
    }
    for (std::size_t position = static_cast<std::size_t>(index); position < m_columnDefs.size(); ++position) {
        IOColumnDefClass& column = *m_columnDefs[position];
        if (!column.IsTotalColumn()) {
            continue;
        }
        // Terms for the removed column must go before the rest are renumbered; otherwise the next
        // column's term would move down to `index` and be erased too. With index 2, the terms 1,
        // 2, 3, 5 become 1, 3, 5 and then 1, 2, 4.
        std::erase_if(column.m_horzTotals,
                      [index](const IOHorzTotalInfo& term) { return term.GetColumn() == index; });
        for (IOHorzTotalInfo& term : column.m_horzTotals) {
            if (term.GetColumn() > index) {
                term.SetColumn(static_cast<short>(term.GetColumn() - 1));
            }
        }
    }
}

void IOColumnInstrClass::Read(RecordStream& stream) {
    IOInstrClass::Read(stream);
    std::int32_t version = 0;
    read_long(version, stream, "column instr version number");
    read_short(m_maxNumHeadingLines, stream, "max number of heading lines");
    read_counted_list(m_columnDefs, stream, kColumnDefList, "column definitions");
}

void IOColumnInstrClass::Write(RecordStream& stream) const {
    IOInstrClass::Write(stream);
    write_long(kColumnInstrVersion, stream, "column instr version number");
    write_short(m_maxNumHeadingLines, stream, "max number of heading lines");
    write_counted_list(m_columnDefs, stream, kColumnDefList, "column definitions");
}

void IOColumnInstrClass::ReadBorland(RecordStream& stream) {
    std::int32_t version = 0;
    read_long(version, stream, "column instr version number");
    // In the old format this record's version comes ahead of the base part, the reverse of Read,
    // so it is checked before the base reader runs.
    if (version_above(version, kColumnInstrVersion)) {
        throw ZVIOException("column instruction version number");
    }
    IOInstrClass::ReadBorland(stream);
    read_short(m_maxNumHeadingLines, stream, "max number of heading lines");
    read_4x_counted_list(m_columnDefs, stream, kColumnDefList, "column definitions");
    read_class_suffix(stream, "IOColumnInstrClass");
}
