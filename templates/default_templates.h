#pragma once

#include <memory>
#include <string>
#include <vector>

class IOStmtDes;

// The four template designs the program ships with ("<name>.ZVL" in share/zv), built from the model's
// records so that they are always in the current file format. The creation of a company's default
// statements reads them, fills their Amount lines with the company's account ranges and switches
// their fields to the cash basis where asked; so a template holds no ranges of its own, and only GL
// fields that the switch converts ("ACRACT", "ACRBAL", the monthly accrual fields) or that have no
// basis ("ATITLE", "AACCT").
//
// Each template prints, in its header, the company name, its title, a date line and the description
// of the statement's first prefix, centred; in its footer "Page " and the page number. Amount lines
// itemize the accounts and skip an account whose amounts are all zero; every Amount feeds the
// conditional Total of its section, which feeds the totals below it.

// "DefIncS", "DefBalS", "DefTBal", "DefComp": the order in which they are written.
const std::vector<std::string>& default_template_names();

// The template `name` as a new design; none for a name that is not one of the four.
std::unique_ptr<IOStmtDes> build_default_template(const std::string& name);

// Writes `design` as the template file `folder`/`name`.ZVL, replacing one that exists. An empty
// text when written, else why not.
std::string write_default_template(IOStmtDes& design, const std::string& folder, const std::string& name);
