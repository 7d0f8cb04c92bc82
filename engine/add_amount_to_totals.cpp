/*
 * Rounds an amount once and gives that same figure to two lists of links, so every total it feeds
 * adds the same rounded value.
 */
#include "engine/add_amount_to_totals.h"

#include "model/io_total_id_class.h"
#include "model/rounding.h"

void add_amount_to_totals(double amount, short decimals, bool valid, StmtDes* design, short columnIndex,
                          bool reverse, const TotalLinkList* lineLinks, const TotalLinkList* cellLinks,
                          const ExprNode* expression, const FieldNodeList* fields) {
    // The place is the negated count of decimals: 2 decimals ask for place -2.
    const double rounded = round_to_place(static_cast<short>(-decimals), amount);
    if (cellLinks != nullptr) {
        for (const auto& link : *cellLinks) {
            // The cell number is read from the link's record.
            if (link->GetRecord() == nullptr) {
                continue;
            }
            // Cell numbers beyond a short come out negative, which the link drops.
            const auto cell = static_cast<short>(link->GetRecord()->GetTotalCellID());
            link->AddAmountToTotal(rounded, valid, design, cell, expression, fields, true, reverse);
        }
    }
    if (lineLinks != nullptr) {
        for (const auto& link : *lineLinks) {
            // The false, against true above, marks the number as a column index.
            link->AddAmountToTotal(rounded, valid, design, columnIndex, expression, fields, false, reverse);
        }
    }
}
