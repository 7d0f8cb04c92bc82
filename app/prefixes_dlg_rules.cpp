/*
 * Turns the cell texts of a row into a record and back, and decides whether each cell may stand.
 * The checks answer true for a refusal and go through Refuse, which shows the reason. Keywords are
 * tested against the statement mode and the cells to their left, values against the GL. A's check
 * also needs the partner text, and the partner's check needs the prefixes, because it looks for
 * the partner in the fiscal entities they lead to. The mode, the Partner statement box and the GL
 * file are read from the dialog at each call.
 */
#include <cstdint>

#include "app/gl_prefix_scan.h"
#include "app/prefixes_dlg.h"
#include "gl/account_keys.h"
#include "gl/gl_partner_cursor.h"
#include "gl/glm_data_file.h"
#include "gl/partner_statements.h"
#include "platform/core/message_box.h"
#include "platform/core/text.h"
#include "platform/core/values.h"
#include "platform/grid/zere_grid_wnd.h"
#include "platform/kvio/kvio_status.h"
#include "platform/ledgcore_api.h"
#include "platform/ui/wait_cursor.h"

namespace {

const char* const kOneEachMessage = "\"one each\" may not be used with single statement consolidation.";

std::string R(const std::string& text) {
    return kvString::ReplaceCustomDescriptions(text);
}

// '<x> must be "consol" when <y> is "consol".'
std::string consol_rule(const std::string& x, const std::string& y) {
    return R(x) + " must be \"consol\" when " + R(y) + " is \"consol\".";
}

// '<x> must be "consol" or "one each" when <y> is "one each".'
std::string one_each_rule(const std::string& x, const std::string& y) {
    return R(x) + " must be \"consol\" or \"one each\" when " + R(y) + " is \"one each\".";
}

// Text that is neither keyword counts as a value, so the caller has to test for "not applicable"
// before calling this.
short option_of(const std::string& text) {
    if (is_consol_text(text)) {
        return PrefixIOItem::ConsolidateAll;
    }
    if (is_one_each_text(text)) {
        return PrefixIOItem::OneStatementEach;
    }
    return PrefixIOItem::OneValue;
}

// The partner number as the C library's atol reads a text (blanks, a sign, then digits), 0 when
// that number does not fit in 32 bits.
std::int32_t partner_number_of(const std::string& text) {
    // The range from tab to carriage return, with the blank, is what isspace accepts in the C
    // locale.
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // For " -12x" the digits are "12" and the answer is -12: what follows the digits is ignored.
    // The sign is kept out of the parsed text, so the value is not negative before it is negated
    // and the negation cannot overflow.
    std::size_t end = i;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
        ++end;
    }
    std::int32_t value = 0;
    if (!parse_partner_number(text.substr(i, end - i), value)) {
        return 0;
    }
    return negative ? -value : value;
}

// Whether the open entity lists the partner among its partners; each position is read once.
bool entity_has_partner(glpoIFiscalEntity& entity, std::int32_t partner) {
    const unsigned short count = entity.GetPartnerCount();
    // Positions start at 1. The counter is wider than the count because an unsigned short would
    // wrap to 0 after 65535 and the loop would not end.
    for (unsigned int position = 1; position <= count; ++position) {
        long number = 0;
        double share = 0;
        std::string text;
        if (entity.GetPartnerShare(static_cast<unsigned short>(position), number, share, text) &&
            number == partner) {
            return true;
        }
    }
    return false;
}

// Without a file the entity is opened with file number 0.
bool open_entity(glpoIFiscalEntity& entity, const GlmDataFile* file, const std::string& key) {
    const unsigned short fileNumber = file == nullptr ? 0 : static_cast<unsigned short>(file->FileNum());
    return entity.Open(fileNumber, key, 0);
}

} // namespace

