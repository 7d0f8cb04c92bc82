#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>

#include "platform/ui/asking_tab_bar.h"
#include "platform/ui/kv_property_sheet.h"
#include "tests/support/modal_run.h"
#include "tests/support/qt_application.h"
#include "tests/support/scripted_message_box.h"

namespace {

// A page with one 16-bit number 0 to 999 in edit 1000; it counts its set-ups.
class NumberPage : public kvPropertyPage {
public:
    NumberPage(unsigned templateId, const char* title, std::int16_t start)
        : kvPropertyPage(templateId), value(start) {
        SetWindowText(title);
        AddControl(1000, new QLineEdit(this));
    }

    bool OnInitDialog() override {
        ++setUps;
        return kvPropertyPage::OnInitDialog();
    }
    QLineEdit* Edit() const { return GetDlgItemAs<QLineEdit>(1000); }

    std::int16_t value;
    int setUps = 0;

protected:
    void DoDataExchange(kvDataExchange& dx) override {
        DDX_Text(dx, 1000, value);
        DDV_MinMaxInt(dx, value, 0, 999);
    }
};

// Three pages, General, Amount and Rounding; its OK handler takes the active page's data as a
// derived sheet does, then records every page's member.
class ThreePageSheet : public kvPropertySheet {
public:
    ThreePageSheet() : kvPropertySheet("Options", nullptr, 0, 1330) {
        for (NumberPage* page : {general, amount, rounding}) {
            AddPage(page);
        }
    }

    void OnOK() override {
        if (!GetActivePage()->UpdateData(true)) {
            return;
        }
        handed = {general->value, amount->value, rounding->value};
        EndDialog(IDOK);
    }

    NumberPage* general = new NumberPage(1200, "&General", 1);
    NumberPage* amount = new NumberPage(1210, "&Amount", 2);
    NumberPage* rounding = new NumberPage(1220, "&Rounding", 3);
    std::vector<int> handed;
};

class KvPropertySheetTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::ensureApplication(); }
};

ThreePageSheet& sheetOf(kvDialog& d) {
    return static_cast<ThreePageSheet&>(d);
}

void clickTab(kvPropertySheet& sheet, int index) {
    QTest::mouseClick(sheet.GetTabBar(), Qt::LeftButton, Qt::NoModifier,
                      sheet.GetTabBar()->tabRect(index).center());
}

