#pragma once

#include <functional>
#include <string>
#include <string_view>

class ColumnInstr;
class DesignWindow;
class FontCharacteristicsClass;
class IOFontClass;

// The sample texts that amount and total lines show in their cells, measured in the font selected in
// the window's view. Widths are thousandths of an inch. Every loop that grows a text stops as soon as
// a longer text measures no wider than the one before, so a font that measures 0 (one that could not
// be made) ends them at once.

// The growing loop of these texts: the last of candidate(1), candidate(2), ... that `measure` finds
// within `limit` pixels, or `fallback` when the first does not fit. It stops at the first candidate
// that does not fit, or that measures no wider than the one before it.
std::string longest_fitting(const std::function<std::string(int)>& candidate, int limit,
                            const std::function<int(std::string_view)>& measure, std::string fallback);

// The longest run of `character` that fits within `width`; at least one character.
std::string fill_text_to_width(char character, int width, DesignWindow& window);
// A run of "X" over the width from - to (signed; at least one "X").
std::string fill_x_text(int from, int to, DesignWindow& window);
// When count > 0: `out` followed by the design's decimal character and `digits` count times.
void append_decimals(std::string& out, int count, DesignWindow& window, const std::string& digits);
// The text of a contribution to a total: a run of the sign ("+" to add, "-" to subtract) filling the
// width for 100 %, else "+ 50.00%" padded on the left with the sign while it still fits. A text that
// does not fit at all comes back unpadded.
std::string format_percent_text(bool add, double percent, int width, DesignWindow& window);
// The widest sample number of the design's formats that fits within `width`, for a column of number
// kind `kind` (0 units, 1 currency, 2 percent, 3 ratio); "9" when none fits.
std::string sample_amount_text(int width, int kind, DesignWindow& window);

// What cell_text shows in one cell.
struct CellTextSpec {
    bool contribution = false; // a contribution text rather than a sample amount
    bool add = true;
    double percent = 1.0;
    int width = 0; // thousandths
    int kind = 0;  // the column's number kind
};

// A contribution gives format_percent_text, anything else sample_amount_text.
std::string cell_text(const CellTextSpec& spec, DesignWindow& window);

// Selects in the window the font a cell of an amount or total line is drawn in: the line's own font
// `own` when it has one, else the font of column `cell` of `column` (the design's for a column
// without one, or without a column) with the line's `characteristics`.
void select_cell_font(DesignWindow& window, const IOFontClass* own, const ColumnInstr* column, int cell,
                      const FontCharacteristicsClass* characteristics);
