#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "platform/ui/kv_dialog.h"
#include "tests/support/modal_run.h"
#include "tests/support/qt_application.h"
#include "tests/support/scripted_message_box.h"

namespace {

// A 16-bit number 0 to 999, a whole number of any size, a check box, and a radio group of three
// followed by a radio button of another group (another parent), exchanged in that order.
class ExchangeDialog : public kvDialog {
public:
    ExchangeDialog() : kvDialog(710, nullptr) {
        AddControl(1000, new QLineEdit(this));
        AddControl(1005, new QLineEdit(this));
        AddControl(1010, new QCheckBox("&Print", this));
        auto* box = new QGroupBox(this);
        AddControl(1020, new QRadioButton("&None", box));
        AddControl(1030, new QRadioButton("&Some", box));
        AddControl(1040, new QRadioButton("&All", box));
        auto* other = new QGroupBox(this);
        AddControl(1050, new QRadioButton("&Other", other));
        auto* ok = AddControl(IDOK, new QPushButton("&OK", this));
        MapClicked(IDOK, [this] { OnOK(); });
        ok->setDefault(true);
    }

    std::int16_t page = 5;
    int whole = 0;
    int check = 0;
    int radio = -1;

protected:
    void DoDataExchange(kvDataExchange& dx) override {
        DDX_Text(dx, 1000, page);
        DDV_MinMaxInt(dx, page, 0, 999);
        DDX_Text(dx, 1005, whole);
        DDX_Check(dx, 1010, check);
        DDX_Radio(dx, 1020, radio);
    }
};

class KvDialogExchangeTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::ensureApplication(); }
};

// A refused number tells the user why, sends the focus back to its box and stops the exchange; no
// member changes, neither the one refused (a range check follows the member's exchange), nor one
// exchanged before it, nor one after it.
TEST_F(KvDialogExchangeTest, NumbersAreTakenOrRefusedWithTheFocusBack) {
    struct Case {
        const char* pageText;
        const char* wholeText;
        bool taken;
        std::int16_t page;
        int whole;
        const char* box; // the box shown, "" for none
        int focusId;     // the box the focus is sent back to
    };
    const char* const range = "Enter an integer between 0 and 999.";
    const char* const integer = "Enter an integer.";
    const std::vector<Case> cases = {
        {"12", "0", true, 12, 0, "", 0},
        {" 999\t", "+7", true, 999, 7, "", 0},
        {"0", "-2147483648", true, 0, -2147483648, "", 0},
        {"1000", "3", false, 5, 9, range, 1000},
        {"-1", "3", false, 5, 9, range, 1000},
        {"abc", "3", false, 5, 9, integer, 1000},
        {"70000", "3", false, 5, 9, integer, 1000},
        {"32768", "3", false, 5, 9, integer, 1000},
        {"", "3", false, 5, 9, integer, 1000},
        {"12abc", "3", false, 5, 9, integer, 1000},
        {"1 2", "3", false, 5, 9, integer, 1000},
        {"12", "2147483648", false, 5, 9, integer, 1005},
        {"12", "0x10", false, 5, 9, integer, 1005},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pageText) + " / " + c.wholeText);
        ExchangeDialog dialog;
        dialog.whole = 9;
        dialog.check = 7;
        dialog.SetDlgItemText(1000, c.pageText);
        dialog.SetDlgItemText(1005, c.wholeText);
        testsupport::ScriptedMessageBox boxes;
        if (!c.taken) {
            boxes.answer(IDOK);
        }
        EXPECT_EQ(dialog.UpdateData(true), c.taken);
        EXPECT_EQ(dialog.page, c.page);
        EXPECT_EQ(dialog.whole, c.whole);
        EXPECT_EQ(boxes.lastText(), c.box);
        if (c.taken) {
            EXPECT_EQ(dialog.check, 0);
            continue;
        }
        EXPECT_EQ(dialog.check, 7) << "the exchange goes on after a refusal";
        ASSERT_EQ(boxes.asked().size(), 1U);
        EXPECT_EQ(boxes.asked()[0].style, MB_OK | MB_ICONINFORMATION);
        EXPECT_EQ(dialog.focusWidget(), dialog.GetDlgItem(c.focusId));
        const auto* edit = dialog.GetDlgItemAs<QLineEdit>(c.focusId);
        EXPECT_EQ(edit->selectedText(), edit->text());
    }
}

