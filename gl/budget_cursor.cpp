/*
 * Reads budget amounts through the GL's budget cursor object and turns them from hundredths into
 * signed dollars. SetBudgetRecordKey comes before the amounts are read, because it also stores the
 * credit flag that FixSign applies. Without the object the amounts are zero.
 */
#include "gl/budget_cursor.h"

#include "gl/plugin_object.h"

BudgetCursor::BudgetCursor(const kvioDataFile* file) {
    m_budget = create_gl_object<glpoIBudgetCursor>(kGLBudgetCursor, glpoInterface::kBudgetCursor);
    if (m_budget != nullptr) {
        m_budget->Open(file);
        m_cursor = m_budget;
    }
}

BudgetCursor::~BudgetCursor() {
    if (m_budget != nullptr) {
        m_budget->Release();
    }
}

void BudgetCursor::SetBudgetRecordKey(kvNum<short> year, unsigned short budget_type, const kvAlpha& account,
                                      bool credit) {
    m_credit = credit;
    if (m_budget != nullptr) {
        m_budget->SetBudgetRecordKey(year, budget_type, account);
    }
}

double BudgetCursor::FixSign(double hundredths) const {
    const double amount = hundredths / 100.0;
    // Zero is left alone so that a credit account does not yield a negative zero; 12345 hundredths
    // become 123.45, or -123.45 for a credit account.
    return m_credit && amount != 0.0 ? -amount : amount;
}

double BudgetCursor::GetAccrAnnualAmount() const {
    return m_budget ? FixSign(m_budget->GetAccrAnnualAmount().Value(1)) : 0.0;
}

double BudgetCursor::GetCashAnnualAmount() const {
    return m_budget ? FixSign(m_budget->GetCashAnnualAmount().Value(1)) : 0.0;
}

double BudgetCursor::GetAccrPeriodBudget(unsigned short period) const {
    return m_budget ? FixSign(m_budget->GetAccrPeriodBudget(period).Value(1)) : 0.0;
}

double BudgetCursor::GetCashPeriodBudget(unsigned short period) const {
    return m_budget ? FixSign(m_budget->GetCashPeriodBudget(period).Value(1)) : 0.0;
}
