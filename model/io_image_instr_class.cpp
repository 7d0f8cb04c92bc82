/*
 * Manages the Image instruction, which owns its picture: copies duplicate the picture, and
 * SetBitmap takes over the one it is given. Write and Read run through the same fields in the same
 * order, so a change to one needs the same change in the other. Printing goes through the
 * registered factory, and without one there is no print object.
 */
#include "model/io_image_instr_class.h"

namespace {
constexpr std::int32_t kImageInstrVersion = 1;
constexpr std::int32_t kEmptyImageVersion = 0;

// An instruction without a picture is valid, so a null pointer is copied as null and not
// dereferenced.
std::unique_ptr<reVarod> copy_bitmap(const std::unique_ptr<reVarod>& bitmap) {
    return bitmap ? std::make_unique<reVarod>(*bitmap) : nullptr;
}
} // namespace

IOImageInstrClass::IOImageInstrClass(const IOImageInstrClass& other)
    : IOInstrClass(other), m_name(other.m_name), m_bitmap(copy_bitmap(other.m_bitmap)), m_just(other.m_just),
      m_centerPos(other.m_centerPos), m_specificPos(other.m_specificPos), m_size(other.m_size),
      m_keepAspect(other.m_keepAspect), m_isUnderlay(other.m_isUnderlay) {}

IOImageInstrClass& IOImageInstrClass::operator=(const IOImageInstrClass& other) {
    if (this != &other) {
        IOInstrClass::operator=(other);
        m_name = other.m_name;
        // The duplicate is complete before the picture held so far is freed, and the two
        // instructions never own the same object.
        m_bitmap = copy_bitmap(other.m_bitmap);
        m_just = other.m_just;
        m_centerPos = other.m_centerPos;
        m_specificPos = other.m_specificPos;
        m_size = other.m_size;
        m_keepAspect = other.m_keepAspect;
        m_isUnderlay = other.m_isUnderlay;
    }
    return *this;
}

IOImageInstrClass::~IOImageInstrClass() = default;

ProcessObjectPtr IOImageInstrClass::CreateProcessObject() {
    ProcessObjectFactory* factory = process_object_factory();
    return factory != nullptr ? factory->MakeImageInstrClass() : nullptr;
}

void IOImageInstrClass::SetName(const char* name) {
    if (name == nullptr) {
        m_name.clear();
        return;
    }
    // Names chosen on this system carry '/' folders; names from older designs may carry '\'.
    const char* start = name;
    // `start` moves past every separator found, so the last one decides: "art\old/logo.bmp" gives
    // "logo.bmp". A name without separators is kept whole, and one that ends in a separator gives
    // an empty name.
    for (const char* p = name; *p != '\0'; ++p) {
        if (*p == '\\' || *p == '/') {
            start = p + 1;
        }
    }
    m_name = start;
}

void IOImageInstrClass::SetBitmap(reVarod* bitmap) {
    // Resetting a unique_ptr to the pointer it already holds would delete the picture and keep a
    // dangling pointer, hence the test. Passing null frees the current picture.
    if (bitmap != m_bitmap.get()) {
        m_bitmap.reset(bitmap);
    }
}

void IOImageInstrClass::Read(RecordStream& stream) {
    IOInstrClass::Read(stream);
    std::int32_t version = 0;
    read_long(version, stream, "image instr version number");
    // The return leaves the fields as they were before the call, which for a new object are the
    // defaults from the class.
    if (version == kEmptyImageVersion) {
        return;
    }
    read_string(m_name, stream, "name");
    m_bitmap.reset();
    read_bitmap(m_bitmap, stream, "data");
    read_long(m_size.cx, stream, "X size");
    read_long(m_size.cy, stream, "Y size");
    // The placement takes 16 bits in the record although the enum is 32 bits wide, so it is read
    // into a short and then converted. Its values 0 to 4 fit.
    std::int16_t just = 0;
    read_short(just, stream, "justification");
    m_just = static_cast<IOImageJustification>(just);
    read_long(m_centerPos, stream, "center position");
    read_long(m_specificPos, stream, "start position");
    read_bool(m_keepAspect, stream, "keep aspect ratio");
    read_bool(m_isUnderlay, stream, "underlay");
}

void IOImageInstrClass::Write(RecordStream& stream) const {
    IOInstrClass::Write(stream);
    write_long(kImageInstrVersion, stream, "image instr version number");
    write_string(m_name, stream, "name");
    // An empty picture object holds no picture either: both store length 0.
    const bool hasPicture = m_bitmap && !m_bitmap->IsEmpty();
    write_bitmap(hasPicture ? m_bitmap.get() : nullptr, stream, "data");
    write_long(m_size.cx, stream, "X size");
    write_long(m_size.cy, stream, "Y size");
    write_short(static_cast<std::int16_t>(m_just), stream, "justification");
    write_long(m_centerPos, stream, "center position");
    write_long(m_specificPos, stream, "start position");
    write_bool(m_keepAspect, stream, "keep aspect ratio");
    write_bool(m_isUnderlay, stream, "underlay");
}

void IOImageInstrClass::ReadBorland(RecordStream&) {}
