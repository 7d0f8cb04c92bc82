/*
 * Orders account texts, uses that order to place an account in or above a range, and moves ranges
 * to and from record streams. Those two tests rest on compare_accounts and so ignore case, while
 * equality of two ranges heeds it. Write and Read share one layout; ReadBorland handles only the
 * 4x class frame and leaves the fields inside it to ReadBorlandBase.
 */
#include "model/io_acct_range_class.h"

#include <cstdint>

#include "model/record_version.h"
#include "platform/core/text.h"

namespace {

constexpr std::int32_t kAcctRangeVersion = 1;

} // namespace

int compare_accounts(const std::string& a, const std::string& b) {
    // Length decides first, so numbers without leading zeros sort by value: "999" is below "1000",
    // though plain text order would put it after. An empty account is below every non-empty one.
    if (a.size() != b.size()) {
        return a.size() < b.size() ? -1 : 1;
    }
    return platform::compareNoCase(a, b);
}

IOAcctRangeClass::IOAcctRangeClass(short baseOrFull, const std::string& fromAcct, const std::string& toAcct)
    : m_baseOrFull(baseOrFull), m_fromAcct(fromAcct), m_toAcct(toAcct) {}

bool IOAcctRangeClass::AcctInRange(const std::string& account) const {
    // Both ends belong to the range. From "100" to "2000", "999" is in and "50" is out, being
    // shorter than "100"; a from account above the to account leaves a range that holds nothing.
    return compare_accounts(account, m_fromAcct) >= 0 && compare_accounts(account, m_toAcct) <= 0;
}

bool IOAcctRangeClass::AcctAboveRange(const std::string& account) const {
    return compare_accounts(account, m_toAcct) > 0;
}

bool IOAcctRangeClass::AcctAtEndOfRange(const std::string& account) const {
    return platform::equalsNoCase(account, m_toAcct);
}

bool IOAcctRangeClass::operator==(const IOAcctRangeClass& other) const {
    return m_fromAcct == other.m_fromAcct && m_toAcct == other.m_toAcct && m_baseOrFull == other.m_baseOrFull;
}

void IOAcctRangeClass::TranslateBaseOrFullFlag(std::string& text) const {
    // Read and the setter store the flag as given, so values other than 0 and 1 can arrive here
    // and get the error text.
    switch (m_baseOrFull) {
    case BaseAccounts:
        text = "Base accounts";
        break;
    case FullAccounts:
        text = "Full accounts";
        break;
    default:
        text = "Error - Invalid value";
        break;
    }
}

void IOAcctRangeClass::Read(RecordStream& stream) {
    std::int32_t version = 0;
    read_long(version, stream, "account range version number");
    read_short(m_baseOrFull, stream, "account range base or full flag");
    read_string(m_fromAcct, stream, "account range from account");
    read_string(m_toAcct, stream, "account range to account");
}

void IOAcctRangeClass::Write(RecordStream& stream) const {
    write_long(kAcctRangeVersion, stream, "account range version number");
    write_short(m_baseOrFull, stream, "account range base or full flag");
    write_string(m_fromAcct, stream, "account range from account");
    write_string(m_toAcct, stream, "account range to account");
}

void IOAcctRangeClass::ReadBorland(RecordStream& stream) {
    read_class_prefix(stream, "IOAcctRangeClass");
    ReadBorlandBase(stream);
    read_class_suffix(stream, "IOAcctRangeClass");
}

void IOAcctRangeClass::ReadBorlandBase(RecordStream& stream) {
    std::int32_t version = 0;
    read_long(version, stream, "account range version number");
    // Only version 1 is accepted, and the throw comes before any member is changed.
    if (version != kAcctRangeVersion) {
        throw ZVIOException("account range version number");
    }
    read_short(m_baseOrFull, stream, "account range base or full flag");
    read_string(m_fromAcct, stream, "account range from account");
    read_string(m_toAcct, stream, "account range to account");
}
