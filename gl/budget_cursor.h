#pragma once

#include "gl/zvgl_cursor.h"

// A cursor over the GL budget records, keyed by SetBudgetRecordKey. Amounts come in dollars,
// negated when the key was set for a credit account.
class BudgetCursor : public ZVGLCursor {
public:
    explicit BudgetCursor(const kvioDataFile* file);
    ~BudgetCursor() override;

    void SetBudgetRecordKey(kvNum<short> year, unsigned short budget_type, const kvAlpha& account,
                            bool credit);

    double GetAccrAnnualAmount() const;
    double GetCashAnnualAmount() const;
    // period 1 to 13
    double GetAccrPeriodBudget(unsigned short period) const;
    double GetCashPeriodBudget(unsigned short period) const;

private:
    double FixSign(double hundredths) const;

    bool m_credit = false;
    glpoIBudgetCursor* m_budget = nullptr;
};
