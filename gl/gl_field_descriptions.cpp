/*
 * Translates between field codes and the descriptions users see, and fills the pickers with those
 * descriptions. The GL master file supplies the text for a code; the reverse search walks the
 * field tables and compares the same texts, so both directions rest on one source. Expressions are
 * rewritten in place, with budget types held as digits in stored form and as quoted section
 * descriptions in display form. Loading the library also registers a service that gives stored
 * records the same lookup.
 */
#include "gl/gl_field_descriptions.h"

#include <optional>

#include "gl/accumulator_names.h"
#include "gl/field_pickers.h"
#include "gl/gl_field_tables.h"
#include "gl/glm_data_file.h"
#include "model/field_description_service.h"
#include "platform/core/text.h"
#include "platform/kvio/kvio_control.h"

namespace {

// The ten sections match the digits 0 to 9 of the stored form: 117 is 0 and 126 is 9. The combo's
// item data counts from 1 instead, so section 120 is digit 3 but item 4.
constexpr short kFirstBudgetSection = 117;
constexpr short kLastBudgetSection = 126;
constexpr int kHeadingBufferSize = 999;

// Searches the four tables of one method for the description, the identity fields excepted.
std::string search_method(const std::string& description, ZVAccountingMethods method,
                          ZVColumnFieldTypes& type, const GlmDataFile* glm, bool thirteen_periods) {
    // Tables are tried in type order and the first match wins, so a description that occurs twice
    // yields the code of the earlier table.
    for (int t = 0; t <= 3; ++t) {
        const auto table_type = static_cast<ZVColumnFieldTypes>(t);
        const auto* table = field_table(method, table_type, thirteen_periods);
        // The identity fields lead table 0, so starting past them leaves them out of the search.
        const size_t first = t == 0 ? kIdentityFieldCount : 0;
        for (size_t i = first; i < table->size(); ++i) {
            const std::string& code = (*table)[i];
            if (platform::equalsNoCase(description, get_field_description(code, glm, nullptr))) {
                type = table_type;
                return code;
            }
        }
    }
    type = kFieldNotFound;
    return {};
}

// The stored name of the accumulator whose name equals the text, ignoring case. A linear search:
// the collection is sorted only right after it is read, and the setup tools add to it in memory.
std::optional<std::string> find_accumulator(const std::string& text, const AccumulatorCollection& accums) {
    for (const std::string& name : accumulator_names(&accums)) {
        if (platform::equalsNoCase(name, text)) {
            return name;
        }
    }
    return std::nullopt;
}

// Rewrites the quoted text of a field between its stored and display forms.
void translate_field_text(bool to_display, std::string& text, const GlmDataFile* glm,
                          const AccumulatorCollection* accums) {
    std::string replacement;
    // Towards display only currency fields change; other text leaves the replacement empty and so
    // stays as it is.
    if (to_display) {
        if (is_currency_field(text)) {
            replacement = get_field_description(text, glm, nullptr);
        }
    } else {
        ZVColumnFieldTypes type = kFieldNotFound;
        ZVAccountingMethods method = kAccrualMethod;
        // Asks for the 13-period tables whatever the year has, and falls back to accumulator
        // names. Without a collection the search hands the text back, so it is replaced by itself.
        replacement = find_field_from_description(text, type, method, glm, accums, true, true);
    }
    if (!replacement.empty()) {
        text = replacement;
    }
}

// Rewrites the budget-type text of a "[type," part. Towards the stored form a quoted description of
// a defined section becomes its digit; towards the display form a single digit becomes the quoted
// description. Anything else stays.
void translate_budget_text(bool to_display, std::string& text) {
    // For example, "3" asks for section 120 and becomes that section's description in quotes. An
    // undefined section leaves the digit in place.
    if (to_display) {
        if (text.size() != 1 || text[0] < '0' || text[0] > '9') {
            return;
        }
        const auto section = static_cast<short>(kFirstBudgetSection + (text[0] - '0'));
        if (auto description = defined_budget_section_description(section)) {
            text = "\"" + *description + "\"";
        }
        return;
    }
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') {
        return;
    }
    const std::string inner = text.substr(1, text.size() - 2);
    // Undefined sections are passed over, and the digit comes from the section number, not from a
    // count of defined ones, so it stays the same when another section is undefined.
    for (short section = kFirstBudgetSection; section <= kLastBudgetSection; ++section) {
        auto description = defined_budget_section_description(section);
        if (description && platform::equalsNoCase(*description, inner)) {
            text = std::string(1, static_cast<char>('0' + (section - kFirstBudgetSection)));
            return;
        }
    }
}

