#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "platform/core/message_box.h"
#include "platform/grid/zere_grid_wnd.h"
#include "platform/ui/kv_dialog.h"
#include "tests/support/qt_application.h"
#include "tests/support/scripted_message_box.h"

namespace {

constexpr int kGridId = 1360;
constexpr int kButtonId = 1070;

// A dialog with a label, the grid's placeholder and a button, in a layout.
class GridDialog : public kvDialog {
public:
    GridDialog() : kvDialog(1070, nullptr) {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(AddControl(kGridId, new QWidget(this)));
        layout->addWidget(AddControl(kButtonId, new QPushButton("&Delete", this)));
        resize(400, 300);
    }
};

// The grid of an account and a "+/-" column built the way the dialogs build it; the "+/-" column
// takes only '+', '-' and backspace and accepts only "+", "-" or blank (with a message box).
class ZereGridWndTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ensureApplication();
        dialog = std::make_unique<GridDialog>();
        controls = std::make_unique<zereControlMgr>(0);
        callbacks = std::make_unique<zereCallbackMgr>(controls.get());
        controls->SetCallbackMgr(callbacks.get());
        controls->SetMajorHelpID(1070);
        source =
            std::make_unique<zereStringMemDataSource>(zereRows{}, std::vector<std::string>{"Account", "+/-"},
                                                      std::vector<std::string>{"", ""}, "", true);
        source->AppendNewRow({"1000", "+"});
        source->AppendNewRow({"2000", "-"});
        source->MoveToTop(nullptr, true, false);
        grid = new zereGridWnd(dialog.get(), kGridId,
                               zereGridAttribs(STD_GRID_STYLE, STD_GRIDCOL_STYLE, STD_GRIDROW_STYLE),
                               source.get());
        const std::vector<std::pair<std::string, int>> columns = {{"Account", 1100}, {"+/-", 1110}};
        for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
            zereControlAttribs control;
            control.MinorHelpID(static_cast<unsigned>(columns[static_cast<std::size_t>(i)].second));
            grid->AddColumn(
                control, zereGridColAttribs(columns[static_cast<std::size_t>(i)].first, 50, 70),
                std::make_unique<zereEditLine>(grid->ImplWindow(), 1000 + i, zereDEXProxy(source.get(), i)));
        }
        callbacks->SetColCallback("Account", kZereKeyTyped, [this](zereCallbackInfo& info) {
            keys += info.KeyInfo();
            const char c = info.KeyInfo();
            return (c >= '0' && c <= '9') || c == '\b' ? 0 : 1;
        });
        callbacks->SetColCallback("+/-", kZereAccepting, [this](zereCallbackInfo& info) {
            ++accepting;
            const std::string value = info.Data().NewValueAsString();
            if (value.empty() || value == "+" || value == "-") {
                return 0;
            }
            platform::messageBox("Enter a + or - in the +/- column.", "", MB_OK | MB_ICONINFORMATION);
            grid->SetFocus();
            return 1;
        });
        for (const std::string column : {"Account", "+/-"}) {
            callbacks->SetColCallback(column, kZereCellFocus, [this, column](zereCallbackInfo&) {
                entered.push_back(column);
                return 0;
            });
        }
        source->SetCallbacks(callbacks.get());
        controls->SaveControl(grid);
        grid->RefreshData();

        dialog->show();
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }

    void TearDown() override {
        // The owners' order: callbacks, controls (with the grid), then the data source.
        callbacks.reset();
        controls.reset();
        source.reset();
        dialog.reset();
    }

    QLineEdit* Editor() const { return grid->CurrentEditor(); }

    void FocusCell(long row, int column) {
        source->SetFocus(row, column, true);
        grid->SetFocus();
        ASSERT_NE(Editor(), nullptr);
        ASSERT_EQ(QApplication::focusWidget(), Editor());
    }

    QPoint CellCentre(int row, int column) const {
        return grid->visualRect(grid->model()->index(row, column)).center();
    }

    std::unique_ptr<GridDialog> dialog;
    std::unique_ptr<zereControlMgr> controls;
    std::unique_ptr<zereCallbackMgr> callbacks;
    std::unique_ptr<zereStringMemDataSource> source;
    zereGridWnd* grid = nullptr;
    std::string keys;
    int accepting = 0;
    std::vector<std::string> entered;
};

