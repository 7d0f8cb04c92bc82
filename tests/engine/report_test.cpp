#include <gtest/gtest.h>

#include <QImage>

#include "engine/blank_instr_class.h"
#include "engine/image_instr_class.h"
#include "engine/page_break_class.h"
#include "engine/report.h"
#include "engine/stmt_des.h"
#include "model/io_amount_instr_class.h"
#include "model/io_blank_instr_class.h"
#include "model/io_column_instr_class.h"
#include "model/io_image_instr_class.h"
#include "model/io_page_break_class.h"
#include "model/io_stmt_des.h"
#include "platform/bitmap/re_varod.h"
#include "tests/engine/report_fixture.h"

namespace {

using Events = std::vector<std::string>;

// The size here is in pixels and is independent of the size on paper, which the record's SetSize
// gives. A 40-pixel picture printed 2000 wide therefore spends 50 units on each pixel, the ratio
// the cropping test relies on.
std::unique_ptr<reVarod> picture(int pixelWidth, int pixelHeight) {
    QImage image(pixelWidth, pixelHeight, QImage::Format_RGB32);
    image.fill(Qt::gray);
    auto bitmap = std::make_unique<reVarod>();
    bitmap->SetImage(image);
    return bitmap;
}

// The stored records of a small design and the print objects bound to them, owned together as a
// design's records and print objects are.
class DesignRecords {
public:
    // A size of 0 leaves the choice to the report's font: at ten points the line is 160 high. An
    // explicit size overrides it, so 120 points give 120 x 16 = 1920.
    IOBlankInstrClass& Blank(short pointSize = 0) {
        auto record = std::make_unique<IOBlankInstrClass>();
        record->SetFontSize(pointSize);
        return Keep(std::move(record));
    }
    // The justification codes are the ones JustificationPlacesTheLeftEdge walks through: 0 is the
    // left edge, 2 the right edge and 4 the record's specific position. Without a picture the
    // record still has its size, so a test can check that the room is kept.
    IOImageInstrClass& Image(std::int32_t width, std::int32_t height, long just, bool underlay,
                             bool withPicture = true) {
        auto record = std::make_unique<IOImageInstrClass>();
        record->SetSize(CSize{width, height});
        record->SetJust(static_cast<IOImageJustification>(just));
        record->SetIsUnderlay(underlay);
        if (withPicture) {
            // release() ends the unique_ptr's ownership, so from here on the bitmap is in the
            // record's hands.
            record->SetBitmap(picture(40, 20).release());
        }
        return Keep(std::move(record));
    }
    IOPageBreakClass& PageBreak(unsigned short printFooter) {
        auto record = std::make_unique<IOPageBreakClass>();
        record->SetPrintFooter(printFooter);
        return Keep(std::move(record));
    }

