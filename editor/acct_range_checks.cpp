#include "editor/acct_range_checks.h"

#include "editor/acct_range_grid.h"
#include "editor/acct_validators.h"

int AcctRangeAccountChecks::CheckAccount(const GlmDataFile* glm, const std::string& label, std::string& text,
                                         bool blankAllowed) {
    return check_range_account(glm, label, text, !blankAllowed);
}

int AcctRangeAccountChecks::CheckAmountRange(const std::string& from, const std::string& to) {
    AmountAcctRangeRowValidator validator;
    const int status = validator.Validate(from, to);
    if (status != 0) {
        show_amount_range_error(status);
    }
    return status;
}

int AcctRangeAccountChecks::CheckRow(const GlmDataFile*, const AccumRangeRowValues& row) {
    AcctRangeRowValidatorClass validator;
    const int status =
        validator.Validate(row.from, row.to, row.sign, row.fieldCode, row.budgetType, row.offset);
    if (status != 0) {
        show_accum_range_error(status);
    }
    return status;
}

bool AcctRangeAccountChecks::PickAccount(const GlmDataFile* glm, const std::string& start,
                                         std::string& picked) {
    AcctListDlg chooser(glm, start);
    if (!chooser.Picked()) {
        return false;
    }
    picked = chooser.GetAccount();
    return true;
}
