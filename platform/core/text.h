#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text helpers over std::string. Text is stored 8-bit bytes (Windows-1252) and is never re-encoded
// here; case folding touches ASCII letters only, so bytes above 127 compare as they are.
namespace platform {

char foldAscii(char c);
char upperAscii(char c);

// Three-way comparison ignoring ASCII case: negative, zero or positive like strcmp.
int compareNoCase(std::string_view a, std::string_view b);
bool equalsNoCase(std::string_view a, std::string_view b);

// Strict weak ordering for containers sorted without regard to case.
struct NoCaseLess {
    bool operator()(std::string_view a, std::string_view b) const { return compareNoCase(a, b) < 0; }
};

std::string toUpper(std::string_view text);
std::string toLower(std::string_view text);
void makeUpper(std::string& text);
void makeLower(std::string& text);

// Blanks are space, tab, carriage return, line feed, vertical tab and form feed.
std::string trim(std::string_view text);
std::string trimLeft(std::string_view text);
std::string trimRight(std::string_view text);

// Position of `needle` ignoring ASCII case, or std::string::npos.
std::size_t findNoCase(std::string_view haystack, std::string_view needle, std::size_t from = 0);

bool startsWithNoCase(std::string_view text, std::string_view prefix);
bool endsWithNoCase(std::string_view text, std::string_view suffix);

// printf-style formatting into a string of whatever length the result needs; the compiler checks
// the arguments against the format.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// The same, cut to at most `maxLength` bytes: for fields and log lines of a fixed width.
std::string formatBounded(std::size_t maxLength, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// Copies `text` into a caller's buffer of `size` bytes, always terminated (when size > 0), cut when
// it does not fit. Returns the number of bytes copied, terminator excluded.
std::size_t copyTerminated(std::string_view text, char* buffer, std::size_t size);

// The bytes of a fixed-size, zero-padded field up to its first zero byte.
std::string fromTerminated(const char* buffer, std::size_t size);

} // namespace platform

// How well a typed text fits an item of a list, for choosing the item as the user types: each
// leading character of the typed text that the item matches counts one up, each one after the first
// mismatch one down. So a longer match scores higher, and a character that leads away from every
// item lowers the best score. Mode 1 compares ignoring ASCII case, any other mode exactly.
short x_fit_score(const std::string& typed, const std::string& item, short mode);

// Removes the run of `c` at the start of `text` (mode 0), at its end (mode 1) or at both ends
// (mode 2), in place; any other mode leaves the text as it is. Only `c` is removed: a tab after
// leading spaces stays when `c` is ' '.
void strip_char(std::string& text, int mode, char c);