TEST_F(ZereGridWndTest, GridTakesThePlaceOfItsPlaceholder) {
    EXPECT_EQ(dialog->GetDlgItem(kGridId), grid);
    EXPECT_EQ(grid->objectName(), QString::number(kGridId));
    EXPECT_EQ(dialog->layout()->indexOf(grid), 0);
    EXPECT_EQ(dialog->findChildren<QWidget*>(QString::number(kGridId)).size(), 1);
    EXPECT_TRUE(grid->isVisible());
    EXPECT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "+/-");
    EXPECT_EQ(grid->model()->index(1, 0).data().toString(), "2000");
    // The current cell's line edit is open and carries its edit line's id.
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->objectName(), "1000");
    EXPECT_EQ(Editor()->text(), "1000");
}

// Every typed character reaches kind 8 first; the refused letters never reach the cell.
TEST_F(ZereGridWndTest, RefusedKeysNeverReachTheCell) {
    FocusCell(2, 0);
    QTest::keyClicks(Editor(), "1a2b3");
    EXPECT_EQ(keys, "1a2b3");
    EXPECT_EQ(Editor()->text(), "123");
    EXPECT_EQ(source->EditText(), "123");
    // The first character made the blank row a row, with a new blank row below.
    EXPECT_EQ(grid->model()->rowCount(), 4);
    QTest::keyClick(Editor(), Qt::Key_Backspace);
    EXPECT_EQ(keys, "1a2b3\b");
    EXPECT_EQ(Editor()->text(), "12");
}

// Tab saves the value and opens the editor on the next cell; Enter and the arrows move too.
TEST_F(ZereGridWndTest, TabEnterAndArrowsMoveThroughTheDataSource) {
    FocusCell(0, 0);
    // An entered cell's text is selected, so typing replaces it.
    QTest::keyClicks(Editor(), "7");
    QTest::keyClick(Editor(), Qt::Key_End);
    QTest::keyClicks(Editor(), "5");
    QTest::keyClick(Editor(), Qt::Key_Tab);
    EXPECT_EQ(source->CellValue(0, 0), "75");
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), "75");
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->objectName(), "1001");
    EXPECT_EQ(QApplication::focusWidget(), Editor());
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(0, 1));
    // Each cell was entered once: the editors changing hands moved no focus out of the grid.
    EXPECT_EQ(entered, (std::vector<std::string>{"Account", "+/-"}));

    QTest::keyClick(Editor(), Qt::Key_Down);
    EXPECT_EQ(source->FocusRow(), 1);
    QTest::keyClick(Editor(), Qt::Key_Return);
    EXPECT_EQ(source->FocusRow(), 2);
    EXPECT_EQ(source->FocusColumn(), 0);
    QTest::keyClick(Editor(), Qt::Key_Up);
    EXPECT_EQ(source->FocusRow(), 1);
    EXPECT_EQ(Editor()->text(), "2000");
    EXPECT_EQ(QApplication::focusWidget(), Editor());
}

// A value refused by kind 0 (with its message box) keeps the editor open on its cell with the
// typed text, whether Tab or a click on another row tried to leave it; the callback ran once for
// each try.
TEST_F(ZereGridWndTest, RefusedValueKeepsTheEditorOpen) {
    testsupport::ScriptedMessageBox boxes;
    boxes.answer(IDOK).answer(IDOK);
    FocusCell(0, 1);
    QTest::keyClick(Editor(), Qt::Key_Backspace);
    QTest::keyClicks(Editor(), "x");
    QTest::keyClick(Editor(), Qt::Key_Tab);
    EXPECT_EQ(accepting, 1);
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(boxes.lastText(), "Enter a + or - in the +/- column.");
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->objectName(), "1001");
    EXPECT_EQ(Editor()->text(), "x");
    EXPECT_EQ(source->FocusRow(), 0);
    EXPECT_EQ(source->CellValue(0, 1), "+");
    EXPECT_EQ(QApplication::focusWidget(), Editor());

    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(1, 0));
    EXPECT_EQ(accepting, 2);
    EXPECT_EQ(boxes.asked().size(), 2u);
    EXPECT_EQ(source->FocusRow(), 0);
    EXPECT_EQ(source->FocusColumn(), 1);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->text(), "x");
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(0, 1));
}

