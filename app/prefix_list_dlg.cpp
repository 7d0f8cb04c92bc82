/*
 * Presents one level of the GL's prefixes, or its partners, as a list and hands back the single
 * value picked. The constructor builds the controls; OnInitDialog then adjusts the wording for
 * partners, sizes the columns and calls FillList, which reads a partner cursor or a prefix scan
 * and narrows it by the filters. OnOK reduces the selected row's text to the part of its own level
 * and keeps it in m_value, so the caller reads GetValue after the dialog has closed with OK.
 */
#include "app/prefix_list_dlg.h"

#include <cmath>
#include <utility>

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

#include "app/gl_prefix_scan.h"
#include "app/prefix_rows.h"
#include "engine/bfit_list_ctrl.h"
#include "gl/account_keys.h"
#include "gl/gl_partner_cursor.h"
#include "gl/glm_data_file.h"
#include "platform/core/text.h"
#include "platform/kvio/kvio_status.h"
#include "platform/ui/kv_dialog_unit.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/wait_cursor.h"

namespace {

// Layout measures, in dialog units.
constexpr int kMargin = 7;
constexpr int kLabelHeight = 10;
constexpr int kGapBelowLabel = 3;
constexpr int kGapAboveButtons = 7;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kButtonGap = 4;

// Building the item with the list as its parent appends it as a top-level row and makes the list
// its owner, so nothing here deletes it.
void add_row(BFitListCtrl& list, const std::string& first, const std::string& second) {
    auto* item = new QTreeWidgetItem(&list);
    item->setText(0, platform::toQt(first));
    item->setText(1, platform::toQt(second));
}

} // namespace

