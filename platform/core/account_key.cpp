/*
 * Converts GL account keys between the blank-padded text without separators and the text with
 * separators that users type and read, by five part widths held in one process-wide definition.
 * That definition can be loaded from or written to the gl_key_section table, with a validity check
 * either way. The xk_ functions turn a section number into a list of parts, then cut, pad or join
 * text by the widths of those parts. xk_valid ties the steps together: it checks typed text,
 * unformats it and formats it again for display.
 */
#include "platform/core/account_key.h"

#include "platform/core/message_box.h"
#include "platform/kvio/sqlite_db.h"

#include <span>
#include <vector>

namespace platform {

namespace {

// The static is built on the first call, so the default definition is there even when nothing was
// loaded. A new definition is assigned into this same object: a reference obtained earlier from
// xk_definition() stays valid and shows the new widths.
AccountKeyDefinition& current() {
    static AccountKeyDefinition definition;
    return definition;
}

// The parts (1 A .. 5 suffix) that make up a section. Asked for every account a statement walks,
// so the answers are fixed tables rather than new lists.
std::span<const int> parts_of(short section) {
    static constexpr int kAll[] = {1, 2, 3, 4, 5};
    static constexpr int kSingle[] = {1, 2, 3, 4, 5};
    static constexpr int kPrefixes[] = {1, 2, 3};
    static constexpr int kBase[] = {4, 5};
    static constexpr int kAB[] = {1, 2};
    switch (section) {
    case 0:
        return kAll;
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
        // Section 3, for instance, becomes the one-element view at index 2, which holds part 3.
        return std::span<const int>(kSingle).subspan(static_cast<std::size_t>(section - 1), 1);
    case 6:
    case 10:
        return kPrefixes;
    case 7:
        return kBase;
    case 9:
        return kAB;
    default:
        return {};
    }
}

std::string trim(const std::string& text) {
    std::size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos) {
        return {};
    }
    std::size_t end = text.find_last_not_of(' ');
    return text.substr(begin, end - begin + 1);
}

// Leading blanks stay, because in an unformatted key they hold the place of an empty first part.
std::string trim_right(std::string text) {
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

// Pads only, never cuts: a text already as long as the width or longer comes back whole.
std::string pad(const std::string& text, int width) {
    std::string out = text;
    if (static_cast<int>(out.size()) < width) {
        out.append(static_cast<std::size_t>(width - static_cast<int>(out.size())), ' ');
    }
    return out;
}

// Offset of a part in an unformatted text. A text no longer than a base account is read as one
// when the key has prefixes: that is how a bare base account is told from a full account.
int offset_of(const AccountKeyDefinition& d, int part, const std::string& text) {
    // With widths 2, 2, 0, 5 and 3, a text of 8 characters is read as a base account and its
    // suffix starts at 5. A text of 12 characters is read as a full account and its suffix starts
    // at 2+2+0+5 = 9.
    const bool baseReading =
        part >= 4 && d.PrefixWidth() > 0 && static_cast<int>(text.size()) <= d.BaseWidth();
    int offset = 0;
    for (int p = baseReading ? 4 : 1; p < part; ++p) {
        offset += d.width[static_cast<std::size_t>(p)];
    }
    return offset;
}

std::string part_text(const AccountKeyDefinition& d, int part, const std::string& text) {
    const int width = d.width[static_cast<std::size_t>(part)];
    const int offset = offset_of(d, part, text);
    // substr throws when its start lies past the end, so a text that stops before the part is
    // answered here. A text that ends inside the part yields the characters it has.
    if (width == 0 || offset >= static_cast<int>(text.size())) {
        return {};
    }
    return text.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(width));
}

// Joins parts with the separator, dropping trailing empty parts.
std::string join_formatted(const AccountKeyDefinition& d, std::span<const int> parts,
                           const std::vector<std::string>& texts) {
    // texts[i] belongs to parts[i], so the caller supplies an entry for a part of zero width too,
    // although it is skipped below.
    std::string out;
    bool first = true;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const int width = d.width[static_cast<std::size_t>(parts[i])];
        if (width == 0) {
            continue;
        }
        if (!first) {
            out += d.separator;
        }
        // An empty part in the middle still takes its blanks and its separator, which keeps the
        // later parts countable: with widths 2, 2, 0, 5 and 0, the texts "01", "", "" and "1000"
        // give "01-  -1000".
        out += pad(trim_right(texts[i]), width);
        first = false;
    }
    // Blanks and separators are stripped in one loop because they alternate when several trailing
    // parts are empty: "01-10-     " shrinks to "01-10".
    while (!out.empty() && (out.back() == ' ' || out.back() == d.separator)) {
        out.pop_back();
    }
    return out;
}

} // namespace

