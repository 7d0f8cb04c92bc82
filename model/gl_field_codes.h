#pragma once

#include <string>

// The GL field codes: short upper-case texts naming a GL amount or attribute ("ACRBAL", "BAPER3",
// "AHYP4#3"). Codes compare exactly. A history code carries "#" and the years back after its base
// code; the predicates judge it by the part before the first "#" and do not examine the suffix.

enum ZVAccountingMethods : short { kAccrualMethod = 0, kCashMethod = 1 };

enum ZVColumnFieldTypes : short {
    kIdentityAndBalanceFields = 0,
    kBudgetFields = 1,
    kDebitAndDerivedFields = 2,
    kMonthlyFields = 3,
    kFieldNotFound = 4,
    kAccumulatorFields = 6
};

bool is_user_defined_currency_field(const std::string& code);
bool is_budget_currency_field(const std::string& code);
bool is_period_13_budget_field(const std::string& code);
bool is_budget_derived_field(const std::string& code);
bool is_budget_field(const std::string& code);
bool is_accr_credit_currency_field(const std::string& code);
bool is_cash_credit_currency_field(const std::string& code);
bool is_accr_debit_currency_field(const std::string& code);
bool is_cash_debit_currency_field(const std::string& code);
bool is_balance_currency_field(const std::string& code);
bool is_derived_currency_field(const std::string& code);
bool is_account_field(const std::string& code);
bool is_base_account_field(const std::string& code);
bool is_title_field(const std::string& code);
bool is_owners_acct_field(const std::string& code);
bool is_monthly_accrual_forecasted_field(const std::string& code);
bool is_monthly_cash_forecasted_field(const std::string& code);
bool is_monthly_accrual_non_forecasted_curr_year_field(const std::string& code);
bool is_monthly_cash_non_forecasted_curr_year_field(const std::string& code);
bool is_monthly_accrual_non_forecasted_prior_year_field(const std::string& code);
bool is_monthly_cash_non_forecasted_prior_year_field(const std::string& code);
bool is_monthly_accrual_field(const std::string& code);
bool is_monthly_cash_field(const std::string& code);
bool is_monthly_forecasted_field(const std::string& code);
bool is_monthly_non_forecasted_field(const std::string& code);
bool is_monthly_prior_year_field(const std::string& code);
bool is_monthly_field(const std::string& code);
bool is_field_uses_budget(const std::string& code);
bool is_currency_field(const std::string& code);

// The family of a currency code as the value readers tell them apart, the first that takes it in
// this order: balance (history codes included), derived, budget, budget-derived, monthly. None for
// a code that is no currency code.
enum class CurrencyFamily : short { None, Balance, Derived, Budget, BudgetDerived, Monthly };
CurrencyFamily currency_family(const std::string& code);

// The period 1 to 13 of a monthly code ("ZVP7FC" gives 7); 0 for any other code.
short translate_monthly_field_to_period(const std::string& code);