PrefixIOItem PrefixesDlg::RowToPrefixItem(const std::string& a, const std::string& b, const std::string& c,
                                          const std::string& partner) const {
    // Cells of levels the account key does not have are ignored, and the record keeps its initial
    // option for them.
    const int levels = number_of_prefixes();
    PrefixIOItem item;
    item.SetPrefixAOpt(option_of(a));
    item.SetPrefixA(item.GetPrefixAOpt() == PrefixIOItem::OneValue ? a : std::string());
    if (levels >= 2) {
        item.SetPrefixBOpt(option_of(b));
        item.SetPrefixB(item.GetPrefixBOpt() == PrefixIOItem::OneValue ? b : std::string());
    }
    if (levels >= 3) {
        item.SetPrefixCOpt(option_of(c));
        item.SetPrefixC(item.GetPrefixCOpt() == PrefixIOItem::OneValue ? c : std::string());
    }
    // An empty partner, or an unchecked box, leaves the record's partner as it was created.
    if (GetPartnerStatement() && !partner.empty()) {
        // This test comes first because option_of would take the text for a value and it would
        // then be read as a number.
        if (is_not_applicable_text(partner)) {
            item.SetPartnerOpt(PrefixIOItem::NotApplicable);
        } else {
            item.SetPartnerOpt(option_of(partner));
            if (item.GetPartnerOpt() == PrefixIOItem::OneValue) {
                item.SetPartnerNumber(partner_number_of(partner));
            }
        }
    }
    return item;
}

PrefixRowTexts PrefixesDlg::PrefixItemToRow(const PrefixIOItem& item) {
    // The partner comes first, as in the data source's columns. All four texts are made, whatever
    // columns are shown.
    return PrefixRowTexts{partner_cell_text(item.GetPartnerOpt(), item.GetPartnerNumber()),
                          prefix_cell_text(item.GetPrefixAOpt(), item.GetPrefixA()),
                          prefix_cell_text(item.GetPrefixBOpt(), item.GetPrefixB()),
                          prefix_cell_text(item.GetPrefixCOpt(), item.GetPrefixC())};
}

// The result is constant so that a check can end with "return Refuse(...)". The focus is set
// before the box opens, since the call returns only once the user has closed it.
bool PrefixesDlg::Refuse(const std::string& message) const {
    if (m_grid != nullptr) {
        m_grid->SetFocus();
    }
    platform::messageBox(message, std::string(), MB_OK | MB_ICONINFORMATION);
    return true;
}

bool PrefixesDlg::ValidatePrefixA(const std::string& a, const std::string& partnerText) const {
    // With the box unchecked a partner text left in the row counts as empty, so a keyword in A is
    // then refused below.
    const std::string partner = GetPartnerStatement() ? partnerText : std::string();
    if (a.empty()) {
        return Refuse(R("Please enter a value for <9.1>."));
    }
    // A value only has to exist in the GL; the partner matters just for keywords.
    if (!is_keyword_text(a)) {
        ScannedPrefix found;
        if (!fetch_prefix(1, a, m_glmFile, found)) {
            return Refuse(R("<9.1> ") + a + R(" not found.  Please enter a valid <9.1>."));
        }
        return false;
    }
    if (partner.empty()) {
        return Refuse(R("Please enter a valid <9.1>."));
    }
    // A keyword in A needs a definite partner: "consol" in A with "consol" as Partner would name
    // neither a prefix nor a partner.
    if (is_keyword_text(partner) || is_not_applicable_text(partner)) {
        return Refuse(R("<9.1> ") + "must be specified when Partner is " + partner + ".");
    }
    if (IsSingle() && is_one_each_text(a)) {
        return Refuse(kOneEachMessage);
    }
    return false;
}

