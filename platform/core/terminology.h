#pragma once

#include <string>
#include <string_view>

// The company's own words for terms the texts refer to by code: the names of the prefix levels A, B
// and C ("<9.1>", "<9.9>", "<9.10>") and term codes such as "<545F>". Until the company data names
// a term, its default stands.
namespace platform {

// The text of a token or term code: the company's name when it has one, else the default; a code
// that is not known gives itself back.
std::string termText(std::string_view code);

// Names a term for the process (the company's names are loaded when a company opens). An empty text
// removes the name, so the default stands again.
void setTermText(std::string_view code, std::string text);
void clearTermTexts();

} // namespace platform

// The text of a term code, for example "<545F>".
std::string zebRepTermCode(std::string_view code);
