/*
 * Builds, splits, formats and compares GL account keys by wrapping the framework's account-key
 * calls for one key definition. The unformatted builders start from built_unformatted, which lays
 * the parts out at their section widths, and the narrower keys are then cut from that full key by
 * section number. Sections 9 and 10 stand for the A+B and A+B+C combinations. Nothing is stored
 * between calls, so the functions can be used in any order.
 */
#include "gl/account_keys.h"

#include "gl/gl_partner_cursor.h"
#include "gl/glm_data_file.h"
#include "platform/core/account_key.h"
#include "platform/core/text.h"

namespace {

// The key service works on texts of at most this many characters, and its answers are cut to the
// room of its working buffer.
constexpr std::size_t kKeyResultLength = 109;

// A longer text is cut silently: of 90 characters the first 81 remain, so two keys that differ
// only beyond that point are treated alike.
std::string input(const std::string& text) {
    return text.size() > kKeyInputLength ? text.substr(0, kKeyInputLength) : text;
}

std::string result(std::string text) {
    if (text.size() > kKeyResultLength) {
        text.resize(kKeyResultLength);
    }
    return text;
}

// The unformatted full key of five parts: each part cut or padded with blanks to its section's width,
// put together, trailing blanks dropped. It is assembled from the section widths rather than by
// unformatting the built key, because a formatted key whose trailing parts are empty (an A+B key with
// two pieces) reads back as a bare base account.
std::string built_unformatted(const std::string& a, const std::string& b, const std::string& c,
                              const std::string& base, const std::string& suffix) {
    const platform::AccountKeyDefinition& d = platform::xk_definition();
    const std::string* parts[] = {&a, &b, &c, &base, &suffix};
    std::string key;
    for (std::size_t i = 0; i < 5; ++i) {
        // The definition's widths are indexed by section number, so part i has width[i + 1]; entry
        // 0 is not one of the five parts.
        const int width = d.width[i + 1];
        // A section without a width is absent from the key: text given for it is dropped and the
        // later parts move up.
        if (width <= 0) {
            continue;
        }
        std::string part = parts[i]->substr(0, static_cast<std::size_t>(width));
        // The blanks keep the next part at its fixed offset. With widths of 2 and 3, A "1" and B
        // "20" give "1 20 ", and B still starts at offset 2.
        part.resize(static_cast<std::size_t>(width), ' ');
        key += part;
    }
    // Only trailing blanks go. Blanks for an empty part before a filled one must stay, or the
    // later sections would be read from the wrong place.
    return platform::trimRight(key);
}

std::string section_of(const std::string& key, short section) {
    return result(xk_get_section(kGLAccountKey, section, input(key)));
}

// Only the letters a to z are folded, whatever the locale; other characters must match exactly.
char fold(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool equal_no_case(const std::string& x, const std::string& y) {
    // Lengths are compared as they stand, so "10" and "10 " are different.
    if (x.size() != y.size()) {
        return false;
    }
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (fold(x[i]) != fold(y[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

int number_of_prefixes() {
    const int n = xk_num_sections(kGLAccountKey);
    // A negative count is taken as no prefixes and a count above 3 as 3, so callers need to handle
    // only the levels A, B and C.
    return n < 0 ? 0 : (n > 3 ? 3 : n);
}

bool suffixes_defined() {
    // Section 5 is the suffix alone; asked per account and per value, so read from the definition
    // directly rather than through the table of every section.
    return platform::xk_definition().width[5] > 0;
}

std::string build_a_key(const std::string& a) {
    // A is placed in a full key first and read back as a section, so text wider than the section
    // is shortened to its width.
    return result(xk_get_section(kGLAccountKey, 1, built_unformatted(a, "", "", "", "")));
}

std::string build_ab_key(const std::string& a, const std::string& b) {
    return result(xk_get_section(kGLAccountKey, 9, built_unformatted(a, b, "", "", "")));
}

std::string build_abc_key(const std::string& a, const std::string& b, const std::string& c) {
    return result(xk_get_section(kGLAccountKey, 10, built_unformatted(a, b, c, "", "")));
}

std::string build_acct_key(const std::string& a, const std::string& b, const std::string& c,
                           const std::string& base, const std::string& suffix) {
    return result(built_unformatted(a, b, c, base, suffix));
}

std::string build_base_acct_key(const std::string& base, const std::string& suffix) {
    // The empty prefixes still take up their widths as blanks, which puts the base part where
    // section 7 expects it.
    return result(xk_get_section(kGLAccountKey, 7, built_unformatted("", "", "", base, suffix)));
}

std::string build_formatted_acct_key(const std::string& a, const std::string& b, const std::string& c,
                                     const std::string& base, const std::string& suffix) {
    // The parts go to the key service unpadded, since it does the layout here, unlike in the
    // unformatted builders.
    return result(xk_build_key(kGLAccountKey, input(a), input(b), input(c), input(base), input(suffix)));
}

std::string format_base_account(const std::string& base, const std::string& suffix) {
    return result(xk_format_field(kGLAccountKey, 7, build_base_acct_key(base, suffix)));
}

std::string account_mask() {
    return result(xk_mask(kGLAccountKey, 0));
}

std::string base_account_mask() {
    return result(xk_mask(kGLAccountKey, 7));
}

std::string get_a_prefix(const std::string& key, int combo) {
    if (combo == kPrefixComboAB || combo == kPrefixComboABC) {
        return section_of(key, 1);
    }
    // For other combo values the whole text is prefix A, so no section is cut out of it.
    return result(input(key));
}

std::string get_b_prefix(const std::string& key, int combo) {
    if (combo == kPrefixComboAB || combo == kPrefixComboABC) {
        return section_of(key, 2);
    }
    return std::string();
}

std::string get_c_prefix(const std::string& key, int combo) {
    return combo == kPrefixComboABC ? section_of(key, 3) : std::string();
}

std::string get_account_section(const std::string& account, int section) {
    return section_of(account, static_cast<short>(section));
}

std::string get_account_a_prefix(const std::string& account) {
    return get_account_section(account, 1);
}

std::string get_account_b_prefix(const std::string& account) {
    return get_account_section(account, 2);
}

std::string get_account_c_prefix(const std::string& account) {
    return get_account_section(account, 3);
}

std::string get_account_base_part(const std::string& account) {
    return get_account_section(account, 4);
}

std::string get_account_suffix(const std::string& account) {
    return get_account_section(account, 5);
}

std::string get_account_prefix_part(const std::string& account) {
    return get_account_section(account, 6);
}

std::string get_base_account(const std::string& account) {
    return get_account_section(account, 7);
}

std::string get_base_account_base_part(const std::string& base_account) {
    return section_of(base_account, 4);
}

std::string get_base_account_suffix(const std::string& base_account) {
    return section_of(base_account, 5);
}

std::string format_ab_prefix(const std::string& key) {
    return result(xk_format_field(kGLAccountKey, 9, input(key)));
}

std::string format_abc_prefix(const std::string& key) {
    return result(xk_format_field(kGLAccountKey, 10, input(key)));
}

std::string format_full_prefix(const std::string& key) {
    return result(xk_format_field(kGLAccountKey, 6, input(key)));
}

std::string unformat_ab_prefix(const std::string& key) {
    return result(xk_unformat_field(kGLAccountKey, 9, input(key)));
}

std::string unformat_abc_prefix(const std::string& key) {
    return result(xk_unformat_field(kGLAccountKey, 10, input(key)));
}

bool account_in_prefix(const std::string& a, const std::string& b, const std::string& c,
                       const std::string& account) {
    // For example, a "1", b empty and c "5" take in an account with the prefixes 1, 2 and 5 but
    // not one with 1, 2 and 6.
    if (!equal_no_case(a, get_account_a_prefix(account))) {
        return false;
    }
    if (!b.empty() && !equal_no_case(b, get_account_b_prefix(account))) {
        return false;
    }
    if (!c.empty() && !equal_no_case(c, get_account_c_prefix(account))) {
        return false;
    }
    return true;
}

bool is_base_acct(const std::string& text) {
    // Section 0 is the whole key. The text is brought to its unformatted form and compared with
    // its own base account section; a prefix would make the two differ.
    const std::string unformatted = result(xk_unformat_field(kGLAccountKey, 0, input(text)));
    const std::string base = get_base_account(unformatted);
    return equal_no_case(unformatted, base) && number_of_prefixes() > 0;
}

bool partners_available(const GlmDataFile* file) {
    if (number_of_prefixes() == 0) {
        return false;
    }
    GLPartnerCursor partners(kvNum<long>(0), file);
    // One fetch from partner number 0 settles it. A status other than OK, a failed read included,
    // counts as no partners.
    return partners.FetchFirst(false) == kvioStatus::OK;
}