// The descriptions the stored records ask for through the model's service.
class GlFieldDescriptionService final : public FieldDescriptionService {
public:
    std::string GetFieldDescription(const std::string& code, const GlmDataFile* glm) override {
        return get_field_description(code, glm, nullptr);
    }
};

// Registers the service as soon as the library is loaded, before any design is read.
[[maybe_unused]] const bool g_registered = [] {
    // A function-local static, so the registered address stays valid after the initializer
    // returns.
    static GlFieldDescriptionService service;
    set_field_description_service(&service);
    return true;
}();

} // namespace

// A failed read and an undefined section give the same empty optional, which keeps both apart from
// a defined section whose description is blank.
std::optional<std::string> defined_budget_section_description(short section) {
    xcSectionDef def;
    if (xc_get_section_def(section, def) != 0 || def.defined == 0) {
        return std::nullopt;
    }
    std::string description;
    xk_description(section, 0, description, false);
    return description;
}

// Looks the code up in the GL master file. A null file, an empty code or an unknown field gives an
// empty text and width 0, so callers can test the text alone.
std::string get_field_description(const std::string& code, const GlmDataFile* glm, short* width) {
    if (width != nullptr) {
        *width = 0;
    }
    const auto hash = code.find('#');
    // Text after a '#' is a history suffix that the file is not asked about: "F#2" looks up "F". A
    // '#' in first place is no suffix, and the whole code is looked up.
    const bool history = hash != std::string::npos && hash > 0;
    const std::string lookup = history ? code.substr(0, hash) : code;
    if (glm == nullptr || lookup.empty()) {
        return {};
    }
    std::string description;
    short defined = 0;
    if (!glm->FieldDefinition(lookup, description, defined)) {
        return {};
    }
    if (width != nullptr) {
        *width = defined;
    }
    if (history) {
        const std::string years = code.substr(hash + 1);
        std::string out;
        // Each capital X in the description gives way to the suffix, so "Year X" with the suffix 2
        // reads "Year 2". The suffix may be longer than one character.
        for (char ch : description) {
            if (ch == 'X') {
                out += years;
            } else {
                out += ch;
            }
        }
        description = out;
    }
    return description;
}

void get_field_headings(const std::string& code, const GlmDataFile* glm, std::string& line1,
                        std::string& line2) {
    short width = 0;
    const std::string description = get_field_description(code, glm, &width);
    // The field's defined width goes along with the text so that the split into two lines can
    // follow it; it is 0 when the field is unknown.
    x_get_headings(description, width, line1, kHeadingBufferSize, line2, kHeadingBufferSize);
}

std::string find_field_from_description(const std::string& description, ZVColumnFieldTypes& type,
                                        ZVAccountingMethods& method, const GlmDataFile* glm,
                                        const AccumulatorCollection* accums, bool thirteen_periods,
                                        bool accum_match) {
    xcControlDef control;
    xc_get_control_def(control);
    const short setting = control.accounting_method;
    std::string code;
    type = kFieldNotFound;
    // Setting 1 searches the accrual tables, 2 the cash tables, and 3 accrual first and then cash
    // if nothing matched. The method is reported through the reference, and under other settings
    // it keeps the caller's value.
    if (setting == 1 || setting == 3) {
        method = kAccrualMethod;
        code = search_method(description, method, type, glm, thirteen_periods);
    }
    if ((code.empty() && setting == 3) || setting == 2) {
        method = kCashMethod;
        code = search_method(description, method, type, glm, thirteen_periods);
    }
    if (code.empty() && accum_match) {
        // The type is set before the name is checked, so a failed accumulator search still reports
        // accumulator fields with an empty result. Callers must test the returned text, not the
        // type. Without a collection the description comes back unchecked.
        type = kAccumulatorFields;
        if (accums == nullptr) {
            return description;
        }
        return find_accumulator(description, *accums).value_or(std::string());
    }
    return code;
}

