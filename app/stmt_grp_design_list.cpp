/*
 * Sets up and fills a two-column list of designs, and reports which rows are selected. A row is a
 * top-level tree item with the name in column 0 and the description in column 1.
 */
#include "app/stmt_grp_design_list.h"

#include <cmath>

#include <QHeaderView>
#include <QTreeWidgetItem>

#include "engine/bfit_list_ctrl.h"
#include "model/io_stmt_des.h"
#include "platform/ui/qt_text.h"

std::pair<int, int> stmt_grp_column_widths(int clientWidth) {
    const int first = static_cast<int>(std::trunc((clientWidth - 14) * 0.3));
    // Taken from the truncated first width, so the two always add up to clientWidth - 16: a width
    // of 200 gives 55 and 129.
    return {first, clientWidth - first - 16};
}

void set_up_design_columns(BFitListCtrl& list) {
    // The client area: the list inside its frame.
    const auto [first, second] = stmt_grp_column_widths(list.contentsRect().width());
    list.setColumnCount(2);
    list.setHeaderLabels({QStringLiteral("Design"), QStringLiteral("Description")});
    list.header()->resizeSection(0, first);
    list.header()->resizeSection(1, second);
}

std::string design_description(const std::string& name) {
    short status = 0;
    const auto design = IOStmtDes::ReadStmtDes(name, true, &status);
    // A null design is the one failure test; `status` is not consulted.
    return design ? design->GetStmtDesDesc() : std::string("Unable to get the description.");
}

void add_design_row(BFitListCtrl& list, const std::string& name, const std::string& description, int before) {
    auto* item = new QTreeWidgetItem;
    item->setText(0, platform::toQt(name));
    item->setText(1, platform::toQt(description));
    // With 3 rows, 0 to 2 insert and 3 or more appends, as does any negative value.
    if (before < 0 || before >= list.topLevelItemCount()) {
        list.addTopLevelItem(item);
    } else {
        list.insertTopLevelItem(before, item);
    }
}

std::vector<int> selected_rows(const BFitListCtrl& list) {
    std::vector<int> rows;
    for (int row = 0; row < list.topLevelItemCount(); ++row) {
        if (list.topLevelItem(row)->isSelected()) {
            rows.push_back(row);
        }
    }
    return rows;
}
