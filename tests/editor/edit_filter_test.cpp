/*
 * Runs a table of filter modes through EditFilter, entering text by key, by insert and by setText,
 * and compares what stays in the field. Each case gets a new field, so no text or mode carries
 * over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QLineEdit>
#include <QTest>

#include "editor/edit_filter.h"
#include "platform/core/message_box.h"
#include "tests/support/qt_application.h"

namespace {

class EditFilterTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::ensureApplication(); }
};

// Per mode: a character inside its set and one outside; what a paste of the same text keeps.
TEST_F(EditFilterTest, EachModeLetsItsOwnCharactersIn) {
    struct Case {
        int mode;
        char allowed;
        char refused; // 0: the mode refuses nothing
        const char* pasted;
        const char* kept;
    };
    // In mode 1, "a10+9" loses 1 and 9 but keeps 0; mode 4 keeps only the digits of "12a-3 4".
    const std::vector<Case> cases = {
        {0, '7', 0, "a1+ -9", "a1+ -9"},  {1, '0', '5', "a10+9", "a0+"},
        {2, 'x', '+', "a1+-b 2", "ab "},  {3, '{', '1', "ab 1(c)-d.", "ab (c)-d"},
        {4, '3', 'a', "12a-3 4", "1234"}, {9, '%', 0, "%1a", "%1a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        EditFilter edit;
        edit.SetFilterMode(c.mode);
        // Beeps are compared with this starting count, since the counter runs on from case to
        // case.
        const int beeps = platform::beepCount();
        QTest::keyClicks(&edit, std::string(1, c.allowed).c_str());
        EXPECT_EQ(edit.text().toStdString(), std::string(1, c.allowed));
        EXPECT_EQ(platform::beepCount(), beeps);
        if (c.refused != 0) {
            QTest::keyClicks(&edit, std::string(1, c.refused).c_str());
            EXPECT_EQ(edit.text().toStdString(), std::string(1, c.allowed)) << "dropped";
            EXPECT_EQ(platform::beepCount(), beeps + 1) << "one beep";
        }
        // Backspace is not a character of the text: it always works.
        QTest::keyClick(&edit, Qt::Key_Backspace);
        EXPECT_EQ(edit.text().toStdString(), "");
        // The field is empty again after the backspace, so the result is the filtered text alone.
        edit.insert(QString::fromLatin1(c.pasted));
        EXPECT_EQ(edit.text().toStdString(), c.kept);
        // setText replaces the content and must filter just as insert does.
        edit.setText(QString::fromLatin1(c.pasted));
        EXPECT_EQ(edit.text().toStdString(), c.kept);
    }
}

} // namespace
