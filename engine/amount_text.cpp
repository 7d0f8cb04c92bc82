/*
 * Turns an amount into column text under the statement's options. The column type picks the
 * decimal places, the amount is scaled to match, and the field editor builds the string. The
 * abnormal mask is a separate step on the finished text. A null design means default options and
 * no mask.
 */
#include "engine/amount_text.h"

#include "engine/stmt_des.h"
#include "model/column_types.h"
#include "model/io_stmt_des.h"
#include "model/rounding.h"
#include "model/stmt_opts.h"
#include "platform/print/edit_field.h"

const StmtOpts& design_options(const StmtDes* design) {
    if (design != nullptr && design->GetDesign() != nullptr) {
        return design->GetDesign()->GetOptions();
    }
    // Static, so the returned reference stays valid after the call.
    static const StmtOpts kDefaults;
    return kDefaults;
}

std::string format_amount_text(double amount, short columnType, const StmtDes* design, short decimals) {
    const StmtOpts& options = design_options(design);
    _edit_field_def field;
    field.kind = kEditNumeric;
    field.thousands = options.GetPrintThousandsSep() != 0 ? 1 : 0;
    _edit_value_def value;
    value.value = amount;

    short places = 2;
    bool inRoundingUnits = false;
    switch (columnType) {
    case ColumnCurrency:
        if (options.GetRoundToNearestOpt() != 0 && options.GetTruncZerosAfterRound() != 0) {
            // 12,000 rounded to thousands shows as 12.
            places = 0;
            value.value = scale_from_place(static_cast<short>(options.GetRoundToNearestOpt()), amount);
            inRoundingUnits = true;
        }
        break;
    case ColumnPercent:
        places = options.GetPercentDecPlaces();
        break;
    case ColumnRatio:
        places = options.GetRatioDecPlaces();
        break;
    case ColumnUnits:
        // Only units columns read `decimals`; -1 selects the statement's option, and any other
        // negative ends up as 0 below.
        places = decimals == -1 ? options.GetUnitsDecPlaces() : decimals;
        break;
    default:
        break;
    }
    if (places < 0) {
        places = 0;
    }
    if (!inRoundingUnits) {
        // Repeated multiplication, as the editor expects the value scaled once per decimal place.
        for (short i = 0; i < places; ++i) {
            // With two places, 12.34 goes to the editor as about 1234, alongside decimals 2.
            value.value *= 10;
        }
    }
    field.decimals = places;
    return xe_edit_field(field, value);
}

void wrap_abnormal_mask(std::string& text, StmtDes* design) {
    if (design == nullptr) {
        return;
    }
    // Nothing here tests the amount, so the caller decides when to wrap; a second call would wrap
    // the text again.
    text = design->GetAbnormalMaskPrefix() + text + design->GetAbnormalMaskSuffix();
}
