#pragma once

#include <string>

// The text of a budget type 1 to 10: the description of account-key section type + 116; "" for 0
// and "Error - Invalid budget type" for any other value.
// The description comes from the current company's budget sections; a type the company does not
// define has the empty text.
std::string translate_budget_type(short type);