PrefixListDlg::PrefixListDlg(QWidget* parent, unsigned templateId, short level, std::string aFilter,
                             std::string bFilter, GlmDataFile* file)
    : kvDialog(templateId, parent), m_level(level), m_aFilter(std::move(aFilter)),
      m_bFilter(std::move(bFilter)), m_glmFile(file) {
    SetWindowText("Select Prefix");
    m_label = AddControl(kIdLabel, new QLabel(QStringLiteral("&Select a prefix:"), this));
    m_list = AddControl(kIdList, new BFitListCtrl(this));
    // The buddy gives the label's Alt+S mnemonic a target: it moves the focus to the list.
    m_label->setBuddy(m_list);
    m_ok = AddButton(IDOK, "&OK");
    m_ok->setDefault(true);
    auto* cancel = AddButton(IDCANCEL, "Cancel");
    // No help is installed with the program; the button stays, disabled, where the layout has it.
    auto* help = AddButton(kIdHelp, "&Help");
    help->setEnabled(false);
    connect(m_ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(m_list, &BFitListCtrl::listDoubleClicked, this, [this] { OnDblclkList(); });

    const kvDialogUnit du(*this);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(du.X(kMargin), du.Y(kMargin), du.X(kMargin), du.Y(kMargin));
    main->setSpacing(0);
    m_label->setFixedHeight(du.Y(kLabelHeight));
    main->addWidget(m_label);
    main->addSpacing(du.Y(kGapBelowLabel));
    main->addWidget(m_list, 1);
    main->addSpacing(du.Y(kGapAboveButtons));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(du.X(kButtonGap));
    buttons->addStretch(1);
    for (QPushButton* button : {m_ok, cancel, help}) {
        button->setFixedSize(du.Size(kButtonWidth, kButtonHeight));
        buttons->addWidget(button);
    }
    main->addLayout(buttons);
    resize(du.Size(kWidthUnits, kHeightUnits));
    // Lays the controls out now rather than at the first show, so the list has its real width when
    // SetUpColumns measures it.
    main->activate();
}

void PrefixListDlg::SetUpColumns() {
    // The client area: the list inside its frame.
    const int client = m_list->contentsRect().width();
    // The first column gets 30 percent of the width less 14 pixels, cut to a whole number, and the
    // second gets the rest less 16. A client width of 319 gives 305 * 0.3 = 91.5, so 91, and then
    // 319 - 91 - 16 = 212.
    const int first = static_cast<int>(std::trunc((client - 14) * 0.3));
    m_list->setColumnCount(2);
    m_list->setHeaderLabels(
        {m_level == 0 ? QStringLiteral("Partner") : QStringLiteral("Prefix"), QStringLiteral("Description")});
    m_list->header()->resizeSection(0, first);
    m_list->header()->resizeSection(1, client - first - 16);
}

bool PrefixListDlg::OnInitDialog() {
    kvDialog::OnInitDialog();
    if (m_level == 0) {
        SetWindowText("Select Partner");
        SetDlgItemText(kIdLabel, "&Select a partner:");
    }
    SetUpColumns();
    FillList();
    CenterWindow();
    m_list->setFocus();
    return false;
}

void PrefixListDlg::FillList() {
    const kvWaitCursor wait;
    // Clearing removes the rows but keeps the header, so the list can be filled again without
    // another SetUpColumns.
    m_list->clear();
    if (m_level == 0) {
        GLPartnerCursor cursor(kvNum<long>(0), m_glmFile);
        // Starts at the first partner numbered 0 or higher; the first status other than OK ends
        // the list.
        for (int status = cursor.FetchGE(false); status == kvioStatus::OK; status = cursor.FetchNext(false)) {
            add_row(*m_list, cursor.GetPartnerNumber().Text(), cursor.GetName().Text());
        }
    } else {
        // A B filter that is a keyword stands for every level-B prefix.
        const std::string bFilter = is_keyword_text(m_bFilter) ? std::string() : m_bFilter;
        // With an A filter the scan of levels 2 and 3 starts at the filter's first possible key
        // instead of at the beginning. The start stays empty for level 1 or without an A filter.
        std::string start;
        if (m_level == 2 && !m_aFilter.empty()) {
            start = build_ab_key(m_aFilter, "");
        } else if (m_level == 3 && !m_aFilter.empty()) {
            start = build_abc_key(m_aFilter, bFilter, "");
        }
        // The visitor answers false at a prefix outside the filters, without adding it, and true
        // after adding a row. The B test sits inside the A test, so a B filter without an A filter
        // has no effect.
        scan_prefixes(m_level, start, m_glmFile, [&](const ScannedPrefix& prefix) {
            if (m_level >= 2 && !m_aFilter.empty()) {
                if (!platform::equalsNoCase(prefix.a, m_aFilter)) {
                    return false;
                }
                if (m_level == 3 && !bFilter.empty() && !platform::equalsNoCase(prefix.b, bFilter)) {
                    return false;
                }
            }
            std::string text = prefix.key;
            if (m_level == 2) {
                text = format_ab_prefix(prefix.key);
            } else if (m_level == 3) {
                text = format_abc_prefix(prefix.key);
            }
            add_row(*m_list, text, prefix.description);
            return true;
        });
    }
    m_ok->setEnabled(true);
    // The message row has an empty first column, and disabling OK keeps both the button and a
    // double-click from accepting it.
    if (m_list->topLevelItemCount() == 0) {
        add_row(*m_list, std::string(), m_level == 0 ? "No partners available" : "No prefixes available");
        m_ok->setEnabled(false);
    }
    m_list->SelectRow(0);
}

// The row shows a whole formatted prefix, so for levels 2 and 3 the text is first turned back into
// its key and then cut to the B or C part. Partner numbers and level-A prefixes pass unchanged.
void PrefixListDlg::OnOK() {
    const int row = m_list->SelectedRow();
    if (row >= 0) {
        m_value = m_list->RowName(row);
    }
    if (!m_value.empty()) {
        if (m_level == 2) {
            m_value = get_b_prefix(unformat_ab_prefix(m_value), kPrefixComboAB);
        } else if (m_level == 3) {
            m_value = get_c_prefix(unformat_abc_prefix(m_value), kPrefixComboABC);
        }
    }
    kvDialog::OnOK();
}

void PrefixListDlg::OnDblclkList() {
    // A negative position means the double-click hit no row.
    if (m_list->GetDblClkPos() >= 0 && m_ok->isEnabled()) {
        OnOK();
    }
}
