#include "app/range_order.h"

namespace {

// Full-account ranges (flag 1) come first.
int flag_rank(const IOAcctRangeClass& range) {
    return range.GetBaseOrFullFlag() == IOAcctRangeClass::FullAccounts ? 0 : 1;
}

bool from_less(const std::string& a, const std::string& b) {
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
