/*
 * Builds the sample texts shown in amount and total cells and selects the font they are drawn in.
 * cell_text passes a contribution to format_percent_text and a sample amount to
 * sample_amount_text; both grow a candidate through longest_fitting until it no longer fits the
 * cell. The view turns widths into pixels before they are compared. Text is measured in the font
 * selected at that moment, so select_cell_font has to run before the texts are built.
 */
#include "editor/cell_text.h"

#include "editor/column_instr.h"
#include "editor/design_view.h"
#include "editor/design_window.h"
#include "model/column_types.h"
#include "model/io_stmt_des.h"
#include "platform/core/text.h"

namespace {

// The longest contribution text formatted; a stored share of 1e300 still gives a text of this
// length at most.
constexpr std::size_t kMaxPercentText = 49;

} // namespace

std::string longest_fitting(const std::function<std::string(int)>& candidate, int limit,
                            const std::function<int(std::string_view)>& measure, std::string fallback) {
    std::string result = std::move(fallback);
    int previousWidth = -1;
    for (int n = 1;; ++n) {
        std::string text = candidate(n);
        const int width = measure(text);
        // With widths 10, 20 and 30 and a limit of 25, the third candidate ends the loop and the
        // second is returned. The first is compared with -1, so even one that measures 0 is
        // accepted.
        if (width > limit || width <= previousWidth) {
            return result;
        }
        result = std::move(text);
        previousWidth = width;
    }
}

namespace {

std::function<int(std::string_view)> measure_in(const DesignView& view) {
    // The lambda holds a reference, so the view must outlive the returned function.
    return [&view](std::string_view text) { return view.TextWidth(text); };
}

} // namespace

std::string fill_text_to_width(char character, int width, DesignWindow& window) {
    const DesignView* view = window.GetView();
    if (view == nullptr) {
        return std::string(1, character);
    }
    return longest_fitting([character](int n) { return std::string(static_cast<std::size_t>(n), character); },
                           view->ToPixels(width), measure_in(*view), std::string(1, character));
}

std::string fill_x_text(int from, int to, DesignWindow& window) {
    return fill_text_to_width('X', from - to, window);
}

void append_decimals(std::string& out, int count, DesignWindow& window, const std::string& digits) {
    const IOStmtDes* design = window.GetStmtDes();
    if (count <= 0 || design == nullptr) {
        return;
    }
    out += design->GetDecimalChar();
    for (int i = 0; i < count; ++i) {
        out += digits;
    }
}

std::string format_percent_text(bool add, double percent, int width, DesignWindow& window) {
    const char sign = add ? '+' : '-';
    if (percent == 1.0) {
        return fill_text_to_width(sign, width, window);
    }
    // The share is a fraction: 0.125 with a minus sign gives "- 12.50%".
    std::string text = platform::formatBounded(kMaxPercentText, "%c %4.2f%%", sign, percent * 100.0);
    const DesignView* view = window.GetView();
    if (view == nullptr) {
        return text;
    }
    const int limit = view->ToPixels(width);
    if (view->TextWidth(text) > limit) {
        return text;
    }
    // n - 1 signs go in front, so the first candidate is the bare text, already known to fit; "++
    // 50.00%" would be the second for a half added.
    return longest_fitting(
        [&text, sign](int n) { return std::string(static_cast<std::size_t>(n - 1), sign) + text; }, limit,
        measure_in(*view), text);
}

namespace {

// The sample of `digits` nines in the design's format for number kind `kind`.
std::string sample_of(int digits, int kind, const IOStmtDes& design, DesignWindow& window) {
    std::string sample;
    if (kind == ColumnCurrency) {
        sample = design.GetCurrencySymbol() + " ";
    }
    const bool separators = design.GetPrintThousandsSeparator() != 0;
    for (int i = 0; i < digits; ++i) {
        sample += '9';
        // The digits still to come decide where a separator goes, which groups from the right: of
        // 4 digits, 3 follow the first, giving "9,999" with a comma as separator.
        const int toCome = digits - i - 1;
        if (separators && toCome > 0 && toCome % 3 == 0) {
            sample += design.GetThousandsSeparator();
        }
    }
    switch (kind) {
    case ColumnCurrency:
        // Currency loses its two decimals only when the design both rounds and truncates zeros
        // after rounding.
        if (!(design.Rounding() && design.GetTruncZerosAfterRound() != 0)) {
            sample += design.GetDecimalChar();
            sample += "99";
        }
        break;
    case ColumnRatio:
        append_decimals(sample, design.GetRatioDecPlaces(), window, "9");
        sample += " " + design.GetRatioSymbol();
        break;
    case ColumnPercent:
        append_decimals(sample, design.GetPercentDecPlaces(), window, "9");
        sample += " " + design.GetPercentSymbol();
        break;
    default:
        append_decimals(sample, design.GetUnitsDecPlaces(), window, "9");
        break;
    }
    return sample;
}

} // namespace

std::string sample_amount_text(int width, int kind, DesignWindow& window) {
    const DesignView* view = window.GetView();
    const IOStmtDes* design = window.GetStmtDes();
    if (view == nullptr || design == nullptr) {
        return "9";
    }
    // Each candidate is built afresh from its digit count, since one more digit can move the
    // separators: "999,999" is followed by "9,999,999".
    return longest_fitting([&](int digits) { return sample_of(digits, kind, *design, window); },
                           view->ToPixels(width), measure_in(*view), "9");
}

std::string cell_text(const CellTextSpec& spec, DesignWindow& window) {
    if (spec.contribution) {
        return format_percent_text(spec.add, spec.percent, spec.width, window);
    }
    return sample_amount_text(spec.width, spec.kind, window);
}

void select_cell_font(DesignWindow& window, const IOFontClass* own, const ColumnInstr* column, int cell,
                      const FontCharacteristicsClass* characteristics) {
    if (own != nullptr) {
        window.SelectFont(own);
        return;
    }
    short number = window.DesignFontNumber();
    const IOColumnDefClass* def = column != nullptr ? column->Column(cell) : nullptr;
    // Font number 0 stands for no font of the column's own.
    if (def != nullptr && def->GetColumnFontNum() != 0) {
        number = def->GetColumnFontNum();
    }
    // The characteristics are applied to a local font, so the column and the design keep theirs.
    IOFontClass font;
    font.SetFont(number);
    if (characteristics != nullptr && !characteristics->IsNormal()) {
        font.ModifyFont(*characteristics);
    }
    window.SelectFont(&font);
}
