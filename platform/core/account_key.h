#pragma once
// The framework's account-key service for key 9, the GL account key. A full account is prefix A,
// B and C, a base part and a suffix, each of a fixed width (0 = the company has no such section).
//
// Unformatted, a key is its parts padded with blanks to their widths and put together, trailing
// blanks dropped: so a prefix key is the plain concatenation of its parts ("01" + "10" = "0110")
// and an empty part followed by a non-empty one keeps the positions of what follows. Formatted,
// the parts are joined with the separator of the display mask.
//
// Sections: 0 full account, 1-3 prefixes A-C, 4 base part, 5 suffix, 6 prefix part (A+B+C),
// 7 base account (base part + suffix), 9 AB key, 10 ABC key.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class SqliteDb;

struct AccountKeyDefinition {
    // Widths of the sections 1 (A) to 5 (suffix); index 0 unused.
    std::array<int, 6> width{0, 0, 0, 0, 10, 0};
    // The company's names of the sections (prefix levels), index 1-5.
    std::array<std::string, 6> description{};
    char separator = '-';

    int PrefixCount() const;
    int PrefixWidth() const { return width[1] + width[2] + width[3]; }
    int BaseWidth() const { return width[4] + width[5]; }
    int TotalWidth() const { return PrefixWidth() + BaseWidth(); }
    // A definition is usable when prefix levels are used from A down without gaps, a base part
    // exists, and the longest ABC key stays under 31 characters.
    bool IsValid(std::string* why = nullptr) const;
    // Section `section` (as xk_get_section numbers them) of an unformatted key under this
    // definition, blanks trimmed; "" when the text is too short.
    std::string Section(short section, const std::string& unformatted) const;
};

// The definition in use (a new process: no prefixes, a 10-character base part).
const AccountKeyDefinition& xk_definition();
void xk_use_definition(const AccountKeyDefinition& definition);
// Reads the company's definition from its store and puts it in use; false on a read error.
bool xk_load_definition(SqliteDb& db);
// Reads the company's definition from its store without putting it in use; false on a read error
// or an invalid definition (the reason in db.LastError()).
bool xk_read_definition(SqliteDb& db, AccountKeyDefinition& definition);
// Writes a definition into a company store (the tables must exist).
bool xk_store_definition(SqliteDb& db, const AccountKeyDefinition& definition);

} // namespace platform

inline constexpr short kGLAccountKey = 9;

// The formatted full key built from its five parts.
std::string xk_build_key(short key, const std::string& a, const std::string& b, const std::string& c,
                         const std::string& base, const std::string& suffix);
// Section `section` of an unformatted key, blanks trimmed; "" when the text is too short.
std::string xk_get_section(short key, short section, const std::string& unformatted);
std::string xk_format_field(short key, short section, const std::string& unformatted);
std::string xk_unformat_field(short key, short section, const std::string& text);
// The display mask of a section: 'X' per character, the separator between parts.
std::string xk_mask(short key, short section);
// The characters of a section typed without separators (section 0: a full account); 0 for a key or
// section the company does not have.
int xk_width(short key, short section);
// The number of prefix sections (0-3).
int xk_num_sections(short key);
// Fills one flag per section (0-15): non-zero when the company's key has that section.
void xk_valid_sections(short key, short reserved, std::array<std::int16_t, 16>& flags);
// Whether the key has prefix sections.
bool xk_prefixed(short key);

// The longest text the account checks take (their buffers hold 81 characters and a terminator).
inline constexpr std::size_t kAccountTextLimit = 81;

// Checks a typed account of key 9 (a full account, or a base account when the key has prefixes),
// and on success rewrites `buffer` in place as the account is shown: a full
// account with the account mask, a base account with the base-account mask. Accepted: the parts
// separated as the mask is, each no longer than its section, or the account typed without
// separators, no longer than a full account; letters, digits and blanks inside a part. A key of one
// section takes digits and letters of any count and leaves the length to the caller. A text longer
// than kAccountTextLimit is refused as a bad format, never cut. `reserved` and `status` are kept
// for the callers' form of the call, as is `mode` (the callers pass 8); `status` is set to 0 on
// success, 3 on refusal. Answers
// non-zero for a valid account; on refusal, unless `quiet`, tells the user first ("Incorrect
// account format..." with the mask, information icon) and leaves `buffer` as it was.
int xk_valid(short key, short mode, const char* reserved, std::int16_t& status, std::string& buffer,
             bool quiet);
