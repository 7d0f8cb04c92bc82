/*
 * Supplies the part that all instruction records share: a version in the current format, and a
 * version followed by a fixed filler text in the old one. The read and write methods are pure
 * virtual yet have bodies here, which derived records call by qualified name.
 */
#include "model/io_instr_class.h"

#include <cstdint>
#include <string>

#include "model/record_version.h"

namespace {
constexpr std::int32_t kInstructionVersion = 1;
constexpr const char* kInstructionFiller = "Data";
} // namespace

ProcessObjectPtr IOInstrClass::CreateProcessObject() {
    return nullptr;
}

unsigned short IOInstrClass::InstrType() const {
    // 0 is none of the InstrTypes codes, which run from 1 to 7.
    return 0;
}

void IOInstrClass::Read(RecordStream& stream) {
    // The base part's version carries no information; it is read and not looked at.
    std::int32_t version = 0;
    read_long(version, stream, "instruction version number");
}

void IOInstrClass::Write(RecordStream& stream) const {
    write_long(kInstructionVersion, stream, "instruction version number");
}

void IOInstrClass::ReadBorland(RecordStream& stream) {
    std::int32_t version = 0;
    read_long(version, stream, "instruction version number");
    if (version_above(version, kInstructionVersion)) {
        throw ZVIOException("instruction version number");
    }
    std::string filler;
    read_string(filler, stream, "instruction filler");
    // The filler has to match exactly; any other text stops the load before the fields that follow
    // are misread.
    if (filler != kInstructionFiller) {
        throw ZVIOException("instruction filler");
    }
}