// Expects A as it stands in the same row, since A limits what B may be: "consol" in A allows only
// "consol" in B, and "one each" in A allows either keyword but no value. While A is empty, a value
// in B is not looked up.
bool PrefixesDlg::ValidatePrefixB(const std::string& a, const std::string& b) const {
    if (b.empty()) {
        return Refuse(R("Please enter a value for <9.9>."));
    }
    // Every check runs; the reason of the last that fails is the one shown.
    std::string message;
    if (IsSingle() && is_one_each_text(b)) {
        message = kOneEachMessage;
    } else if (!is_keyword_text(b)) {
        if (is_consol_text(a)) {
            message = consol_rule("<9.9>", "<9.1>");
        } else if (is_one_each_text(a)) {
            message = one_each_rule("<9.9>", "<9.1>");
        } else if (!a.empty()) {
            // A fetch that succeeds is not enough: the prefix it found must also carry this B,
            // without regard to case.
            ScannedPrefix found;
            if (!fetch_prefix(2, build_ab_key(a, b), m_glmFile, found) ||
                !platform::equalsNoCase(found.b, b)) {
                message =
                    R("<9.9> ") + b + R(" not found for <9.1> ") + a + R(".  Please enter a valid <9.9>.");
            }
        }
    } else if (is_one_each_text(b) && is_consol_text(a)) {
        message = consol_rule("<9.9>", "<9.1>");
    }
    // Runs even when a reason is already set, and replaces it. In Single mode, "one each" under an
    // A without B prefixes is refused with "No ... found" and not with the "one each" message.
    if (is_keyword_text(b) && !is_keyword_text(a) && !HasPrefixesB(a)) {
        message = R("No <9.9> found for <9.1> ") + a;
    }
    return message.empty() ? false : Refuse(message);
}

// Looks only at B for the keyword rules. A keyword in A reaches C through ValidatePrefixB, which
// lets no value stand in B under it; "consol" in A thus forces "consol" in B and then in C.
bool PrefixesDlg::ValidatePrefixC(const std::string& a, const std::string& b, const std::string& c) const {
    if (c.empty()) {
        return Refuse(R("Please enter a value for <9.10>."));
    }
    std::string message;
    if (IsSingle() && is_one_each_text(c)) {
        message = kOneEachMessage;
    } else if (is_consol_text(b) && !is_consol_text(c)) {
        message = consol_rule("<9.10>", "<9.9>");
    } else if (!is_keyword_text(c) && !a.empty() && !b.empty()) {
        if (is_one_each_text(b)) {
            message = one_each_rule("<9.10>", "<9.9>");
        } else {
            ScannedPrefix found;
            if (!fetch_prefix(3, build_abc_key(a, b, c), m_glmFile, found) ||
                !platform::equalsNoCase(found.c, c)) {
                message = R("<9.10> ") + c + R(" not found for <9.1> ") + a + R(" <9.9> ") + b +
                          R(".  Please enter a valid <9.10>.");
            }
        }
    }
    // The search needs a definite A and B, so it is left out when either is a keyword.
    if (is_keyword_text(c) && !is_keyword_text(a) && !is_keyword_text(b) && !HasPrefixesC(a, b)) {
        message = R("No <9.10> found for <9.1> ") + a + R(" <9.9> ") + b;
    }
    return message.empty() ? false : Refuse(message);
}

bool PrefixesDlg::HasPrefixesB(const std::string& a) const {
    bool found = false;
    // The scan starts at A with an empty B and the callback stops it at the first prefix. In key
    // order that one belongs to A if any does, so a single look is enough; if the scan delivers
    // nothing, the answer stays false.
    scan_prefixes(2, build_ab_key(a, ""), m_glmFile, [&](const ScannedPrefix& prefix) {
        found = platform::equalsNoCase(prefix.a, a);
        return false;
    });
    return found;
}

bool PrefixesDlg::HasPrefixesC(const std::string& a, const std::string& b) const {
    bool found = false;
    scan_prefixes(3, build_abc_key(a, b, ""), m_glmFile, [&](const ScannedPrefix& prefix) {
        // Both levels must match: starting from A 10 and B 20, a first prefix of 10/30 means there
        // is no C under 10/20.
        found = platform::equalsNoCase(prefix.a, a) && platform::equalsNoCase(prefix.b, b);
        return false;
    });
    return found;
}

