/*
 * Turns the options of prefix rows into cell texts and puts the rows in order by those texts.
 * order_prefix_rows makes a PrefixGroupKey for each row, drops empty keys, sorts with
 * prefix_key_less and removes repeats; the comparison of one field ranks numbers by value and
 * other texts by their bytes. No state is kept between calls. Keyword tests ignore case, but keys
 * compare with case, so the two must not be swapped.
 */
#include "app/prefix_rows.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <utility>

#include "platform/core/app_context.h"
#include "platform/core/preferences.h"
#include "platform/core/text.h"

namespace {

constexpr short kUserScope = 1;
constexpr short kTextKind = 0;
constexpr std::size_t kPreferenceLength = 110;

// "007" gives "7", and "000" gives the empty view, so zero has no significant digits and ranks
// below every other number. The result points into the argument's text and must not outlive it.
std::string_view without_leading_zeros(std::string_view digits) {
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? std::string_view() : digits.substr(first);
}

// Two texts of digits alone by the numbers they stand for, however long: fewer significant digits
// first, then digit by digit. Negative, zero or positive.
int compare_digit_values(std::string_view left, std::string_view right) {
    const std::string_view l = without_leading_zeros(left);
    const std::string_view r = without_leading_zeros(right);
    // Without leading zeros the longer text is the larger number: "0120" becomes "120" and beats
    // "99" by three digits to two. No number is built, so nothing can overflow.
    if (l.size() != r.size()) {
        return l.size() < r.size() ? -1 : 1;
    }
    return l.compare(r);
}

// One field of two keys: zero only for equal texts.
int compare_key_field(const std::string& left, const std::string& right) {
    if (left == right) {
        return 0;
    }
    const bool leftDigits = is_digits_only(left);
    const bool rightDigits = is_digits_only(right);
    if (leftDigits && rightDigits) {
        const int byValue = compare_digit_values(left, right);
        if (byValue != 0) {
            return byValue;
        }
        // Equal values written differently still need an order: "007" goes before "7". If they
        // tied, a stable sort could leave "7", "007", "7" as they came, and order_prefix_rows,
        // which compares neighbours, would keep the second "7".
        return left.compare(right);
    }
    if (leftDigits != rightDigits) {
        return leftDigits ? -1 : 1;
    }
    return left.compare(right);
}

} // namespace

bool is_consol_text(const std::string& text) {
    return platform::equalsNoCase(text, kConsolText);
}

bool is_one_each_text(const std::string& text) {
    return platform::equalsNoCase(text, kOneEachText);
}

bool is_not_applicable_text(const std::string& text) {
    return platform::equalsNoCase(text, kNotApplicableText);
}

bool is_keyword_text(const std::string& text) {
    return is_consol_text(text) || is_one_each_text(text);
}

bool is_digits_only(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool parse_partner_number(const std::string& text, std::int32_t& number) {
    // The empty text needs its own test because is_digits_only accepts it. On failure the caller's
    // number is left untouched.
    if (text.empty() || !is_digits_only(text)) {
        return false;
    }
    const std::string_view digits = without_leading_zeros(text);
    const std::string largest = std::to_string(std::numeric_limits<std::int32_t>::max());
    // The range is checked on the text before any arithmetic, so the loop below cannot overflow:
    // "2147483647" passes, "2147483648" does not. For "0" no digits remain, the loop does not run
    // and the value stays 0.
    if (compare_digit_values(digits, largest) > 0) {
        return false;
    }
    std::int32_t value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
    }
    number = value;
    return true;
}

// Unlike the partner's text, a not-applicable option has no word here and gives the empty text.
std::string prefix_cell_text(short option, const std::string& value) {
    switch (option) {
    case PrefixIOItem::ConsolidateAll:
        return kConsolText;
    case PrefixIOItem::OneValue:
        return value;
    case PrefixIOItem::OneStatementEach:
        return kOneEachText;
    default:
        return std::string();
    }
}