// In a valid definition the levels have no gaps, so a count of 2 means A and B.
int AccountKeyDefinition::PrefixCount() const {
    return (width[1] > 0) + (width[2] > 0) + (width[3] > 0);
}

bool AccountKeyDefinition::IsValid(std::string* why) const {
    auto fail = [&](const char* text) {
        if (why) {
            *why = text;
        }
        return false;
    };
    // The range test comes first, so the later tests and sums work on widths that are not
    // negative.
    for (std::size_t i = 1; i < width.size(); ++i) {
        if (width[i] < 0 || width[i] > 20) {
            return fail("a section width lies outside 0 to 20");
        }
    }
    // The two tests chain: C needs B and B needs A, so C without A is refused as well.
    if ((width[2] > 0 && width[1] == 0) || (width[3] > 0 && width[2] == 0)) {
        return fail("prefix levels must be used from A down without gaps");
    }
    if (width[4] == 0) {
        return fail("the base part needs a width");
    }
    if (PrefixWidth() >= 31) {
        return fail("the prefix sections together must be shorter than 31 characters");
    }
    // Typed text is split at the separator, and letters, digits and blanks are what an account
    // part may contain. A separator from that set would split a part in the middle.
    if (separator == ' ' || (separator >= '0' && separator <= '9') ||
        (separator >= 'A' && separator <= 'Z') || (separator >= 'a' && separator <= 'z')) {
        return fail("the separator must not be a letter, digit or blank");
    }
    return true;
}

std::string AccountKeyDefinition::Section(short section, const std::string& unformatted) const {
    if (section == 0) {
        return trim_right(unformatted);
    }
    const std::span<const int> parts = parts_of(section);
    if (parts.empty()) {
        return {};
    }
    if (parts.size() == 1) {
        return trim(part_text(*this, parts[0], unformatted));
    }
    // A multi-part section is the span from its first part to its last.
    const int begin = offset_of(*this, parts.front(), unformatted);
    int span = 0;
    for (int p : parts) {
        span += width[static_cast<std::size_t>(p)];
    }
    if (begin >= static_cast<int>(unformatted.size())) {
        return {};
    }
    // Only the outer blanks go. With A and B both 2 wide, A "1" and B "10" give the AB key "1 10",
    // where the inner blank keeps B in its position.
    return trim(unformatted.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(span)));
}

const AccountKeyDefinition& xk_definition() {
    return current();
}

// Takes the definition as given, without calling IsValid, unlike the functions that read or store
// one.
void xk_use_definition(const AccountKeyDefinition& definition) {
    current() = definition;
}

bool xk_read_definition(SqliteDb& db, AccountKeyDefinition& definition) {
    SqliteStmt stmt = db.Prepare("SELECT section, width, description FROM gl_key_section ORDER BY section");
    if (!stmt.Valid()) {
        return false;
    }
    AccountKeyDefinition read;
    // Clears the default base width of 10, so a missing row counts as a width of 0. A table
    // without a row for part 4 therefore fails the validity check instead of passing with the
    // default.
    read.width = {0, 0, 0, 0, 0, 0};
    while (stmt.Row()) {
        const auto section = stmt.Int(0);
        if (section < 1 || section > 5) {
            continue;
        }
        read.width[static_cast<std::size_t>(section)] = static_cast<int>(stmt.Int(1));
        read.description[static_cast<std::size_t>(section)] = stmt.Text(2);
    }
    // The row loop also ends on an error, so this separates a complete read from one that broke
    // off.
    if (stmt.Failed()) {
        return false;
    }
    std::string why;
    if (!read.IsValid(&why)) {
        db.SetError("invalid account-key definition: " + why);
        return false;
    }
    // Assigned only after every check, so the caller's definition is untouched on failure. The
    // separator is not among the columns read and keeps its default.
    definition = read;
    return true;
}

bool xk_load_definition(SqliteDb& db) {
    AccountKeyDefinition definition;
    if (!xk_read_definition(db, definition)) {
        return false;
    }
    current() = definition;
    return true;
}