void translate_expression(bool to_display, std::string& expression, const GlmDataFile* glm,
                          const AccumulatorCollection* accums) {
    size_t pos = 0;
    // Rewrites in a single pass, moving past each replaced part so that new text is not translated
    // again. An unclosed quote or a bracket without a comma ends the pass, and earlier
    // replacements remain.
    while (pos < expression.size()) {
        const char ch = expression[pos];
        if (ch == '"') {
            const size_t close = expression.find('"', pos + 1);
            if (close == std::string::npos) {
                return;
            }
            std::string text = expression.substr(pos + 1, close - pos - 1);
            translate_field_text(to_display, text, glm, accums);
            expression.replace(pos + 1, close - pos - 1, text);
            pos = pos + 1 + text.size() + 1;
        } else if (ch == '[') {
            // The budget part is consumed here as a whole; otherwise the quotes of its display
            // form would be taken for a field.
            const size_t comma = expression.find(',', pos + 1);
            if (comma == std::string::npos) {
                return;
            }
            std::string text = expression.substr(pos + 1, comma - pos - 1);
            translate_budget_text(to_display, text);
            expression.replace(pos + 1, comma - pos - 1, text);
            // Steps by the new length, not the old: "[3," at position 0 becoming a bracket, "Plan"
            // in quotes and a comma gives 0 + 1 + 6 + 1 = 8, just past the comma.
            pos = pos + 1 + text.size() + 1;
        } else {
            ++pos;
        }
    }
}

void fill_field_list_box(ZVAccountingMethods method, ZVColumnFieldTypes type, ZVListBoxAdapter* list,
                         const GlmDataFile* glm, bool skip_identity, bool thirteen_periods,
                         const AccumulatorCollection* accums) {
    if (list == nullptr) {
        return;
    }
    if (const auto* table = field_table(method, type, thirteen_periods)) {
        // Redrawing is off while the entries go in, then turned on and followed by one repaint.
        list->SetRedraw(false);
        const size_t first = (type == kIdentityAndBalanceFields && skip_identity) ? kIdentityFieldCount : 0;
        for (size_t i = first; i < table->size(); ++i) {
            list->AddString(get_field_description((*table)[i], glm, nullptr));
        }
        list->SetRedraw(true);
        list->Invalidate();
    } else if (type == kAccumulatorFields && accums != nullptr) {
        fill_accumulator_list_box(list, accums);
    }
    // Needed for the accumulator case as well, because fill_accumulator_list_box selects nothing.
    list->SetCurSel(0);
}

void fill_accumulator_list_box(ZVListBoxAdapter* list, const AccumulatorCollection* accums) {
    if (list == nullptr) {
        return;
    }
    list->SetRedraw(false);
    for (const std::string& name : accumulator_names(accums)) {
        list->AddString(name);
    }
    list->SetRedraw(true);
    list->Invalidate();
}

void fill_budget_types_combo(ZVComboBoxAdapter* combo) {
    if (combo == nullptr) {
        return;
    }
    for (short section = kFirstBudgetSection; section <= kLastBudgetSection; ++section) {
        if (auto description = defined_budget_section_description(section)) {
            const int index = combo->AddString(*description);
            // Uses the index the combo returned, since skipped sections shift positions: with 118
            // undefined, section 119 sits at index 1 but carries 3.
            combo->SetItemData(index, section - (kFirstBudgetSection - 1));
        }
    }
    combo->SetCurSel(0);
}

void fill_budget_years_combo(ZVComboBoxAdapter* combo) {
    if (combo == nullptr) {
        return;
    }
    // Counting down puts each offset at index 99 minus itself when entries are appended in order:
    // 99 at 0, 0 at 99 and -99 at 198. The final selection relies on this, so changing the range
    // means changing it too.
    for (int offset = 99; offset >= -99; --offset) {
        const int index = combo->AddString(std::to_string(offset));
        combo->SetItemData(index, offset);
    }
    combo->SetCurSel(99);
}
