#include <gtest/gtest.h>

#include "print_sample_report.h"

#include "platform/print/font_chooser.h"
#include "platform/print/print_fonts.h"
#include "platform/print/xpf_font.h"
#include "platform/ui/font_choice_dlg.h"
#include "tests/support/modal_run.h"
#include "tests/support/scripted_message_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>

#include <algorithm>
#include <string>
#include <vector>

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

// The faces of a combo box, in order.
std::vector<std::string> faces_of(const kvDialog& dialog) {
    std::vector<std::string> faces;
    const auto* combo = dialog.GetDlgItemAs<QComboBox>(FontChoiceDlg::kIdFace);
    for (int i = 0; combo != nullptr && i < combo->count(); ++i) {
        faces.push_back(combo->itemText(i).toStdString());
    }
    return faces;
}

// Every face offered prints with a file of its own name, except the face the chooser opened on,
// which stays in its alphabetical place; and the program's chooser offers exactly these.
TEST_F(FontChooserTest, OfferedFacesPrintAsThemselvesPlusTheOpeningFace) {
    using platform::print::chooser_faces;
    const std::vector<std::string> own = chooser_faces("");
    ASSERT_FALSE(own.empty());
    for (const std::string& face : own) {
        SCOPED_TRACE(face);
        const QString family =
            platform::print::family_of_font_file(platform::print::font_file_for(face, false, false));
        EXPECT_EQ(family.compare(QString::fromStdString(face), Qt::CaseInsensitive), 0)
            << family.toStdString();
    }
    EXPECT_TRUE(std::is_sorted(own.begin(), own.end()));
    // "Garamond" would print as DejaVu Sans: never offered unless a font is opened on it.
    EXPECT_EQ(std::find(own.begin(), own.end(), "Garamond"), own.end());

    const struct {
        const char* opening;
        bool added;
    } cases[] = {{"Arial", true}, {"Garamond", true}, {"liberation sans", false}, {"Zapf", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opening);
        const std::vector<std::string> faces = chooser_faces(c.opening);
        EXPECT_EQ(faces.size(), own.size() + (c.added ? 1 : 0));
        const bool sorted =
            std::is_sorted(faces.begin(), faces.end(), [](const std::string& a, const std::string& b) {
                return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) < 0;
            });
        EXPECT_TRUE(sorted);

        // The framework's chooser, run without its hook, offers the same list and opens on the face.
        auto spec = xpf_fs_construct(xpf_font_default(0));
        spec->SetFaceName(c.opening);
        const short font = xpf_fs_font_num(*spec);
        std::vector<std::string> offered;
        std::string shown;
        testsupport::ModalRun run([&](kvDialog& dialog) {
            offered = faces_of(dialog);
            shown = dialog.GetDlgItemAs<QComboBox>(FontChoiceDlg::kIdFace)->currentText().toStdString();
            dialog.OnCancel();
        });
        EXPECT_EQ(xpf_font_user_select(nullptr, font), 0);
        EXPECT_EQ(offered, faces);
        EXPECT_TRUE(QString::fromStdString(shown).compare(QLatin1String(c.opening), Qt::CaseInsensitive) == 0)
            << shown;
    }
}

// The program's chooser turns what the user sets into a registry font that keeps the colour and the
// other words of the font it opened on; a size that is no number keeps the dialog open.
TEST_F(FontChooserTest, TheProgramsChooserGivesTheChosenFont) {
    auto base = xpf_fs_construct(xpf_font_default(0));
    base->SetColour(0x0000FF);
    const short current = xpf_fs_font_num(*base);
    testsupport::ScriptedMessageBox boxes;
    boxes.answer(IDOK);
    bool refused = false;
    testsupport::ModalRun run([&](kvDialog& dialog) {
        auto* face = dialog.GetDlgItemAs<QComboBox>(FontChoiceDlg::kIdFace);
        face->setCurrentIndex(face->findText(QStringLiteral("Liberation Serif")));
        auto* size = dialog.GetDlgItemAs<QComboBox>(FontChoiceDlg::kIdSize);
        size->setCurrentText(QStringLiteral("twelve"));
        dialog.OnOK();
        refused = dialog.IsRunning() && !dialog.IsEnding();
        size->setCurrentText(QStringLiteral("12"));
        dialog.GetDlgItemAs<QCheckBox>(FontChoiceDlg::kIdItalic)->setChecked(true);
        // The colour is the font's own: this chooser does not offer it.
        EXPECT_FALSE(dialog.GetDlgItem(FontChoiceDlg::kIdColour)->isVisibleTo(&dialog));
        dialog.OnOK();
    });
    const short chosen = xpf_font_user_select(nullptr, current);
    EXPECT_TRUE(refused);
    ASSERT_EQ(boxes.asked().size(), 1U);
    EXPECT_EQ(boxes.lastText(), "Enter a size between 1 and 999 points.");
    const auto spec = xpf_fs_construct(chosen);
    EXPECT_EQ(spec->FaceName(), "Liberation Serif");
    EXPECT_EQ(spec->point_size, 12);
    EXPECT_EQ(spec->modifiers, kFontItalic);
    EXPECT_EQ(spec->Colour(), 0x0000FFu);
}

} // namespace