bool xk_store_definition(SqliteDb& db, const AccountKeyDefinition& definition) {
    std::string why;
    if (!definition.IsValid(&why)) {
        db.SetError("invalid account-key definition: " + why);
        return false;
    }
    SqliteStmt stmt = db.Prepare("INSERT INTO gl_key_section(section, width, description) VALUES (?, ?, ?) "
                                 "ON CONFLICT(section) DO UPDATE SET width = excluded.width, "
                                 "description = excluded.description");
    if (!stmt.Valid()) {
        return false;
    }
    // All five parts are written, zero widths included, so a part no longer used overwrites the
    // width its row held before.
    for (int section = 1; section <= 5; ++section) {
        stmt.Reset();
        stmt.Bind(1, section)
            .Bind(2, definition.width[static_cast<std::size_t>(section)])
            .Bind(3, definition.description[static_cast<std::size_t>(section)]);
        if (!stmt.Run()) {
            return false;
        }
    }
    return true;
}

} // namespace platform

using platform::AccountKeyDefinition;

std::string xk_build_key(short key, const std::string& a, const std::string& b, const std::string& c,
                         const std::string& base, const std::string& suffix) {
    if (key != kGLAccountKey) {
        return {};
    }
    // The result is formatted text. A part longer than its width is not cut, since padding only
    // adds blanks.
    return platform::join_formatted(platform::xk_definition(), platform::parts_of(0),
                                    {a, b, c, base, suffix});
}

std::string xk_get_section(short key, short section, const std::string& unformatted) {
    if (key != kGLAccountKey) {
        return {};
    }
    return platform::xk_definition().Section(section, unformatted);
}

std::string xk_format_field(short key, short section, const std::string& unformatted) {
    if (key != kGLAccountKey) {
        return {};
    }
    const AccountKeyDefinition& d = platform::xk_definition();
    const std::span<const int> parts = platform::parts_of(section);
    std::vector<std::string> texts;
    texts.reserve(parts.size());
    // Pieces are cut by position from the whole key, not from the section's own text, except that
    // a short text may be read as a bare base account.
    for (int p : parts) {
        texts.push_back(platform::part_text(d, p, unformatted));
    }
    return platform::join_formatted(d, parts, texts);
}

std::string xk_unformat_field(short key, short section, const std::string& text) {
    if (key != kGLAccountKey) {
        return {};
    }
    const AccountKeyDefinition& d = platform::xk_definition();
    // Text without a separator is taken to be unformatted already, so only its trailing blanks are
    // dropped.
    if (text.find(d.separator) == std::string::npos) {
        return platform::trim_right(text);
    }
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = text.find(d.separator, start);
        pieces.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) {
            break;
        }
        start = at + 1;
    }
    std::vector<int> present;
    // Parts of zero width have no piece in formatted text, so they are left out to keep pieces and
    // parts in step.
    for (int p : platform::parts_of(section)) {
        if (d.width[static_cast<std::size_t>(p)] > 0) {
            present.push_back(p);
        }
    }
    // A full account typed as a formatted base account alone.
    if (section == 0 && d.PrefixWidth() > 0) {
        const std::size_t baseParts = d.width[5] > 0 ? 2 : 1;
        if (pieces.size() == baseParts) {
            present = baseParts == 2 ? std::vector<int>{4, 5} : std::vector<int>{4};
        }
    }
    std::string out;
    // Each piece is padded to its full width so that the next one lands on its offset. With
    // prefixes, a base width of 5 and a suffix width of 3, "1000-01" becomes "1000 01". Missing
    // pieces add nothing.
    for (std::size_t i = 0; i < present.size() && i < pieces.size(); ++i) {
        out += platform::pad(platform::trim(pieces[i]), d.width[static_cast<std::size_t>(present[i])]);
    }
    return platform::trim_right(out);
}

std::string xk_mask(short key, short section) {
    if (key != kGLAccountKey) {
        return {};
    }
    const AccountKeyDefinition& d = platform::xk_definition();
    std::string out;
    for (int p : platform::parts_of(section)) {
        const int width = d.width[static_cast<std::size_t>(p)];
        if (width == 0) {
            continue;
        }
        // Widths 2, 2, 0, 5 and 0 give "XX-XX-XXXXX".
        if (!out.empty()) {
            out += d.separator;
        }
        out.append(static_cast<std::size_t>(width), 'X');
    }
    return out;
}

