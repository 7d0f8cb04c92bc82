#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/prefix_io_item.h"

// The rows of a custom prefix group as the Enter Prefixes dialog shows them: the cell texts of a
// row's options, the key that orders the rows, and the preference that asks for the order.

// The keywords of a cell; compared without regard to case.
inline constexpr const char* kConsolText = "consol";
inline constexpr const char* kOneEachText = "one each";
inline constexpr const char* kNotApplicableText = "n/a";

bool is_consol_text(const std::string& text);
bool is_one_each_text(const std::string& text);
bool is_not_applicable_text(const std::string& text);
// "consol" or "one each".
bool is_keyword_text(const std::string& text);
// Whether every character is a digit 0 to 9; the empty text is.
bool is_digits_only(const std::string& text);

// The number a text of digits alone stands for, when it fits in 32 bits; false otherwise (also for
// the empty text and for any other character).
bool parse_partner_number(const std::string& text, std::int32_t& number);

// The cell text of a prefix option with its value: "consol", the value, "one each", otherwise empty.
std::string prefix_cell_text(short option, const std::string& value);
// The cell text of a partner option with its number: "consol", the number in decimal, "one each",
// "n/a", otherwise empty.
std::string partner_cell_text(short option, std::int32_t number);

// The four cell texts of a row, in the order of the grid's columns.
struct PrefixRowTexts {
    std::string partner;
    std::string a;
    std::string b;
    std::string c;
};

// The key of a row: the cell texts of its partner, A, B and C. The partner text counts only while
// the Partner statement box is checked, B only with at least two prefix levels and C only with three;
// the others are empty.
class PrefixGroupKey {
public:
    PrefixGroupKey(const PrefixIOItem& item, bool partnerStatement, int levels);
    PrefixGroupKey(std::string partner, std::string a, std::string b, std::string c);
    virtual ~PrefixGroupKey() = default;
    PrefixGroupKey(const PrefixGroupKey&) = default;
    PrefixGroupKey& operator=(const PrefixGroupKey&) = default;

    const std::string& Partner() const { return m_partner; }
    const std::string& A() const { return m_a; }
    const std::string& B() const { return m_b; }
    const std::string& C() const { return m_c; }
    // All four texts empty.
    bool IsEmpty() const;
    // The four texts equal, with case.
    bool operator==(const PrefixGroupKey& other) const;

private:
    std::string m_partner;
    std::string m_a;
    std::string m_b;
    std::string m_c;
};

// The order of the rows: partner, then A, B and C, the first field whose texts differ deciding.
// Within a field, texts of digits alone (the empty one too) come first, the smaller number first and,
// for one number written two ways ("7", "007"), byte order; every other text follows in byte order.
// Keys are equal only when their four texts are, so this is a strict weak ordering.
bool prefix_key_less(const PrefixGroupKey& left, const PrefixGroupKey& right);

// The rows in key order, without rows whose key is empty and without a row whose key equals an
// earlier row's (the first stays).
std::vector<PrefixIOItem> order_prefix_rows(const std::vector<PrefixIOItem>& rows, bool partnerStatement,
                                            int levels);

// The preference "Sort Prefix Groups" under the application's name + "\Setup Prefix Groups": on when
// it reads "Yes" without regard to case.
bool sort_prefix_groups_pref();
