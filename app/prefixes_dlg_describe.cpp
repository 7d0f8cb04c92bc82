/*
 * Composes the sentence that tells what a row of prefixes produces. The phrases for the prefix,
 * for the levels below it and for the partner are all built first, from the record's options and
 * the number of prefix levels. The statement mode then picks the wording: a "Consolidate" sentence
 * for Single, a "Print one statement" sentence otherwise. In both modes, rows led by the partner
 * are worded apart from rows led by the prefix.
 */
#include "app/prefixes_dlg.h"
#include "gl/account_keys.h"
#include "platform/core/values.h"

namespace {

std::string R(const std::string& text) {
    return kvString::ReplaceCustomDescriptions(text);
}

// Nothing entered, or a value.
bool empty_or_value(short option) {
    return option == PrefixIOItem::NothingEntered || option == PrefixIOItem::OneValue;
}

} // namespace

std::string PrefixesDlg::DescribeRow(const PrefixIOItem& item) const {
    const int levels = number_of_prefixes();
    const std::string& a = item.GetPrefixA();
    const std::string& b = item.GetPrefixB();
    const std::string& c = item.GetPrefixC();
    const short aOpt = item.GetPrefixAOpt();
    const short bOpt = item.GetPrefixBOpt();
    const short cOpt = item.GetPrefixCOpt();
    const short partnerOpt = item.GetPartnerOpt();
    const std::string n = item.GetPartnerNumberAsString();
    const bool partnerValue = partnerOpt == PrefixIOItem::OneValue;
    const bool partnerNA = partnerOpt == PrefixIOItem::NotApplicable;

    std::string p = "prefix ";
    if (levels <= 1) {
        p += a;
    } else if (levels == 2) {
        p += format_ab_prefix(build_ab_key(a, b));
    } else {
        p += format_abc_prefix(build_abc_key(a, b, c));
    }
    const std::string cInAB = R("<9.10> in <9.1> " + a + " <9.9> " + b);
    const std::string allB = R(
        "all <9.9>" + std::string(cOpt == PrefixIOItem::ConsolidateAll ? "/<9.10>" : "") + " in <9.1> " + a);
    // C is named beside B only when it has an option of its own, that is neither nothing nor
    // "consol".
    const std::string bInA = (cOpt == PrefixIOItem::NothingEntered || cOpt == PrefixIOItem::ConsolidateAll
                                  ? R("<9.9> in <9.1> ")
                                  : R("<9.9>/<9.10> in <9.1> ")) +
                             a;
    // The partner goes before the prefix (pl) or after it (pt), and "100% of" stands in for it
    // when the partner is not applicable. With B "one each", nothing for C and partner 12, el +
    // bInA + pt gives "Print one statement for each (B) in (A), Partner 12".
    const std::string pl = partnerValue ? "Partner " + n + ", " : partnerNA ? "100% of " : "";
    const std::string pt = partnerValue ? ", Partner " + n : "";
    const std::string el = std::string("Print one statement for ") + (partnerNA ? "100% of " : "") + "each ";

    // The row's prefix part for the partner-led sentences. A combination outside these cases, such
    // as nothing for B with "consol" for C, leaves it empty.
    std::string lp;
    if (empty_or_value(bOpt) && empty_or_value(cOpt)) {
        lp = p;
    } else if (bOpt == PrefixIOItem::OneValue && cOpt == PrefixIOItem::ConsolidateAll) {
        lp = "all " + cInAB;
    } else if (bOpt == PrefixIOItem::OneValue && cOpt == PrefixIOItem::OneStatementEach) {
        lp = "each " + cInAB;
    } else if (bOpt == PrefixIOItem::ConsolidateAll) {
        lp = allB;
    } else if (bOpt == PrefixIOItem::OneStatementEach) {
        lp = "each " + bInA;
    }

    // A partner value beside a prefix value is worded by the prefix, with the partner as an
    // addition; so is a partner that is not applicable. What remains is led by the partner's
    // option or by a keyword in A.
    const bool partnerBranch =
        GetPartnerStatement() && !partnerNA && !(partnerValue && aOpt == PrefixIOItem::OneValue);

    // Single mode has no wording for "one each", which the cell checks refuse in this mode.
    if (IsSingle()) {
        std::string text = "Consolidate ";
        if (partnerBranch) {
            if (partnerOpt == PrefixIOItem::ConsolidateAll) {
                text += "all Partners for " + lp;
            } else if (aOpt == PrefixIOItem::ConsolidateAll) {
                text += "all prefixes for Partner " + n;
            }
        } else if (empty_or_value(bOpt) && empty_or_value(cOpt)) {
            text += pl + p;
        } else if (bOpt == PrefixIOItem::OneValue && cOpt == PrefixIOItem::ConsolidateAll) {
            text += pl + "all " + cInAB;
        } else if (bOpt == PrefixIOItem::ConsolidateAll) {
            text += pl + allB;
        }
        return text;
    }

    if (partnerBranch) {
        if (partnerOpt == PrefixIOItem::ConsolidateAll) {
            return "Print one statement consolidating Partners for " + lp;
        }
        if (partnerOpt == PrefixIOItem::OneStatementEach) {
            return "Print one statement for each Partner for " + lp;
        }
        if (aOpt == PrefixIOItem::ConsolidateAll) {
            return "Print one statement consolidating all prefixes for Partner " + n;
        }
        if (aOpt == PrefixIOItem::OneStatementEach) {
            // Each lower level is added only if it is "one each" too: with three levels, B "one
            // each" and C "consol", the text names A/B and leaves out C.
            std::string text = "Print one statement for " + R("each <9.1>");
            if (levels >= 2 && bOpt == PrefixIOItem::OneStatementEach) {
                text += R("/<9.9>");
            }
            if (levels >= 3 && cOpt == PrefixIOItem::OneStatementEach) {
                text += R("/<9.10>");
            }
            return text + " for Partner " + n;
        }
        // Reached, for example, when the box is checked, A holds a value and no partner has been
        // entered: there is no sentence yet.
        return std::string();
    }
    if (empty_or_value(bOpt) && empty_or_value(cOpt)) {
        return "Print one statement for " + pl + p;
    }
    if (bOpt == PrefixIOItem::OneValue && cOpt == PrefixIOItem::ConsolidateAll) {
        return "Print one statement consolidating " + pl + "all " + cInAB;
    }
    if (bOpt == PrefixIOItem::OneValue && cOpt == PrefixIOItem::OneStatementEach) {
        return el + cInAB + pt;
    }
    if (bOpt == PrefixIOItem::ConsolidateAll) {
        return "Print one statement consolidating " + pl + allB;
    }
    // B is "one each" here, or the options fit none of the cases above.
    return el + bInA + pt;
}
