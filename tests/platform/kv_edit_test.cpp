#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/kv_dialog.h"
#include "platform/ui/kv_edit.h"
#include "tests/support/qt_application.h"
#include "tests/support/scripted_message_box.h"

namespace {

// The text of a value: rounded to the most decimals, zeros dropped down to the fewest.
TEST(KvNumFormatter, FormatsBetweenTheFewestAndTheMostDecimals) {
    const struct {
        int minDecimals;
        int maxDecimals;
        double value;
        const char* text;
    } cases[] = {{2, 2, 2.5, "2.50"}, {2, 2, 65.535, "65.53"}, {0, 3, 2.5, "2.5"},
                 {0, 3, 2.0, "2"},    {0, 3, 2.1234, "2.123"}, {1, 3, 7.0, "7.0"},
                 {0, 0, 2.6, "3"},    {2, 1, 1.25, "1.25"},    {2, 2, 1234.5, "1234.50"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(kvNumFormatter(c.minDecimals, c.maxDecimals, 384).Format(c.value), c.text);
    }
}

// A number is read from blanks, a sign, decimals and an exponent; anything else is no number.
TEST(KvNumFormatter, ReadsANumberOrNone) {
    const kvNumFormatter formatter(2, 2, 384);
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {" 1.5 ", 1.5},        {"+2", 2.0},           {"-0.25", -0.25},      {"1e1", 10.0},
        {".5", 0.5},           {"", std::nullopt},    {"abc", std::nullopt}, {"1.5 in", std::nullopt},
        {"inf", std::nullopt}, {"nan", std::nullopt}, {"+-1", std::nullopt}, {"1,5", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formatter.Parse(c.text), c.value);
    }
}

class NumberDialog : public kvDialog {
public:
    NumberDialog() : kvDialog(711, nullptr) {
        m_edit = AddControl(1000, new kvEdit(this));
        m_edit->SetFormatter(std::make_unique<kvNumFormatter>(2, 2, 384));
        m_bare = AddControl(1001, new kvEdit(this));
    }
    double value = 1.5;
    double bare = 7.0;
    kvEdit* m_edit;
    kvEdit* m_bare;

protected:
    void DoDataExchange(kvDataExchange& dx) override {
        DDX_Number(dx, 1000, value);
        DDX_Number(dx, 1001, bare);
    }
};

// The edit shows its value through the formatter and reads it back; a text that is no number is
// refused and keeps the member; an edit without a formatter reads 0 and is shown nothing.
TEST(KvEdit, ExchangesItsNumberThroughTheFormatter) {
    testsupport::ensureApplication();
    testsupport::ScriptedMessageBox boxes;
    NumberDialog dialog;
    dialog.m_bare->setText("12");
    ASSERT_TRUE(dialog.UpdateData(false));
    EXPECT_EQ(dialog.m_edit->text(), QStringLiteral("1.50"));
    EXPECT_EQ(dialog.m_bare->text(), QStringLiteral("12"));

    dialog.m_edit->setText(" 2.019 ");
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_DOUBLE_EQ(dialog.value, 2.019);
    EXPECT_DOUBLE_EQ(dialog.bare, 0.0);

    dialog.bare = 7.0;
    dialog.m_edit->setText("wide");
    boxes.answer(IDOK);
    EXPECT_FALSE(dialog.UpdateData(true));
    EXPECT_EQ(boxes.lastText(), "Enter a number.");
    EXPECT_DOUBLE_EQ(dialog.value, 2.019);
    EXPECT_DOUBLE_EQ(dialog.bare, 7.0);
}

} // namespace
