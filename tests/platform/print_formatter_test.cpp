/*
 * Prints lines onto a recording backend and reads the events back to check where text lands, how
 * high lines are and when pages begin. Fields are copied into a line, the line is printed on a
 * printer known by its number, and the recorded event holds the resolved positions. The vertical
 * position is the room left on the page, so it counts down. Expected numbers rest on synthetic
 * metrics that scale with the font: 10 point gives 100 per character and 160 per line, 12 point
 * gives 120 and 192.
 */
#include <gtest/gtest.h>

#include "platform/print/print_line.h"
#include "platform/print/printer.h"
#include "platform/print/recording_backend.h"
#include "platform/print/xpf_font.h"
#include "tests/support/temp_company.h"

#include <memory>
#include <string>
#include <vector>

using platform::print::PageSetup;
using platform::print::PrintEvent;
using platform::print::RecordingBackend;

namespace {

// Takes the default font's description, changes size, width and modifiers, and returns the number
// for the result. Point size and width are set alike so that line height and character width grow
// together.
short font_of_size(short points, std::uint16_t modifiers = 0) {
    auto spec = xpf_fs_construct(xpf_font_default(0));
    spec->point_size = points;
    spec->point_width = points;
    spec->modifiers = modifiers;
    return xpf_fs_font_num(*spec);
}

// A printer job over a recording backend with synthetic metrics (10 pt: 100 per character, 160 a line).
class RecordedPrinter {
public:
    explicit RecordedPrinter(PageSetup setup = PageSetup::letter()) {
        auto backend = std::make_unique<RecordingBackend>();
        // The raw pointer must be taken before the move, since the printer owns the backend
        // afterwards. It serves for reading events while the printer is open.
        m_backend = backend.get();
        m_printer = platform::print::open_printer(std::move(backend), setup);
    }
    ~RecordedPrinter() { platform::print::close_printer(m_printer); }
    short number() const { return m_printer; }
    const std::vector<PrintEvent>& events() const { return m_backend->events(); }
    std::vector<std::string> described() const { return m_backend->describedEvents(); }

private:
    RecordingBackend* m_backend = nullptr;
    short m_printer = 0;
};

// Owns a line built from fields, freeing the caller's fields as the formatter's callers do.
struct Line {
    _print_line* line = xpf_pl_construct();
    ~Line() { xpf_pl_destruct(line); }
    // Returns the line itself, so calls chain in the order in which the fields are to be laid out.
    Line& add(const std::string& text, short font, short pos, short width, short format, short border = 0) {
        _field_desc* f = xpf_fd_construct(text, font, pos, width, format, 0);
        xpf_fd_set_border(f, border);
        xpf_pl_insert_field(line, f);
        xpf_fd_destruct(f);
        return *this;
    }
};

TEST(PrintFormatter, FormatCodesPlaceTheTextAndNeverClipIt) {
    const short f10 = xpf_font_default(0);
    struct Case {
        const char* name;
        short format;
        short pos;
        short width;
        const char* text;
        int textX;
    };
    // Right alignment gives position plus width minus text width: "abc" lands at 100 + 1000 - 300
    // = 800. Centring halves the spare room: 100 + (1000 - 300) / 2 = 450. The ten-character text
    // is 1000 wide in a field of 200, so it starts at 1000 + 200 - 1000 = 200, left of its own
    // field.
    const Case cases[] = {
        {"left 0", 0, 100, 1000, "abc", 100},
        {"left 1", 1, 100, 1000, "abc", 100},
        {"right", 2, 100, 1000, "abc", 800},
        {"right, width 0 is left", 2, 100, 0, "abc", 100},
        {"centred", 4, 100, 1000, "abc", 450},
        {"centred, width 0 is left", 4, 100, 0, "abc", 100},
        {"numeric is right-aligned", 8, 100, 1000, "1,234.00", 300},
        {"wider than its field: right edge kept, not clipped", 2, 1000, 200, "abcdefghij", 200},
        {"first field of a line with format 16 starts at its position", 16, 700, 0, "x", 700},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh printer for each case makes every line the first on its page, so the line event
        // has the same index each time.
        RecordedPrinter printer;
        Line l;
        l.add(c.text, f10, c.pos, c.width, c.format);
        xpf_ptr_line_print(printer.number(), l.line);
        // The first event is the page that the first drawing opens, the second is the line.
        ASSERT_EQ(printer.events().size(), 2u);
        const auto& placed = printer.events()[1].line.fields.at(0);
        EXPECT_EQ(placed.textX, c.textX);
        EXPECT_EQ(placed.field.text, c.text);
        EXPECT_EQ(placed.textWidth, 100 * static_cast<int>(std::string(c.text).size()));
    }
}

TEST(PrintFormatter, FollowingFieldsStartWhereThePreviousTextEnds) {
    const short f10 = xpf_font_default(0);
    const short f12 = font_of_size(12);
    RecordedPrinter printer;
    Line l;
    // An amount right-aligned at 3000, its ")" following it, then a 12 pt chunk following that.
    l.add("(1,234.00", f10, 2000, 1000, kFieldNumeric)
        .add(")", f10, 4000, 0, kFieldFollows)
        .add("ab", f12, 0, 0, kFieldFollows);
    xpf_ptr_line_print(printer.number(), l.line);
    const auto& fields = printer.events().at(1).line.fields;
    ASSERT_EQ(fields.size(), 3u);
    // Nine characters take 900, so text ending at 2000 + 1000 = 3000 starts at 2100. The ")"
    // ignores its own position of 4000 and starts at that end, and the 12 point text starts 100
    // further on. Its two characters are 240 wide.
    EXPECT_EQ(fields[0].textX, 2100);
    EXPECT_EQ(fields[1].textX, 3000);
    EXPECT_EQ(fields[2].textX, 3100);
    EXPECT_EQ(fields[2].textWidth, 240);
}

TEST(PrintFormatter, LineHeightCountsFieldsWithEmptyText) {
    const short f10 = xpf_font_default(0);
    const short f12 = font_of_size(12);
    RecordedPrinter printer;
    const short p = printer.number();
    Line empty12;
    empty12.add("", f12, 0, 0, 0);
    // An empty field still counts with its font's height, here 192, so blank lines keep their
    // space.
    EXPECT_EQ(xpf_pl_line_height(empty12.line, p), 192);
    Line mixed;
    mixed.add("Cash", f10, 0, 0, 0).add("", f12, 4000, 0, 0);
    // The tallest field decides, even though only the smaller one has text.
    EXPECT_EQ(xpf_pl_line_height(mixed.line, p), 192);
    Line none;
    EXPECT_EQ(xpf_pl_line_height(none.line, p), 0);
    xpf_pl_set_line_adv(mixed.line, 0);
    EXPECT_EQ(xpf_pl_line_height(mixed.line, p), 192)
        << "the line advance does not change the measured height";
}

TEST(PrintFormatter, VerticalPositionCountsDownThroughLinesSkipsAndPages) {
    const short f10 = xpf_font_default(0);
    // A printable height of 1600 has room for exactly ten lines of 160.
    RecordedPrinter printer(PageSetup::printable(8000, 1600));
    const short p = printer.number();
    EXPECT_EQ(xpf_ptr_vertical_pos(p), 1600) << "before any page: the full printable height";
    Line text;
    text.add("Cash", f10, 0, 0, 1);
    // The call returns the room left after the line: 1600 - 160 = 1440.
    EXPECT_EQ(xpf_ptr_line_print(p, text.line), 1440);
    Line over;
    // An empty field with a border below draws only a rule. Advance 0 leaves the position alone,
    // so the next line is printed in the same band.
    over.add("", f10, 0, 0, 1, kBorderBelow);
    xpf_pl_set_line_adv(over.line, 0);
    EXPECT_EQ(xpf_ptr_line_print(p, over.line), 1440) << "advance 0 keeps the position";
    EXPECT_EQ(xpf_ptr_line_print(p, text.line), 1280) << "the next line shares the band";
    EXPECT_EQ(xpf_ptr_vertical_skip(p, 50), 1230);
    EXPECT_EQ(xpf_ptr_vertical_pos(p), 1230);
    // Printing below the bottom is the caller's business: the formatter draws and answers the room.
    for (int i = 0; i < 8; ++i) {
        xpf_ptr_line_print(p, text.line);
    }
    // Eight lines take 1280 from 1230, leaving -50. The position goes negative and no page is
    // started automatically.
    EXPECT_EQ(xpf_ptr_vertical_pos(p), 1230 - 8 * 160);
    xpf_ptr_new_page(p);
    EXPECT_EQ(xpf_ptr_vertical_pos(p), 1600);
    // Asking twice in a row is harmless because the page event is recorded only when something is
    // drawn on the new page.
    xpf_ptr_new_page(p);
    EXPECT_EQ(xpf_ptr_line_print(p, text.line), 1440);
    const std::string font = " font" + std::to_string(f10);
    const std::vector<std::string> expected = {
        "page 1 portrait 8000x1600",
        "line top=1600 h=160 adv=1 [0+0 f1" + font + " b0 @0 \"Cash\"]",
        "line top=1440 h=160 adv=0 [0+0 f1" + font + " b64 @0 \"\"]",
        "line top=1440 h=160 adv=1 [0+0 f1" + font + " b0 @0 \"Cash\"]",
        "skip top=1280 h=50",
    };
    const auto described = printer.described();
    // Must come before the comparison, which takes the first five elements and needs them to
    // exist.
    ASSERT_GE(described.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(described.begin(), described.begin() + 5), expected);
    // The last event is the line on the second page, so that page's own event is the one before
    // it.
    EXPECT_EQ(described.at(described.size() - 2), "page 2 portrait 8000x1600")
        << "a second new page without drawing makes no empty page";
}

TEST(PrintFormatter, OrientationResetTakesEffectOnTheNextPage) {
    const short f10 = xpf_font_default(0);
    RecordedPrinter printer;
    const short p = printer.number();
    _printer_setup landscape;
    landscape.orientation = kOrientationLandscape;
    _printer_setup portrait;

    // Before anything is drawn the reset applies to the first page.
    ASSERT_EQ(xp_reset_printer(p, &landscape, true), 0);
    // Landscape swaps the letter page's printable sides, so the height left is 8000 instead of
    // 10500.
    EXPECT_EQ(xpf_ptr_vertical_pos(p), 8000);
    Line text;
    text.add("A", f10, 0, 0, 1);
    xpf_ptr_line_print(p, text.line);

    // Once drawn on, the page keeps its orientation; the printer answers for the next one.
    xp_reset_printer(p, &portrait, true);
    EXPECT_EQ(xp_get_preferences(p) & kPrefLandscape, 0);
    EXPECT_EQ(xp_printable_width(p), 8000);
    EXPECT_EQ(xp_printable_height(p), 10500);
    // Width, height and preferences already answer for the coming portrait page, but the position
    // still measures the open landscape page: 8000 less one line.
    EXPECT_EQ(xpf_ptr_vertical_pos(p), 8000 - 160);
    _printer_def def;
    ASSERT_EQ(xp_get_def(p, &def), 0);
    EXPECT_EQ(def.line_width, 8000);
    xpf_ptr_line_print(p, text.line);
    xpf_ptr_new_page(p);
    // This line makes the portrait page a drawn one, so the reset that follows has to wait for the
    // third page.
    xpf_ptr_line_print(p, text.line);
    xp_reset_printer(p, &landscape, true);
    EXPECT_NE(xp_get_preferences(p) & kPrefLandscape, 0);
    EXPECT_EQ(xp_printable_width(p), 10500);
    xpf_ptr_new_page(p);
    xpf_ptr_line_print(p, text.line);

    // Keeps only the page events, whose order and sizes show when each reset took effect.
    std::vector<std::string> pages;
    for (const auto& e : printer.events()) {
        if (e.kind == PrintEvent::Kind::NewPage) {
            pages.push_back(platform::print::describe(e));
        }
    }
    EXPECT_EQ(pages, (std::vector<std::string>{"page 1 landscape 10500x8000", "page 2 portrait 8000x10500",
                                               "page 3 landscape 10500x8000"}));
}

TEST(PrintFormatter, LinesCopyFieldsAndIterateInInsertionOrder) {
    _print_line* line = xpf_pl_construct();
    _field_desc* field = xpf_fd_construct("first", 1, 10, 20, kFieldRight, 2);
    xpf_pl_insert_field(line, field);
    // Changes the caller's field between two insertions. The first copy must keep its old text,
    // format and decimals, and the second takes the new ones.
    xpf_fd_set_text(field, "second");
    xpf_fd_set_format(field, kFieldCentre, 3);
    xpf_pl_insert_field(line, field);
    xpf_fd_destruct(field);

    // The line itself holds the iteration position, so each walk has to start with a reset.
    xpf_pl_iter_reset(line);
    _field_desc* a = xpf_pl_iter_next(line);
    _field_desc* b = xpf_pl_iter_next(line);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(xpf_pl_iter_next(line), nullptr);
    EXPECT_EQ(xpf_fd_get_text(a), "first");
    EXPECT_EQ(xpf_fd_get_format(a), kFieldRight);
    EXPECT_EQ(xpf_fd_get_decimals(a), 2);
    EXPECT_EQ(xpf_fd_get_text(b), "second");
    EXPECT_EQ(xpf_fd_get_decimals(b), 3);

    // Pointers handed out stay valid while more fields are inserted.
    for (int i = 0; i < 50; ++i) {
        // Fifty more insertions would move the elements of a contiguous, growing container, and
        // the pointer held in a must survive them.
        _field_desc* more = xpf_fd_construct("x", 1, 0, 0, 0, 0);
        xpf_pl_insert_field(line, more);
        xpf_fd_destruct(more);
    }
    xpf_fd_set_text(a, "changed");
    xpf_pl_iter_reset(line);
    // Finding the new text on a fresh walk shows that a points at the line's own field and not at
    // a copy.
    EXPECT_EQ(xpf_fd_get_text(xpf_pl_iter_next(line)), "changed");
    EXPECT_EQ(xpf_pl_field_count(line), 52);

    xpf_pl_clear(line);
    xpf_pl_iter_reset(line);
    EXPECT_EQ(xpf_pl_iter_next(line), nullptr);
    xpf_pl_destruct(line);
}

TEST(PrintFormatter, PaperIsLetterUnlessTheCompanyAsksForA4) {
    struct Case {
        const char* setting; // nullptr: no setting stored
        int width;
        int height;
    };
    const Case cases[] = {
        {nullptr, 8000, 10500}, {"A4", 7768, 11193}, {"a4", 7768, 11193}, {"Letter", 8000, 10500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting != nullptr ? c.setting : "none");
        // A new company for each case keeps one case's paper setting out of the next.
        testsupport::TempCompany company;
        if (c.setting != nullptr) {
            company.company().setSetting(platform::print::kPaperSizeSetting, c.setting);
        }
        // Opened without a page setup and after the setting is stored, so the paper size comes
        // from the current company.
        const short p = platform::print::open_printer(std::make_unique<RecordingBackend>());
        EXPECT_EQ(xp_printable_width(p), c.width);
        EXPECT_EQ(xp_printable_height(p), c.height);
        platform::print::close_printer(p);
    }
    // The loop's last company is gone by now, so this is the fallback when there is nothing to
    // ask.
    EXPECT_EQ(platform::print::default_page_setup().paperWidth, 8500) << "no company: Letter";
}

TEST(PrintFormatter, UnknownPrinterStopsAndMeasuresNothing) {
    const short unknown = 32000;
    // An unknown printer reports a non-zero status, as a cancelled one does, so a print loop that
    // tests the status stops.
    EXPECT_NE(xp_status(unknown), 0);
    EXPECT_EQ(xp_printable_width(unknown), 0);
    EXPECT_EQ(xpf_ptr_vertical_pos(unknown), 0);
    _field_desc* f = xpf_fd_construct("abc", 1, 0, 0, 0, 0);
    // The field has three characters, yet without a printer there are no metrics to measure them
    // with.
    EXPECT_EQ(xpf_ptr_print_width(unknown, f), 0);
    xpf_fd_destruct(f);
}

TEST(PrintFormatter, StatusIsZeroUntilCancelled) {
    RecordedPrinter printer;
    EXPECT_EQ(xp_status(printer.number()), 0);
    // The code given on cancelling is what the status returns from then on.
    platform::print::cancel_printer(printer.number(), 2);
    EXPECT_EQ(xp_status(printer.number()), 2);
}

} // namespace
