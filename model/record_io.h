#pragma once

// The field primitives of the record stream, the file signature, the older ("4x") format's detection
// and object frame, and the counted lists that every stored record uses.
//
// Every primitive takes the field, the stream and a label naming the field ("total id percent").
// The label is never stored; it is the reason of the ZVIOException thrown when the field cannot be
// read or written in full, or of the ZVMemoryException thrown when memory for it cannot be had.
// Numbers are little-endian with no padding.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "model/record_stream.h"
#include "model/zv_exception.h"

struct xpf_font_spec;
class IOFontClass;
class reVarod;

namespace record_io_detail {
template <class T, std::size_t N>
concept FieldOfSize = (std::is_integral_v<T> || std::is_enum_v<T>)&&!std::is_same_v<T, bool> &&
                      sizeof(T) == N;

void read_le(void* value, std::size_t size, RecordStream& stream, std::string_view label);
void write_le(const void* value, std::size_t size, RecordStream& stream, std::string_view label);
} // namespace record_io_detail

// `count` items of `item_size` bytes each, moved as they are (the common step under all primitives).
void read_bytes(void* data, std::size_t item_size, std::size_t count, RecordStream& stream,
                std::string_view label);
void write_bytes(const void* data, std::size_t item_size, std::size_t count, RecordStream& stream,
                 std::string_view label);

// short: 2 bytes. Any 16-bit integer or 16-bit enumeration.
template <record_io_detail::FieldOfSize<2> T>
void read_short(T& value, RecordStream& stream, std::string_view label) {
    record_io_detail::read_le(&value, sizeof value, stream, label);
}
template <record_io_detail::FieldOfSize<2> T>
void write_short(T value, RecordStream& stream, std::string_view label) {
    record_io_detail::write_le(&value, sizeof value, stream, label);
}

// long: 4 bytes. Any 32-bit integer or 32-bit enumeration.
template <record_io_detail::FieldOfSize<4> T>
void read_long(T& value, RecordStream& stream, std::string_view label) {
    record_io_detail::read_le(&value, sizeof value, stream, label);
}
template <record_io_detail::FieldOfSize<4> T>
void write_long(T value, RecordStream& stream, std::string_view label) {
    record_io_detail::write_le(&value, sizeof value, stream, label);
}

// byte: 1 byte, a character or a small number.
template <record_io_detail::FieldOfSize<1> T>
void read_byte(T& value, RecordStream& stream, std::string_view label) {
    read_bytes(&value, 1, 1, stream, label);
}
template <record_io_detail::FieldOfSize<1> T>
void write_byte(T value, RecordStream& stream, std::string_view label) {
    write_bytes(&value, 1, 1, stream, label);
}

// double: 8 bytes, IEEE 754 binary64.
void read_double(double& value, RecordStream& stream, std::string_view label);
void write_double(double value, RecordStream& stream, std::string_view label);

// bool: 1 byte; any nonzero byte reads as true, true is written as 1.
void read_bool(bool& value, RecordStream& stream, std::string_view label);
void write_bool(bool value, RecordStream& stream, std::string_view label);

// The print formatter's 66-byte font record, byte for byte.
void read_font_spec(xpf_font_spec& spec, RecordStream& stream, std::string_view label);
void write_font_spec(const xpf_font_spec& spec, RecordStream& stream, std::string_view label);

// string: a long length N, then N bytes of text without a terminator. A negative length, or one
// larger than the bytes left in the stream, is refused before anything is allocated. Bytes after a
// zero byte inside the stored text are dropped; the stream still moves past all N bytes.
void read_string(std::string& text, RecordStream& stream, std::string_view label);
void write_string(std::string_view text, RecordStream& stream, std::string_view label);

// bitmap: a long length N labelled "image data length", then the N bytes of the picture as the
// bitmap object saves it. Length 0 means no picture: the reader hands back none, and the writer
// stores 0 for none. A picture the bitmap object refuses fails with "load bitmap"; the object made
// for it is still handed to the caller. A refused save fails with "save bitmap".
void read_bitmap(std::unique_ptr<reVarod>& bitmap, RecordStream& stream, std::string_view label);
void write_bitmap(const reVarod* bitmap, RecordStream& stream, std::string_view label);

