/*
 * Tests how a design's font is chosen and applied, from unit conversions up to a font change in an
 * open design window. Fonts are compared by number: equal specs give equal numbers, so one
 * comparison covers face, size, modifiers and colour at once. The dialog tests set up a ModalRun
 * callback first and then call DoModal, because the callback acts while the dialog is open. The
 * font change tests answer the chooser through a hook and the question box through prepared
 * answers, then read the Scale calls that recorder lines collected. Those answers have to be in
 * place before ChangeDesignFont runs.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QPushButton>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/blank_instr.h"
#include "editor/design_font_dlg.h"
#include "editor/design_fonts.h"
#include "editor/design_window.h"
#include "editor/header_footer_window.h"
#include "editor_fixture.h"
#include "model/io_font_class.h"
#include "platform/print/font_chooser.h"
#include "platform/print/printer.h"
#include "platform/print/recording_backend.h"
#include "platform/print/xpf_font.h"
#include "tests/support/modal_run.h"
#include "tests/support/qt_application.h"

namespace {

using testsupport::ChunkSpec;
using testsupport::DesignBuilder;
using testsupport::ModalRun;

// A registry font with every word the chooser does not set left 0.
short make_font(const char* face, int points, std::uint16_t modifiers = 0, std::uint32_t colour = 0) {
    xpf_font_spec spec;
    spec.SetFaceName(face);
    spec.point_size = static_cast<std::int16_t>(points);
    // The width is set to the point size because the chooser form gives back specs whose width
    // equals their size. A spec with another width would not be the one the round trip returns.
    spec.point_width = spec.point_size;
    spec.modifiers = modifiers;
    spec.SetColour(colour);
    return xpf_fs_font_num(spec);
}

// Widths per character by font number, 0 for a font that does not measure.
class TableMetrics final : public platform::print::FontMetrics {
public:
    explicit TableMetrics(std::map<short, int> perChar) : m_perChar(std::move(perChar)) {}
    int textWidth(short font, std::string_view text) override {
        // A width is the table entry times the number of bytes, so 4 characters at 50 give 200,
        // and the average per character is the entry itself. operator[] adds a 0 entry for a font
        // not in the table, which makes an unknown font behave like one that does not measure.
        return m_perChar[font] * static_cast<int>(text.size());
    }
    // Line height and ascent are the same for every font, as the ratios tested with these metrics
    // depend on widths alone.
    int lineHeight(short /*font*/) override { return 160; }
    int ascent(short /*font*/) override { return 120; }

private:
    std::map<short, int> m_perChar;
};

// A point is 1/72 inch, so the result is thousandths * 72 / 1000, rounded to the nearest whole
// number. 139 gives 10.008 and 138 gives 9.936, both 10, and 97 gives 6.984, which must become 7
// and not 6.
TEST(DesignFonts, ThousandthsBecomeWholePoints) {
    const std::pair<int, int> cases[] = {{139, 10}, {500, 36}, {0, 0}, {138, 10}, {97, 7}};
    for (const auto& [thousandths, points] : cases) {
        EXPECT_EQ(thousandths_to_points(thousandths), points) << thousandths;
    }
}

