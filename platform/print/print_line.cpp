/*
 * Creates, edits and walks print lines and their fields through plain functions on raw pointers,
 * with owning wrappers at the end for code that builds lines in a scope. Inserting a field copies
 * it, so the line and the caller each free their own. The iterator position is stored in the line
 * itself, so a line supports one walk at a time.
 */
#include "platform/print/print_line.h"

#include <limits>
#include <utility>

// Every function accepts a null line or field and then does nothing (getters answer 0 or empty), so a
// caller that lost a field to a failed construction cannot crash the run.

_print_line* xpf_pl_construct() {
    return new _print_line;
}

// Frees the line's fields with it, which ends every pointer handed out by xpf_pl_iter_next.
void xpf_pl_destruct(_print_line* line) {
    delete line;
}

void xpf_pl_insert_field(_print_line* line, const _field_desc* field) {
    if (line == nullptr || field == nullptr) {
        return;
    }
    // Later changes to the caller's field do not reach the line. Each copy has its own allocation,
    // so growing the vector leaves pointers to earlier fields valid.
    line->fields.push_back(std::make_unique<_field_desc>(*field));
}

void xpf_pl_clear(_print_line* line) {
    if (line == nullptr) {
        return;
    }
    line->fields.clear();
    // With a stale position of 3, a line refilled with two fields would seem to be at its end at
    // once. The advance flag is kept.
    line->next = 0;
}

void xpf_pl_iter_reset(_print_line* line) {
    if (line != nullptr) {
        line->next = 0;
    }
}

// Returns the line's own field, so changes made through the pointer alter what prints. At the end
// it keeps answering null until a reset, a clear or another insertion.
_field_desc* xpf_pl_iter_next(_print_line* line) {
    if (line == nullptr || line->next >= line->fields.size()) {
        return nullptr;
    }
    return line->fields[line->next++].get();
}

void xpf_pl_set_line_adv(_print_line* line, short advance) {
    if (line != nullptr) {
        line->advance = advance != 0;
    }
}

short xpf_pl_get_line_adv(const _print_line* line) {
    return line != nullptr && line->advance ? 1 : 0;
}

short xpf_pl_field_count(const _print_line* line) {
    if (line == nullptr) {
        return 0;
    }
    const auto n = line->fields.size();
    // Capped instead of wrapped: 40000 fields answer 32767, where a plain cast would give -25536.
    return n > static_cast<std::size_t>(std::numeric_limits<short>::max()) ? std::numeric_limits<short>::max()
                                                                           : static_cast<short>(n);
}

// Values are stored unchecked, and the border stays 0 until xpf_fd_set_border. The caller owns the
// result.
_field_desc* xpf_fd_construct(const std::string& text, short font, short position, short width, short format,
                              short decimals) {
    auto* field = new _field_desc;
    field->text = text;
    field->font = font;
    field->position = position;
    field->width = width;
    field->format = format;
    field->decimals = decimals;
    return field;
}

void xpf_fd_destruct(_field_desc* field) {
    delete field;
}

std::string xpf_fd_get_text(const _field_desc* field) {
    return field != nullptr ? field->text : std::string();
}
void xpf_fd_set_text(_field_desc* field, const std::string& text) {
    if (field != nullptr) {
        field->text = text;
    }
}

short xpf_fd_get_pos(const _field_desc* field) {
    return field != nullptr ? field->position : 0;
}
void xpf_fd_set_pos(_field_desc* field, short position) {
    if (field != nullptr) {
        field->position = position;
    }
}

short xpf_fd_get_width(const _field_desc* field) {
    return field != nullptr ? field->width : 0;
}
void xpf_fd_set_width(_field_desc* field, short width) {
    if (field != nullptr) {
        field->width = width;
    }
}

short xpf_fd_get_font(const _field_desc* field) {
    return field != nullptr ? field->font : 0;
}
void xpf_fd_set_font(_field_desc* field, short font) {
    if (field != nullptr) {
        field->font = font;
    }
}

short xpf_fd_get_format(const _field_desc* field) {
    return field != nullptr ? field->format : 0;
}
// Overwrites the decimals as well, so a caller changing the format alone has to pass the current
// number along.
void xpf_fd_set_format(_field_desc* field, short format, short decimals) {
    if (field != nullptr) {
        field->format = format;
        field->decimals = decimals;
    }
}

short xpf_fd_get_decimals(const _field_desc* field) {
    return field != nullptr ? field->decimals : 0;
}
void xpf_fd_set_decimals(_field_desc* field, short decimals) {
    if (field != nullptr) {
        field->decimals = decimals;
    }
}

short xpf_fd_get_border(const _field_desc* field) {
    return field != nullptr ? field->border : 0;
}
// Replaces the whole set of flags. To add a rule below to a field that has one on top, pass both:
// 0x20 | 0x40 = 0x60.
void xpf_fd_set_border(_field_desc* field, short border) {
    if (field != nullptr) {
        field->border = border;
    }
}

namespace platform::print {

PrintLinePtr makeLine() {
    return PrintLinePtr(xpf_pl_construct());
}

FieldDescPtr makeField(const std::string& text, short font, short position, short width, short format,
                       short decimals) {
    return FieldDescPtr(xpf_fd_construct(text, font, position, width, format, decimals));
}

LineField::LineField(std::string text, short font, short position, short width, short format, short decimals,
                     short border) {
    field.text = std::move(text);
    field.font = font;
    field.position = position;
    field.width = width;
    field.format = format;
    field.decimals = decimals;
    field.border = border;
}

// The list's elements are temporaries of the call; the line keeps copies. Should an insertion
// throw, the owning pointer frees the half-built line.
PrintLinePtr makeLine(std::initializer_list<LineField> fields) {
    PrintLinePtr line = makeLine();
    for (const LineField& f : fields) {
        xpf_pl_insert_field(line.get(), &f.field);
    }
    return line;
}

} // namespace platform::print
