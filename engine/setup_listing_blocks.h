#pragma once

#include <string>

// The text of a budget type 1 to 10: the description of account-key section type + 116; "" for 0
// and "Error - Invalid budget type" for any other value.
// Seam: the company's account-key sections are not bound yet, so the description of a budget type
// 1 to 10 is empty until the GL binding provides the section descriptions.
std::string translate_budget_type(short type);
