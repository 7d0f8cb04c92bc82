#include "editor/image_instr.h"

#include "editor/record_cast.h"

ImageInstr::ImageInstr() : m_record(std::make_unique<IOImageInstrClass>()) {}

ImageInstr::ImageInstr(const ImageInstr& other)
    : Instr(other), m_record(std::make_unique<IOImageInstrClass>()) {
    if (other.m_record) {
        *m_record = *other.m_record;
    } else {
        m_record.reset();
    }
}

ImageInstr::~ImageInstr() = default;

void ImageInstr::SetIOInstr(std::unique_ptr<IOInstrClass> record) {
    m_record = record_of_class<IOImageInstrClass>(std::move(record));
}
