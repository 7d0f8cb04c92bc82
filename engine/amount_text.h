#pragma once

#include <string>

class StmtDes;
class StmtOpts;

// The print options in force for a print-time design (the design's after its statement group's
// overrides); the defaults of a new design when the print-time design holds no design record.
const StmtOpts& design_options(const StmtDes* design);

// An amount as its column shows it, without a sign (negative amounts show through the abnormal-sign
// mask): a Currency amount with 2 decimals, or in units of the rounding place with none when the
// design rounds and truncates the zeros after rounding; Percent and Ratio with the design's decimal
// places for them; Units with `decimals`, or the design's units decimal places when `decimals` is -1;
// any other column type with 2. Thousands are grouped when the design prints thousands separators.
std::string format_amount_text(double amount, short columnType, const StmtDes* design, short decimals);

// Wraps `text` in the design's abnormal-sign mask: the mask's text before its last '#', the text,
// then the mask's text after it.
void wrap_abnormal_mask(std::string& text, StmtDes* design);