    // The object is bound to a record it does not own, so the DesignRecords that made the record
    // has to live until the object has printed for the last time.
    template <class Object> static std::unique_ptr<InstrClass> Bound(IOInstrClass& record) {
        auto object = std::make_unique<Object>();
        object->SetIOInstr(&record);
        return object;
    }

private:
    // The reference is taken before the pointer is moved away. It stays valid when m_records
    // grows, because growth moves the unique_ptrs and leaves the records themselves where they
    // are.
    template <class Record> Record& Keep(std::unique_ptr<Record> record) {
        Record& kept = *record;
        m_records.push_back(std::move(record));
        return kept;
    }
    std::vector<std::unique_ptr<IOInstrClass>> m_records;
};

// Prints every body instruction in order, as the print run does with a design's body.
void print_body(Report& report, StmtDes& design) {
    auto& body = design.GetInstructions();
    for (std::size_t k = 0; k < body.size(); ++k) {
        // The position must be set before Print: the report uses the design's current instruction
        // to decide whether a new page opens with column headings, and a stale index would pick
        // the wrong governing column.
        design.SetCurrentInstruction(static_cast<int>(k));
        body[k]->Print(&design, nullptr, nullptr, &report);
    }
}

// Builds a header or footer list of one or two entries. A null second object is left out, so the
// list holds no empty entry that printing would have to skip.
std::unique_ptr<Report::InstrList> list_of(std::unique_ptr<InstrClass> a,
                                           std::unique_ptr<InstrClass> b = nullptr) {
    auto list = std::make_unique<Report::InstrList>();
    list->push_back(std::move(a));
    if (b != nullptr) {
        list->push_back(std::move(b));
    }
    return list;
}

// These two switches affect page 1 alone; later pages get their header and footer either way,
// which is why the expected later pages can be shared between cases.
struct PageOptions {
    bool headerOnFirstPage;
    bool footerOnFirstPage;
};

// Prints one statement of `body` with a page-number header and a one-blank footer on a page of
// 8000 x 2000 (ten-point lines are 160 high, the footer keeps 160 + 250).
Events print_statement(DesignRecords& records, StmtDes& design, PageOptions options, short startingPage = 1) {
    // The printer is declared outside the inner block so that it outlives the report. Its events
    // are read only after the report's destructor has run, so anything recorded up to that point
    // is included.
    RecordingPrinter printer;
    {
        Report report(printer.Number());
        report.SetFont(xpf_font_default(printer.Number()));
        // After the two first-page switches, the third argument turns on repeated column headings,
        // the fifth is the starting page number and the last asks for landscape. Later tests vary
        // each of these in turn.
        report.InitReport(options.headerOnFirstPage, options.footerOnFirstPage, true, true, startingPage,
                          false);
        report.SetDesignInfo(&design, nullptr, nullptr);
        report.SetHeader(list_of(std::make_unique<PageNumberInstr>()));
        // The footer's record is added to the caller's DesignRecords, not to a local one, so it
        // lasts as long as the records of the body.
        report.SetFooter(list_of(DesignRecords::Bound<BlankInstrClass>(records.Blank())));
        print_body(report, design);
        report.TerminateReport();
    }
    return printer.Events();
}

// A design of text-free instructions: blank lines, a picture, an underlay, a page break with the
// footer and two kept-together blocks of five lines.
void fill_picture_design(DesignRecords& r, StmtDes& design) {
    // Order matters in this body, since each expected position follows from what was printed above
    // it. Without a header the three blanks take the page from 2000 to 1520, the picture with its
    // gap to 1070, and the underlay's gap to 1020, where the next blank starts.
    for (int i = 0; i < 3; ++i) {
        design.AppendInstruction(DesignRecords::Bound<BlankInstrClass>(r.Blank()));
    }
    design.AppendInstruction(DesignRecords::Bound<ImageInstrClass>(r.Image(2000, 400, 0, false)));
    // Right-justified and 1000 wide, it covers 7000 to 8000 on a page 8000 wide. As an underlay it
    // moves the position by its gap of 50 but not by its height of 600, so the blank after it
    // prints beside it.
    design.AppendInstruction(DesignRecords::Bound<ImageInstrClass>(r.Image(1000, 600, 2, true)));
    design.AppendInstruction(DesignRecords::Bound<BlankInstrClass>(r.Blank()));
    // The break asks for the footer, yet a first page with its footer switched off still prints
    // none. The second case of the test depends on this.
    design.AppendInstruction(DesignRecords::Bound<PageBreakClass>(r.PageBreak(1)));
    design.AppendInstruction(DesignRecords::Bound<BlankInstrClass>(r.Blank()));
    design.AppendInstruction(DesignRecords::Bound<BlankInstrClass>(r.Blank()));
    // Each block needs 5 x 160 = 800. On page 2 the first goes from 1520 to 720, still above the
    // reserve of 410. The second would need 800 from 720, so it moves to page 3, where it runs
    // from 1840 to 1040.
    design.AppendInstruction(std::make_unique<BlockInstr>(5));
    design.AppendInstruction(std::make_unique<BlockInstr>(5));
}

// Compares the complete event list, so an extra skip, a missing footer or a line out of order
// fails as surely as a wrong height. Footer skips are the current position less 410: 700 - 410 =
// 290 on page 1 and 1040 - 410 = 630 on page 3.
TEST(ReportPages, TextFreeDesignPrintsHeaderFooterBreaksAndBlocks) {
    // Pages 2 and 3 are the same under both options; only the first page differs.
    const Events laterPages = {
        "page 2 portrait",
        "line 2000+160 Page 2",
        "line 1840+160",
        "line 1680+160",
        // The first block fits below the two blanks; the second has no room left above the footer's
        // reserve but fits on an empty page, so it moves there whole.
        "line 1520+160 b1",
        "line 1360+160 b2",
        "line 1200+160 b3",
        "line 1040+160 b4",
        "line 880+160 b5",
        "skip 720+310",
        "line 410+160",
        "page 3 portrait",
        "line 2000+160 Page 3",
        "line 1840+160 b1",
        "line 1680+160 b2",
        "line 1520+160 b3",
        "line 1360+160 b4",
        "line 1200+160 b5",
        // The statement's end prints the last footer at its reserve above the bottom.
        "skip 1040+630",
        "line 410+160",
    };
    struct Case {
        const char* name;
        PageOptions options;
        Events firstPage;
    };
    const Case cases[] = {
        {"header and footer on the first page",
         {true, true},
         {
             "page 1 portrait",
             "line 2000+160 Page 1",
             "line 1840+160",
             "line 1680+160",
             "line 1520+160",
             // 50 above the picture, then its height; the underlay takes no room below its gap.
             "skip 1360+50",
             "image 0,1310-2000,910",
             "skip 1310+400",
             "skip 910+50",
             "image 7000,860-8000,260",
             "line 860+160",
             // The page break prints the footer first.
             "skip 700+290",
             "line 410+160",
         }},
        {"neither on the first page",
         {false, false},
         {
             "page 1 portrait",
             "line 2000+160",
             "line 1840+160",
             "line 1680+160",
             "skip 1520+50",
             "image 0,1470-2000,1070",
             "skip 1470+400",
             "skip 1070+50",
             "image 7000,1020-8000,420",
             "line 1020+160",
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the design so that it is destroyed after it; the design's print objects
        // are bound to these records.
        DesignRecords records;
        StmtDes design;
        fill_picture_design(records, design);
        Events expected = c.firstPage;
        expected.insert(expected.end(), laterPages.begin(), laterPages.end());
        EXPECT_EQ(print_statement(records, design, c.options), expected);
    }
}

// With the footer, nine lines bring the page from 2000 to 560, and a tenth would leave 400, less
// than the 410 reserved. Without it, twelve lines end at 80, so the last one starts at 240 and no
// second page opens.
TEST(ReportPages, FooterReserveOnlyOnPagesWithAFooter) {
    struct Case {
        const char* name;
        bool footerOnFirstPage;
        int linesOnFirstPage;
    };
    // Room 2000, lines of 160, no header on the first page: without the 410 of the footer all twelve
    // blanks fit on page 1; with it a line prints only while more than 410 stays below it.
    const Case cases[] = {{"footer on the first page", true, 9}, {"no footer on the first page", false, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesignRecords records;
        StmtDes design;
        for (int i = 0; i < 12; ++i) {
            design.AppendInstruction(DesignRecords::Bound<BlankInstrClass>(records.Blank()));
        }
        const Events events = print_statement(records, design, {false, c.footerOnFirstPage});
        const auto pageTwo = std::find(events.begin(), events.end(), "page 2 portrait");
        // Counts body lines by leaving out the footer's event. No body line can be lost this way:
        // they start at 2000 less multiples of 160, which passes from 560 to 400 and never hits
        // 410.
        const long firstPageLines = std::count_if(events.begin(), pageTwo, [](const std::string& e) {
            return e.rfind("line ", 0) == 0 && e != "line 410+160";
        });
        EXPECT_EQ(firstPageLines, c.linesOnFirstPage);
        if (c.footerOnFirstPage) {
            // The page ends with its footer, 250 above the bottom, and the rest goes to page 2.
            ASSERT_NE(pageTwo, events.end());
            EXPECT_EQ(*(pageTwo - 1), "line 410+160");
            EXPECT_EQ(*(pageTwo + 1), "line 2000+160 Page 2");
        } else {
            EXPECT_EQ(pageTwo, events.end());
            EXPECT_EQ(events.back(), "line 240+160");
        }
    }
}

// Separates a footer that was never set from one that is set but empty: the first reserves
// nothing, the second still reserves 250. With one blank the reserve is 160 + 250 = 410, so the
// line at 720 prints (720 - 160 - 410 = 150) and one at 560 does not.
TEST(ReportPages, AFooterListKeepsItsHeightAnd250EvenWhenEmpty) {
    struct Case {
        const char* name;
        bool present;
        int blanks; // in the footer list
        short reserve;
        const char* lastLineOfPageOne; // of twelve body lines of 160 from 2000 down
    };
    // A line prints while the room left minus 160 minus the reserve stays above 0.
    const Case cases[] = {
        {"no footer list", false, 0, 0, "line 240+160 b"},
        {"an empty footer list", true, 0, 250, "line 560+160 b"},
        {"a footer of one blank", true, 1, 410, "line 720+160 b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingPrinter printer;
        DesignRecords records;
        StmtDes design;
        // Starts at a value no case expects, so a reserve that was never read cannot pass for the
        // 0 of the first case.
        short reserve = -1;
        {
            Report report(printer.Number());
            report.SetFont(xpf_font_default(printer.Number()));
            report.InitReport(false, true, false, true, 1, false);
            report.SetDesignInfo(&design, nullptr, nullptr);
            if (c.present) {
                auto footer = std::make_unique<Report::InstrList>();
                for (int i = 0; i < c.blanks; ++i) {
                    footer->push_back(DesignRecords::Bound<BlankInstrClass>(records.Blank()));
                }
                report.SetFooter(std::move(footer));
            }
            // Read after SetFooter and before any printing, so the reserve has to be known as soon
            // as the list is set.
            reserve = report.GetFooterReserve();
            for (int i = 0; i < 12; ++i) {
                report.PrintText("b", 0, 6000, 1);
            }
        }
        EXPECT_EQ(reserve, c.reserve);
        const Events events = printer.Events();
        const auto pageTwo = std::find(events.begin(), events.end(), "page 2 portrait");
        // The search stops at page 2, since the same height may occur again there. When no second
        // page exists, pageTwo is the end of the events and the whole list is searched.
        const auto lastBodyLine = std::find(events.begin(), pageTwo, c.lastLineOfPageOne);
        EXPECT_NE(lastBodyLine, pageTwo) << "page 1 ends at another line";
        if (lastBodyLine != pageTwo) {
            // Body lines are recognised by their text, which a footer blank lacks, so the footer
            // below the last body line does not count as a match.
            const auto nextBodyLine = std::find_if(lastBodyLine + 1, pageTwo, [](const std::string& e) {
                return e.size() > 2 && e.compare(e.size() - 2, 2, " b") == 0;
            });
            EXPECT_EQ(nextBodyLine, pageTwo) << "a body line prints below " << c.lastLineOfPageOne;
        }
    }
}

// Twelve lines need 1920, but an empty page offers only 2000 - 160 - 410 = 1430. Moving the block
// to a new page would gain nothing, so it starts at 1680 and breaks after b7, where another line
// would leave 400, under the reserve of 410.
TEST(ReportPages, BlockTallerThanAPageBreaksLikeSingleLines) {
    DesignRecords records;
    StmtDes design;
    design.AppendInstruction(DesignRecords::Bound<BlankInstrClass>(records.Blank()));
    design.AppendInstruction(std::make_unique<BlockInstr>(12));
    const Events events = print_statement(records, design, {true, true});
    const Events expected = {
        "page 1 portrait",
        "line 2000+160 Page 1",
        "line 1840+160",
        // No page could hold the block: it starts where it stands.
        "line 1680+160 b1",
        "line 1520+160 b2",
        "line 1360+160 b3",
        "line 1200+160 b4",
        "line 1040+160 b5",
        "line 880+160 b6",
        "line 720+160 b7",
        "skip 560+150",
        "line 410+160",
        "page 2 portrait",
        "line 2000+160 Page 2",
        "line 1840+160 b8",
        "line 1680+160 b9",
        "line 1520+160 b10",
        "line 1360+160 b11",
        "line 1200+160 b12",
        "skip 1040+630",
        "line 410+160",
    };
    EXPECT_EQ(events, expected);
}

TEST(ReportPages, HeadingsThatNeverFindRoomDoNotBreakForever) {
    // The header's picture measures 300 but takes 350 with its gap, so seven heading lines of 240
    // (1680) look as if they fit on an empty page (1680 + 300 < 2000) and yet find only 1650 there.
    // Repeated after a break they print where they stand instead of breaking page after page.
    auto record = std::make_unique<IOStmtDes>();
    // The kinds of the body entries come from this record, while the design's own objects are
    // plain InstrClass. Both lists must have the same order and length, because the current
    // instruction's index refers to both: 0 is the column and 1 the amount line under it.
    record->m_body.push_back(std::make_unique<IOColumnInstrClass>());
    record->m_body.push_back(std::make_unique<IOAmountInstrClass>());
    StmtDes design;
    design.AppendInstruction(std::make_unique<InstrClass>());
    design.AppendInstruction(std::make_unique<InstrClass>());
    design.SetDesign(std::move(record));
    RecordingPrinter printer;
    DesignRecords records;
    {
        Report report(printer.Number());
        std::unique_ptr<xpf_font_spec> spec = xpf_fs_construct(xpf_font_default(printer.Number()));
        // Fifteen points give lines of 15 x 16 = 240. Seven of them need 1680 against the 1650
        // left under the header, so the last heading ends at -30 and the amount line prints from
        // there.
        spec->point_size = 15; // lines of 240
        report.SetFont(xpf_fs_font_num(*spec));
        report.InitReport(true, true, true, true, 1, false);
        report.SetDesignInfo(&design, nullptr, nullptr);
        report.SetHeader(list_of(DesignRecords::Bound<ImageInstrClass>(records.Image(1000, 300, 0, false))));
        std::vector<_print_line*> headings;
        // Each field is destructed once it is in its line, but the lines are not destructed here:
        // they are handed to the report through SetColumn.
        for (int i = 1; i <= 7; ++i) {
            _print_line* line = xpf_pl_construct();
            _field_desc* field = xpf_fd_construct("h" + std::to_string(i), report.GetFont(), 0, 0, 1, 0);
            xpf_pl_insert_field(line, field);
            xpf_fd_destruct(field);
            headings.push_back(line);
        }
        report.SetColumn(headings);
        // Makes the amount line the current one before anything prints, so that the column above
        // it governs and its headings already open page 1.
        design.SetCurrentInstruction(1);
        report.PrintText("amount", 0, 6000, 1);
        report.PageBreak(false);
        report.PrintText("amount", 0, 6000, 1);
    }
    // Each page: the header, the headings down to the bottom, then the line where the page stands.
    const Events page = {
        "skip 2000+50",     "image 0,1950-1000,1650", "skip 1950+300",       "line 1650+240 h1",
        "line 1410+240 h2", "line 1170+240 h3",       "line 930+240 h4",     "line 690+240 h5",
        "line 450+240 h6",  "line 210+240 h7",        "line -30+240 amount",
    };
    Events expected = {"page 1 portrait"};
    expected.insert(expected.end(), page.begin(), page.end());
    expected.push_back("page 2 portrait");
    expected.insert(expected.end(), page.begin(), page.end());
    EXPECT_EQ(printer.Events(), expected);
}

// A break with a print-footer value of 0 leaves page 1 without a footer even though the first-page
// option allows one. Page 2 gets its footer from the end of the statement: 1680 - 410 = 1270 is
// skipped first.
TEST(ReportPages, PageBreakWithoutFooterStillStartsWithTheHeader) {
    DesignRecords records;
    StmtDes design;
    design.AppendInstruction(DesignRecords::Bound<BlankInstrClass>(records.Blank()));
    design.AppendInstruction(DesignRecords::Bound<PageBreakClass>(records.PageBreak(0)));
    design.AppendInstruction(DesignRecords::Bound<BlankInstrClass>(records.Blank()));
    const Events expected = {
        "page 1 portrait",      "line 2000+160 Page 1", "line 1840+160",  "page 2 portrait",
        "line 2000+160 Page 2", "line 1840+160",        "skip 1680+1270", "line 410+160",
    };
    EXPECT_EQ(print_statement(records, design, {true, true}), expected);
}

// Headings are repeated only when the option is on and the current instruction is an amount line
// under the column. Page 2 shows the effect of the option; page 3 shows that a new column
// suppresses the old headings in both cases.
TEST(ReportPages, ColumnHeadingsRepeatWhileAmountsFollowTheirColumn) {
    struct Case {
        const char* name;
        bool repeatOption;
        Events expected;
    };
    const Case cases[] = {
        {"repeat option on",
         true,
         {"page 1 portrait", "line 2000+160 Heading", "line 1840+160 amount",
          // Under the column, an amount line is printing: the headings open page 2.
          "page 2 portrait", "line 2000+160 Heading", "line 1840+160 amount",
          // The next column governs from here and prints its own headings.
          "page 3 portrait", "line 2000+160 column"}},
        {"repeat option off",
         false,
         {"page 1 portrait", "line 2000+160 Heading", "line 1840+160 amount", "page 2 portrait",
          "line 2000+160 amount", "page 3 portrait", "line 2000+160 column"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Body: a column, an amount line under it, a second column.
        auto record = std::make_unique<IOStmtDes>();
        record->m_body.push_back(std::make_unique<IOColumnInstrClass>());
        record->m_body.push_back(std::make_unique<IOAmountInstrClass>());
        record->m_body.push_back(std::make_unique<IOColumnInstrClass>());
        StmtDes design;
        for (int i = 0; i < 3; ++i) {
            design.AppendInstruction(std::make_unique<InstrClass>());
        }
        design.SetDesign(std::move(record));

        RecordingPrinter printer;
        {
            Report report(printer.Number());
            report.SetFont(xpf_font_default(printer.Number()));
            report.InitReport(false, false, c.repeatOption, true, 1, false);
            report.SetDesignInfo(&design, nullptr, nullptr);
            // The first column prints its heading and hands it to the report.
            design.SetCurrentInstruction(0);
            _print_line* heading = xpf_pl_construct();
            _field_desc* field = xpf_fd_construct("Heading", report.GetFont(), 0, 0, 1, 0);
            xpf_pl_insert_field(heading, field);
            xpf_fd_destruct(field);
            // Printing the heading and registering it are separate steps. PrintBlock puts it on
            // page 1, and SetColumn makes the same line available for page 2, so the line must
            // still exist after PrintBlock returns.
            report.PrintBlock(&heading, 1, false);
            report.SetColumn({heading});
            design.SetCurrentInstruction(1);
            report.PrintText("amount", 0, 6000, 1);
            report.PageBreak(false);
            report.PrintText("amount", 0, 6000, 1);
            // The index moves to the second column before the break. If it still pointed at the
            // amount line, page 3 would open with the first column's heading.
            design.SetCurrentInstruction(2);
            report.PageBreak(false);
            report.PrintText("column", 0, 6000, 1);
        }
        EXPECT_EQ(printer.Events(), c.expected);
    }
}

TEST(ReportPages, PageNumbersRestartAtTheStartingPageAndZeroMeansOne) {
    struct Case {
        short startingPage;
        const char* firstHeader;
    };
    for (const Case& c : {Case{5, "line 2000+160 Page 5"}, Case{0, "line 2000+160 Page 1"}}) {
        SCOPED_TRACE(c.startingPage);
        DesignRecords records;
        StmtDes design;
        design.AppendInstruction(DesignRecords::Bound<BlankInstrClass>(records.Blank()));
        const Events events = print_statement(records, design, {true, true}, c.startingPage);
        // The first event is the page itself and the second its header, so two events are needed
        // before the header can be indexed. ASSERT stops here, where EXPECT would go on to read
        // past the end.
        ASSERT_GE(events.size(), 2u);
        EXPECT_EQ(events[1], c.firstHeader);
    }
}

// The tall blank leaves 2000 - 1920 = 80, already below the footer's usual place at 410. The
// footer therefore starts at 80 with no skip before it and runs over the bottom edge, to -80.
TEST(ReportPages, FooterOfAnOverfullPageStartsWhereThePageStands) {
    // A line taller than any page is printed where it stands; the footer that follows must not move
    // back up over it.
    RecordingPrinter printer;
    DesignRecords records;
    StmtDes design;
    {
        Report report(printer.Number());
        report.SetFont(xpf_font_default(printer.Number()));
        report.InitReport(true, true, false, true, 1, false);
        report.SetDesignInfo(&design, nullptr, nullptr);
        report.SetFooter(list_of(DesignRecords::Bound<BlankInstrClass>(records.Blank())));
        BlankInstrClass tall;
        tall.SetIOInstr(&records.Blank(120)); // 120 points: 1920 high
        tall.Print(&design, nullptr, nullptr, &report);
        report.TerminateReport();
    }
    const Events expected = {"page 1 portrait", "line 2000+1920", "line 80+160"};
    EXPECT_EQ(printer.Events(), expected);
}

// Cropping changes both the drawn rectangle and the pixels: 1000 of 2000 units lie off the page,
// hence 20 of 40 pixels. A picture wholly off the page is passed on uncropped. The vertical events
// are the same in each case, a gap of 50 and then the height of 400.
TEST(ReportImages, PictureCroppedAtTheLeftEdgeAndMissingPictureKeepsItsRoom) {
    struct Case {
        const char* name;
        long x;
        bool withPicture;
        Events expected;
        int pixelWidth; // of the picture drawn, 0 when none is
    };
    const Case cases[] = {
        // Half of a 40-pixel picture lies left of the edge: pixels 20 to 40 are drawn from 0 to 1000.
        {"sticks out to the left",
         -1000,
         true,
         {"page 1 portrait", "skip 2000+50", "image 0,1950-1000,1550", "skip 1950+400"},
         20},
        {"wholly left of the edge",
         -3000,
         true,
         {"page 1 portrait", "skip 2000+50", "image -3000,1950--1000,1550", "skip 1950+400"},
         40},
        {"inside the page",
         500,
         true,
         {"page 1 portrait", "skip 2000+50", "image 500,1950-2500,1550", "skip 1950+400"},
         40},
        {"no picture", 500, false, {"page 1 portrait", "skip 2000+50", "skip 1950+400"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingPrinter printer;
        DesignRecords records;
        IOImageInstrClass& record = records.Image(2000, 400, 4, false, c.withPicture);
        record.SetSpecificPos(c.x);
        {
            Report report(printer.Number());
            report.InitReport(false, false, false, true, 1, false);
            ImageInstrClass image;
            image.SetIOInstr(&record);
            image.Print(nullptr, nullptr, nullptr, &report);
        }
        EXPECT_EQ(printer.Events(), c.expected);
        int drawnWidth = 0;
        // The event strings carry only the rectangle on paper, so the pixel width has to come from
        // the backend's own events. It stays 0 when no bitmap was drawn, which is what the case
        // without a picture expects.
        for (const auto& e : printer.Backend().events()) {
            if (e.kind == platform::print::PrintEvent::Kind::Bitmap) {
                drawnWidth = e.pixelWidth;
            }
        }
        EXPECT_EQ(drawnWidth, c.pixelWidth);
    }
}

// Code 1 centres on the page, (8000 - 2000) / 2 = 3000, while code 3 centres on the record's
// centre position, 3000 - 2000 / 2 = 2000. Both positions are set for every code, so a code that
// reads the wrong one gives a different left edge.
TEST(ReportImages, JustificationPlacesTheLeftEdge) {
    struct Case {
        long just;
        long left;
    };
    // Page width 8000, picture width 2000, centre position 3000, start position 1500.
    for (const Case& c : {Case{0, 0}, Case{1, 3000}, Case{2, 6000}, Case{3, 2000}, Case{4, 1500}}) {
        SCOPED_TRACE(c.just);
        RecordingPrinter printer;
        DesignRecords records;
        IOImageInstrClass& record = records.Image(2000, 400, c.just, false);
        record.SetCenterPos(3000);
        record.SetSpecificPos(1500);
        {
            Report report(printer.Number());
            report.InitReport(false, false, false, true, 1, false);
            ImageInstrClass image;
            image.SetIOInstr(&record);
            image.Print(nullptr, nullptr, nullptr, &report);
        }
        const Events events = printer.Events();
        // The four events are the page, the gap of 50, the image and its height, which puts the
        // image at index 2.
        ASSERT_EQ(events.size(), 4u);
        EXPECT_EQ(events[2],
                  "image " + std::to_string(c.left) + ",1950-" + std::to_string(c.left + 2000) + ",1550");
    }
}

// One report prints all three designs, each asking for its own orientation. The recorded page
// numbers run on from 1 to 3 although each InitReport passes a starting page of 1, so they count
// printed pages and not the number a header would show.
TEST(ReportGroups, OrientationChangesBetweenDesignsOfAGroupOnly) {
    struct Case {
        const char* name;
        bool group;
        Events pages;
    };
    const Case cases[] = {
        {"in a statement group", true, {"page 1 portrait", "page 2 landscape", "page 3 portrait"}},
        {"outside a group", false, {"page 1 portrait", "page 2 portrait", "page 3 portrait"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingPrinter printer;
        DesignRecords records;
        {
            Report report(printer.Number());
            report.SetStatementGroupFlag(c.group);
            for (bool landscape : {false, true, false}) {
                // The design lives for one turn of the loop only, so the statement is terminated
                // while the design the report was given still exists.
                StmtDes design;
                design.AppendInstruction(DesignRecords::Bound<BlankInstrClass>(records.Blank()));
                report.InitReport(true, true, false, true, 1, landscape);
                report.SetDesignInfo(&design, nullptr, nullptr);
                print_body(report, design);
                report.TerminateReport();
            }
        }
        Events pages;
        for (const std::string& e : printer.Events()) {
            if (e.rfind("page ", 0) == 0) {
                pages.push_back(e);
            }
        }
        EXPECT_EQ(pages, c.pages);
    }
}

// The page is 10000 high so that no page break mixes with the wrapping. At 6000 there is room for
// 20 characters: "alpha beta gamma" takes 16, and adding " delta" would make 22. At 7000 there is
// room for 10, so "delta" and "epsilon" cannot share a line.
TEST(ReportText, WrappedTextIndentsContinuationLinesAndAlwaysEnds) {
    // Synthetic metrics: ten-point characters are 100 wide, so a line of 8000 holds 80 characters
    // at position 0.
    struct Case {
        const char* name;
        std::string text;
        short position;
        short indent;
        Events expected;
    };
    const std::string words = "alpha beta gamma delta epsilon";
    const Case cases[] = {
        {"fits on one line", words, 0, 125, {"line 10000+160 alpha beta gamma delta epsilon"}},
        // 2000 of room at 6000: 20 characters; the continuation starts 1000 further right, 10 characters.
        {"continuation lines indented",
         words,
         6000,
         1000,
         {"line 10000+160 @6000 alpha beta gamma", "line 9840+160 @7000 delta",
          "line 9680+160 @7000 epsilon"}},
        {"a run without blanks is cut at the line's end",
         std::string(25, 'x'),
         6000,
         0,
         {"line 10000+160 @6000 " + std::string(20, 'x'), "line 9840+160 @6000 " + std::string(5, 'x')}},
        // No room at all: one word a line, never a word cut up.
        {"position beyond the page", "ab cd", 9000, 0, {"line 10000+160 @9000 ab", "line 9840+160 @9000 cd"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingPrinter printer(8000, 10000);
        {
            Report report(printer.Number());
            report.SetFont(xpf_font_default(printer.Number()));
            report.InitReport(false, false, false, true, 1, false);
            report.PrintAndWrapText(c.text, c.position, 0, c.indent);
        }
        // The page event comes first in every case, so it is added here and the cases list only
        // their text lines. The recorder writes the position as "@6000" and omits it for position
        // 0.
        Events expected = {"page 1 portrait"};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(printer.Events(), expected);
    }
}

} // namespace
