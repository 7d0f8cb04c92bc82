#pragma once

#include <cstdint>
#include <string>

class GlmDataFile;

// The checks of typed accounts and account ranges that the amount lines' range grid and the
// accumulator range grid share, and the boxes that tell the user why a range row is refused.

// The base of the field checks: a check that a derived class gives; the base accepts everything.
class FieldValidatorClass {
public:
    virtual ~FieldValidatorClass() = default;
    virtual std::int16_t Validate(std::string& text);
};

// The check of one typed account against the GL account format and the GL master file.
class FullOrBaseAcctValidatorClass : public FieldValidatorClass {
public:
    enum Status : std::int16_t { kExists = 0, kBlank = 1, kNotInGL = 2, kBadFormat = 3 };

    explicit FullOrBaseAcctValidatorClass(const GlmDataFile* glm) : m_glm(glm) {}
    // 0 the account exists, 1 blank, 2 a valid format that is not in the GL master file, 3 a bad
    // format (the user has been told why). On 0 and 2 `text` holds the account formatted.
    std::int16_t Validate(std::string& text) override;

private:
    const GlmDataFile* m_glm;
};

// The check of an account typed into a range cell (`label` "From" or "To"): 0 accepts, leaving in
// `text` the account formatted; non-zero refuses after telling the user why. An account of valid
// format that is not in the GL is accepted with a note in the status pane; the pane is cleared
// otherwise. A blank is accepted unless `refuseBlank`.
int check_range_account(const GlmDataFile* glm, const std::string& label, std::string& text,
                        bool refuseBlank);

// Whether one account of a range is a base account and the other a full account.
bool acct_kinds_differ(const std::string& from, const std::string& to);
// The order of the two accounts of a range: the shorter is smaller; accounts of equal length
// compare without case. True when From comes after To.
bool acct_from_greater(const std::string& from, const std::string& to);

// The check of the From and To of an amount line's range.
class AmountAcctRangeRowValidator {
public:
    enum Status : std::int16_t { kValid = 0, kBlank = 1, kFromGreater = 2, kMixed = 3 };
    virtual ~AmountAcctRangeRowValidator() = default;
    virtual std::int16_t Validate(const std::string& from, const std::string& to);
};

// The check of a whole accumulator range row.
class AcctRangeRowValidatorClass {
public:
    enum Status : std::int16_t { kValid = 0, kBlank = 1, kFromGreater = 2, kMixed = 3, kBudgetMissing = 4 };
    virtual ~AcctRangeRowValidatorClass() = default;
    // `field` is the GL field code of the row.
    virtual std::int16_t Validate(const std::string& from, const std::string& to, const std::string& op,
                                  const std::string& field, const std::string& budgetType,
                                  const std::string& offset);
};

// The boxes of a refused account, amount range and accumulator range row (exclamation icon). A
// refused account of status 3 shows none: the format check has told the user already.
void show_account_error(int status);
void show_amount_range_error(int status);
void show_accum_range_error(int status);

// The texts of those boxes.
inline constexpr const char* kBlankAccountText =
    "A blank account number is not a valid entry.  Click [Delete Range] to delete this range.";
inline constexpr const char* kBlankRangeAccountText =
    "A blank account number is not a valid entry. Click [Delete Range] to delete this range.";
inline constexpr const char* kFromGreaterText = "The From account cannot be greater than the To account.";
inline constexpr const char* kMixedAccountsText =
    "Base accounts and full accounts cannot be mixed within the same account range.";
inline constexpr const char* kEntryRequiredText = "An entry is required in this field.";
inline constexpr const char* kBudgetKeysText = "Entry of both the budget type and the budget year offset "
                                               "are required when the GL field is a budget field.";
