/*
 * Orders and formats account ranges for display. Both comparisons rank full against base accounts
 * first and look at the From account next; the accumulator one also separates ranges that share a
 * From account by their GL field.
 */
#include "app/range_order.h"

#include "gl/account_keys.h"
#include "platform/core/account_key.h"

namespace {

// Full-account ranges (flag 1) come first.
int flag_rank(const IOAcctRangeClass& range) {
    return range.GetBaseOrFullFlag() == IOAcctRangeClass::FullAccounts ? 0 : 1;
}

bool from_less(const std::string& a, const std::string& b) {
    // Length decides before text: "999" sorts before "1000", which plain text order would reverse.
    if (a.size() != b.size()) {
        return a.size() < b.size();
    }
    return a < b;
}

} // namespace

bool acct_range_less(const IOAcctRangeClass& a, const IOAcctRangeClass& b) {
    if (flag_rank(a) != flag_rank(b)) {
        return flag_rank(a) < flag_rank(b);
    }
    return from_less(a.GetFromAcct(), b.GetFromAcct());
}

bool accum_range_less(const IOAccumAcctRangeClass& a, const IOAccumAcctRangeClass& b) {
    if (flag_rank(a) != flag_rank(b)) {
        return flag_rank(a) < flag_rank(b);
    }
    if (a.GetFromAcct() == b.GetFromAcct()) {
        return a.GetGLField() < b.GetGLField();
    }
    return from_less(a.GetFromAcct(), b.GetFromAcct());
}

std::string format_range_account(const std::string& account, bool base) {
    // The base-account mask takes the base part and the suffix as separate arguments, so the
    // account is split first.
    if (base) {
        return format_base_account(get_base_account_base_part(account), get_base_account_suffix(account));
    }
    return xk_format_field(kGLAccountKey, 0, account);
}