std::string partner_cell_text(short option, std::int32_t number) {
    switch (option) {
    case PrefixIOItem::ConsolidateAll:
        return kConsolText;
    case PrefixIOItem::OneValue:
        return platform::format("%d", static_cast<int>(number));
    case PrefixIOItem::OneStatementEach:
        return kOneEachText;
    case PrefixIOItem::NotApplicable:
        return kNotApplicableText;
    default:
        return std::string();
    }
}

// A column that does not count stays empty in the key, so rows that differ in that column alone
// become equal. With one level, A "10" with B "1" and A "10" with B "2" share a key, and
// order_prefix_rows keeps the first.
PrefixGroupKey::PrefixGroupKey(const PrefixIOItem& item, bool partnerStatement, int levels)
    : m_a(prefix_cell_text(item.GetPrefixAOpt(), item.GetPrefixA())) {
    if (partnerStatement) {
        m_partner = partner_cell_text(item.GetPartnerOpt(), item.GetPartnerNumber());
    }
    if (levels >= 2) {
        m_b = prefix_cell_text(item.GetPrefixBOpt(), item.GetPrefixB());
    }
    if (levels >= 3) {
        m_c = prefix_cell_text(item.GetPrefixCOpt(), item.GetPrefixC());
    }
}

PrefixGroupKey::PrefixGroupKey(std::string partner, std::string a, std::string b, std::string c)
    : m_partner(std::move(partner)), m_a(std::move(a)), m_b(std::move(b)), m_c(std::move(c)) {}

bool PrefixGroupKey::IsEmpty() const {
    return m_partner.empty() && m_a.empty() && m_b.empty() && m_c.empty();
}

bool PrefixGroupKey::operator==(const PrefixGroupKey& other) const {
    return m_partner == other.m_partner && m_a == other.m_a && m_b == other.m_b && m_c == other.m_c;
}

bool prefix_key_less(const PrefixGroupKey& left, const PrefixGroupKey& right) {
    // Pairs of pointers spare copying the texts. With equal partners, A "10" against A "9" decides
    // at once, and B and C are not looked at.
    for (const auto& [l, r] : {std::pair(&left.Partner(), &right.Partner()), std::pair(&left.A(), &right.A()),
                               std::pair(&left.B(), &right.B()), std::pair(&left.C(), &right.C())}) {
        const int order = compare_key_field(*l, *r);
        if (order != 0) {
            return order < 0;
        }
    }
    return false;
}

std::vector<PrefixIOItem> order_prefix_rows(const std::vector<PrefixIOItem>& rows, bool partnerStatement,
                                            int levels) {
    // Sorting moves keys and pointers instead of whole items. The pointers lead into the caller's
    // rows, which must stay in place until the copies are made below.
    std::vector<std::pair<PrefixGroupKey, const PrefixIOItem*>> keyed;
    keyed.reserve(rows.size());
    for (const PrefixIOItem& row : rows) {
        PrefixGroupKey key(row, partnerStatement, levels);
        if (!key.IsEmpty()) {
            keyed.emplace_back(std::move(key), &row);
        }
    }
    // Stable, so that of rows with equal keys the first comes first and stays.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& l, const auto& r) { return prefix_key_less(l.first, r.first); });
    std::vector<PrefixIOItem> ordered;
    ordered.reserve(keyed.size());
    // The sort has brought equal keys together, so comparing with the neighbour before is enough
    // to find repeats.
    const PrefixGroupKey* previous = nullptr;
    for (const auto& [key, row] : keyed) {
        if (previous == nullptr || !(key == *previous)) {
            ordered.push_back(*row);
        }
        previous = &key;
    }
    return ordered;
}

bool sort_prefix_groups_pref() {
    std::string value;
    value.reserve(kPreferenceLength);
    const std::string section = KVGetApp()->Name() + "\\Setup Prefix Groups";
    xpref_get_value(kUserScope, section, "Sort Prefix Groups", kTextKind, value);
    // Any other text, the empty one included, leaves the sorting off.
    return platform::equalsNoCase(value, "Yes");
}
