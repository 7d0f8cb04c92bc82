#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

// The framework's value types: text, numbers, currency and booleans as the system's records and the
// GL module pass them around.

// A text value: stored 8-bit bytes, compared as bytes.
class kvString {
public:
    kvString() = default;
    kvString(std::string text) : m_text(std::move(text)) {}
    kvString(const char* text) : m_text(text ? text : "") {}
    kvString(std::string_view text) : m_text(text) {}

    const std::string& Text() const { return m_text; }
    operator const std::string&() const { return m_text; }
    const char* c_str() const { return m_text.c_str(); }
    bool IsEmpty() const { return m_text.empty(); }
    std::size_t Length() const { return m_text.size(); }
    void Set(std::string text) { m_text = std::move(text); }
    void Clear() { m_text.clear(); }

    // Puts the company's names of prefix levels A, B and C in place of the tokens "<9.1>", "<9.9>"
    // and "<9.10>" (see terminology.h).
    void ReplaceCustomDescriptions();
    static std::string ReplaceCustomDescriptions(std::string_view text);

    friend bool operator==(const kvString& a, const kvString& b) { return a.m_text == b.m_text; }
    friend auto operator<=>(const kvString& a, const kvString& b) { return a.m_text <=> b.m_text; }

private:
    std::string m_text;
};

// The text value the GL module and the records use (keys, titles, names).
class kvAlpha : public kvString {
public:
    using kvString::kvString;
    kvAlpha() = default;
    kvAlpha(const kvString& other) : kvString(other) {}
};

// A number of type T (short, long, double...).
template <typename T> class kvNum {
    static_assert(std::is_arithmetic_v<T>, "kvNum holds arithmetic values");

public:
    kvNum() = default;
    kvNum(T value) : m_value(value) {}

    T Value() const { return m_value; }
    operator T() const { return m_value; }
    void Set(T value) { m_value = value; }

    // The number as text: "%d" for integral types; floating ones with up to six decimals, trailing
    // zeros dropped.
    std::string Text() const {
        if constexpr (std::is_floating_point_v<T>) {
            std::string s = std::to_string(m_value);
            while (!s.empty() && s.back() == '0') {
                s.pop_back();
            }
            if (!s.empty() && s.back() == '.') {
                s.pop_back();
            }
            return s;
        } else {
            return std::to_string(m_value);
        }
    }

    friend bool operator==(const kvNum& a, const kvNum& b) { return a.m_value == b.m_value; }
    friend auto operator<=>(const kvNum& a, const kvNum& b) { return a.m_value <=> b.m_value; }

private:
    T m_value{};
};

// An amount of money as a whole number of hundredths, 64-bit, so sums stay exact far beyond what
// 32 bits or a double's units would hold.
class kvCurrency {
public:
    kvCurrency() = default;

    static kvCurrency FromHundredths(std::int64_t hundredths) { return kvCurrency(hundredths); }
    // Rounds half away from zero to the nearest hundredth.
    static kvCurrency FromUnits(double units);
    // Reads "-1234.5", "1234.56", "12" (at most two decimals, an optional sign); nothing when the
    // text is not such a number or does not fit.
    static std::optional<kvCurrency> FromText(std::string_view text);

    std::int64_t Hundredths() const { return m_hundredths; }
    // The numeric value: form 1 gives the count of hundredths, any other form the units.
    double Value(short form = 0) const;
    // "-1234.56": sign, units, two decimals, no separators.
    std::string Text() const;

    kvCurrency& operator+=(kvCurrency other) {
        m_hundredths += other.m_hundredths;
        return *this;
    }
    kvCurrency& operator-=(kvCurrency other) {
        m_hundredths -= other.m_hundredths;
        return *this;
    }
    friend kvCurrency operator+(kvCurrency a, kvCurrency b) { return a += b; }
    friend kvCurrency operator-(kvCurrency a, kvCurrency b) { return a -= b; }
    kvCurrency operator-() const { return kvCurrency(-m_hundredths); }

    friend bool operator==(kvCurrency a, kvCurrency b) { return a.m_hundredths == b.m_hundredths; }
    friend auto operator<=>(kvCurrency a, kvCurrency b) { return a.m_hundredths <=> b.m_hundredths; }

private:
    explicit kvCurrency(std::int64_t hundredths) : m_hundredths(hundredths) {}
    std::int64_t m_hundredths = 0;
};

// A boolean value of a record column.
class kvBool {
public:
    kvBool() = default;
    kvBool(bool value) : m_value(value) {}

    bool Value() const { return m_value; }
    operator bool() const { return m_value; }
    void Set(bool value) { m_value = value; }

    friend bool operator==(kvBool a, kvBool b) { return a.m_value == b.m_value; }

private:
    bool m_value = false;
};