TEST_F(KvPropertySheetTest, APageIsSetUpWhenFirstShown) {
    ThreePageSheet sheet;
    EXPECT_EQ(sheet.GetHelpId(), 1330);
    EXPECT_EQ(sheet.GetActivePage(), nullptr) << "no page is active before the sheet runs";
    testsupport::ModalRun run([](kvDialog& d) {
        ThreePageSheet& s = sheetOf(d);
        EXPECT_EQ(s.GetWindowText(), "Options");
        EXPECT_EQ(s.general->setUps, 1);
        EXPECT_EQ(s.amount->setUps, 0);
        EXPECT_EQ(s.rounding->setUps, 0);
        EXPECT_EQ(s.GetActivePage(), s.general);
        EXPECT_EQ(s.general->GetDlgItemText(1000), "1");
        EXPECT_EQ(s.amount->GetDlgItemText(1000), "") << "an unopened page shows nothing yet";
        clickTab(s, 1);
        EXPECT_EQ(s.GetActivePage(), s.amount);
        EXPECT_TRUE(s.amount->isVisible());
        EXPECT_FALSE(s.general->isVisible());
        EXPECT_EQ(s.amount->setUps, 1);
        EXPECT_EQ(s.amount->GetDlgItemText(1000), "2");
        clickTab(s, 0);
        clickTab(s, 1);
        EXPECT_EQ(s.general->setUps, 1) << "a page is set up once a run";
        EXPECT_EQ(s.amount->setUps, 1);
        EXPECT_EQ(s.rounding->setUps, 0);
        QTest::mouseClick(s.GetDlgItem(IDCANCEL), Qt::LeftButton);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_TRUE(sheet.handed.empty());
}

// A page whose data is refused keeps the sheet on it, however the user tries to leave; the tab bar
// still shows it. Once the value is right the page can be left, and its member has the value.
TEST_F(KvPropertySheetTest, APageWhoseExchangeFailsCannotBeLeft) {
    struct Way {
        const char* what;
        std::function<void(ThreePageSheet&)> leave;
    };
    const std::vector<Way> ways = {
        {"a click on another tab", [](ThreePageSheet& s) { clickTab(s, 2); }},
        {"the arrow key on the tab bar",
         [](ThreePageSheet& s) { QTest::keyClick(s.GetTabBar(), Qt::Key_Right); }},
        {"Ctrl+Tab in the page",
         [](ThreePageSheet& s) { QTest::keyClick(s.general->Edit(), Qt::Key_Tab, Qt::ControlModifier); }},
        {"the tab's mnemonic",
         [](ThreePageSheet& /*s*/) {
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
         }},
        {"SetActivePage", [](ThreePageSheet& s) { EXPECT_FALSE(s.SetActivePage(1)); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        ThreePageSheet sheet;
        testsupport::ScriptedMessageBox boxes;
        boxes.answer(IDOK);
        testsupport::ModalRun run([&](kvDialog& d) {
            ThreePageSheet& s = sheetOf(d);
            s.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
            s.general->Edit()->setFocus();
            s.general->SetDlgItemText(1000, "1000");
            way.leave(s);
            EXPECT_EQ(boxes.lastText(), "Enter an integer between 0 and 999.");
            EXPECT_EQ(s.GetTabBar()->currentIndex(), 0);
            EXPECT_EQ(s.GetActivePage(), s.general);
            EXPECT_TRUE(s.general->isVisible());
            EXPECT_EQ(s.amount->setUps + s.rounding->setUps, 0);
            EXPECT_EQ(s.general->value, 1);
            EXPECT_TRUE(s.general->Edit()->hasFocus());
            s.general->SetDlgItemText(1000, "12");
            EXPECT_TRUE(s.SetActivePage(1));
            EXPECT_EQ(s.general->value, 12);
            QTest::mouseClick(s.GetDlgItem(IDCANCEL), Qt::LeftButton);
        });
        EXPECT_EQ(sheet.DoModal(), IDCANCEL);
        EXPECT_EQ(boxes.asked().size(), 1U);
    }
}

// OK reaches the derived sheet's handler, which gets the members of a page never opened as they
// were built; a refused value on the active page keeps the sheet open.
TEST_F(KvPropertySheetTest, OkHandsEveryPagesMembersToTheHandler) {
    ThreePageSheet sheet;
    testsupport::ScriptedMessageBox boxes;
    boxes.answer(IDOK);
    testsupport::ModalRun run([&](kvDialog& d) {
        ThreePageSheet& s = sheetOf(d);
        s.general->SetDlgItemText(1000, "7");
        clickTab(s, 1);
        s.amount->SetDlgItemText(1000, "abc");
        QTest::mouseClick(s.GetDlgItem(IDOK), Qt::LeftButton);
        EXPECT_TRUE(s.IsRunning());
        EXPECT_EQ(boxes.lastText(), "Enter an integer.");
        s.amount->SetDlgItemText(1000, "8");
        QTest::keyClick(s.amount->Edit(), Qt::Key_Return);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(sheet.handed, (std::vector<int>{7, 8, 3}));
    EXPECT_EQ(sheet.rounding->setUps, 0);
}

// Cancel, by the button or Escape in a page, ends with IDCANCEL; the OK handler does not run and
// the members keep what the sheet was built with.
TEST_F(KvPropertySheetTest, CancelEndsWithoutTheOkHandler) {
    const std::vector<std::function<void(ThreePageSheet&)>> cancels = {
        [](ThreePageSheet& s) { QTest::mouseClick(s.GetDlgItem(IDCANCEL), Qt::LeftButton); },
        [](ThreePageSheet& s) { QTest::keyClick(s.general->Edit(), Qt::Key_Escape); },
        [](ThreePageSheet& s) { s.close(); },
    };
    for (std::size_t i = 0; i < cancels.size(); ++i) {
        SCOPED_TRACE(i);
        ThreePageSheet sheet;
        testsupport::ModalRun run([&](kvDialog& d) {
            ThreePageSheet& s = sheetOf(d);
            s.general->SetDlgItemText(1000, "9");
            cancels[i](s);
        });
        EXPECT_EQ(sheet.DoModal(), IDCANCEL);
        EXPECT_TRUE(sheet.handed.empty());
        EXPECT_EQ(sheet.general->value, 1);
        EXPECT_FALSE(sheet.general->isHidden()) << "the page itself was not ended";
    }
}

// The sheet's own OK takes the active page's data; the Help button is shown disabled; the first
// page shown is the one asked for.
TEST_F(KvPropertySheetTest, TheBaseSheet) {
    kvPropertySheet sheet("Plain", nullptr, 1, 0);
    auto* first = new NumberPage(1, "One", 4);
    auto* second = new NumberPage(2, "Two", 5);
    sheet.AddPage(first);
    sheet.AddPage(second);
    EXPECT_EQ(sheet.GetTabBar()->tabText(1), "Two");
    testsupport::ModalRun run([&](kvDialog& d) {
        auto& s = static_cast<kvPropertySheet&>(d);
        EXPECT_EQ(s.GetActivePage(), second);
        EXPECT_EQ(first->setUps, 0);
        EXPECT_FALSE(s.GetDlgItem(IDHELP)->isEnabled());
        EXPECT_FALSE(s.GetDlgItem(IDHELP)->isHidden());
        second->SetDlgItemText(1000, "6");
        QTest::mouseClick(s.GetDlgItem(IDOK), Qt::LeftButton);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(second->value, 6);
    EXPECT_EQ(first->value, 4);
}

} // namespace