// A registry font, turned into the LogFont the chooser opens with and back into a number the way the
// chooser's answer is, is the same font; a size with a tenth is taken in whole points.
TEST(DesignFonts, FontsRoundTripThroughTheChooserForm) {
    for (const char* face : {"Arial", "Liberation Serif"}) {
        for (const int points : {7, 10, 12}) {
            for (const std::uint16_t modifiers :
                 {std::uint16_t{0}, std::uint16_t{kFontBold}, std::uint16_t{kFontItalic},
                  std::uint16_t{kFontBold | kFontItalic}}) {
                SCOPED_TRACE(std::string(face) + " " + std::to_string(points) + " " +
                             std::to_string(modifiers));
                // chosen_font_number takes the colour as an argument of its own, so it has to be
                // given the same 0x00FF00 below, or its answer would be the number of another
                // font.
                const short font = make_font(face, points, modifiers, 0x00FF00);
                LogFont logFont;
                font_number_to_logfont(font, logFont);
                EXPECT_EQ(logFont.lfFaceName, face);
                // Here lfHeight is positive and holds points. The negative height in the case
                // after the loops holds thousandths of an inch.
                EXPECT_EQ(logFont.lfHeight, points);
                EXPECT_EQ(logFont.lfWeight, (modifiers & kFontBold) != 0 ? 700 : 400);
                EXPECT_EQ(logFont.lfItalic, (modifiers & kFontItalic) != 0);
                EXPECT_EQ(chosen_font_number(logFont, points * 10, 0x00FF00), font);
                // The chooser's size is in tenths of a point. 105 tenths still give the 10 point
                // font, so the half point is cut off and not rounded up.
                EXPECT_EQ(chosen_font_number(logFont, points * 10 + 5, 0x00FF00), font);
            }
        }
    }
    // 10 points are 138 thousandths; rounding in integers would give back 9.
    LogFont ten;
    ten.lfFaceName = "Arial";
    ten.lfHeight = -138;
    xpf_font_spec spec;
    logfont_to_font_spec(ten, spec);
    EXPECT_EQ(spec.point_size, 10);
    EXPECT_EQ(spec.point_width, 10);
    // Arial at 10 points without modifiers is what xpf_font_default(0) gives, so the rebuilt spec
    // must land on that very number.
    EXPECT_EQ(xpf_fs_font_num(spec), xpf_font_default(0));

    // Underline, strike-out, the fixed-pitch bit and the character set come through as well.
    xpf_font_spec mono;
    mono.SetFaceName("Liberation Mono");
    mono.point_size = mono.point_width = 9;
    mono.modifiers = kFontUnderline | kFontStrikeOut;
    mono.attributes = kFontAttrFixedPitch;
    mono.char_set = 2;
    const short monoFont = xpf_fs_font_num(mono);
    LogFont logFont;
    font_number_to_logfont(monoFont, logFont);
    EXPECT_TRUE(logFont.lfUnderline);
    EXPECT_TRUE(logFont.lfStrikeOut);
    EXPECT_EQ(logFont.lfPitchAndFamily, 1);
    // 90 tenths are the 9 points set above, and colour 0 matches the spec, whose colour was not
    // set. Equal numbers show that the attributes and the character set survived too, although
    // they are not chosen in the dialog.
    EXPECT_EQ(chosen_font_number(logFont, 90, 0), monoFont);

    // A record without a face name gives a cleared LogFont.
    xpf_font_spec faceless;
    faceless.point_size = 12;
    // logFont still holds the mono font from the step above. Comparing it with an empty LogFont
    // therefore shows that old contents are cleared and not left in place.
    font_number_to_logfont(xpf_fs_font_num(faceless), logFont);
    EXPECT_EQ(logFont, LogFont{});
}

// The ratio is the average width of the first font divided by that of the second, and the third
// argument is the font that 0 stands for. Arial 20 against Arial 10 gives about 2 and the reverse
// about 0.5. The tolerances are there because real glyph widths do not grow exactly with the size.
TEST(DesignFonts, WidthRatios) {
    // These ratios are measured on real fonts, and Qt needs an application object before fonts can
    // be used.
    testsupport::ensureApplication();
    const short arial10 = xpf_font_default(0);
    const short arial20 = make_font("Arial", 20);
    const short serif12 = make_font("Liberation Serif", 12, kFontBold);
    EXPECT_DOUBLE_EQ(font_width_ratio(serif12, serif12, arial10), 1.0);
    EXPECT_NEAR(font_width_ratio(arial20, arial10, arial10), 2.0, 0.05);
    EXPECT_NEAR(font_width_ratio(arial10, arial20, arial10), 0.5, 0.02);
    // 0 stands for the default font, on either side.
    EXPECT_DOUBLE_EQ(font_width_ratio(0, arial20, arial10), font_width_ratio(arial10, arial20, arial10));
    EXPECT_DOUBLE_EQ(font_width_ratio(arial20, 0, arial10), font_width_ratio(arial20, arial10, arial10));
    // With 0 on both sides the same default font is above and below the line, so the ratio is 1
    // whichever font that is.
    EXPECT_DOUBLE_EQ(font_width_ratio(0, 0, arial20), 1.0);

    // On a printer whose metrics measure one font 0: the ratio is 1, whichever side it is on.
    const short dead = make_font("Liberation Sans", 33);
    // The printer takes over the backend and the backend takes over the metrics, so from here on
    // the table is reached by printer number alone. The dead font has a face and size of its own,
    // which keeps its 0 entry from clashing with the two Arial entries.
    const short printer = platform::print::open_printer(
        std::make_unique<platform::print::RecordingBackend>(
            std::make_unique<TableMetrics>(std::map<short, int>{{arial10, 50}, {arial20, 100}, {dead, 0}})),
        platform::print::PageSetup::letter());
    // 0 means that no printer was opened, and then the ratios below could not come from the table.
    ASSERT_NE(printer, 0);
    EXPECT_DOUBLE_EQ(average_char_width(arial20, arial10, printer), 2.0);
    // A width of 0 would otherwise make the ratio 0 when it is on top and divide by zero when it
    // is below. With 1 in both places, positions multiplied by the ratio stay where they are.
    EXPECT_DOUBLE_EQ(average_char_width(dead, arial10, printer), 1.0);
    EXPECT_DOUBLE_EQ(average_char_width(arial10, dead, printer), 1.0);
    // Here the 0 is replaced by arial10 before measuring, so the rule for fonts that do not
    // measure also holds behind that replacement.
    EXPECT_DOUBLE_EQ(font_width_ratio(dead, 0, arial10, printer), 1.0);
    platform::print::close_printer(printer);
}