// optional font: a short flag, then an IOFontClass record when the flag is nonzero. The writer
// stores 1 and the record for a font, 0 alone for none.
void read_optional_font(std::unique_ptr<IOFontClass>& font, RecordStream& stream, std::string_view label);
void write_optional_font(const IOFontClass* font, RecordStream& stream, std::string_view label);

// The file signature of the current format: the string "5xZV", label "file signature".
inline constexpr std::string_view kFileSignature = "5xZV";
void write_signature(RecordStream& stream);
void read_signature(RecordStream& stream);

// True when the stream begins with the 4x header 3A 01 01 00 00 (the stream then stands after it);
// otherwise false with the stream back at its first byte.
bool is_4x_file(RecordStream& stream);

// The 4x object frame: '[' and the class name before an object's fields, ']' after them.
void read_class_prefix(RecordStream& stream, std::string_view class_name);
void read_class_suffix(RecordStream& stream, std::string_view label);

// ---------------------------------------------------------------------------------------------
// Counted lists: a long count, then the items. Each kind has its count label, the position suffix
// that a failure appends to the reason as it leaves the list ("%d" is the item's 1-based position,
// "%s" the list label the owner passes), the label of the 4x reference byte before each owned item,
// and whether the current-format reader empties the list when an item fails.
//
// A failure of the count itself adds no suffix of this list (no item is being handled); the
// enclosing lists still add theirs. A negative count, or one larger than the bytes left (every item
// takes at least one byte), is refused as a failed read of the count.
struct ListKind {
    std::string_view count_label;
    std::string_view suffix;
    std::string_view ref_label; // empty for lists of values (no reference byte in the 4x format)
    bool empty_on_failure;
};

inline constexpr ListKind kInstructionList{"number of instructions", ", instruction %d", "instr ref", true};
inline constexpr ListKind kTextElementList{"number of text elements", " %s, text element %d",
                                           "text chunk reference", true};
inline constexpr ListKind kStringList{"number of strings", "string %d", "", false};
inline constexpr ListKind kHorzTotalList{"number of horizontal totals", ", total %d", "", false};
inline constexpr ListKind kColumnDefList{"number of column definitions", ", column %d",
                                         "column def reference", true};
inline constexpr ListKind kAcctRangeList{"number of account ranges", ", account range %d",
                                         "account range reference", true};
inline constexpr ListKind kAmountCellList{"number of amount cells", ", amount cell %d",
                                          "amount cell reference", true};
inline constexpr ListKind kTotalIdList{"number of total ids", ", total id %d", "total id reference", true};
inline constexpr ListKind kTotalCellList{"number of total cells", ", total cell %d", "total cell reference",
                                         true};
inline constexpr ListKind kStmtGrpDesignList{"number of designs in statement group", " %s, design %d", "",
                                             false};
inline constexpr ListKind kPrefixList{"number of prefixes in prefix group", " %s, prefix %d", "", false};
inline constexpr ListKind kPrefixGrpList{"number of prefix groups", " %s, prefix group %d", "", false};
inline constexpr ListKind kAccumulatorList{"number of accumulators", " %s, accumulator %d",
                                           "accumulator reference", false};
inline constexpr ListKind kAccumRangeList{"number of accumulator ranges", " %s, accumulator range %d",
                                          "accumulator range reference", false};

// The suffix of `kind` for the item at 1-based `position` of the list labelled `label`.
std::string list_position_suffix(const ListKind& kind, std::string_view label, std::size_t position);

// Reads the count (refusing negative and impossible counts) and writes it.
std::size_t read_list_count(const ListKind& kind, RecordStream& stream);
void write_list_count(std::size_t count, const ListKind& kind, RecordStream& stream);

template <class T>
concept StoredRecord = requires(T& record, const T& stored, RecordStream& stream) {
    record.Read(stream);
    stored.Write(stream);
};
template <class T>
concept Stored4xRecord = requires(T& record, RecordStream& stream) {
    record.ReadBorland(stream);
};

