/*
 * Translates between budget types and the descriptions of the account-key sections that stand for
 * them. Both directions use the same offset, so type 1 is section 117 and type 10 is section 126.
 */
#include "model/budget_types.h"

#include "platform/core/text.h"
#include "platform/kvio/kvio_control.h"

namespace {

constexpr short kFirstBudgetSection = 117;
constexpr short kBudgetTypes = 10;

std::string budget_section_description(short section) {
    std::string text;
    xk_description(section, 0, text, false);
    return text;
}

} // namespace

std::string translate_budget_type(short type) {
    if (type == 0) {
        return {};
    }
    if (type < 1 || type > kBudgetTypes) {
        return "Error - Invalid budget type";
    }
    return budget_section_description(static_cast<short>(kFirstBudgetSection - 1 + type));
}

unsigned short find_budget_type_from_desc(const std::string& description) {
    for (short type = 1; type <= kBudgetTypes; ++type) {
        xcSectionDef section;
        if (xc_get_section_def(static_cast<short>(kFirstBudgetSection - 1 + type), section) !=
                kvioStatus::OK ||
            section.defined == 0) {
            // A section that cannot be fetched or is not defined is passed over rather than ending
            // the search, since a later type may still match.
            continue;
        }
        if (platform::equalsNoCase(section.description, description)) {
            return static_cast<unsigned short>(type);
        }
    }
    return 0;
}