// --- The design font dialog ----------------------------------------------------------------------

class DesignFontDlgTest : public testing::Test {
protected:
    // The fixture's constructor runs before the test body, so the application exists by the time a
    // test creates a dialog. Qt cannot create widgets without one.
    DesignFontDlgTest() { testsupport::ensureApplication(); }

    static QComboBox* Combo(kvDialog& dialog, int id) { return dialog.GetDlgItemAs<QComboBox>(id); }
    static QCheckBox* Check(kvDialog& dialog, int id) { return dialog.GetDlgItemAs<QCheckBox>(id); }
    // The control Tab moves to from `from`.
    static QWidget* NextTabStop(QWidget* from) {
        // The focus chain is a ring, so the walk ends at `from` itself when no other widget
        // qualifies. Hidden widgets and those whose focus policy lacks the Tab bit are still in
        // the chain and have to be stepped over.
        QWidget* next = from->nextInFocusChain();
        while (next != from && !((next->focusPolicy() & Qt::TabFocus) != 0 && next->isVisible())) {
            next = next->nextInFocusChain();
        }
        return next;
    }
};

TEST_F(DesignFontDlgTest, OpenedOnZeroItShowsTheDesignDefaultFontUnderItsCaption) {
    const short designDefault = make_font("Liberation Serif", 12, kFontBold);
    for (const std::string& caption : {std::string("Column Heading Font"), std::string()}) {
        SCOPED_TRACE(caption);
        DesignFontDlg dialog(0, designDefault, caption);
        ModalRun run([](kvDialog& d) {
            EXPECT_EQ(Combo(d, FontChoiceDlg::kIdFace)->currentText(), QStringLiteral("Liberation Serif"));
            EXPECT_EQ(Combo(d, FontChoiceDlg::kIdSize)->currentText(), QStringLiteral("12"));
            EXPECT_TRUE(Check(d, FontChoiceDlg::kIdBold)->isChecked());
            EXPECT_FALSE(Check(d, FontChoiceDlg::kIdItalic)->isChecked());
            d.OnOK();
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.GetWindowText(), caption.empty() ? "Font" : caption);
        // Accepting the untouched dialog is no change, yet GetFontNumber gives the resolved
        // default font and not the 0 the dialog was opened with. A caller that wants to keep 0 has
        // to look at IsChanged first.
        EXPECT_FALSE(dialog.IsChanged());
        EXPECT_EQ(dialog.GetFontNumber(), designDefault);
    }
}

// "&Default font" ends the dialog with OK and gives font 0; it is a change only for a font of its own.
TEST_F(DesignFontDlgTest, DefaultFontButton) {
    const short designDefault = xpf_font_default(0);
    // Both cases end with IDOK and font 0, so only IsChanged tells them apart: the first gives up
    // Liberation Mono 9 for the default, while the second already had the default.
    const struct {
        short opened;
        bool changed;
    } cases[] = {{make_font("Liberation Mono", 9), true}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opened);
        DesignFontDlg dialog(c.opened, designDefault, "Column Font");
        ModalRun run([](kvDialog& d) {
            auto* cancel = d.GetDlgItemAs<QPushButton>(IDCANCEL);
            auto* button = d.GetDlgItemAs<QPushButton>(DesignFontDlg::kIdDefaultFont);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->text(), QStringLiteral("&Default font"));
            // After Cancel in the tab order, below it and of its size.
            EXPECT_EQ(NextTabStop(cancel), button);
            EXPECT_EQ(button->size(), cancel->size());
            EXPECT_GT(button->y(), cancel->y());
            EXPECT_EQ(button->x(), cancel->x());
            button->click();
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.IsChanged(), c.changed);
        EXPECT_EQ(dialog.GetFontNumber(), 0);
    }
}

