#pragma once

#include <string>

// The text of a budget type 1 to 10: the description of account-key section type + 116; "" for 0
// and "Error - Invalid budget type" for any other value.
// The description comes from the current company's budget sections; a type the company does not
// define has the empty text.
std::string translate_budget_type(short type);

// The budget type whose description is `description`, compared without regard to case: the first of
// the budget sections the company defines, in order, that has it; 0 when none does.
unsigned short find_budget_type_from_desc(const std::string& description);
