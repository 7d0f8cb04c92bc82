/*
 * Checks accounts typed into the range grids and whole range rows, and shows the box that goes
 * with a refusal. A typed account passes from check_range_account to FullOrBaseAcctValidatorClass,
 * which formats it and looks it up in the GL master file; one that is not found there is still
 * accepted as the end of a range. The row validators compare From with To through the same two
 * helpers, so both kinds of row share one idea of order and of mixed accounts. The validators
 * return status numbers that the show functions turn into texts, so the two must change together.
 */
#include "editor/acct_validators.h"

#include <cctype>
#include <cstddef>

#include "editor/design_window.h"
#include "gl/account_keys.h"
#include "gl/glm_data_file.h"
#include "model/gl_field_codes.h"
#include "platform/core/account_key.h"
#include "platform/core/message_box.h"
#include "platform/kvio/kvio_cursor.h"

namespace {

void warn(const char* text) {
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

int compare_no_case(const std::string& a, const std::string& b) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        // The cast matters: std::tolower is undefined for a negative char, which a character above
        // 127 can be.
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace

std::int16_t FieldValidatorClass::Validate(std::string&) {
    return 0;
}

std::int16_t FullOrBaseAcctValidatorClass::Validate(std::string& text) {
    if (text.empty()) {
        return kBlank;
    }
    // The format check works on a copy, so a refused account stays in `text` exactly as the user
    // typed it.
    std::string buffer = text;
    std::int16_t keyStatus = 0;
    if (xk_valid(kGLAccountKey, 8, nullptr, keyStatus, buffer, false) == 0) {
        return kBadFormat;
    }
    // With neither prefixes nor suffixes the account is a single part, so typed text longer than
    // the mask can only be excess digits. The length is taken from `text`, not from the formatted
    // copy.
    if (number_of_prefixes() == 0 && !suffixes_defined() &&
        static_cast<int>(text.size()) > xk_width(kGLAccountKey, 0)) {
        AfxMessageBox("Incorrect account format.\rToo many digits entered.\rCorrect format is " +
                          xk_mask(kGLAccountKey, 0) + ".\rReenter account.",
                      MB_OK | MB_ICONINFORMATION);
        return kBadFormat;
    }
    // Stored before the lookup, so an account that is not in the GL comes back formatted too.
    text = buffer;
    const bool base = is_base_acct(text);
    const std::string key = xk_unformat_field(kGLAccountKey, 0, text);
    if (m_glm == nullptr) {
        return kNotInGL;
    }
    // The base account key serves only a base account under a prefixed format; otherwise the
    // lookup goes by the whole account.
    const bool byBase = base && xk_prefixed(kGLAccountKey);
    kvioCursor cursor(*m_glm, byBase ? kvioCursor::kBaseAccountKey : kvioCursor::kAccountKey);
    cursor.SetKey(key);
    // Whatever status other than OK the fetch gives, a read failure included, counts as not in the
    // GL.
    return cursor.FetchEQ(false) == kvioStatus::OK ? kExists : kNotInGL;
}

int check_range_account(const GlmDataFile* glm, const std::string& label, std::string& text,
                        bool refuseBlank) {
    FullOrBaseAcctValidatorClass validator(glm);
    const int status = validator.Validate(text);
    switch (status) {
    case FullOrBaseAcctValidatorClass::kExists:
        show_status_message("");
        return 0;
    case FullOrBaseAcctValidatorClass::kBlank:
        show_status_message("");
        if (refuseBlank) {
            show_account_error(status);
            return 1;
        }
        return 0;
    case FullOrBaseAcctValidatorClass::kNotInGL:
        show_status_message("The " + label + " account " + text +
                            " does not exist. However, it is valid as an account range.");
        return 0;
    default:
        show_status_message("");
        show_account_error(status);
        return 1;
    }
}

bool acct_kinds_differ(const std::string& from, const std::string& to) {
    return is_base_acct(from) != is_base_acct(to);
}

bool acct_from_greater(const std::string& from, const std::string& to) {
    // Length decides first: From "9" and To "10" are in order, although "9" sorts after "10" as
    // text. Equal accounts compare as 0, so a range of one account is accepted.
    if (to.size() != from.size()) {
        return to.size() < from.size();
    }
    return compare_no_case(to, from) < 0;
}

std::int16_t AmountAcctRangeRowValidator::Validate(const std::string& from, const std::string& to) {
    if (from.empty() || to.empty()) {
        return kBlank;
    }
    // Kinds are compared before order, so a mixed pair is reported as mixed even when From is also
    // the longer one.
    if (acct_kinds_differ(from, to)) {
        return kMixed;
    }
    if (acct_from_greater(from, to)) {
        return kFromGreater;
    }
    return kValid;
}

std::int16_t AcctRangeRowValidatorClass::Validate(const std::string& from, const std::string& to,
                                                  const std::string& op, const std::string& field,
                                                  const std::string& budgetType, const std::string& offset) {
    if (from.empty() || to.empty() || op.empty() || field.empty()) {
        return kBlank;
    }
    if (acct_kinds_differ(from, to)) {
        return kMixed;
    }
    if (acct_from_greater(from, to)) {
        return kFromGreater;
    }
    // Budget type and offset matter only for a budget field; for other fields they may stay empty
    // without a refusal.
    if (!is_budget_field(field)) {
        return kValid;
    }
    if (budgetType.empty() || offset.empty()) {
        return kBudgetMissing;
    }
    return kValid;
}

void show_account_error(int status) {
    // The numbers are those of FullOrBaseAcctValidatorClass::Status. Here 3 is a bad format, while
    // in the two range functions below 3 means mixed accounts.
    switch (status) {
    case 1:
        warn(kBlankAccountText);
        break;
    case 3:
        break;
    default:
        warn("Unexpected error when validating account number.");
        break;
    }
}

void show_amount_range_error(int status) {
    switch (status) {
    case 1:
        warn(kBlankRangeAccountText);
        break;
    case 2:
        warn(kFromGreaterText);
        break;
    case 3:
        warn(kMixedAccountsText);
        break;
    default:
        warn("Unexpected error when validating acct range row.");
        break;
    }
}

void show_accum_range_error(int status) {
    switch (status) {
    case 1:
        warn(kEntryRequiredText);
        break;
    case 2:
        warn(kFromGreaterText);
        break;
    case 3:
        warn(kMixedAccountsText);
        break;
    case 4:
        warn(kBudgetKeysText);
        break;
    default:
        warn("Unexpected error when validating acct range row.");
        break;
    }
}
