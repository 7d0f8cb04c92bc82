/*
 * Lets the user choose which earlier numeric columns go into a horizontal total, and with which
 * sign. OnInitDialog builds a grid over an in-memory data source with one row per candidate
 * column, its mark taken from the total's present terms. Callbacks check the marks while they are
 * typed and accepted. OnOK turns the marked rows back into terms and stores them in the column
 * definition if they differ; m_rowColumns links the rows to their columns in both directions.
 */
#include "editor/horizontal_total_dlg.h"

#include <cstddef>
#include <utility>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/column_instr.h"
#include "editor/design_window.h"
#include "model/io_column_def_class.h"
#include "model/io_column_instr_class.h"
#include "platform/core/message_box.h"
#include "platform/core/text.h"
#include "platform/grid/zere_callback.h"
#include "platform/grid/zere_grid_wnd.h"
#include "platform/grid/zere_string_mem_data_source.h"
#include "platform/ui/kv_dialog_unit.h"
#include "platform/ui/qt_text.h"

namespace {

constexpr unsigned kMajorHelpId = 1270;
constexpr unsigned kColumnHelpId = 1000;
constexpr unsigned kSignHelpId = 1010;
constexpr int kColumnEditId = 1000;
constexpr int kSignEditId = 1001;
// The "+/-" column narrows when the rows need a scroll bar.
constexpr long kRowsWithoutScrolling = 8;
// The grid control's size in dialog units.
constexpr int kGridWidth = 220;
constexpr int kGridHeight = 110;

// Whether a stripped mark is one the "+/-" column takes.
bool is_sign(const std::string& value) {
    // An empty mark is valid and means the column is left out of the total.
    return value.empty() || value == "+" || value == "-";
}

std::string stripped(std::string value) {
    strip_char(value, 2, ' ');
    return value;
}

} // namespace