// Members go to the controls as numbers, 0/1 check states and the checked button of a group.
TEST_F(KvDialogExchangeTest, ChecksAndRadiosBothWays) {
    ExchangeDialog dialog;
    auto* check = dialog.GetDlgItemAs<QCheckBox>(1010);
    const std::vector<QRadioButton*> radios = {dialog.GetDlgItemAs<QRadioButton>(1020),
                                               dialog.GetDlgItemAs<QRadioButton>(1030),
                                               dialog.GetDlgItemAs<QRadioButton>(1040)};
    auto* other = dialog.GetDlgItemAs<QRadioButton>(1050);
    struct Case {
        int check;
        int radio;
        std::vector<bool> shown;
        int readBack;
    };
    // Every case starts from the last button checked, so a stored -1 must clear a checked button.
    const std::vector<Case> cases = {
        {1, 0, {true, false, false}, 0},    {0, 2, {false, false, true}, 2},
        {1, -1, {false, false, false}, -1}, {0, 1, {false, true, false}, 1},
        {1, 5, {false, false, false}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radio);
        radios[2]->setChecked(true);
        other->setChecked(true);
        dialog.check = c.check;
        dialog.radio = c.radio;
        dialog.page = 3;
        ASSERT_TRUE(dialog.UpdateData(false));
        EXPECT_EQ(dialog.GetDlgItemText(1000), "3");
        EXPECT_EQ(check->isChecked(), c.check == 1);
        for (std::size_t i = 0; i < radios.size(); ++i) {
            EXPECT_EQ(radios[i]->isChecked(), c.shown[i]) << i;
        }
        EXPECT_TRUE(other->isChecked()) << "the next group is not part of this one";
        dialog.check = 9;
        dialog.radio = 9;
        ASSERT_TRUE(dialog.UpdateData(true));
        EXPECT_EQ(dialog.check, c.check);
        EXPECT_EQ(dialog.radio, c.readBack);
    }
    // The user's click is what the member gets.
    QTest::mouseClick(radios[1], Qt::LeftButton);
    QTest::mouseClick(check, Qt::LeftButton);
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.radio, 1);
    EXPECT_EQ(dialog.check, 0);
}

// OK stays open while a value is refused and ends with the values once they are right.
TEST_F(KvDialogExchangeTest, OkStaysOpenUntilTheExchangePasses) {
    ExchangeDialog dialog;
    dialog.page = 40;
    testsupport::ScriptedMessageBox boxes;
    boxes.answer(IDOK);
    testsupport::ModalRun run([&](kvDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(1000), "40");
        d.SetDlgItemText(1000, "1000");
        QTest::mouseClick(d.GetDlgItem(IDOK), Qt::LeftButton);
        EXPECT_TRUE(d.IsRunning());
        EXPECT_EQ(boxes.lastText(), "Enter an integer between 0 and 999.");
        d.SetDlgItemText(1000, "41");
        QTest::mouseClick(d.GetDlgItem(IDOK), Qt::LeftButton);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.page, 41);
    EXPECT_EQ(boxes.asked().size(), 1U);
}

// What a dialog does with its controls by id: enable, show, limit, check; unknown ids pass.
TEST_F(KvDialogExchangeTest, ControlStatesById) {
    ExchangeDialog dialog;
    dialog.EnableDlgItem(1000, false);
    dialog.ShowDlgItem(1005, false);
    dialog.LimitText(1000, 3);
    EXPECT_FALSE(dialog.GetDlgItem(1000)->isEnabled());
    EXPECT_TRUE(dialog.GetDlgItem(1005)->isHidden());
    dialog.SetDlgItemText(1000, "12345");
    EXPECT_EQ(dialog.GetDlgItemText(1000), "123");
    dialog.CheckDlgButton(1010, 1);
    EXPECT_EQ(dialog.IsDlgButtonChecked(1010), 1);
    dialog.CheckDlgButton(1030, 1);
    dialog.CheckDlgButton(1030, 0);
    EXPECT_EQ(dialog.IsDlgButtonChecked(1030), 0) << "a checked radio button can be cleared";
    EXPECT_EQ(dialog.GetDlgCtrlID(dialog.GetDlgItem(1040)), 1040);
    EXPECT_EQ(dialog.GetDlgCtrlID(&dialog), 0);
    dialog.EnableDlgItem(99, false);
    dialog.CheckDlgButton(99, 1);
    EXPECT_EQ(dialog.IsDlgButtonChecked(99), 0);
}

} // namespace

