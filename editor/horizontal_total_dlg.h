#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/io_horz_total_info.h"
#include "platform/ui/kv_dialog.h"

class ColumnInstr;
class DesignWindow;
class zereCallbackInfo;
class zereCallbackMgr;
class zereControlMgr;
class zereGridWnd;
class zereStringMemDataSource;

// The grid columns of the horizontal-total dialog, also their keys in every grid call.
inline constexpr const char* kHorzTotalColumnCaption = "Column";
inline constexpr const char* kHorzTotalSignCaption = "+/-";

// "Horizontal Total Setup": the numeric columns before a horizontal-total column, one grid row each,
// marked "+" (added), "-" (subtracted) or left blank (not in the total). OK replaces the column's
// list of horizontal totals when the marks differ from it, and marks the design modified.
class HorizontalTotalDlg : public kvDialog {
    Q_OBJECT
public:
    static constexpr unsigned kHorizontalTotalTemplate = 1270;

    enum ControlIds : int {
        kIdLabel = 1030,
        kIdGrid = 1420,
    };
    enum GridColumn : int { kColumnColumn = 0, kSignColumn = 1 };

    // `index` is the horizontal-total column's index in `line`.
    HorizontalTotalDlg(QWidget* parent, DesignWindow& window, ColumnInstr& line, int index);
    ~HorizontalTotalDlg() override;

    bool OnInitDialog() override;
    // Nothing happens while the cell being edited cannot be left; otherwise the marks are stored
    // (when they changed) and the dialog ends with IDOK.
    void OnOK() override;

    zereStringMemDataSource* DataSource() const { return m_source.get(); }
    zereGridWnd* Grid() const { return m_grid; }
    // The column index each grid row stands for, in row order.
    const std::vector<int>& RowColumns() const { return m_rowColumns; }
    // The list the grid's marks give: one entry per row marked "+" or "-", in column order.
    std::vector<IOHorzTotalInfo> MarkedTotals() const;

private:
    void BuildGrid();
    void FillRows();
    void SetCallbacks();
    // Kind 0 and kind 2 of the "+/-" column: a mark, stripped of blanks, must be "+", "-" or empty.
    int AcceptSign(zereCallbackInfo& info);
    int CheckSign(zereCallbackInfo& info);
    bool RefuseBadSign(const std::string& value);

    DesignWindow& m_window;
    ColumnInstr& m_line;
    int m_index;
    std::vector<int> m_rowColumns;
    std::unique_ptr<zereControlMgr> m_controls;
    std::unique_ptr<zereCallbackMgr> m_callbacks;
    std::unique_ptr<zereStringMemDataSource> m_source;
    zereGridWnd* m_grid = nullptr;
};
