#pragma once

#include <vector>

#include "platform/print/print_line.h"

class Accumulator;
class GlmDataFile;
class PrefixGrp;
class Report;
struct SetupFileListingJob;

// The bodies of the accumulator listing and the prefix-group listing: each reads its file and
// prints every accumulator (with its account ranges) or every prefix group (with its type and, for
// a custom group, its rows) on the report, between the listing's heading lines and its end line.
// Each answers false when the file is there but could not be read; then nothing is printed. No file
// at all prints nothing either and answers true: there is nothing to list.
bool print_accumulators_body(Report* report, SetupFileListingJob& job);
bool print_prefix_groups_body(Report* report, SetupFileListingJob& job);

// The range block of one accumulator, printed kept together: the heading "Account Ranges", "+/-"
// and "Field", a line per range (two when the account key is wider than 16 characters) and "End of
// account ranges".
void print_accumulator_ranges(Report* report, const Accumulator& accum, const GlmDataFile* glm);

// The rows of a custom prefix group, appended to `lines`: a heading of the level names (and
// "Partner" with partner columns) in the underlined variant of the report font, then a line per
// row with the cell texts of its levels.
void print_prefix_rows(Report* report, const PrefixGrp& group, bool partnerColumns,
                       std::vector<platform::print::PrintLinePtr>& lines);
