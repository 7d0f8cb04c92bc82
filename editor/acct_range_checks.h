#pragma once

#include <string>

#include "app/accum_range_grid.h"

// The account-range checks of the design editor as the accumulator range grid asks for them: the
// account check of a cell, the From-To check, the check of a whole row and the account lister. The
// field chooser is the GL field chooser's to give, in a class derived from this one.
class AcctRangeAccountChecks : public AccumRangeAccountChecks {
public:
    int CheckAccount(const GlmDataFile* glm, const std::string& label, std::string& text,
                     bool blankAllowed) override;
    int CheckAmountRange(const std::string& from, const std::string& to) override;
    int CheckRow(const GlmDataFile* glm, const AccumRangeRowValues& row) override;
    bool PickAccount(const GlmDataFile* glm, const std::string& start, std::string& picked) override;
};

// The checks above with the GL field chooser of an accumulator range (AccumFieldDlg): the checks
// the program installs for its accumulator set-up.
class DesignAccumRangeChecks : public AcctRangeAccountChecks {
public:
    bool PickField(const GlmDataFile* glm, std::string& description) override;
};

// Installs the program's accumulator range checks, unless some are installed already.
void install_design_accum_range_checks();
