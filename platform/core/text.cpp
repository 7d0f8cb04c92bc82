/*
 * Byte-wise text helpers: case folding, comparing, trimming, searching, printf-style formatting
 * and copying to and from fixed buffers. The case-blind searches and prefix tests rest on
 * equalsNoCase, and that on compareNoCase, so they all fold case by the one rule in foldAscii.
 * Both formatting functions go through vformat, which sizes its result before writing it. The
 * functions keep no state between calls.
 */
#include "platform/core/text.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace platform {

char foldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

char upperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

int compareNoCase(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Compared as unsigned, so that bytes above 127 sort after ASCII even where char is
        // signed.
        const auto ca = static_cast<unsigned char>(foldAscii(a[i]));
        const auto cb = static_cast<unsigned char>(foldAscii(b[i]));
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
    }
    // With the common part equal, the shorter text sorts first: "ab" comes before "ABC".
    if (a.size() == b.size()) {
        return 0;
    }
    return a.size() < b.size() ? -1 : 1;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    // The size test comes first because it is cheap and settles most unequal pairs without a scan.
    return a.size() == b.size() && compareNoCase(a, b) == 0;
}

std::string toUpper(std::string_view text) {
    std::string out(text);
    makeUpper(out);
    return out;
}

std::string toLower(std::string_view text) {
    std::string out(text);
    makeLower(out);
    return out;
}

void makeUpper(std::string& text) {
    for (char& c : text) {
        c = upperAscii(c);
    }
}

void makeLower(std::string& text) {
    for (char& c : text) {
        c = foldAscii(c);
    }
}

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

} // namespace

std::string trimLeft(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) {
        ++i;
    }
    return std::string(text.substr(i));
}

std::string trimRight(std::string_view text) {
    std::size_t n = text.size();
    while (n > 0 && isBlank(text[n - 1])) {
        --n;
    }
    return std::string(text.substr(0, n));
}

std::string trim(std::string_view text) {
    // The temporary string from trimRight lives until the end of this statement, so the view
    // trimLeft takes of it stays valid.
    return trimLeft(trimRight(text));
}

std::size_t findNoCase(std::string_view haystack, std::string_view needle, std::size_t from) {
    if (needle.size() > haystack.size()) {
        return std::string::npos;
    }
    // Adding to i, rather than subtracting from the unsigned haystack size, keeps a start beyond
    // the end from wrapping; the loop then does not run. An empty needle matches at `from` itself,
    // if that is within the text or at its end.
    for (std::size_t i = from; i + needle.size() <= haystack.size(); ++i) {
        if (equalsNoCase(haystack.substr(i, needle.size()), needle)) {
            return i;
        }
    }
    return std::string::npos;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalsNoCase(text.substr(0, prefix.size()), prefix);
}

bool endsWithNoCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && equalsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

namespace {

// Formats in two passes: the first only measures, the second writes. Measuring uses up a va_list,
// so it works on a copy and leaves `args` for the second pass.
std::string vformat(const char* fmt, va_list args) {
    va_list measure;
    va_copy(measure, args);
    const int needed = std::vsnprintf(nullptr, 0, fmt, measure);
    va_end(measure);
    // Negative means a formatting error, which the caller sees as an empty string, just like an
    // empty result.
    if (needed <= 0) {
        return std::string();
    }
    // One byte more than measured, for the terminator vsnprintf writes; it is left out of the
    // returned string.
    std::vector<char> buffer(static_cast<std::size_t>(needed) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), fmt, args);
    return std::string(buffer.data(), static_cast<std::size_t>(needed));
}

} // namespace

std::string format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string out = vformat(fmt, args);
    va_end(args);
    return out;
}

std::string formatBounded(std::size_t maxLength, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string out = vformat(fmt, args);
    va_end(args);
    if (out.size() > maxLength) {
        out.resize(maxLength);
    }
    return out;
}

std::size_t copyTerminated(std::string_view text, char* buffer, std::size_t size) {
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    // One byte is kept for the terminator: "abcdef" into a buffer of 4 copies "abc" and returns 3.
    const std::size_t n = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return n;
}

std::string fromTerminated(const char* buffer, std::size_t size) {
    if (buffer == nullptr) {
        return std::string();
    }
    const void* zero = std::memchr(buffer, '\0', size);
    // A field filled to its last byte has no zero, so all `size` bytes are taken.
    const std::size_t n = zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - buffer) : size;
    return std::string(buffer, n);
}

} // namespace platform

short x_fit_score(const std::string& typed, const std::string& item, short mode) {
    std::size_t matched = 0;
    while (matched < typed.size() && matched < item.size()) {
        const char a = mode == 1 ? platform::foldAscii(typed[matched]) : typed[matched];
        const char b = mode == 1 ? platform::foldAscii(item[matched]) : item[matched];
        if (a != b) {
            break;
        }
        ++matched;
    }
    // Typed "abx" against item "abc" matches 2 and misses 1, giving 1; against "xyz" it gives -3.
    // The casts to long come before the subtraction because the sizes are unsigned and the score
    // may be negative.
    const long score = static_cast<long>(matched) - static_cast<long>(typed.size() - matched);
    // Clamped so that a very long text cannot overflow the short.
    return static_cast<short>(std::clamp(score, -32767L, 32767L));
}

void strip_char(std::string& text, int mode, char c) {
    if (mode == 1 || mode == 2) {
        const std::size_t last = text.find_last_not_of(c);
        // When the text holds nothing but `c`, no last other character is found and the whole text
        // is erased.
        text.erase(last == std::string::npos ? 0 : last + 1);
    }
    if (mode == 0 || mode == 2) {
        // Here npos needs no case of its own: as a count it erases everything, which is right for
        // a text made only of `c`.
        text.erase(0, text.find_first_not_of(c));
    }
}
