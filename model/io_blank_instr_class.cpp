/*
 * Stores and loads the blank line instruction with its optional font size, and asks the process
 * object factory for the matching process object, giving null when there is no factory.
 */
#include "model/io_blank_instr_class.h"

#include <cstdint>

#include "model/record_version.h"

namespace {
constexpr std::int32_t kBlankInstrVersion = 2;
constexpr std::int32_t kBlankInstr4xVersion = 1;
constexpr std::int32_t kFirstVersionWithFontSize = 2;
} // namespace

ProcessObjectPtr IOBlankInstrClass::CreateProcessObject() {
    ProcessObjectFactory* factory = process_object_factory();
    return factory != nullptr ? factory->MakeBlankInstrClass() : nullptr;
}

void IOBlankInstrClass::Read(RecordStream& stream) {
    IOInstrClass::Read(stream);
    std::int32_t version = 0;
    read_long(version, stream, "blank instr version number");
    // A version 1 record carries no size, so m_fontSize keeps its value, which is 0 in a new
    // object.
    if (version_has(version, kFirstVersionWithFontSize)) {
        read_short(m_fontSize, stream, "blank instr font size");
    }
}

void IOBlankInstrClass::Write(RecordStream& stream) const {
    IOInstrClass::Write(stream);
    write_long(kBlankInstrVersion, stream, "blank instr version number");
    write_short(m_fontSize, stream, "blank instr font size");
}

void IOBlankInstrClass::ReadBorland(RecordStream& stream) {
    std::int32_t version = 0;
    read_long(version, stream, "blank instr version number");
    // Versions above 1 throw before the base class part is read. The old layout holds no font
    // size.
    if (version_above(version, kBlankInstr4xVersion)) {
        throw ZVIOException("blank instruction version number");
    }
    IOInstrClass::ReadBorland(stream);
    read_class_suffix(stream, "IOBlankInstrClass");
}
