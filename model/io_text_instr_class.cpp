/*
 * Copies, stores and prepares for printing an instruction that is an ordered list of text
 * elements. The instruction owns its elements, and their order is kept through copying, writing
 * and building the print object. Each element reads and writes its own fields, while the code here
 * handles the base part, the version number and the list around them.
 */
#include "model/io_text_instr_class.h"

#include <cstdint>

#include "model/record_version.h"

namespace {
constexpr std::int32_t kTextInstrVersion = 1;
}

// Clones each element, so the two instructions share none and either can be changed or destroyed
// alone.
IOTextInstrClass::IOTextInstrClass(const IOTextInstrClass& other) : IOInstrClass(other) {
    m_textChunks.reserve(other.m_textChunks.size());
    for (const auto& chunk : other.m_textChunks) {
        m_textChunks.push_back(std::make_unique<IOTextChunkClass>(*chunk));
    }
}

IOTextInstrClass::~IOTextInstrClass() = default;

ProcessObjectPtr IOTextInstrClass::CreateProcessObject() {
    ProcessObjectFactory* factory = process_object_factory();
    // With no factory registered there is no print object, so callers must be ready for null.
    if (factory == nullptr) {
        return nullptr;
    }
    std::unique_ptr<TextInstrBuilder> builder = factory->BeginTextInstrClass();
    for (const auto& chunk : m_textChunks) {
        builder->AddTextChunk(*chunk);
    }
    return builder->Finish();
}

void IOTextInstrClass::Read(RecordStream& stream) {
    IOInstrClass::Read(stream);
    std::int32_t version = 0;
    read_long(version, stream, "text instr version number");
    read_counted_list(m_textChunks, stream, kTextElementList, "text elements");
}

void IOTextInstrClass::Write(RecordStream& stream) const {
    IOInstrClass::Write(stream);
    write_long(kTextInstrVersion, stream, "text instr version number");
    write_counted_list(m_textChunks, stream, kTextElementList, "text elements");
}

// Here the version number comes before the base part, the reverse of Read. No class prefix is
// read, so the stream must already stand at the version number.
void IOTextInstrClass::ReadBorland(RecordStream& stream) {
    std::int32_t version = 0;
    read_long(version, stream, "text instr version number");
    // Version 1 passes and 2 throws, before the base part or any element has been changed.
    if (version_above(version, kTextInstrVersion)) {
        throw ZVIOException("text instruction version number");
    }
    IOInstrClass::ReadBorland(stream);
    read_4x_counted_list(m_textChunks, stream, kTextElementList, "text instr text chunks");
    read_class_suffix(stream, "IOTextInstrClass");
}
