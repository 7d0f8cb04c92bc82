#pragma once

#include <string>

#include "gl/gl_field_codes.h"

class AccumulatorCollection;
class GlmDataFile;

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

// Rewrites an expression between its stored form (codes, one-digit budget types) and its display
// form (quoted descriptions). Text that cannot be translated stays as it is.
void translate_expression(bool to_display, std::string& expression, const GlmDataFile* glm,
                          const AccumulatorCollection* accums);