bool PrefixesDlg::ValidatePartner(const std::string& partner, const std::string& a, const std::string& b,
                                  const std::string& c) const {
    if (partner.empty()) {
        return Refuse("Please enter a Partner.");
    }
    // Keywords and "not applicable" name no single partner, so neither the GL nor the fiscal
    // entity is asked.
    if (is_keyword_text(partner) || is_not_applicable_text(partner)) {
        if (IsSingle() && is_one_each_text(partner)) {
            return Refuse(kOneEachMessage);
        }
        return false;
    }
    // Only digits are looked up; a number beyond 32 bits is no partner of the GL.
    std::int32_t number = 0;
    bool known = parse_partner_number(partner, number);
    if (known) {
        GLPartnerCursor cursor(kvNum<long>(number), m_glmFile);
        known = cursor.FetchEQ(false) == kvioStatus::OK;
    }
    if (!known) {
        return Refuse("Partner " + partner + " not found.  Please enter a valid partner.");
    }
    // Comes after the GL lookup, so an unknown number gets the "not found" message and not the one
    // about the entity.
    if (!PartnerInFiscalEntity(number, a, b, c)) {
        return Refuse("Partner " + partner + " not found for fiscal entity.");
    }
    return false;
}

bool PrefixesDlg::PartnerInFiscalEntity(std::int32_t partner, const std::string& a, const std::string& b,
                                        const std::string& c) const {
    const PartnerEntityPtr entity = make_partner_entity();
    // True lets the partner stand. It is also the answer where the question cannot be put: here
    // without an entity object, and below while a prefix cell of the row is still empty.
    if (!entity) {
        return true;
    }
    // If the entity opened with an empty key reports level 1, it decides for every row and the
    // prefixes are not looked at.
    if (open_entity(*entity, m_glmFile, "") && entity->GetLevel() == 1) {
        return entity_has_partner(*entity, partner);
    }
    const int levels = number_of_prefixes();
    if (a.empty() || (levels >= 2 && b.empty()) || (levels >= 3 && c.empty())) {
        return true;
    }
    // Stays until the function returns; with keywords in the row many entities may have to be
    // opened.
    const kvWaitCursor wait;
    const bool keywordB = levels >= 2 && is_keyword_text(b);
    const bool keywordC = levels >= 3 && is_keyword_text(c);
    if (!is_keyword_text(a) && !keywordB && !keywordC) {
        // The row's own entity; one that cannot be opened does not have the partner.
        return open_entity(*entity, m_glmFile, build_acct_key(a, b, c, "", "")) &&
               entity_has_partner(*entity, partner);
    }
    // Every entity of the finest level's prefixes under the row's values, until one has the partner.
    const int finest = levels < 1 ? 1 : levels;
    std::string start;
    // A keyword in A leaves the start empty, so the scan covers all prefixes. With values in both
    // A and B this point is reached only if C is a keyword, hence the three-level key in the last
    // case.
    if (!is_keyword_text(a)) {
        start = keywordB ? (levels == 2 ? build_ab_key(a, "") : build_abc_key(a, "", ""))
                         : build_abc_key(a, b, "");
    }
    // B limits the scan only together with A, because prefixes with the same B under different A
    // values do not lie side by side in key order.
    const bool underA = !is_keyword_text(a);
    const bool underB = underA && !keywordB;
    bool found = false;
    scan_prefixes(finest, start, m_glmFile, [&](const ScannedPrefix& prefix) {
        // Key order lets the scan end at the first prefix outside the range. With A 10 and
        // "consol" in B it goes through 10/01 and 10/02 and stops at 11.
        if ((underA && !platform::equalsNoCase(prefix.a, a)) ||
            (underB && !platform::equalsNoCase(prefix.b, b))) {
            return false;
        }
        // One entity object is opened anew for each prefix. A prefix whose entity cannot be opened
        // counts as not having the partner, and the scan goes on.
        found = open_entity(*entity, m_glmFile, build_acct_key(prefix.a, prefix.b, prefix.c, "", "")) &&
                entity_has_partner(*entity, partner);
        return !found;
    });
    return found;
}

std::vector<PrefixIOItem> PrefixesDlg::OrderRows(const std::vector<PrefixIOItem>& rows) const {
    // The order depends on the box at the time of the call, so rows ordered before it was switched
    // may need ordering again.
    return order_prefix_rows(rows, GetPartnerStatement(), number_of_prefixes());
}
