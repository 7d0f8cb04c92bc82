#include <gtest/gtest.h>

#include "print_sample_report.h"

#include "platform/print/font_chooser.h"
#include "platform/print/print_fonts.h"
#include "platform/print/xpf_font.h"

#include <QFont>

namespace {

class FontChooserTest : public ::testing::Test {
protected:
    void SetUp() override { print_sample::ensure_gui_application(); }
    void TearDown() override { platform::print::set_font_chooser_hook({}); }
};

TEST_F(FontChooserTest, ChoiceBecomesARegistryFontThatKeepsTheOtherWords) {
    auto base = xpf_fs_construct(xpf_font_default(0));
    base->char_set = 0;
    base->user_data = {0x00FF, 0, 7, 8}; // a red colour and two words the dialog knows nothing of
    const short current = xpf_fs_font_num(*base);

    QFont seen;
    platform::print::set_font_chooser_hook([&seen](const QFont& initial) -> std::optional<QFont> {
        seen = initial;
        QFont chosen(QStringLiteral("Courier New"), 12);
        chosen.setBold(true);
        chosen.setUnderline(true);
        return chosen;
    });
    const short chosen = xpf_font_user_select(nullptr, current);
    EXPECT_EQ(seen.family(), QStringLiteral("Arial"));
    EXPECT_EQ(seen.pointSize(), 10);
    EXPECT_FALSE(seen.bold());

    ASSERT_NE(chosen, 0);
    ASSERT_NE(chosen, current);
    const auto spec = xpf_fs_construct(chosen);
    EXPECT_EQ(spec->FaceName(), "Courier New");
    EXPECT_EQ(spec->point_size, 12);
    EXPECT_EQ(spec->point_width, 12);
    EXPECT_EQ(spec->modifiers, kFontBold | kFontUnderline);
    EXPECT_EQ(spec->user_data, base->user_data);
    EXPECT_EQ(platform::print::font_face(chosen).colour, 0x00FFu);

    // Choosing the same font again gives the same number.
    EXPECT_EQ(xpf_font_user_select(nullptr, current), chosen);
}

TEST_F(FontChooserTest, CancelAnswersZero) {
    platform::print::set_font_chooser_hook([](const QFont&) { return std::optional<QFont>(); });
    EXPECT_EQ(xpf_font_user_select(nullptr, xpf_font_default(0)), 0);
}

TEST_F(FontChooserTest, LiberationFacesRenderWithThemselves) {
    for (const auto& [face, file] :
         {std::pair{"Liberation Sans", "LiberationSans-Regular.ttf"},
          std::pair{"liberation serif", "LiberationSerif-Regular.ttf"},
          std::pair{"Courier", "LiberationMono-Regular.ttf"}, std::pair{"Garamond", "DejaVuSans.ttf"}}) {
        SCOPED_TRACE(face);
        const std::string path = platform::print::font_file_for(face, false, false);
        EXPECT_EQ(path.substr(path.rfind('/') + 1), file);
    }
    EXPECT_NE(platform::print::font_file_for("Arial", true, true).find("LiberationSans-BoldItalic.ttf"),
              std::string::npos);
}

} // namespace
