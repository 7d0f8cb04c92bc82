#pragma once

#include <string>

class GlmDataFile;

// GL account keys and prefix keys, built, split, formatted and tested through the framework's
// account-key service for the GL account key. "Unformatted" keys are the parts padded to their
// widths and put together; "formatted" ones carry the separators of the display mask. Texts longer
// than kKeyInputLength characters are cut to that length before the key service sees them.

inline constexpr std::size_t kKeyInputLength = 81;

// What a prefix key holds.
enum prefix_combo_type : int {
    kPrefixComboAB = 0,  // prefixes A and B
    kPrefixComboABC = 1, // prefixes A, B and C
    // any other value: the text is a prefix A alone
};

// The number of prefix levels of the GL account key, 0 to 3.
int number_of_prefixes();
// Whether the GL account key has a suffix section.
bool suffixes_defined();

std::string build_a_key(const std::string& a);
std::string build_ab_key(const std::string& a, const std::string& b);
std::string build_abc_key(const std::string& a, const std::string& b, const std::string& c);
std::string build_acct_key(const std::string& a, const std::string& b, const std::string& c,
                           const std::string& base, const std::string& suffix);
std::string build_base_acct_key(const std::string& base, const std::string& suffix);
std::string build_formatted_acct_key(const std::string& a, const std::string& b, const std::string& c,
                                     const std::string& base, const std::string& suffix);
std::string format_base_account(const std::string& base, const std::string& suffix);

std::string account_mask();
std::string base_account_mask();

std::string get_a_prefix(const std::string& key, int combo);
std::string get_b_prefix(const std::string& key, int combo);
std::string get_c_prefix(const std::string& key, int combo);

// Sections of an unformatted full account: 1-3 prefixes, 4 base part, 5 suffix, 6 prefix part,
// 7 base account.
std::string get_account_section(const std::string& account, int section);
std::string get_account_a_prefix(const std::string& account);
std::string get_account_b_prefix(const std::string& account);
std::string get_account_c_prefix(const std::string& account);
std::string get_account_base_part(const std::string& account);
std::string get_account_suffix(const std::string& account);
std::string get_account_prefix_part(const std::string& account);
std::string get_base_account(const std::string& account);
// Sections of an unformatted base account (base part and suffix).
std::string get_base_account_base_part(const std::string& base_account);
std::string get_base_account_suffix(const std::string& base_account);

std::string format_ab_prefix(const std::string& key);
std::string format_abc_prefix(const std::string& key);
std::string format_full_prefix(const std::string& key);
std::string unformat_ab_prefix(const std::string& key);
std::string unformat_abc_prefix(const std::string& key);

// Whether an unformatted account lies in the prefix combination: A must match (an empty A only an
// empty prefix A), an empty B or C matches any value; all without regard to case.
bool account_in_prefix(const std::string& a, const std::string& b, const std::string& c,
                       const std::string& account);
// Whether the text is a base account alone; never when the key has no prefix levels.
bool is_base_acct(const std::string& text);
// Whether the GL has partners; never asks the GL when the key has no prefix levels.
bool partners_available(const GlmDataFile* file);
