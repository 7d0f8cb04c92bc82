#include "engine/setup_listing_blocks.h"

namespace {

constexpr short kFirstBudgetSection = 117;
constexpr short kBudgetTypes = 10;

// Seam for the description of an account-key section; see the header.
std::string budget_section_description(short) {
    return {};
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