TEST_F(ZereGridWndTest, ClickOnAnotherCellMovesTheEditor) {
    FocusCell(0, 0);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(1, 1));
    EXPECT_EQ(source->FocusRow(), 1);
    EXPECT_EQ(source->FocusColumn(), 1);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->text(), "-");
    EXPECT_EQ(QApplication::focusWidget(), Editor());
}

// A click on a button of the dialog leaves the cell being edited; the cell stays the active one.
TEST_F(ZereGridWndTest, ActiveColumnOutlivesTheFocus) {
    std::string name;
    EXPECT_FALSE(grid->GetActiveColumn(name));
    FocusCell(1, 1);
    QTest::keyClick(Editor(), Qt::Key_Backspace);
    QTest::keyClicks(Editor(), "+");
    auto* button = dialog->GetDlgItemAs<QPushButton>(kButtonId);
    button->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), button);
    EXPECT_EQ(accepting, 1);
    EXPECT_EQ(source->CellValue(1, 1), "+");
    ASSERT_TRUE(grid->GetActiveColumn(name));
    EXPECT_EQ(name, "+/-");
    // The focus back in the grid goes to the same cell.
    grid->SetFocus();
    EXPECT_EQ(QApplication::focusWidget(), Editor());
    EXPECT_EQ(Editor()->objectName(), "1001");
}

TEST_F(ZereGridWndTest, ColumnsNotLiveAreHiddenAndReadOnlyOnesTakeNoTyping) {
    grid->SetColsLive({"+/-"});
    EXPECT_TRUE(grid->isColumnHidden(0));
    EXPECT_FALSE(grid->isColumnHidden(1));
    EXPECT_EQ(source->FocusColumn(), 1);

    grid->SetColsLive({"Account", "+/-"});
    grid->SetColReadOnly("Account", true, true);
    FocusCell(0, 0);
    EXPECT_TRUE(Editor()->isReadOnly());
    QTest::keyClicks(Editor(), "12");
    EXPECT_EQ(keys, "");
    EXPECT_EQ(Editor()->text(), "1000");
}

// Tab past the last cell of the grid, and Shift+Tab before its first, leave it for the dialog's
// neighbouring controls.
TEST_F(ZereGridWndTest, TabLeavesTheGridAtItsEnd) {
    FocusCell(2, 1);
    QTest::keyClick(Editor(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dialog->GetDlgItem(kButtonId));
    grid->SetFocus();
    source->SetFocus(0, 0, true);
    QTest::keyClick(Editor(), Qt::Key_Backtab);
    EXPECT_NE(QApplication::focusWidget(), Editor());
    EXPECT_FALSE(grid->isAncestorOf(QApplication::focusWidget()));
}

// Rows changed from code are shown, and the editor follows the focus.
TEST_F(ZereGridWndTest, ChangesFromCodeAreShown) {
    FocusCell(0, 0);
    source->ReplaceAllRows({{"9", "+"}}, nullptr, true);
    EXPECT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), "9");
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->text(), "9");
    EXPECT_EQ(QApplication::focusWidget(), Editor());

    source->ObserverSetNewValue(1, "-", nullptr, true);
    EXPECT_EQ(grid->model()->index(0, 1).data().toString(), "-");
    source->DeleteRow(nullptr, true);
    EXPECT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(Editor()->text(), "");
    EXPECT_EQ(grid->GetRawDS(), (zereRows{{"", ""}}));
}

} // namespace