// The window and the line are held by reference and used again in OnOK, so both must outlive the
// dialog.
HorizontalTotalDlg::HorizontalTotalDlg(QWidget* parent, DesignWindow& window, ColumnInstr& line, int index)
    : kvDialog(kHorizontalTotalTemplate, parent), m_window(window), m_line(line), m_index(index) {
    SetWindowText("Horizontal Total Setup");
    const kvDialogUnit du(*this);
    auto* layout = new QVBoxLayout(this);
    auto* label = AddControl(
        kIdLabel, new QLabel(platform::toQt("&Specify the columns to include in this total:"), this));
    layout->addWidget(label);
    auto* gridControl = AddControl(kIdGrid, new QWidget(this));
    gridControl->setMinimumSize(du.X(kGridWidth), du.Y(kGridHeight));
    label->setBuddy(gridControl);
    layout->addWidget(gridControl, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton* ok = AddButton(IDOK, "&OK");
    ok->setDefault(true);
    buttons->addWidget(ok);
    buttons->addWidget(AddButton(IDCANCEL, "Cancel"));
    buttons->addWidget(AddButton(IDHELP, "&Help"));
    layout->addLayout(buttons);
    MapClicked(IDOK, [this] { OnOK(); });
    MapClicked(IDCANCEL, [this] { OnCancel(); });
}

HorizontalTotalDlg::~HorizontalTotalDlg() {
    // The source exists only once BuildGrid has run. Its callbacks are taken away first, so that
    // it does not keep a pointer to the manager destroyed below.
    if (m_source != nullptr) {
        m_source->SetCallbacks(nullptr);
    }
    // The control manager deletes the grid window before the data source it shows goes.
    m_controls.reset();
    m_callbacks.reset();
    m_source.reset();
}

bool HorizontalTotalDlg::OnInitDialog() {
    kvDialog::OnInitDialog();
    BuildGrid();
    UpdateData(false);
    CenterWindow();
    SetModified(false);
    return true;
}

void HorizontalTotalDlg::BuildGrid() {
    m_controls = std::make_unique<zereControlMgr>(0);
    m_callbacks = std::make_unique<zereCallbackMgr>(m_controls.get());
    m_controls->SetCallbackMgr(m_callbacks.get());
    m_controls->SetMajorHelpID(kMajorHelpId);
    m_source = std::make_unique<zereStringMemDataSource>(
        zereRows{}, std::vector<std::string>{kHorzTotalColumnCaption, kHorzTotalSignCaption},
        std::vector<std::string>(2), "", false);
    // The rows go in before the callbacks are attached and before the grid is made, as the width
    // of the sign column depends on their number.
    FillRows();
    m_source->SetReadOnly(kHorzTotalColumnCaption, true);

    // The grid takes the place of the control and keeps its size.
    const QSize size = GetDlgItem(kIdGrid)->minimumSize();
    m_grid = new zereGridWnd(
        this, kIdGrid, zereGridAttribs(STD_GRID_STYLE, STD_GRIDCOL_STYLE, STD_GRIDROW_STYLE), m_source.get());
    m_grid->setMinimumSize(size);
    zereControlAttribs columnControl;
    columnControl.MinorHelpID(kColumnHelpId);
    m_grid->AddColumn(columnControl,
                      zereGridColAttribs(kHorzTotalColumnCaption, 150, 150, Qt::IBeamCursor, GRIDCOL_READONLY,
                                         QBrush(Qt::white)),
                      std::make_unique<zereEditLine>(m_grid->ImplWindow(), kColumnEditId,
                                                     zereDEXProxy(m_source.get(), kColumnColumn)));
    // Eight rows still count as fitting and give the widths 45 and 50; from nine rows on both are
    // 40, which leaves room for the scroll bar.
    const bool scrolls = m_source->TotalRows(false) > kRowsWithoutScrolling;
    zereControlAttribs signControl;
    signControl.MinorHelpID(kSignHelpId);
    m_grid->AddColumn(signControl,
                      zereGridColAttribs(kHorzTotalSignCaption, scrolls ? 40 : 45, scrolls ? 40 : 50,
                                         Qt::IBeamCursor, 0, QBrush(Qt::white)),
                      std::make_unique<zereEditLine>(m_grid->ImplWindow(), kSignEditId,
                                                     zereDEXProxy(m_source.get(), kSignColumn)));
    SetCallbacks();
    // From here on the source reports to the callbacks, so they are registered just before.
    m_source->SetCallbacks(m_callbacks.get());
    // The control manager takes over the grid here, and the destructor relies on that when it
    // resets the manager.
    m_controls->SaveControl(m_grid);
    m_grid->RefreshData();
    // The marks are what the user edits: the "+/-" cell of the first row is current.
    m_source->SetFocus(0, kSignColumn, true);
    m_grid->SetActiveCell(kHorzTotalSignCaption, 0);
}

void HorizontalTotalDlg::FillRows() {
    const GlmDataFile* glm = m_window.GetGlm();
    const bool entityComparison = m_window.IsEntityComparison();
    const IOColumnDefClass* total = m_line.Column(m_index);
    // Only columns left of the total are offered, so a total cannot include itself or a later
    // column. With the total at index 3 and a text column at index 0, the rows are "Column 2: ..."
    // and "Column 3: ...", and m_rowColumns holds 1 and 2.
    for (int i = 0; i < m_index && i < m_line.ColumnCount(); ++i) {
        const IOColumnDefClass& column = *m_line.Column(i);
        if (!column.IsNumericColumn()) {
            continue;
        }
        // Rows are numbered by the column's position among all columns of the line.
        std::string text =
            "Column " + std::to_string(i + 1) + ": " +
            (column.IsTotalColumn() ? std::string("Horizontal Total") : column.GetPrettyName(glm));
        if (entityComparison) {
            text += "(" + column.GetPrefixGroup() + ")";
        }
        std::string sign;
        // Terms hold zero-based column indexes, unlike the captions. The first term for this
        // column sets the mark; without one the mark stays empty.
        if (total != nullptr) {
            for (const IOHorzTotalInfo& term : total->m_horzTotals) {
                if (term.GetColumn() == i) {
                    sign = term.GetAdd() ? "+" : "-";
                    break;
                }
            }
        }
        m_source->AppendNewRow({text, sign});
        // Added together with the grid row, so that both lists keep the same order; MarkedTotals
        // finds the column by row number.
        m_rowColumns.push_back(i);
    }
    m_source->MoveToTop(nullptr, true, false);
}

void HorizontalTotalDlg::SetCallbacks() {
    // Returning 0 lets the key through and 1 refuses it; digits and letters, for example, are
    // refused with a beep.
    m_callbacks->SetColCallback(kHorzTotalSignCaption, kZereKeyTyped, [](zereCallbackInfo& info) {
        switch (info.KeyInfo()) {
        case '+':
        case '-':
        case ' ':
        case '\b':
        case '\t':
        case '.':
            return 0;
        default:
            MessageBeep(0);
            return 1;
        }
    });
    m_callbacks->SetColCallback(kHorzTotalSignCaption, kZereAccepting,
                                [this](zereCallbackInfo& info) { return AcceptSign(info); });
    m_callbacks->SetColCallback(kHorzTotalSignCaption, kZereRowComplete,
                                [this](zereCallbackInfo& info) { return CheckSign(info); });
}

// Returns true when the mark was refused, after telling the user and putting the focus back on the
// grid. The callbacks turn that into their 1.
bool HorizontalTotalDlg::RefuseBadSign(const std::string& value) {
    if (is_sign(value)) {
        return false;
    }
    AfxMessageBox("Enter a + or - in the +/- column.", MB_OK | MB_ICONINFORMATION);
    if (m_grid != nullptr) {
        m_grid->SetFocus();
    }
    return true;
}

int HorizontalTotalDlg::AcceptSign(zereCallbackInfo& info) {
    const std::string value = stripped(info.Data().NewValueAsString());
    if (RefuseBadSign(value)) {
        return 1;
    }
    // The stripped mark replaces the typed one, so the cell keeps "+" without the blanks that were
    // stripped.
    info.Data().SetNewValue(value);
    return 0;
}

int HorizontalTotalDlg::CheckSign(zereCallbackInfo& info) {
    return RefuseBadSign(stripped(info.Data().NewValueAsString())) ? 1 : 0;
}

// Reads the terms from the source's rows, skipping those without a mark. With m_rowColumns 1 and 2
// and the marks "-" and empty, the result is one term: column 1, subtracted.
std::vector<IOHorzTotalInfo> HorizontalTotalDlg::MarkedTotals() const {
    std::vector<IOHorzTotalInfo> totals;
    const zereRows& rows = m_source->Rows();
    for (std::size_t row = 0; row < rows.size() && row < m_rowColumns.size(); ++row) {
        const std::string sign = stripped(rows[row][kSignColumn]);
        if (sign != "+" && sign != "-") {
            continue;
        }
        IOHorzTotalInfo term;
        term.SetColumn(static_cast<short>(m_rowColumns[row]));
        term.SetAdd(sign == "+");
        totals.push_back(term);
    }
    return totals;
}

void HorizontalTotalDlg::OnOK() {
    // Write comes first so that a mark still being edited is in the source before the row is
    // validated and the rows are read. If either step fails, the dialog stays open.
    if (!m_source->Write() || !m_source->ValidateRow(nullptr, true)) {
        return;
    }
    std::vector<IOHorzTotalInfo> totals = MarkedTotals();
    IOColumnDefClass* column = m_line.Column(m_index);
    if (column != nullptr) {
        const std::vector<IOHorzTotalInfo>& present = column->m_horzTotals;
        // The comparison goes by position as well as content. MarkedTotals yields ascending
        // columns, so present terms stored as 2, 1 count as different from 1, 2 and are rewritten
        // in row order.
        bool differs = present.size() != totals.size();
        for (std::size_t i = 0; !differs && i < totals.size(); ++i) {
            differs =
                present[i].GetColumn() != totals[i].GetColumn() || present[i].GetAdd() != totals[i].GetAdd();
        }
        if (differs) {
            // The design is marked modified only for a real difference; pressing OK without
            // changing a mark leaves terms already in row order as they are.
            m_window.SetModified();
            column->m_horzTotals = std::move(totals);
        }
    }
    kvDialog::OnOK();
}
