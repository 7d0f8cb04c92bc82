#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "app/edit_stmt_grp_dlg.h"
#include "app/set_up_stmt_grps_dlg.h"
#include "engine/bfit_list_ctrl.h"
#include "model/io_stmt_des.h"
#include "model/stmt_grp.h"
#include "platform/core/file_names.h"
#include "platform/ui/kv_combo_box.h"
#include "platform/ui/qt_text.h"
#include "tests/support/modal_run.h"
#include "tests/support/qt_application.h"
#include "tests/support/scripted_message_box.h"
#include "tests/support/temp_company.h"

namespace stmtgrptest {

using Rows = std::vector<std::pair<std::string, std::string>>;
using Names = std::vector<std::string>;
using Script = testsupport::ModalRun::Script;

inline Rows rows_of(const BFitListCtrl& list) {
    Rows rows;
    for (int row = 0; row < list.topLevelItemCount(); ++row) {
        rows.emplace_back(list.RowName(row), platform::fromQt(list.topLevelItem(row)->text(1)));
    }
    return rows;
}

inline Names combo_entries(const kvComboBox& combo) {
    Names names;
    for (int i = 0; i < combo.GetCount(); ++i) {
        names.push_back(combo.GetLBText(i));
    }
    return names;
}

inline Names design_names(const StmtGrp& group) {
    Names names;
    for (const StmtDesIOArrayItem& design : group.m_designs) {
        names.push_back(design.GetFilename());
    }
    return names;
}

// Focus events reach only the active window, so a script that relies on them activates its dialog.
inline void activate(QWidget& dialog) {
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

inline void click(kvDialog& dialog, int id) {
    QTest::mouseClick(dialog.GetDlgItem(id), Qt::LeftButton);
}

// Clicks a row of a list; with Ctrl the row is added to the selection.
inline void click_row(BFitListCtrl& list, int row, Qt::KeyboardModifiers modifiers = {}) {
    const QRect rect = list.visualItemRect(list.topLevelItem(row));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers, rect.center());
}

inline void double_click_row(BFitListCtrl& list, int row) {
    const QRect rect = list.visualItemRect(list.topLevelItem(row));
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, rect.center());
}

inline SetUpStmtGrpsDlg& set_up(kvDialog& dialog) {
    return static_cast<SetUpStmtGrpsDlg&>(dialog);
}

inline EditStmtGrpDlg& edit(kvDialog& dialog) {
    return static_cast<EditStmtGrpDlg&>(dialog);
}

// Types `name` into the combo box of an active dialog, leaving the focus in it.
inline void type_name(SetUpStmtGrpsDlg& dialog, const std::string& name) {
    QLineEdit* edit = dialog.GroupCombo()->lineEdit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, platform::toQt(name));
}

// Types `name` and leaves the combo box with Tab.
inline void type_and_leave(SetUpStmtGrpsDlg& dialog, const std::string& name) {
    type_name(dialog, name);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
}

// An edit script that sets the name (and, when given, the description) and presses OK.
inline Script edit_and_ok(std::string name, std::string description = {}) {
    return [name = std::move(name), description = std::move(description)](kvDialog& d) {
        d.SetDlgItemText(EditStmtGrpDlg::kIdName, name);
        if (!description.empty()) {
            d.SetDlgItemText(EditStmtGrpDlg::kIdDescription, description);
        }
        click(d, IDOK);
    };
}

// A company with the designs BalS and IncS and, unless asked for none, three statement groups:
// Annual (IncS, BalS, starting on page 3, with a currency-symbol override), Budget (IncS) and
// Monthly (BalS and Gone, a design that does not exist).
class StmtGrpCompany {
public:
    explicit StmtGrpCompany(bool withGroups = true) {
        testsupport::ensureApplication();
        WriteDesign("IncS", "Income Statement");
        WriteDesign("BalS", "Balance Sheet");
        if (!withGroups) {
            return;
        }
        StmtGrp annual;
        annual.SetStmtGrpDesc("Annual report");
        annual.m_designs = {StmtDesIOArrayItem("IncS"), StmtDesIOArrayItem("BalS")};
        annual.SetStartingPageNum(3);
        annual.SetCurrencySymbol("$");
        annual.SetCurrencySymbolOverride(1);
        EXPECT_EQ(annual.WriteStmtGrp("Annual"), StmtGrp::kGrpOk);
        WriteGroup("Budget", "Budget figures", {"IncS"});
        WriteGroup("Monthly", "Month end", {"BalS", "Gone"});
    }

    static void WriteDesign(const std::string& name, const std::string& description) {
        IOStmtDes design;
        design.SetStmtDesDesc(description);
        EXPECT_EQ(design.WriteStmtDes(name, nullptr), IOStmtDes::kDesOk);
    }
    static void WriteGroup(const std::string& name, const std::string& description, const Names& designs) {
        StmtGrp group;
        group.SetStmtGrpDesc(description);
        for (const std::string& design : designs) {
            group.m_designs.emplace_back(design);
        }
        EXPECT_EQ(group.WriteStmtGrp(name), StmtGrp::kGrpOk);
    }
    static std::unique_ptr<StmtGrp> Read(const std::string& name) {
        short status = 0;
        return StmtGrp::ReadStmtGrp(name, &status);
    }

    std::string GroupFile(const std::string& name) const { return company.typeFile("ZVN", name + ".ZVN"); }
    std::string Bytes(const std::string& name) const { return testsupport::readBytes(GroupFile(name)); }
    // The files of the groups folder, as the folder spells them.
    Names GroupFiles() const { return platform::listFiles(company.typeFolder("ZVN"), "*"); }

    testsupport::TempCompany company;
};

} // namespace stmtgrptest
