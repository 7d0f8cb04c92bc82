/*
 * Pins down how the combo box searches, sorts, selects and holds text, with positions counted from
 * 0 and CB_ERR for a failed call or no selection. Strings are single bytes in Latin-1, and \xe9
 * must come back as the same byte. A drop-down list takes its text from the selection alone, while
 * a drop-down has an edit field whose text need not match an entry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "platform/ui/kv_combo_box.h"
#include "tests/support/qt_application.h"

namespace {

class KvComboBoxTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::ensureApplication(); }
};

std::vector<std::string> entries(const kvComboBox& combo) {
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(combo.GetCount()));
    for (int i = 0; i < combo.GetCount(); ++i) {
        texts.push_back(combo.GetLBText(i));
    }
    return texts;
}

// The same search in a combo box and in a list box: the whole text, ignoring case, from the start
// index on, without wrapping round.
TEST_F(KvComboBoxTest, FindStringExactInCombosAndLists) {
    const std::vector<std::string> items = {"ABCD", "ABC", "x", "Caf\xe9"};
    kvComboBox combo(kvComboBox::Style::DropDownList, false, nullptr);
    QListWidget list;
    for (const std::string& item : items) {
        combo.AddString(item);
        // The list widget holds Unicode, so the bytes are decoded as Latin-1 to give both boxes
        // the same characters.
        list.addItem(QString::fromLatin1(item.c_str()));
    }
    struct Case {
        int start;
        const char* text;
        int found;
    };
    // The start index is itself searched: "abc" is found at 1 from 1, but not from 2. A start of
    // -1 searches from the top, and 9, past the four entries, finds nothing.
    const std::vector<Case> cases = {
        {-1, "abc", 1},   {0, "abc", 1},      {1, "abc", 1},        {2, "abc", CB_ERR},
        {-1, "abcd", 0},  {-1, "ab", CB_ERR}, {-1, "abc ", CB_ERR}, {-1, "X", 2},
        {3, "x", CB_ERR}, {-1, "caf\xe9", 3}, {-1, "", CB_ERR},     {9, "x", CB_ERR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " from " + std::to_string(c.start));
        EXPECT_EQ(combo.FindStringExact(c.start, c.text), c.found);
        EXPECT_EQ(platform::findStringExact(list, c.start, c.text), c.found);
    }
}

TEST_F(KvComboBoxTest, ASortedBoxInsertsInOrderIgnoringCase) {
    kvComboBox sorted(kvComboBox::Style::DropDownList, true, nullptr);
    std::vector<int> at;
    for (const char* name : {"b", "A", "c", "a", "B2"}) {
        at.push_back(sorted.AddString(name));
    }
    EXPECT_EQ(entries(sorted), (std::vector<std::string>{"A", "a", "b", "B2", "c"}));
    // Positions are those at the time of each insertion: "b" went in at 0 and ends at 2. An entry
    // equal but for case goes after the one already there, so "a" lands at 1, behind "A".
    EXPECT_EQ(at, (std::vector<int>{0, 0, 2, 1, 3}));

    kvComboBox plain(kvComboBox::Style::DropDownList, false, nullptr);
    for (const char* name : {"b", "A", "c"}) {
        plain.AddString(name);
    }
    EXPECT_EQ(entries(plain), (std::vector<std::string>{"b", "A", "c"}));
    // Returns the number of entries left, not the index removed.
    EXPECT_EQ(plain.DeleteString(0), 2);
    EXPECT_EQ(plain.DeleteString(5), CB_ERR);
    // An index of -1 appends, even in an unsorted box, and the new position comes back.
    EXPECT_EQ(plain.InsertString(-1, "z"), 2);
    EXPECT_EQ(entries(plain), (std::vector<std::string>{"A", "c", "z"}));
}

TEST_F(KvComboBoxTest, SelectionAndText) {
    kvComboBox list(kvComboBox::Style::DropDownList, false, nullptr);
    kvComboBox edit(kvComboBox::Style::DropDown, false, nullptr);
    for (kvComboBox* combo : {&list, &edit}) {
        combo->AddString("one");
        combo->AddString("two");
        EXPECT_EQ(combo->GetCurSel(), CB_ERR) << "adding selects nothing";
        EXPECT_EQ(combo->GetWindowText(), "");
    }
    EXPECT_EQ(list.SetCurSel(1), 1);
    EXPECT_EQ(list.GetWindowText(), "two");
    list.SetWindowText("typed");
    EXPECT_EQ(list.GetWindowText(), "two") << "a drop-down list has no edit field";
    // An index past the end is not ignored: it drops the selection of entry 1 made above.
    EXPECT_EQ(list.SetCurSel(7), CB_ERR);
    EXPECT_EQ(list.GetCurSel(), CB_ERR);

    EXPECT_EQ(edit.SetCurSel(0), 0);
    EXPECT_EQ(edit.GetWindowText(), "one");
    edit.SetWindowText("Caf\xe9");
    EXPECT_EQ(edit.GetWindowText(), "Caf\xe9");
    // Clearing the selection also returns CB_ERR, and it empties the edit field even of typed
    // text.
    EXPECT_EQ(edit.SetCurSel(-1), CB_ERR);
    EXPECT_EQ(edit.GetWindowText(), "");
    edit.SetWindowText("x");
    edit.ResetContent();
    EXPECT_EQ(edit.GetCount(), 0);
    EXPECT_EQ(edit.GetWindowText(), "");
}

// What the user types in the edit field stays as typed: it is not completed from the list, and
// Enter does not add it to the list.
TEST_F(KvComboBoxTest, TypedTextIsNeitherCompletedNorAdded) {
    kvComboBox combo(kvComboBox::Style::DropDown, true, nullptr);
    combo.AddString("Salaries");
    combo.AddString("Sales");
    // "Sa" begins both entries, so a completing edit field would have added letters here.
    QTest::keyClicks(combo.lineEdit(), "Sa");
    EXPECT_EQ(combo.GetWindowText(), "Sa");
    QTest::keyClicks(combo.lineEdit(), "ndry");
    // An editable QComboBox by default inserts its text into the list on Enter.
    QTest::keyClick(combo.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(combo.GetWindowText(), "Sandry");
    EXPECT_EQ(entries(combo), (std::vector<std::string>{"Salaries", "Sales"}));
}

} // namespace
