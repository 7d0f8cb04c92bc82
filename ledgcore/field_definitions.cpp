/*
 * Builds the list of general ledger fields, each with its code, description and width. add_runs
 * spells out the amount fields as accrual and cash pairs; build puts four text fields first, then
 * turns each pair into two neighbouring entries, accrual before cash. gl_field_definitions keeps
 * the finished list for the life of the program. The order of the push_back calls is the order
 * callers see.
 */
#include "ledgcore/ledger_schema.h"

#include <string>

namespace ledgcore {

namespace {

// Given to every amount field, accrual and cash alike; the text fields in build carry their own
// widths.
constexpr short kAmountWidth = 14;

// Words a count of periods: 1 with "Debits" gives "Debits 1 period ago", 2 gives "Debits 2 periods
// ago".
std::string periods(int n, const char* what) {
    return std::string(what) + " " + std::to_string(n) + (n == 1 ? " period ago" : " periods ago");
}

// Accrual codes, their cash twins and the description both share (the cash one says "Cash").
struct Pair {
    std::string accrual;
    std::string cash;
    std::string description;
};

// Both codes of a pair are written out because no single rule leads from one to the other: ACRBAL
// becomes ACCRBAL, BAANN becomes BCANN and QTDACT becomes CQTDACT. Changing an accrual code
// therefore does not change its cash twin.
void add_runs(std::vector<Pair>& out) {
    out.push_back({"ACRBAL", "ACCRBAL", "Current balance"});
    out.push_back({"AFTBAL", "ACFTBAL", "Future balance"});
    out.push_back({"ABALYR", "ACBALYR", "Balance one year ago"});
    for (int n = 1; n <= 10; ++n) {
        // The tenth cash code drops an A. The pattern of the other nine would give ACBALY10, eight
        // characters, while no code in this list is longer than seven.
        out.push_back({"ABALY" + std::to_string(n), n == 10 ? "ACBLY10" : "ACBALY" + std::to_string(n),
                       "Ending balance " + std::to_string(n) + (n == 1 ? " year ago" : " years ago")});
    }
    out.push_back({"APRADJ", "ACPRADJ", "Prior year adjustment"});
    out.push_back({"ANTYTD", "ACNTYTD", "Year to date net"});
    out.push_back({"ANTYD1", "ACNTYD1", "Year to date net one year ago"});
    for (int n = 1; n <= 6; ++n) {
        out.push_back({"AFP" + std::to_string(n), "ACFP" + std::to_string(n),
                       "Future period " + std::to_string(n) + " activity"});
    }
    out.push_back({"ACRACT", "ACCRACT", "Current period activity"});
    for (int n = 1; n <= 12; ++n) {
        out.push_back({"AP" + std::to_string(n), "ACP" + std::to_string(n), periods(n, "Activity")});
    }
    out.push_back({"AY", "ACAY", "Current period activity one year ago"});
    for (int n = 1; n <= 12; ++n) {
        out.push_back({"AYP" + std::to_string(n), "ACAYP" + std::to_string(n),
                       periods(n, "Activity") + " one year ago"});
    }
    // The X stays in the description as a letter; the number of years is not part of the
    // definition.
    out.push_back({"AHY", "AHCY", "Current period activity X years ago"});
    for (int n = 1; n <= 12; ++n) {
        out.push_back({"AHYP" + std::to_string(n), "AHCYP" + std::to_string(n),
                       periods(n, "Activity") + " X years ago"});
    }
    out.push_back({"QTDACT", "CQTDACT", "Quarter to date activity"});

    out.push_back({"BAANN", "BCANN", "Annual budget"});
    for (int n = 1; n <= 13; ++n) {
        out.push_back({"BAPER" + std::to_string(n), "BCPER" + std::to_string(n),
                       "Period " + std::to_string(n) + " budget"});
    }
    out.push_back({"CURBG", "CCURBG", "Current period budget"});
    out.push_back({"LASTBG", "CLASTBG", "Last period budget"});
    out.push_back({"QTDBG", "CQTDBG", "Quarter to date budget"});
    out.push_back({"YTDBG", "CYTDBG", "Year to date budget"});

    out.push_back({"ADYTD", "ACDYTD", "Year to date debits"});
    // The cash code leaves off the closing 1, which would make it eight characters; the next pair
    // does the same.
    out.push_back({"ADYTDY1", "ACDYTDY", "Year to date debits one year ago"});
    out.push_back({"ADENDY1", "ACDENDY", "Ending debits one year ago"});
    for (int n = 1; n <= 6; ++n) {
        out.push_back({"ADFP" + std::to_string(n), "ACDFP" + std::to_string(n),
                       "Future period " + std::to_string(n) + " debits"});
    }
    out.push_back({"ADACT", "ACDACT", "Current period debits"});
    for (int n = 1; n <= 12; ++n) {
        out.push_back({"ADP" + std::to_string(n), "ACDP" + std::to_string(n), periods(n, "Debits")});
    }
    out.push_back({"ADY", "ACDY", "Current period debits one year ago"});
    for (int n = 1; n <= 12; ++n) {
        out.push_back({"ADYP" + std::to_string(n), "ACDYP" + std::to_string(n),
                       periods(n, "Debits") + " one year ago"});
    }
    out.push_back({"AHDY", "AHCDY", "Current period debits X years ago"});
    for (int n = 1; n <= 12; ++n) {
        // The cash code has no Y after the D: AHDYP12 pairs with AHCDP12, which keeps it at seven
        // characters.
        out.push_back({"AHDYP" + std::to_string(n), "AHCDP" + std::to_string(n),
                       periods(n, "Debits") + " X years ago"});
    }
    out.push_back({"QTDDB", "CQTDDB", "Quarter to date debits"});
    out.push_back({"CYTD", "CCYTD", "Year to date credits"});
    out.push_back({"CYTDY1", "CCYTDY1", "Year to date credits one year ago"});
    out.push_back({"CENDY1", "CCENDY1", "Ending credits one year ago"});
    // The credit runs are fewer than the debit runs: there are none for future periods or for X
    // years ago.
    out.push_back({"CACT", "CCACT", "Current period credits"});
    for (int n = 1; n <= 12; ++n) {
        out.push_back({"CP" + std::to_string(n), "CCP" + std::to_string(n), periods(n, "Credits")});
    }
    out.push_back({"CY1", "CCY1", "Current period credits one year ago"});
    for (int n = 1; n <= 12; ++n) {
        out.push_back({"CY1P" + std::to_string(n), "CCY1P" + std::to_string(n),
                       periods(n, "Credits") + " one year ago"});
    }
    out.push_back({"QTDCR", "CQTDCR", "Quarter to date credits"});

    // These run month by month, not kind by kind, and the cash code is the accrual code with C
    // added at the end: ZVP1, ZVP1F and ZVP1Y pair with ZVP1C, ZVP1FC and ZVP1YC.
    for (int n = 1; n <= 13; ++n) {
        const std::string p = "ZVP" + std::to_string(n);
        out.push_back({p, p + "C", "Month " + std::to_string(n) + " actual"});
        out.push_back({p + "F", p + "FC", "Month " + std::to_string(n) + " forecast"});
        out.push_back({p + "Y", p + "YC", "Month " + std::to_string(n) + " prior year"});
    }
}

std::vector<FieldDefinition> build() {
    std::vector<FieldDefinition> out = {
        {"AACCT", "Account", 30},
        {"ATITLE", "Account title", 40},
        {"AOWNACT", "Owner account", 30},
        {"BSBASE", "Base account", 20},
    };
    std::vector<Pair> pairs;
    add_runs(pairs);
    for (const Pair& p : pairs) {
        out.push_back({p.accrual, p.description, kAmountWidth});
        std::string cash = p.description;
        // Lowers the first letter by ASCII arithmetic, so "Current balance" becomes "Cash current
        // balance". Each description must therefore be non-empty and begin with a capital from A
        // to Z.
        cash[0] = static_cast<char>(cash[0] - 'A' + 'a');
        out.push_back({p.cash, "Cash " + cash, kAmountWidth});
    }
    return out;
}

} // namespace

const std::vector<FieldDefinition>& gl_field_definitions() {
    // Built on the first call, which C++ guards against concurrent callers. Later calls return the
    // same vector, so references into it stay valid until the program ends.
    static const std::vector<FieldDefinition> definitions = build();
    return definitions;
}

} // namespace ledgcore
