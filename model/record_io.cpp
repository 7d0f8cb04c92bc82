/*
 * Moves numbers, strings, images, fonts and lists between memory and a RecordStream. The readers
 * and writers come down to read_bytes and write_bytes, where an incomplete transfer becomes a
 * ZVIOException carrying the caller's label, so a message can name the item that failed. Data of
 * varying size follows a 32-bit length or count, which is checked against the bytes left before it
 * is used. Plain fields carry no tags, so a reader must make the same calls in the same order as
 * the writer did.
 */
#include "model/record_io.h"

#include <bit>
#include <cstring>
#include <limits>

#include "model/io_font_class.h"
#include "platform/bitmap/re_varod.h"
#include "platform/print/xpf_font.h"

// Stored numbers are little-endian; the hosts this builds for are too, so a number's bytes are
// moved as they lie in memory.
static_assert(std::endian::native == std::endian::little, "stored numbers are moved as host bytes");

namespace record_io_detail {

// The number is passed as one item of its full size, so it arrives whole or the call throws.
void read_le(void* value, std::size_t size, RecordStream& stream, std::string_view label) {
    read_bytes(value, size, 1, stream, label);
}

void write_le(const void* value, std::size_t size, RecordStream& stream, std::string_view label) {
    write_bytes(value, size, 1, stream, label);
}

} // namespace record_io_detail

void read_bytes(void* data, std::size_t item_size, std::size_t count, RecordStream& stream,
                std::string_view label) {
    const std::size_t size = item_size * count;
    // Fewer bytes than asked for is an error, even at the end of the file; the data may then be
    // partly overwritten.
    if (stream.Read(data, size) != size) {
        throw ZVIOException(label);
    }
}

void write_bytes(const void* data, std::size_t item_size, std::size_t count, RecordStream& stream,
                 std::string_view label) {
    const std::size_t size = item_size * count;
    if (stream.Write(data, size) != size) {
        throw ZVIOException(label);
    }
}

void read_double(double& value, RecordStream& stream, std::string_view label) {
    read_bytes(&value, sizeof value, 1, stream, label);
}

void write_double(double value, RecordStream& stream, std::string_view label) {
    write_bytes(&value, sizeof value, 1, stream, label);
}

void read_bool(bool& value, RecordStream& stream, std::string_view label) {
    std::uint8_t byte = 0;
    read_bytes(&byte, 1, 1, stream, label);
    // Any byte other than 0 reads as true, though write_bool stores only 0 or 1.
    value = byte != 0;
}

void write_bool(bool value, RecordStream& stream, std::string_view label) {
    const std::uint8_t byte = value ? 1 : 0;
    write_bytes(&byte, 1, 1, stream, label);
}

void read_font_spec(xpf_font_spec& spec, RecordStream& stream, std::string_view label) {
    // The size comes from the Bytes type, so no length is stored and a change to that type would
    // change the file layout.
    xpf_font_spec::Bytes bytes{};
    read_bytes(bytes.data(), 1, bytes.size(), stream, label);
    spec = xpf_font_spec::FromBytes(bytes);
}

void write_font_spec(const xpf_font_spec& spec, RecordStream& stream, std::string_view label) {
    const xpf_font_spec::Bytes bytes = spec.ToBytes();
    write_bytes(bytes.data(), 1, bytes.size(), stream, label);
}

namespace {

// A stored length: refused when negative or beyond what the stream still holds, so that a corrupt
// file never makes the reader allocate for it.
std::size_t read_length(RecordStream& stream, std::string_view label) {
    std::int32_t length = 0;
    read_long(length, stream, label);
    // The sign is tested first because the cast would turn -1 into a huge unsigned number. With 40
    // bytes left, a length of 40 passes and 41 is refused.
    if (length < 0 || static_cast<std::uint64_t>(length) > stream.Remaining()) {
        throw ZVIOException(label);
    }
    return static_cast<std::size_t>(length);
}

void write_length(std::size_t length, RecordStream& stream, std::string_view label) {
    // Lengths are stored as signed 32-bit numbers, so 2147483647 is the largest accepted; a longer
    // one throws before any of it is written.
    if (length > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw ZVIOException(label);
    }
    write_long(static_cast<std::int32_t>(length), stream, label);
}

std::vector<std::uint8_t> read_buffer(std::size_t length, RecordStream& stream, std::string_view label) {
    std::vector<std::uint8_t> buffer;
    try {
        buffer.resize(length);
    } catch (const std::bad_alloc&) {
        // Translated so that callers can tell lack of memory from a bad file and still name the
        // item.
        throw ZVMemoryException(label);
    }
    read_bytes(buffer.data(), 1, length, stream, label);
    return buffer;
}

} // namespace

