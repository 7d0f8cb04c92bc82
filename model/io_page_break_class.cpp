/*
 * Loads, stores and prepares for printing the Page Break instruction, whose one field is the
 * footer option. In the current format the base part comes before this record's version; in the
 * old format the version comes first. The two readers are therefore not interchangeable.
 */
#include "model/io_page_break_class.h"

#include <cstdint>

#include "model/record_version.h"

namespace {
constexpr std::int32_t kPageBreakVersion = 1;
}

ProcessObjectPtr IOPageBreakClass::CreateProcessObject() {
    ProcessObjectFactory* factory = process_object_factory();
    return factory != nullptr ? factory->MakePageBreakClass() : nullptr;
}

void IOPageBreakClass::Read(RecordStream& stream) {
    IOInstrClass::Read(stream);
    std::int32_t version = 0;
    read_long(version, stream, "page instr version number");
    read_short(m_printFooter, stream, "page break print footer option");
}

void IOPageBreakClass::Write(RecordStream& stream) const {
    IOInstrClass::Write(stream);
    write_long(kPageBreakVersion, stream, "page instr version number");
    write_short(m_printFooter, stream, "page break print footer option");
}

void IOPageBreakClass::ReadBorland(RecordStream& stream) {
    std::int32_t version = 0;
    read_long(version, stream, "page break instr version number");
    // The version is checked before anything else is read, so a record newer than version 1 is
    // refused before the footer option changes.
    if (version_above(version, kPageBreakVersion)) {
        throw ZVIOException("page break instruction version number");
    }
    IOInstrClass::ReadBorland(stream);
    read_short(m_printFooter, stream, "page break print footer option");
    read_class_suffix(stream, "IOPageBreakClass");
}
