/*
 * Builds the lists of field codes once and hands them out by index. The first call to field_table
 * fills the whole set, and later calls only pick a list by method, type and year length;
 * get_field_name adds a bounds check on top. A code's position in its list is its index, so
 * inserting or moving a code in a builder shifts what the indexes after it return. The balance
 * builders start with the identity codes, while the budget, cash flow and monthly builders do not.
 */
#include "gl/gl_field_tables.h"

#include <array>
#include <utility>

namespace {

using Codes = std::vector<std::string>;

// Appends prefix + first .. prefix + last (suffix after the number), counting up or down.
void add_run(Codes& codes, const std::string& prefix, int first, int last, const std::string& suffix = {}) {
    // The end test comes after the append, so `last` is included and equal bounds give one code.
    // "AFP" from 6 to 1 gives AFP6, AFP5 and so on down to AFP1.
    const int step = first <= last ? 1 : -1;
    for (int n = first;; n += step) {
        std::string code = prefix;
        code += std::to_string(n);
        code += suffix;
        codes.push_back(std::move(code));
        if (n == last) {
            break;
        }
    }
}

// The history runs: for each year n = 2 to 10, the base code and its period codes 1 to `periods`,
// each followed by "#" and n.
void add_history(Codes& codes, const std::string& year_code, const std::string& period_stem, int periods) {
    // With 11 periods a year gives 12 codes, AHY#2 and AHYP1#2 to AHYP11#2, so the nine years give
    // 108. Years 0 and 1 have plain codes instead, such as AP3 and AYP3.
    for (int n = 2; n <= 10; ++n) {
        const std::string suffix = "#" + std::to_string(n);
        codes.push_back(year_code + suffix);
        add_run(codes, period_stem, 1, periods, suffix);
    }
}

Codes identity() {
    return {"AACCT", "ATITLE", "AOWNACT", "BSBASE"};
}

Codes accrual_balances(bool thirteen) {
    // The current period has a code of its own, so the numbered codes stop one short of the year
    // length: ACRACT with AP1 to AP11 covers 12 periods.
    const int last = thirteen ? 12 : 11;
    Codes c = identity();
    c.insert(c.end(), {"ACRBAL", "AFTBAL", "ABALYR"});
    add_run(c, "ABALY", 1, 10);
    c.insert(c.end(), {"APRADJ", "ANTYTD", "ANTYD1"});
    add_run(c, "AFP", 6, 1);
    c.push_back("ACRACT");
    add_run(c, "AP", 1, last);
    c.push_back("AY");
    add_run(c, "AYP", 1, last);
    add_history(c, "AHY", "AHYP", last);
    c.push_back("QTDACT");
    return c;
}

Codes cash_balances(bool thirteen) {
    const int last = thirteen ? 12 : 11;
    Codes c = identity();
    c.insert(c.end(), {"ACCRBAL", "ACFTBAL", "ACBALYR"});
    add_run(c, "ACBALY", 1, 9);
    // The tenth year breaks the pattern of the run: the evaluator accepts ACBLY10, not ACBALY10.
    c.push_back("ACBLY10");
    c.insert(c.end(), {"ACPRADJ", "ACNTYTD", "ACNTYD1"});
    add_run(c, "ACFP", 6, 1);
    c.push_back("ACCRACT");
    add_run(c, "ACP", 1, last);
    c.push_back("ACAY");
    add_run(c, "ACAYP", 1, last);
    add_history(c, "AHCY", "AHCYP", last);
    c.push_back("CQTDACT");
    return c;
}

Codes budgets(bool cash, bool thirteen) {
    Codes c{cash ? "BCANN" : "BAANN"};
    // Budget codes name a period of the fiscal year, not a distance back from the current one, so
    // this run needs the full 12 or 13.
    add_run(c, cash ? "BCPER" : "BAPER", 1, thirteen ? 13 : 12);
    if (cash) {
        c.insert(c.end(), {"CCURBG", "CLASTBG", "CQTDBG", "CYTDBG"});
    } else {
        c.insert(c.end(), {"CURBG", "LASTBG", "QTDBG", "YTDBG"});
    }
    return c;
}

Codes accrual_cash_flow(bool thirteen) {
    const int last = thirteen ? 12 : 11;
    Codes c{"ADYTD", "ADYTDY1", "ADENDY1"};
    add_run(c, "ADFP", 6, 1);
    c.push_back("ADACT");
    add_run(c, "ADP", 1, last);
    c.push_back("ADY");
    add_run(c, "ADYP", 1, last);
    add_history(c, "AHDY", "AHDYP", last);
    c.insert(c.end(), {"QTDDB", "CYTD", "CYTDY1", "CENDY1", "CACT"});
    add_run(c, "CP", 1, last);
    c.push_back("CY1");
    add_run(c, "CY1P", 1, last);
    c.push_back("QTDCR");
    return c;
}

Codes cash_cash_flow(bool thirteen) {
    const int last = thirteen ? 12 : 11;
    Codes c{"ACDYTD", "ACDYTDY", "ACDENDY"};
    add_run(c, "ACDFP", 6, 1);
    c.push_back("ACDACT");
    add_run(c, "ACDP", 1, last);
    c.push_back("ACDY");
    add_run(c, "ACDYP", 1, last);
    add_history(c, "AHCDY", "AHCDP", last);
    c.insert(c.end(), {"CQTDDB", "CCYTD", "CCYTDY1", "CCENDY1", "CCACT"});
    add_run(c, "CCP", 1, last);
    c.push_back("CCY1");
    add_run(c, "CCY1P", 1, last);
    c.push_back("CQTDCR");
    return c;
}

Codes monthly(bool cash, bool thirteen) {
    const int last = thirteen ? 13 : 12;
    // The cash mark goes last, after "F" or "Y": period 3 gives ZVP3C, ZVP3FC and ZVP3YC.
    const std::string c_end = cash ? "C" : "";
    Codes c;
    add_run(c, "ZVP", 1, last, c_end);
    add_run(c, "ZVP", 1, last, "F" + c_end);
    add_run(c, "ZVP", 1, last, "Y" + c_end);
    return c;
}

// [method][type][thirteen]
using TableSet = std::array<std::array<std::array<Codes, 2>, 4>, 2>;

TableSet build_tables() {
    TableSet t;
    for (int y = 0; y < 2; ++y) {
        const bool thirteen = y == 1;
        t[0][0][y] = accrual_balances(thirteen);
        t[1][0][y] = cash_balances(thirteen);
        t[0][1][y] = budgets(false, thirteen);
        t[1][1][y] = budgets(true, thirteen);
        t[0][2][y] = accrual_cash_flow(thirteen);
        t[1][2][y] = cash_cash_flow(thirteen);
        t[0][3][y] = monthly(false, thirteen);
        t[1][3][y] = monthly(true, thirteen);
    }
    return t;
}

} // namespace

const std::vector<std::string>* field_table(ZVAccountingMethods method, ZVColumnFieldTypes type,
                                            bool thirteen_periods) {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // returned pointer.
    static const TableSet tables = build_tables();
    const int m = static_cast<int>(method);
    const int t = static_cast<int>(type);
    if (m < 0 || m > 1 || t < 0 || t > 3) {
        return nullptr;
    }
    return &tables[m][t][thirteen_periods ? 1 : 0];
}

std::string get_field_name(ZVAccountingMethods method, ZVColumnFieldTypes type, int index,
                           bool thirteen_periods) {
    const auto* table = field_table(method, type, thirteen_periods);
    if (table == nullptr || index < 0 || static_cast<size_t>(index) >= table->size()) {
        return {};
    }
    return (*table)[static_cast<size_t>(index)];
}
