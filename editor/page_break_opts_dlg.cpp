/*
 * Edits the footer flag of one page break record. The constructor copies the flag into m_check and
 * OnOK carries the check box back, touching record and window only on a real change. The record
 * pointer is taken from the line once, so the line must keep its record while the dialog is open.
 */
#include "editor/page_break_opts_dlg.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include "editor/design_window.h"
#include "editor/page_instr.h"
#include "platform/ui/kv_dialog_unit.h"

namespace {

constexpr int kMargin = 7;
constexpr int kGap = 4;

} // namespace

// The line itself must not be null, since its record is read at once; the record and the window
// may be.
PageBreakOptsDlg::PageBreakOptsDlg(QWidget* parent, DesignWindow* window, PageInstr* instr)
    : kvDialog(kTemplate, parent), m_window(window), m_record(instr->Record()) {
    SetWindowText("Page Break Options");
    m_check = m_record != nullptr && m_record->GetPrintFooter() != 0 ? 1 : 0;
    const kvDialogUnit du(*this);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(du.X(kMargin), du.Y(kMargin), du.X(kMargin), du.Y(kMargin));
    main->setSpacing(du.Y(kGap));
    main->addWidget(AddControl(kIdPrintFooter,
                               new QCheckBox(QString::fromLatin1("&Print footer before page break?"), this)));
    main->addLayout(AddOkCancelHelpRow(du, "&OK", QSize(50, 14), kGap));
}

PageBreakOptsDlg::~PageBreakOptsDlg() = default;

void PageBreakOptsDlg::DoDataExchange(kvDataExchange& dx) {
    DDX_Check(dx, kIdPrintFooter, m_check);
}

bool PageBreakOptsDlg::OnInitDialog() {
    kvDialog::OnInitDialog();
    CenterWindow();
    SetModified(false);
    return true;
}

void PageBreakOptsDlg::OnOK() {
    // A failed transfer leaves the dialog open and the record as it was.
    if (!UpdateData(true)) {
        return;
    }
    const unsigned short flag = m_check != 0 ? 1 : 0;
    // Both sides are reduced to 0 or 1 before they are compared, so a stored 2 with the box still
    // checked counts as unchanged and stays 2.
    if (m_record != nullptr && (m_record->GetPrintFooter() != 0 ? 1 : 0) != flag) {
        m_record->SetPrintFooter(flag);
        if (m_window != nullptr) {
            m_window->SetModified();
        }
    }
    EndDialog(IDOK);
}
