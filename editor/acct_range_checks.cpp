/*
 * Connects the accumulator range grid to the design editor's validators and choosers. The checks
 * return 0 for acceptance and otherwise the validator's status; the range and row checks show the
 * error before returning it. The pickers return false on cancel and leave the caller's string
 * alone.
 */
#include "editor/acct_range_checks.h"

#include <QApplication>

#include "app/setup_accum_dlg.h"
#include "editor/acct_range_grid.h"
#include "editor/acct_validators.h"
#include "editor/column_field_dlg.h"

int AcctRangeAccountChecks::CheckAccount(const GlmDataFile* glm, const std::string& label, std::string& text,
                                         bool blankAllowed) {
    // The flag is turned round because the shared check asks whether a blank is to be refused.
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
    // The constructor runs the chooser to its end, so the result can be asked for on the next
    // line.
    AcctListDlg chooser(glm, start);
    if (!chooser.Picked()) {
        return false;
    }
    picked = chooser.GetAccount();
    return true;
}

// ---- The GL field chooser of an accumulator range ----

bool DesignAccumRangeChecks::PickField(const GlmDataFile* glm, std::string& description) {
    // Parenting to the active modal dialog keeps the chooser in front of the window that asked for
    // it.
    AccumFieldDlg dialog(QApplication::activeModalWidget(), glm);
    if (dialog.DoModal() != IDOK) {
        return false;
    }
    description = dialog.GetField();
    return true;
}

void install_design_accum_range_checks() {
    // The registry gets a bare pointer, so the object must outlive this call; being static, it
    // lasts until the program ends.
    static DesignAccumRangeChecks checks;
    if (accum_range_account_checks() == nullptr) {
        set_accum_range_account_checks(&checks);
    }
}
