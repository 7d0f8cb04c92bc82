#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QTest>

#include "editor/abnormal_sign_mask_edit.h"
#include "platform/core/message_box.h"
#include "platform/ui/qt_text.h"
#include "tests/support/qt_application.h"

namespace {

class AbnormalSignMaskEditTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::ensureApplication(); }
};

TEST_F(AbnormalSignMaskEditTest, CorrectionsTable) {
    // Text after a change, caret after it, limit: the mask and caret the edit turns it into.
    struct Case {
        const char* text;
        int caret;
        int limit;
        const char* mask;
        int caretAfter;
    };
    const std::vector<Case> cases{
        {"", 0, 7, "#", 1},
        {"(#)", 3, 7, "(#)", 3},
        {"(#)1", 4, 7, "(#)", 3},
        {"1(#2)", 5, 7, "(#)", 3},
        {"(A)", 2, 7, "(A#)", 3},        // the "#" typed over by a letter comes back at the caret
        {"abcdefg", 7, 7, "abcdef#", 7}, // full: the character before the caret gives way
        {"abcdefg", 3, 7, "ab#defg", 3},
        {"abcdefg", 0, 7, "#abcdef", 1}, // caret at the start: the last one gives way
        {"a.b#", 4, 7, "ab#", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int caret = c.caret;
        EXPECT_EQ(AbnormalSignMaskEdit::Corrected(c.text, caret, c.limit), c.mask);
        EXPECT_EQ(caret, c.caretAfter);
    }
}

TEST_F(AbnormalSignMaskEditTest, TheEditCorrectsEveryChangeSilently) {
    AbnormalSignMaskEdit edit;
    edit.setMaxLength(7);
    const int beeps = platform::beepCount();
    edit.setText(QStringLiteral("(#)"));
    edit.setCursorPosition(3);
    QTest::keyClicks(&edit, QStringLiteral("5"));
    EXPECT_EQ(platform::fromQt(edit.text()), "(#)");
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(platform::fromQt(edit.text()), "#");
    // A paste of seven characters without "#" keeps seven, one of them "#".
    edit.selectAll();
    edit.insert(QStringLiteral("<abcde>"));
    const std::string pasted = platform::fromQt(edit.text());
    EXPECT_EQ(pasted.size(), 7U);
    EXPECT_NE(pasted.find('#'), std::string::npos);
    EXPECT_EQ(platform::beepCount(), beeps);
}

} // namespace