void read_string(std::string& text, RecordStream& stream, std::string_view label) {
    const std::size_t length = read_length(stream, label);
    // An empty string is just a length of 0 with no bytes after it.
    if (length == 0) {
        text.clear();
        return;
    }
    const std::vector<std::uint8_t> buffer = read_buffer(length, stream, label);
    const auto* chars = reinterpret_cast<const char*>(buffer.data());
    try {
        // The text ends at the first zero byte, or at the full length when there is none. Five
        // stored bytes holding "AB" and three zeros give "AB", yet all five are consumed, so the
        // next field starts in the right place.
        text.assign(chars, ::strnlen(chars, length));
    } catch (const std::bad_alloc&) {
        throw ZVMemoryException(label);
    }
}

void write_string(std::string_view text, RecordStream& stream, std::string_view label) {
    write_length(text.size(), stream, label);
    write_bytes(text.data(), 1, text.size(), stream, label);
}

void read_bitmap(std::unique_ptr<reVarod>& bitmap, RecordStream& stream, std::string_view label) {
    // Dropped before reading, so a stored length of 0 leaves the pointer null, which is how
    // write_bitmap records a missing image.
    bitmap.reset();
    const std::size_t length = read_length(stream, "image data length");
    if (length == 0) {
        return;
    }
    std::vector<std::uint8_t> buffer = read_buffer(length, stream, label);
    bitmap = std::make_unique<reVarod>();
    // The buffer is moved into the bitmap and must not be used after this call.
    if (!bitmap->LoadBitmapMemory(std::move(buffer))) {
        throw ZVIOException("load bitmap");
    }
}

void write_bitmap(const reVarod* bitmap, RecordStream& stream, std::string_view label) {
    if (bitmap == nullptr) {
        write_length(0, stream, "image data length");
        return;
    }
    std::vector<std::uint8_t> bytes;
    // The image is encoded into memory first because its length has to be written ahead of its
    // bytes.
    if (!bitmap->SaveBitmapMemory(bytes)) {
        throw ZVIOException("save bitmap");
    }
    write_length(bytes.size(), stream, "image data length");
    write_bytes(bytes.data(), 1, bytes.size(), stream, label);
}

void read_optional_font(std::unique_ptr<IOFontClass>& font, RecordStream& stream, std::string_view label) {
    font.reset();
    std::int16_t present = 0;
    read_short(present, stream, label);
    // Any value other than 0 means that a font record follows. With 0 the pointer stays null and
    // nothing more is read.
    if (present == 0) {
        return;
    }
    try {
        font = std::make_unique<IOFontClass>();
    } catch (const std::bad_alloc&) {
        throw ZVMemoryException(label);
    }
    font->Read(stream);
}

void write_optional_font(const IOFontClass* font, RecordStream& stream, std::string_view label) {
    write_short(static_cast<std::int16_t>(font ? 1 : 0), stream, label);
    if (font) {
        font->Write(stream);
    }
}

void write_signature(RecordStream& stream) {
    write_string(kFileSignature, stream, "file signature");
}

void read_signature(RecordStream& stream) {
    std::string signature;
    read_string(signature, stream, "file signature");
    // The whole string must match, so a file of another kind is rejected before its fields are
    // interpreted.
    if (signature != kFileSignature) {
        throw ZVIOException("file signature");
    }
}

bool is_4x_file(RecordStream& stream) {
    static constexpr std::uint8_t kHeader[5] = {0x3A, 0x01, 0x01, 0x00, 0x00};
    std::uint8_t bytes[5] = {};
    // On a match the five bytes stay consumed and the 4.x reader continues after them. A file
    // shorter than five bytes is not 4.x and takes the rewind below.
    if (stream.Read(bytes, sizeof bytes) == sizeof bytes && std::memcmp(bytes, kHeader, sizeof bytes) == 0) {
        return true;
    }
    // Needed because the bytes just tested are the beginning of the signature that read_signature
    // expects.
    stream.Rewind();
    return false;
}

// Expects '[' and then the class name as a counted string, matched with case. A mismatch shows
// that the reader has lost its place or met another class.
void read_class_prefix(RecordStream& stream, std::string_view class_name) {
    char bracket = 0;
    read_byte(bracket, stream, class_name);
    if (bracket != '[') {
        throw ZVIOException("class prefix '['");
    }
    std::string name;
    read_string(name, stream, "class name");
    if (name != class_name) {
        throw ZVIOException("class prefix class name");
    }
}