int xk_width(short key, short section) {
    if (key != kGLAccountKey) {
        return 0;
    }
    int width = 0;
    for (int p : platform::parts_of(section)) {
        width += platform::xk_definition().width[static_cast<std::size_t>(p)];
    }
    return width;
}

int xk_num_sections(short key) {
    return key == kGLAccountKey ? platform::xk_definition().PrefixCount() : 0;
}

void xk_valid_sections(short key, short, std::array<std::int16_t, 16>& flags) {
    flags.fill(0);
    if (key != kGLAccountKey) {
        return;
    }
    const AccountKeyDefinition& d = platform::xk_definition();
    // A section counts as present when at least one of its parts has a width, so the AB key is
    // flagged even when only A is used. Numbers without parts stay 0.
    for (short section = 0; section < 16; ++section) {
        for (int p : platform::parts_of(section)) {
            if (d.width[static_cast<std::size_t>(p)] > 0) {
                flags[static_cast<std::size_t>(section)] = 1;
            }
        }
    }
}

bool xk_prefixed(short key) {
    return xk_num_sections(key) > 0;
}

namespace {

// Compares plain ASCII ranges, so the answer does not depend on the locale, and accented letters
// are refused.
bool account_character(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || c == ' ';
}

// Whether `text` is a valid account of the definition (see xk_valid).
bool valid_account_text(const platform::AccountKeyDefinition& d, const std::string& text) {
    if (text.size() > kAccountTextLimit || platform::trim(text).empty()) {
        return false;
    }
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(d.separator, start);
        pieces.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) {
            break;
        }
        start = at + 1;
    }
    for (const std::string& piece : pieces) {
        for (char c : piece) {
            if (!account_character(c)) {
                return false;
            }
        }
    }
    std::vector<int> full;
    for (int p = 1; p <= 5; ++p) {
        if (d.width[static_cast<std::size_t>(p)] > 0) {
            full.push_back(p);
        }
    }
    if (pieces.size() == 1) {
        // Typed without separators: a key of one section takes any length (the caller decides).
        return full.size() == 1 || static_cast<int>(platform::trim_right(text).size()) <= d.TotalWidth();
    }
    std::vector<int> parts;
    // The full reading is tried first. With widths 2, 0, 0, 5 and 0, "01-1000" matches both parts
    // in use. With a prefix and a suffix a full account has at least three pieces, so two pieces
    // can only be base and suffix.
    if (pieces.size() == full.size()) {
        parts = full;
    } else if (d.PrefixWidth() > 0 && d.width[5] > 0 && pieces.size() == 2) {
        parts = {4, 5}; // a base account and its suffix
    } else {
        return false;
    }
    // Lengths are measured after trimming, so blanks around a piece do not count against its
    // width. An empty piece passes.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (static_cast<int>(platform::trim(pieces[i]).size()) >
            d.width[static_cast<std::size_t>(parts[i])]) {
            return false;
        }
    }
    return true;
}

} // namespace

int xk_valid(short key, short, const char*, std::int16_t& status, std::string& buffer, bool quiet) {
    const platform::AccountKeyDefinition& d = platform::xk_definition();
    if (key != kGLAccountKey || !valid_account_text(d, buffer)) {
        status = 3;
        if (!quiet) {
            AfxMessageBox("Incorrect account format.\rCorrect format is " + xk_mask(kGLAccountKey, 0) +
                              ".\rReenter account.",
                          MB_OK | MB_ICONINFORMATION);
        }
        return 0;
    }
    const std::string unformatted = xk_unformat_field(kGLAccountKey, 0, buffer);
    // The same length test as in offset_of, so the mask chosen here agrees with how the parts are
    // then cut. With widths 2, 2, 0, 5 and 3, the typed "011010000001" has 12 characters, more
    // than 8, and is shown as "01-10-10000-001".
    const bool base = d.PrefixWidth() > 0 && static_cast<int>(unformatted.size()) <= d.BaseWidth();
    if (d.PrefixWidth() == 0 && d.width[5] == 0) {
        // Formatting would cut the text to the base width, while a key of one section may be
        // longer than that.
        buffer = unformatted; // one section: nothing to lay out
    } else {
        buffer = xk_format_field(kGLAccountKey, base ? 7 : 0, unformatted);
    }
    status = 0;
    return 1;
}