namespace record_io_detail {
template <class Body>
void with_position(const ListKind& kind, std::string_view label, std::size_t position, Body&& body) {
    try {
        body();
    } catch (ZVException& e) {
        e.AppendToWhy(list_position_suffix(kind, label, position));
        throw;
    }
}

template <class T> std::unique_ptr<T> make_item(std::string_view label) {
    try {
        return std::make_unique<T>();
    } catch (const std::bad_alloc&) {
        throw ZVMemoryException(label);
    }
}
} // namespace record_io_detail

// Lists of owned records.
template <StoredRecord T>
void write_counted_list(const std::vector<std::unique_ptr<T>>& list, RecordStream& stream,
                        const ListKind& kind, std::string_view label) {
    write_list_count(list.size(), kind, stream);
    for (std::size_t i = 0; i < list.size(); ++i) {
        record_io_detail::with_position(kind, label, i + 1, [&] { list[i]->Write(stream); });
    }
}

template <StoredRecord T>
void read_counted_list(std::vector<std::unique_ptr<T>>& list, RecordStream& stream, const ListKind& kind,
                       std::string_view label) {
    const std::size_t count = read_list_count(kind, stream);
    for (std::size_t i = 0; i < count; ++i) {
        try {
            record_io_detail::with_position(kind, label, i + 1, [&] {
                auto item = record_io_detail::make_item<T>(label);
                item->Read(stream);
                list.push_back(std::move(item));
            });
        } catch (ZVException&) {
            if (kind.empty_on_failure) {
                list.clear();
            }
            throw;
        }
    }
}

template <Stored4xRecord T>
void read_4x_counted_list(std::vector<std::unique_ptr<T>>& list, RecordStream& stream, const ListKind& kind,
                          std::string_view label) {
    const std::size_t count = read_list_count(kind, stream);
    for (std::size_t i = 0; i < count; ++i) {
        record_io_detail::with_position(kind, label, i + 1, [&] {
            std::uint8_t reference = 0;
            read_byte(reference, stream, kind.ref_label);
            auto item = record_io_detail::make_item<T>(label);
            item->ReadBorland(stream);
            list.push_back(std::move(item));
        });
    }
}

// Lists of values: each item is read into a temporary and a copy is appended.
template <StoredRecord T>
void write_counted_list(const std::vector<T>& list, RecordStream& stream, const ListKind& kind,
                        std::string_view label) {
    write_list_count(list.size(), kind, stream);
    for (std::size_t i = 0; i < list.size(); ++i) {
        record_io_detail::with_position(kind, label, i + 1, [&] { list[i].Write(stream); });
    }
}

template <StoredRecord T>
void read_counted_list(std::vector<T>& list, RecordStream& stream, const ListKind& kind,
                       std::string_view label) {
    const std::size_t count = read_list_count(kind, stream);
    for (std::size_t i = 0; i < count; ++i) {
        record_io_detail::with_position(kind, label, i + 1, [&] {
            T item;
            item.Read(stream);
            list.push_back(item);
        });
    }
}

template <Stored4xRecord T>
void read_4x_counted_list(std::vector<T>& list, RecordStream& stream, const ListKind& kind,
                          std::string_view label) {
    const std::size_t count = read_list_count(kind, stream);
    for (std::size_t i = 0; i < count; ++i) {
        record_io_detail::with_position(kind, label, i + 1, [&] {
            T item;
            item.ReadBorland(stream);
            list.push_back(item);
        });
    }
}

// Lists of strings: each string is stored with the list label as its field label; the same
// encoding in both formats.
void write_counted_list(const std::vector<std::string>& list, RecordStream& stream, const ListKind& kind,
                        std::string_view label);
void read_counted_list(std::vector<std::string>& list, RecordStream& stream, const ListKind& kind,
                       std::string_view label);
void read_4x_counted_list(std::vector<std::string>& list, RecordStream& stream, const ListKind& kind,
                          std::string_view label);