void read_class_suffix(RecordStream& stream, std::string_view label) {
    char bracket = 0;
    read_byte(bracket, stream, label);
    if (bracket != ']') {
        throw ZVIOException("class suffix ']'");
    }
}

// Expands "%d" to the position and "%s" to the label. A pattern such as " (%s, item %d)" with
// label "prefix groups" and position 3 gives " (prefix groups, item 3)". Inserted text is not
// scanned again, so a percent sign inside the label is copied as it is.
std::string list_position_suffix(const ListKind& kind, std::string_view label, std::size_t position) {
    std::string out;
    const std::string_view pattern = kind.suffix;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // The bounds test comes before the look at the next character, so a percent sign at the
        // very end is copied like other text.
        if (pattern[i] == '%' && i + 1 < pattern.size() && (pattern[i + 1] == 'd' || pattern[i + 1] == 's')) {
            if (pattern[i + 1] == 'd') {
                out += std::to_string(position);
            } else {
                out += label;
            }
            // Steps over the letter after the percent sign; the loop's own increment passes the
            // sign itself.
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

std::size_t read_list_count(const ListKind& kind, RecordStream& stream) {
    std::int32_t count = 0;
    read_long(count, stream, kind.count_label);
    // Each element takes at least one byte, so a count above the bytes left cannot be right. With
    // 10 bytes left, a count of 11 is refused before the loop starts.
    if (count < 0 || static_cast<std::uint64_t>(count) > stream.Remaining()) {
        throw ZVIOException(kind.count_label);
    }
    return static_cast<std::size_t>(count);
}

void write_list_count(std::size_t count, const ListKind& kind, RecordStream& stream) {
    write_length(count, stream, kind.count_label);
}

void write_counted_list(const std::vector<std::string>& list, RecordStream& stream, const ListKind& kind,
                        std::string_view label) {
    write_list_count(list.size(), kind, stream);
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Positions count from 1, so the first element is reported as 1 and not 0.
        record_io_detail::with_position(kind, label, i + 1, [&] { write_string(list[i], stream, label); });
    }
}

void read_counted_list(std::vector<std::string>& list, RecordStream& stream, const ListKind& kind,
                       std::string_view label) {
    const std::size_t count = read_list_count(kind, stream);
    for (std::size_t i = 0; i < count; ++i) {
        record_io_detail::with_position(kind, label, i + 1, [&] {
            std::string text;
            read_string(text, stream, label);
            // Elements are added after those already in the list, so pass an empty one to get just
            // the stored strings. A failure at the third element leaves the first two in place.
            list.push_back(std::move(text));
        });
    }
}

// Lists of plain strings have the same layout in 4.x files, so the ordinary reader does the work.
void read_4x_counted_list(std::vector<std::string>& list, RecordStream& stream, const ListKind& kind,
                          std::string_view label) {
    read_counted_list(list, stream, kind, label);
}

std::string_view instr_kind_label(std::uint16_t code) {
    switch (code) {
    case kAmountInstrCode:
        return "amount instruction";
    case kBlankInstrCode:
        return "blank instruction";
    case kColumnInstrCode:
        return "column instruction";
    case kPageBreakInstrCode:
        return "page break instruction";
    case kTextInstrCode:
        return "text instruction";
    case kTotalInstrCode:
        return "total instruction";
    case kImageInstrCode:
        return "image instruction";
    default:
        return "instruction";
    }
}

std::uint16_t instr_code_to_make(std::uint16_t code) {
    // Relies on the instruction codes running without gaps from kAmountInstrCode to
    // kImageInstrCode. A code outside that range becomes a blank instruction instead of an error,
    // so a new code at either end needs this test widened.
    return code >= kAmountInstrCode && code <= kImageInstrCode ? code : std::uint16_t{kBlankInstrCode};
}

// Maps the class name stored in a 4.x file to the current code. Names must match exactly, with
// case, and an unlisted name gives a blank instruction; the image instruction has no entry here.
std::uint16_t instr_code_for_4x_name(std::string_view class_name) {
    static constexpr std::pair<std::string_view, std::uint16_t> kNames[] = {
        {"IOAmountInstrClass", kAmountInstrCode}, {"IOBlankInstrClass", kBlankInstrCode},
        {"IOColumnInstrClass", kColumnInstrCode}, {"IOPageBreakClass", kPageBreakInstrCode},
        {"IOTextInstrClass", kTextInstrCode},     {"IOTotalInstrClass", kTotalInstrCode},
    };
    for (const auto& [name, code] : kNames) {
        if (class_name == name) {
            return code;
        }
    }
    return kBlankInstrCode;
}
