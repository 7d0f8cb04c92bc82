#pragma once

#include <optional>
#include <string>

#include "model/gl_field_codes.h"

class AccumulatorCollection;
class GlmDataFile;

// The code's description from the field definitions of the GL master file, and its display width
// when `width` is given.
// For a history code ("AHYP4#3") the part before the "#" is looked up and every "X" of its
// description becomes the text after the "#". A code the file does not define answers "" and width 0.
std::string get_field_description(const std::string& code, const GlmDataFile* glm, short* width);

// Column-heading lines of a code: its description split by the framework's heading splitter.
void get_field_headings(const std::string& code, const GlmDataFile* glm, std::string& line1,
                        std::string& line2);

// The code whose description equals `description` (ignoring case), searched in the tables of the
// company's accounting methods (the identity fields excepted), then, with `accum_match`, among the
// accumulator names. An unknown description answers "" with type 4.
std::string find_field_from_description(const std::string& description, ZVColumnFieldTypes& type,
                                        ZVAccountingMethods& method, const GlmDataFile* glm,
                                        const AccumulatorCollection* accums, bool thirteen_periods,
                                        bool accum_match);

// The description of a budget section (117 to 126 hold budget types 1 to 10) when the company
// defines the section.
std::optional<std::string> defined_budget_section_description(short section);

// Rewrites an expression between its stored form (codes, one-digit budget types) and its display
// form (quoted descriptions). Text that cannot be translated stays as it is.
void translate_expression(bool to_display, std::string& expression, const GlmDataFile* glm,
                          const AccumulatorCollection* accums);