// ---------------------------------------------------------------------------------------------
// Instruction lists. In the current format each item is a short type code ("instruction type")
// and the record; in the 4x format the bytes "instr ref" and "instr prefix" (the '['), the class
// name as a string ("instruction type"), then the record's 4x fields and its ']'.
//
// The record classes live with the records; these functions take the base class as a template
// parameter and a maker `make(code)` that returns a new, empty record of kind `code`
// (1 amount, 2 blank, 3 column, 4 page break, 5 text, 6 total, 7 image). An unknown code or 4x
// class name is handed to the maker as a blank record (2).
enum InstrKindCode : std::uint16_t {
    kAmountInstrCode = 1,
    kBlankInstrCode = 2,
    kColumnInstrCode = 3,
    kPageBreakInstrCode = 4,
    kTextInstrCode = 5,
    kTotalInstrCode = 6,
    kImageInstrCode = 7,
};

// The kind label of a stored code ("amount instruction" ... "image instruction", "instruction" for
// a code outside 1 to 7), the reason when the record cannot be made.
std::string_view instr_kind_label(std::uint16_t code);
// The code a stored code or 4x class name reads as: itself for 1 to 7, blank otherwise; the 4x
// format knows no image instructions.
std::uint16_t instr_code_to_make(std::uint16_t code);
std::uint16_t instr_code_for_4x_name(std::string_view class_name);

template <class Instr>
concept StoredInstr = StoredRecord<Instr> && Stored4xRecord<Instr> && requires(const Instr& instr) {
    { instr.InstrType() } -> std::convertible_to<std::uint16_t>;
};

namespace record_io_detail {
template <class Instr, class Make>
std::unique_ptr<Instr> make_instr(Make& make, std::uint16_t make_code, std::string_view kind_label) {
    std::unique_ptr<Instr> record;
    try {
        record = make(make_code);
    } catch (const std::bad_alloc&) {
        throw ZVMemoryException(kind_label);
    }
    if (!record) {
        throw ZVMemoryException(kind_label);
    }
    return record;
}
} // namespace record_io_detail

template <StoredInstr Instr>
void write_instruction_list(const std::vector<std::unique_ptr<Instr>>& list, RecordStream& stream,
                            std::string_view label) {
    write_list_count(list.size(), kInstructionList, stream);
    for (std::size_t i = 0; i < list.size(); ++i) {
        record_io_detail::with_position(kInstructionList, label, i + 1, [&] {
            write_short(static_cast<std::uint16_t>(list[i]->InstrType()), stream, "instruction type");
            list[i]->Write(stream);
        });
    }
}

template <StoredInstr Instr, class Make>
void read_instruction_list(std::vector<std::unique_ptr<Instr>>& list, RecordStream& stream,
                           std::string_view label, Make&& make) {
    const std::size_t count = read_list_count(kInstructionList, stream);
    for (std::size_t i = 0; i < count; ++i) {
        try {
            record_io_detail::with_position(kInstructionList, label, i + 1, [&] {
                std::uint16_t code = 0;
                read_short(code, stream, "instruction type");
                const std::uint16_t make_code = instr_code_to_make(code);
                auto record = record_io_detail::make_instr<Instr>(make, make_code, instr_kind_label(code));
                record->Read(stream);
                list.push_back(std::move(record));
            });
        } catch (ZVException&) {
            list.clear();
            throw;
        }
    }
}

template <StoredInstr Instr, class Make>
void read_4x_instruction_list(std::vector<std::unique_ptr<Instr>>& list, RecordStream& stream,
                              std::string_view label, Make&& make) {
    const std::size_t count = read_list_count(kInstructionList, stream);
    for (std::size_t i = 0; i < count; ++i) {
        record_io_detail::with_position(kInstructionList, label, i + 1, [&] {
            std::uint8_t reference = 0;
            std::uint8_t prefix = 0;
            std::string class_name;
            read_byte(reference, stream, "instr ref");
            read_byte(prefix, stream, "instr prefix");
            read_string(class_name, stream, "instruction type");
            const std::uint16_t make_code = instr_code_for_4x_name(class_name);
            const std::string_view kind_label =
                make_code == kBlankInstrCode && class_name != "IOBlankInstrClass"
                    ? "instruction"
                    : instr_kind_label(make_code);
            auto record = record_io_detail::make_instr<Instr>(make, make_code, kind_label);
            record->ReadBorland(stream);
            list.push_back(std::move(record));
        });
    }
}
