#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

// Print fields and print lines of the print formatter.
//
// A field is a piece of text in a font at a horizontal position (thousandths of an inch from the left
// edge of the printable area), with a width, a format code saying how the text sits in the field, a
// number of decimals and border flags. A line is an ordered list of fields that the printer draws in
// one band. Lines own copies of the fields inserted into them; the iterator hands out pointers to the
// line's own fields, which stay valid until the line is cleared or destroyed.

// Format codes.
inline constexpr short kFieldLeft = 0;     // the text starts at the position
inline constexpr short kFieldLeftAlt = 1;  // the same as 0
inline constexpr short kFieldRight = 2;    // the text ends at position + width
inline constexpr short kFieldCentre = 4;   // the text is centred in [position, position + width]
inline constexpr short kFieldNumeric = 8;  // numeric text, right-aligned like 2
inline constexpr short kFieldFollows = 16; // the text starts where the previous field's text ends

// Border flags; they may be combined.
inline constexpr short kBorderTop = 0x20;         // a rule at the top of the line band
inline constexpr short kBorderBelow = 0x40;       // a rule below the text
inline constexpr short kBorderDoubleBelow = 0x80; // a double rule below the text

struct _field_desc {
    std::string text; // 8-bit text as stored (Windows-1252)
    short font = 0;
    short position = 0;
    short width = 0; // 0: as wide as the text
    short format = kFieldLeft;
    short decimals = 0;
    short border = 0;
};

struct _print_line {
    std::vector<std::unique_ptr<_field_desc>> fields; // insertion order; owned copies
    std::size_t next = 0;                             // iterator position
    bool advance = true;                              // false: the next line prints over this one
};

_print_line* xpf_pl_construct();
void xpf_pl_destruct(_print_line* line);
// Inserts a copy of the field at the end of the line; the caller keeps (and frees) its field.
void xpf_pl_insert_field(_print_line* line, const _field_desc* field);
// Removes every field and resets the iterator.
void xpf_pl_clear(_print_line* line);
void xpf_pl_iter_reset(_print_line* line);
// The next field of the line in insertion order, or nullptr at the end.
_field_desc* xpf_pl_iter_next(_print_line* line);
// 0: the line is drawn without moving the vertical position; any other value restores the advance.
void xpf_pl_set_line_adv(_print_line* line, short advance);
short xpf_pl_get_line_adv(const _print_line* line);
// The number of fields in the line.
short xpf_pl_field_count(const _print_line* line);

_field_desc* xpf_fd_construct(const std::string& text, short font, short position, short width, short format,
                              short decimals);
void xpf_fd_destruct(_field_desc* field);

std::string xpf_fd_get_text(const _field_desc* field);
void xpf_fd_set_text(_field_desc* field, const std::string& text);
short xpf_fd_get_pos(const _field_desc* field);
void xpf_fd_set_pos(_field_desc* field, short position);
short xpf_fd_get_width(const _field_desc* field);
void xpf_fd_set_width(_field_desc* field, short width);
short xpf_fd_get_font(const _field_desc* field);
void xpf_fd_set_font(_field_desc* field, short font);
short xpf_fd_get_format(const _field_desc* field);
void xpf_fd_set_format(_field_desc* field, short format, short decimals);
short xpf_fd_get_decimals(const _field_desc* field);
void xpf_fd_set_decimals(_field_desc* field, short decimals);
short xpf_fd_get_border(const _field_desc* field);
void xpf_fd_set_border(_field_desc* field, short border);

namespace platform::print {

// Owners of the handles above, for code that builds lines: a line or field made through them is freed
// on every way out of the scope that holds it, an exception in a print procedure included. `release()`
// hands the handle to an interface that takes a raw one.
struct PrintLineDeleter {
    void operator()(_print_line* line) const noexcept { xpf_pl_destruct(line); }
};
struct FieldDescDeleter {
    void operator()(_field_desc* field) const noexcept { xpf_fd_destruct(field); }
};
using PrintLinePtr = std::unique_ptr<_print_line, PrintLineDeleter>;
using FieldDescPtr = std::unique_ptr<_field_desc, FieldDescDeleter>;

// An empty line, owned.
PrintLinePtr makeLine();
// A field as xpf_fd_construct makes it, owned.
FieldDescPtr makeField(const std::string& text, short font, short position, short width, short format,
                       short decimals);

// One field of a line built in one call; the arguments are those of xpf_fd_construct and the border.
struct LineField {
    LineField(std::string text, short font, short position = 0, short width = 0, short format = kFieldLeft,
              short decimals = 0, short border = 0);
    _field_desc field;
};
// A line holding `fields` in the given order, for example
//   makeLine({{"Total", font}, {"1,250.00", font, 4400, 1000, kFieldRight, 2, kBorderBelow}})
PrintLinePtr makeLine(std::initializer_list<LineField> fields);

} // namespace platform::print
