#pragma once

#include "engine/total_instr_class.h"

// Hands one printed amount of column `columnIndex` on to the totals its line feeds. The amount is
// first rounded to the column's `decimals`; each link of the column's cell then receives it for the
// link's own cell, and each whole-line link for the column index. With field values or an
// expression those travel instead (see TotalIDClass::AddAmountToTotal). Either list may be absent.
void add_amount_to_totals(double amount, short decimals, bool valid, StmtDes* design, short columnIndex,
                          bool reverse, const TotalLinkList* lineLinks, const TotalLinkList* cellLinks,
                          const ExprNode* expression, const FieldNodeList* fields);
