/*
 * Turns a range of full accounts into a range of prefixes and lets the prefix cache judge it. The
 * constructor copies the accounts and cuts out their prefix parts, CheckAuthorization asks the
 * cache and keeps the answer, and PrintErrors reports from that kept answer. It does not compute a
 * verdict itself, so a range that was not checked first prints nothing.
 */
#include "gl/rls_account_range_object.h"

#include "gl/account_keys.h"
#include "gl/rls_cache_manager.h"
#include "gl/rls_error_report.h"
#include "gl/rls_prefix_cache.h"
#include "model/io_acct_range_class.h"
#include "platform/core/account_key.h"

namespace {

constexpr short kWrapIndent = 125;
constexpr short kPrefixIndent = 250;
constexpr std::size_t kFormattedAccountInput = 80;

std::string formatted_account(const std::string& account) {
    // At most the first 80 characters of the account go to the formatter.
    return xk_format_field(kGLAccountKey, 0,
                           account.substr(0, std::min(account.size(), kFormattedAccountInput)));
}

} // namespace

RLSAccountRangeObject::RLSAccountRangeObject(const IOAcctRangeClass* range) {
    if (range == nullptr) {
        return;
    }
    m_fromAccount = range->GetFromAcct();
    m_toAccount = range->GetToAcct();
    // An empty account leaves its prefix part empty: an open end of the range.
    if (!m_fromAccount.empty()) {
        m_fromPrefixPart = get_account_prefix_part(m_fromAccount);
    }
    if (!m_toAccount.empty()) {
        m_toPrefixPart = get_account_prefix_part(m_toAccount);
    }
}

int RLSAccountRangeObject::CheckAuthorization() {
    if (m_authorization != AUTHORIZATION_NOT_VERIFIED) {
        return m_authorization;
    }
    RLSCacheManager* manager = GetCacheManager();
    RLSPrefixCacheManager* prefixes = manager ? manager->getPrefixCM() : nullptr;
    // The state stays unverified, so a later call can still compute it once a prefix cache is
    // there.
    if (prefixes == nullptr) {
        return m_authorization;
    }
    m_authorization = prefixes->CheckRange(m_fromPrefixPart, m_toPrefixPart);
    return m_authorization;
}

void RLSAccountRangeObject::PrintErrors(RLSErrorReport* report, short indent) const {
    if (report == nullptr || m_authorization == AUTHORIZATION_NOT_VERIFIED ||
        m_authorization == FULLY_AUTHORIZED) {
        return;
    }
    report->PrintAndWrapText("Account Range " + formatted_account(m_fromAccount) + " to " +
                                 formatted_account(m_toAccount),
                             indent, 0, kWrapIndent);
    RLSCacheManager* manager = GetCacheManager();
    if (RLSPrefixCacheManager* prefixes = manager ? manager->getPrefixCM() : nullptr) {
        // The failed prefixes stand 250 further in than their range: with an indent of 250 the
        // range line is at 250 and its prefixes at 500.
        prefixes->PrintErrorsInRange(m_fromPrefixPart, m_toPrefixPart, report,
                                     static_cast<short>(indent + kPrefixIndent));
    }
}