TEST_F(DesignFontDlgTest, ASizeWithATenthGivesTheWholePointFont) {
    DesignFontDlg dialog(make_font("Liberation Sans", 12), xpf_font_default(0));
    ModalRun run([](kvDialog& d) {
        // The size is set as text and not picked from the list. 10.5 is cut to 10, and the face
        // stays that of the font the dialog was opened with.
        Combo(d, FontChoiceDlg::kIdSize)->setCurrentText(QStringLiteral("10.5"));
        d.OnOK();
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(dialog.IsChanged());
    EXPECT_EQ(dialog.GetFontNumber(), make_font("Liberation Sans", 10));
}

// Effects given before the dialog opens are what it compares with: left alone they are no change; a
// new colour alone is one, and the font chosen has it.
TEST_F(DesignFontDlgTest, PresetEffectsAndTheColour) {
    for (const bool changeColour : {false, true}) {
        SCOPED_TRACE(changeColour);
        DesignFontDlg dialog(xpf_font_default(0), xpf_font_default(0));
        // The arguments are bold, italic and underline in that order, as the three checks below
        // show. The font the dialog is opened with has none of them.
        dialog.SetFontEffects(true, false, true);
        ModalRun run([changeColour](kvDialog& d) {
            EXPECT_TRUE(Check(d, FontChoiceDlg::kIdBold)->isChecked());
            EXPECT_FALSE(Check(d, FontChoiceDlg::kIdItalic)->isChecked());
            EXPECT_TRUE(Check(d, FontChoiceDlg::kIdUnderline)->isChecked());
            QComboBox* colour = Combo(d, FontChoiceDlg::kIdColour);
            EXPECT_EQ(colour->currentText(), QStringLiteral("Black"));
            if (changeColour) {
                colour->setCurrentIndex(colour->findText(QStringLiteral("Red")));
            }
            d.OnOK();
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.IsChanged(), changeColour);
        // The expected font has the preset bold and underline in both cases, so the number differs
        // from the opened one even where IsChanged is false. Colours keep red in the lowest byte,
        // which makes Red 0x0000FF.
        EXPECT_EQ(dialog.GetFontNumber(),
                  make_font("Arial", 10, kFontBold | kFontUnderline, changeColour ? 0x0000FF : 0));
    }
}

// A colour outside the list is shown as "Custom" and kept.
TEST_F(DesignFontDlgTest, AColourOutsideTheListIsKept) {
    const short font = make_font("Liberation Serif", 11, 0, 0x123456);
    DesignFontDlg dialog(font, xpf_font_default(0));
    ModalRun run([](kvDialog& d) {
        EXPECT_EQ(Combo(d, FontChoiceDlg::kIdColour)->currentText(), QStringLiteral("Custom"));
        // Italic gives the dialog a change to report, so the new font has to be built with the old
        // colour 0x123456 and not with one from the list.
        Check(d, FontChoiceDlg::kIdItalic)->setChecked(true);
        d.OnOK();
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(dialog.IsChanged());
    EXPECT_EQ(dialog.GetFontNumber(), make_font("Liberation Serif", 11, kFontItalic, 0x123456));
}

// --- Changing the design font --------------------------------------------------------------------

struct ScaleCall {
    double factor;
    DesignWindow* window;
};

// A blank line that records every Scale it is asked for.
class ScaleRecorder final : public BlankInstr {
public:
    explicit ScaleRecorder(std::vector<ScaleCall>& calls) : m_calls(calls) {}
    void Scale(double factor, DesignWindow& window) override { m_calls.push_back({factor, &window}); }

private:
    // Only a reference is kept, so the vector must still exist whenever Scale is called.
    std::vector<ScaleCall>& m_calls;
};

class ChangeDesignFontTest : public editortest::EditorTest {
protected:
    ChangeDesignFontTest() {
        // The header and footer texts start at 1000 and 2500, so a wrongly scaled record would
        // show. EXPECT is used because the ASSERT macros return from the function and cannot be
        // used in a constructor.
        EXPECT_EQ(DesignBuilder()
                      .Blank()
                      .Header()
                      .Text({ChunkSpec::Head(0, 1000), ChunkSpec::Literal("Balance sheet")})
                      .Footer()
                      .Text({ChunkSpec::Head(0, 2500), ChunkSpec::Literal("Page ")})
                      .Write("Fonts"),
                  0);
        m_window = Open("Fonts");
        for (int i = 0; i < 2; ++i) {
            // The model owns the recorders and m_calls collects what they are told, so one font
            // change that reaches both leaves two entries.
            m_window->GetModel()->GetLines().push_back(std::make_unique<ScaleRecorder>(m_calls));
        }
        // The lines were put into the model directly, so the window has to lay them out before
        // heights and positions are read.
        m_window->Layout();
        m_original = m_window->DesignFontNumber();
        // The footer record is kept as bytes from before any font change, so a later comparison
        // notices a change in any part of it.
        m_footerBytes = testsupport::record_bytes(*m_window->GetStmtDes()->m_footer.at(0));
    }
    // The hook is not tied to the fixture's lifetime, so it is removed here. Otherwise a later
    // test would still get this test's answer.
    ~ChangeDesignFontTest() override { platform::print::set_font_chooser_hook({}); }

    // The chooser answers `font` (nothing for Cancel).
    void Choose(const std::optional<QFont>& font) {
        // The font is captured by value because the hook runs later, inside ChangeDesignFont, when
        // the caller's argument may be gone.
        platform::print::set_font_chooser_hook([font](const QFont&) { return font; });
    }
    std::string FooterBytes() const {
        return testsupport::record_bytes(*m_window->GetStmtDes()->m_footer.at(0));
    }

    DesignWindow* m_window = nullptr;
    std::vector<ScaleCall> m_calls;
    short m_original = 0;
    std::string m_footerBytes;
};

// There are three ways to end without a change. Cancelling the chooser or picking the current font
// ends before the question, so no box is asked. Cancel in the question comes after a new font was
// picked and must still leave the font, the lines, the line height and the modified flag alone.
TEST_F(ChangeDesignFontTest, NoFontOrTheSameFontOrCancelChangesNothing) {
    const int height = m_window->GetLineHeight();
    Choose(std::nullopt);
    m_window->ChangeDesignFont();
    Choose(platform::print::qfont_for_font(m_original));
    m_window->ChangeDesignFont();
    EXPECT_TRUE(m_boxes.asked().empty());

    Choose(QFont(QStringLiteral("Liberation Serif"), 14));
    m_boxes.answer(IDCANCEL);
    m_window->ChangeDesignFont();
    ASSERT_EQ(m_boxes.asked().size(), 1U);
    EXPECT_EQ(m_boxes.lastText(), "Do you want to adjust all design positions based on the new font?");
    EXPECT_EQ(m_boxes.asked()[0].style, MB_YESNOCANCEL | MB_ICONEXCLAMATION);

    EXPECT_EQ(m_window->DesignFontNumber(), m_original);
    EXPECT_TRUE(m_calls.empty());
    EXPECT_FALSE(m_window->IsModified());
    EXPECT_EQ(m_window->GetLineHeight(), height);
}

TEST_F(ChangeDesignFontTest, NoTakesTheFontAndKeepsThePositions) {
    const QFont serif(QStringLiteral("Liberation Serif"), 20);
    const short expected = platform::print::font_for_qfont(serif, m_original);
    const int height = m_window->GetLineHeight();
    ASSERT_NE(m_window->GetView(), nullptr);
    const int caretHeight = m_window->GetView()->CaretHeight();
    Choose(serif);
    m_boxes.answer(IDNO);
    m_window->ChangeDesignFont();
    EXPECT_EQ(m_window->DesignFontNumber(), expected);
    // Answering No does not skip the lines: Scale still reaches each recorder, but with the
    // neutral factor 1.0.
    ASSERT_EQ(m_calls.size(), 2U);
    for (const ScaleCall& call : m_calls) {
        EXPECT_DOUBLE_EQ(call.factor, 1.0);
        EXPECT_EQ(call.window, m_window);
    }
    EXPECT_TRUE(m_window->IsModified());
    // The lines are laid out in the new font.
    EXPECT_GT(m_window->GetLineHeight(), height);
    // The first line starts at the top and is one line high, so the second must start at exactly
    // the new line height.
    const auto& lines = m_window->GetModel()->GetLines();
    EXPECT_EQ((*std::next(lines.begin()))->GetTop(), m_window->GetLineHeight());
    // The caret follows the new font.
    EXPECT_GT(m_window->GetView()->CaretHeight(), caretHeight);
}

TEST_F(ChangeDesignFontTest, YesScalesEveryLineByTheWidthRatio) {
    const QFont wide(QStringLiteral("Arial"), 20);
    const short expected = platform::print::font_for_qfont(wide, m_original);
    Choose(wide);
    m_boxes.answer(IDYES);
    m_window->ChangeDesignFont();
    EXPECT_EQ(m_window->DesignFontNumber(), expected);
    // The new font comes first and the old one second, so a wider font gives a factor above 1.
    // Swapped arguments would give about 0.5, which the check against 2.0 would catch.
    const double ratio = font_width_ratio(expected, m_original, xpf_font_default(0));
    EXPECT_NEAR(ratio, 2.0, 0.05);
    ASSERT_EQ(m_calls.size(), 2U);
    for (const ScaleCall& call : m_calls) {
        EXPECT_DOUBLE_EQ(call.factor, ratio);
        EXPECT_EQ(call.window, m_window);
    }
    EXPECT_TRUE(m_window->IsModified());
    // The asterisk after the name marks the design as modified.
    EXPECT_EQ(m_window->GetTitle(), "Fonts*");
    // The footer is not open: its records keep their positions.
    EXPECT_EQ(FooterBytes(), m_footerBytes);
}

// An open header scales its lines with its own window and is laid out in the new font; the closed
// footer keeps its records.
TEST_F(ChangeDesignFontTest, YesScalesAnOpenHeaderWithItsOwnWindow) {
    m_window->OpenHeader();
    HeaderFooterWindow* header = m_window->GetHeaderWindow();
    ASSERT_NE(header, nullptr);
    ASSERT_NE(header->GetModel(), nullptr);
    // The header window has a model of its own, so it needs its own recorder and its own layout
    // pass. The recorder writes into the same m_calls, which makes the order across both windows
    // visible.
    header->GetModel()->GetLines().push_back(std::make_unique<ScaleRecorder>(m_calls));
    header->Layout();
    const int headerHeight = header->GetLineHeight();

    const QFont wide(QStringLiteral("Arial"), 20);
    const short expected = platform::print::font_for_qfont(wide, m_original);
    Choose(wide);
    m_boxes.answer(IDYES);
    m_window->ChangeDesignFont();
    const double ratio = font_width_ratio(expected, m_original, xpf_font_default(0));
    ASSERT_EQ(m_calls.size(), 3U);
    // The design's own lines are scaled first and the header's line after them, and each gets the
    // window whose model holds it.
    EXPECT_EQ(m_calls[0].window, m_window);
    EXPECT_EQ(m_calls[1].window, m_window);
    EXPECT_EQ(m_calls[2].window, header);
    for (const ScaleCall& call : m_calls) {
        EXPECT_DOUBLE_EQ(call.factor, ratio);
    }
    EXPECT_EQ(header->DesignFontNumber(), expected);
    EXPECT_GT(header->GetLineHeight(), headerHeight);
    // Both windows show one design font, so their line heights must agree after the change.
    EXPECT_EQ(header->GetLineHeight(), m_window->GetLineHeight());
    EXPECT_TRUE(m_window->IsModified());
    EXPECT_EQ(FooterBytes(), m_footerBytes);
}

} // namespace
