#pragma once
// Company control data, budget sections, field definitions and the column-heading splitter.

#include "platform/kvio/kvio_status.h"

#include <string>

// The company's control definition.
struct xcControlDef {
    std::string company_name;
    short accounting_method = 3; // 1 accrual, 2 cash, 3 both
    short fiscal_level = 1;      // 1 company, 2 per prefix A, 3 per A+B, 4 per A+B+C
};

// A section definition of the framework's key sections (budget types are sections 117-126).
struct xcSectionDef {
    short defined = 0; // non-zero when the company defines the section
    std::string description;
};

// A field of an indexed data file.
struct kvioFieldDef {
    std::string code;
    std::string description;
    short width = 0;
};

kvioStatus::Status xc_get_control_def(xcControlDef& out);
kvioStatus::Status xc_get_section_def(short section, xcSectionDef& out);
// The description of a key section (budget sections 117-126); empty when undefined.
kvioStatus::Status xk_description(short section, int reserved, std::string& out, bool);

// The field number (1..) of `code` in the data file open under `fileNumber`; -1 when unknown.
short xio_num(short fileNumber, int, int, const std::string& code);
kvioStatus::Status xio_get_fld_def(short fileNumber, short fieldNumber, kvioFieldDef* def, int, bool);

// Splits a heading into two lines of at most `width` characters, breaking at blanks; a text that
// fits goes to the second line alone (headings sit on the line above the amounts). Lines are cut to
// the buffer sizes given.
void x_get_headings(const std::string& text, int width, std::string& line1, int size1, std::string& line2,
                    int size2);
