#pragma once

#include <string>
#include <utility>
#include <vector>

class BFitListCtrl;

// The design lists of the statement-group dialogs: two columns, "Design" and "Description", one row
// per design with the description from a partial read of its file.

// The widths of the two columns for a list whose client area is `clientWidth` pixels wide: the first
// (w - 14) * 0.3 truncated, the second what is left of w less 16. For w = 300: 85 and 199.
std::pair<int, int> stmt_grp_column_widths(int clientWidth);

// Gives `list` its two columns, sized for its present client width.
void set_up_design_columns(BFitListCtrl& list);

// The description of the design `name`, or "Unable to get the description." when it cannot be read.
std::string design_description(const std::string& name);

// Appends (or, with `before` a row, inserts before it) a row with the name and description.
void add_design_row(BFitListCtrl& list, const std::string& name, const std::string& description,
                    int before = -1);

// The rows of the list that are selected, in list order.
std::vector<int> selected_rows(const BFitListCtrl& list);