namespace {

// A distance 0 to 99.99 followed by a whole number, exchanged in that order.
class DistanceDialog : public kvDialog {
public:
    DistanceDialog() : kvDialog(711, nullptr) {
        AddControl(1100, new QLineEdit(this));
        AddControl(1110, new QLineEdit(this));
    }

    double distance = 1.5;
    int whole = 4;

protected:
    void DoDataExchange(kvDataExchange& dx) override {
        DDX_Text(dx, 1100, distance);
        DDV_MinMaxDouble(dx, distance, 0.0, 99.99);
        DDX_Text(dx, 1110, whole);
    }
};

// A distance is shown with two decimals and read back as typed; text that is no number, or a number
// outside the range, is refused with its message, the focus goes back to the edit and neither member
// changes.
TEST_F(KvDialogExchangeTest, DistancesAreShownWithTwoDecimalsAndRangeChecked) {
    {
        DistanceDialog dialog;
        const std::vector<std::pair<double, const char*>> shown = {
            {1.5, "1.50"}, {0.0, "0.00"}, {2.005001, "2.01"}, {99.99, "99.99"}, {8.5, "8.50"}};
        for (const auto& [value, text] : shown) {
            dialog.distance = value;
            ASSERT_TRUE(dialog.UpdateData(false));
            EXPECT_EQ(dialog.GetDlgItemText(1100), text) << value;
        }
        // Shown and read back untouched, a value keeps its decimals; a text typed over it does not.
        dialog.distance = 0.625;
        ASSERT_TRUE(dialog.UpdateData(false));
        EXPECT_EQ(dialog.GetDlgItemText(1100), "0.62");
        ASSERT_TRUE(dialog.UpdateData(true));
        EXPECT_DOUBLE_EQ(dialog.distance, 0.625);
        dialog.SetDlgItemText(1100, "0.63");
        ASSERT_TRUE(dialog.UpdateData(true));
        EXPECT_DOUBLE_EQ(dialog.distance, 0.63);
    }
    struct Case {
        const char* text;
        bool taken;
        double distance;
        const char* box;
    };
    const char* const range = "Enter a number between 0.00 and 99.99.";
    const char* const number = "Enter a number.";
    const std::vector<Case> cases = {
        {"2.01", true, 2.01, ""},     {" 0\t", true, 0.0, ""},     {"99.99", true, 99.99, ""},
        {"+3.5", true, 3.5, ""},      {".25", true, 0.25, ""},     {"1e1", true, 10.0, ""},
        {"100", false, 1.5, range},   {"-1", false, 1.5, range},   {"99.991", false, 1.5, range},
        {"-0.01", false, 1.5, range}, {"", false, 1.5, number},    {"abc", false, 1.5, number},
        {"2,5", false, 1.5, number},  {"1 2", false, 1.5, number}, {"inf", false, 1.5, number},
        {"nan", false, 1.5, number},  {"+-2", false, 1.5, number}, {"1e999", false, 1.5, number},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DistanceDialog dialog;
        dialog.SetDlgItemText(1100, c.text);
        dialog.SetDlgItemText(1110, "8");
        testsupport::ScriptedMessageBox boxes;
        if (!c.taken) {
            boxes.answer(IDOK);
        }
        EXPECT_EQ(dialog.UpdateData(true), c.taken);
        EXPECT_DOUBLE_EQ(dialog.distance, c.distance);
        EXPECT_EQ(dialog.whole, c.taken ? 8 : 4);
        EXPECT_EQ(boxes.lastText(), c.box);
        if (c.taken) {
            continue;
        }
        ASSERT_EQ(boxes.asked().size(), 1U);
        EXPECT_EQ(boxes.asked()[0].style, MB_OK | MB_ICONINFORMATION);
        EXPECT_EQ(dialog.focusWidget(), dialog.GetDlgItem(1100));
        const auto* edit = dialog.GetDlgItemAs<QLineEdit>(1100);
        EXPECT_EQ(edit->selectedText(), edit->text());
    }
}

} // namespace
