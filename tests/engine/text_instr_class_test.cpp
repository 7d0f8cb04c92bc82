#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/blank_instr_class.h"
#include "engine/report.h"
#include "engine/stmt_des.h"
#include "engine/text_instr_class.h"
#include "model/io_blank_instr_class.h"
#include "model/io_stmt_des.h"
#include "model/io_text_chunk_class.h"
#include "model/io_text_instr_class.h"
#include "platform/print/text_backend.h"
#include "platform/print/xpf_font.h"
#include "tests/engine/report_fixture.h"

#include <sstream>

namespace {

using Events = std::vector<std::string>;
using Chunk = std::unique_ptr<IOTextChunkClass>;

Chunk lit(const std::string& text) {
    return std::make_unique<IOTextChunkClass>(text);
}
// A chunk without text that places the chunks after it, up to the next chunk of this kind.
// Positions are in thousandths of an inch: the listing shows 1500 as 1.500000 inches.
Chunk attr(IOTextChunkClass::Alignments alignment, unsigned short position = 0) {
    return std::make_unique<IOTextChunkClass>(alignment, position);
}
// The id picks what is printed: 2000 is the page number on any page, 113 the page number a design
// can keep off its first page, 100 the company name.
Chunk field(unsigned short id) {
    auto chunk = std::make_unique<IOTextChunkClass>();
    chunk->SetTextChunkType(IOTextChunkClass::TextField);
    chunk->SetTextFieldID(id);
    return chunk;
}

// A Text record and its print object, made as a design read makes them.
struct TextLine {
    // The record owns the chunks and the print object holds plain pointers to them, so the record
    // has to live as long as the object is printed, wherever that object has been moved.
    std::unique_ptr<IOTextInstrClass> record = std::make_unique<IOTextInstrClass>();
    std::unique_ptr<TextInstrClass> object;

    explicit TextLine(std::vector<Chunk> chunks) {
        for (Chunk& chunk : chunks) {
            record->m_textChunks.push_back(std::move(chunk));
        }
        Remake();
    }
    // A fresh print object over the same record, as the next statement gets.
    void Remake() {
        object = std::make_unique<TextInstrClass>();
        object->SetIOInstr(record.get());
        for (const auto& chunk : record->m_textChunks) {
            object->AddChunk(chunk.get());
        }
    }
};

// A report on a recording printer 8000 wide (synthetic metrics: a 10-point character is 100 wide, a
// line 160 high) and a design whose options the test sets.
class TextRig {
public:
    // m_report takes the printer's number while it is constructed, so m_printer must stay declared
    // above it. The page number option is set before CreateProcessObject, which takes the record
    // away.
    explicit TextRig(bool pageNumberOnFirstPage = true) : m_report(m_printer.Number()) {
        auto record = std::make_unique<IOStmtDes>();
        record->SetPrintPageNumOn1stPg(pageNumberOnFirstPage ? 1 : 0);
        m_design = IOStmtDes::CreateProcessObject(std::move(record));
        m_report.InitReport(false, false, false, true, 1, false);
        m_report.SetFont(xpf_font_default(m_printer.Number()));
        m_report.SetDesignInfo(m_design.get(), nullptr, nullptr);
    }
    void Print(TextLine& line) { line.object->Print(m_design.get(), nullptr, nullptr, &m_report); }
    Report& GetReport() { return m_report; }
    StmtDes& Design() { return *m_design; }
    RecordingPrinter& Printer() { return m_printer; }

private:
    RecordingPrinter m_printer{8000, 2000};
    Report m_report;
    std::unique_ptr<StmtDes> m_design;
};

// A braced list would not do here: a vector copies from its initializer list, and a unique_ptr
// cannot be copied. The fold moves the chunks in, in argument order.
template <typename... C> std::vector<Chunk> make(C... c) {
    std::vector<Chunk> out;
    (out.push_back(std::move(c)), ...);
    return out;
}

TEST(TextInstr, AnInstructionWithoutElementsPrintsOneBlankLine) {
    TextRig rig;
    TextLine line({});
    rig.Print(line);
    EXPECT_EQ(rig.Printer().Events(), (Events{"page 1 portrait", "line 2000+160"}));
}

// Each case gets its own rig, so its line is the first of a page. The positions follow from the
// width of the whole group, at 100 a character.
TEST(TextInstr, GroupsStartWhereTheirAlignmentPutsThem) {
    using A = IOTextChunkClass;
    const std::string wide(81, 'w'); // 8100, wider than the line of 8000
    struct Case {
        const char* name;
        std::vector<Chunk> chunks;
        std::string line;
    };
    std::vector<Case> cases;
    // "Right" is 500 wide and ends at the right edge: 8000 - 500 = 7500. "Left" precedes any
    // alignment and starts at 0.
    cases.push_back({"left and right share a line", make(lit("Left"), attr(A::RightJustified), lit("Right")),
                     "line 2000+160 Left|@7500 Right"});
    // 8000 - 8100 would be -100; the start is held at the left edge instead.
    cases.push_back({"right-justified wider than the line", make(attr(A::RightJustified), lit(wide)),
                     "line 2000+160 " + wide});
    cases.push_back(
        {"centred on the page", make(attr(A::CenteredOnPage), lit("Title")), "line 2000+160 @3750 Title"});
    cases.push_back(
        {"at a position", make(attr(A::SpecificPosition, 2500), lit("At")), "line 2000+160 @2500 At"});
    // The position is the middle of the text: 2000 - 400 / 2 = 1800.
    cases.push_back({"centred on a position", make(attr(A::CenterOnPosition, 2000), lit("ABCD")),
                     "line 2000+160 @1800 ABCD"});
    // 100 - 400 / 2 is negative, so the text starts at 0.
    cases.push_back({"centred too near the left edge", make(attr(A::CenterOnPosition, 100), lit("ABCD")),
                     "line 2000+160 ABCD"});
    // "Page " and "1" are 600 wide together, so the group starts at 7400. The second field is
    // recorded one unit further on, at 7401; its printed place comes from the text before it.
    cases.push_back({"a group of two follows on", make(attr(A::RightJustified), lit("Page "), field(2000)),
                     "line 2000+160 @7400 Page |@7401 1"});
    cases.push_back({"an attribute change alone prints nothing", make(attr(A::RightJustified)), ""});
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextRig rig;
        TextLine line(std::move(c.chunks));
        rig.Print(line);
        // Without text no line reaches the printer, and so no page is started either.
        const Events expected = c.line.empty() ? Events{} : Events{"page 1 portrait", c.line};
        EXPECT_EQ(rig.Printer().Events(), expected);
    }
}

TEST(TextInstr, FieldsAfterTheFirstOfAGroupFollowTheTextBeforeThem) {
    using A = IOTextChunkClass;
    TextRig rig;
    TextLine line(make(attr(A::SpecificPosition, 1000), lit("Page "), field(2000), lit(" of the report")));
    rig.Print(line);
    const auto& events = rig.Printer().Backend().events();
    ASSERT_EQ(events.size(), 2u);
    const auto& fields = events[1].line.fields;
    ASSERT_EQ(fields.size(), 3u);
    // The first field stands at its own position; the others are marked to start where the text
    // before them ends, so they move with the width of the page number.
    EXPECT_EQ(fields[0].field.format, kFieldLeftAlt);
    EXPECT_EQ(fields[1].field.format, kFieldFollows);
    EXPECT_EQ(fields[2].field.format, kFieldFollows);
    // "Page " takes 500, which puts the number at 1500, and its single digit puts the rest at
    // 1600.
    EXPECT_EQ(fields[0].textX, 1000);
    EXPECT_EQ(fields[1].textX, 1500);
    EXPECT_EQ(fields[2].textX, 1600);
}

// The page-number field keeps its whole group off the first page of a design that prints no page
// number there; the always-printed page number and the other groups stay.
TEST(TextInstr, ThePageNumberGroupIsDroppedOnTheFirstPageOnly) {
    using A = IOTextChunkClass;
    TextRig rig(false);
    // "Page " is in the same group as the field and goes with it. That leaves nothing to print on
    // page 1, and the instruction takes no line: the next one is still at 2000.
    TextLine alone(make(lit("Page "), field(113)));
    TextLine withOthers(make(lit("Report"), attr(A::RightJustified), lit("Page "), field(113)));
    TextLine always(make(lit("Page "), field(2000)));
    for (int page = 0; page < 2; ++page) {
        if (page == 1) {
            rig.GetReport().PageBreak(false);
        }
        rig.Print(alone);
        rig.Print(withOthers);
        rig.Print(always);
    }
    EXPECT_EQ(rig.Printer().Events(),
              (Events{"page 1 portrait", "line 2000+160 Report", "line 1840+160 Page |@1 1",
                      "page 2 portrait", "line 2000+160 Page |@1 2",
                      "line 1840+160 Report|@7400 Page |@7401 2", "line 1680+160 Page |@1 2"}));
}

// Shrink to fit moves a specific position, not a centre-on-position, and only once however often the
// line prints.
TEST(TextInstr, ScalingMovesASpecificPositionOnce) {
    using A = IOTextChunkClass;
    TextRig rig;
    rig.GetReport().SetScale(true);
    rig.GetReport().SetScaleFactor(0.8f);
    TextLine line(
        make(attr(A::SpecificPosition, 2000), lit("At"), attr(A::CenterOnPosition, 2000), lit("AB")));
    rig.Print(line);
    // The same object and record print again. Scaled a second time, the position would be 1600 *
    // 0.8 = 1280.
    rig.Print(line);
    EXPECT_EQ(rig.Printer().Events(), (Events{"page 1 portrait", "line 2000+160 @1600 At|@1900 AB",
                                              "line 1840+160 @1600 At|@1900 AB"}));
    // The scaled position is stored in the record itself, so a later print starts from 1600 and
    // must not scale it again.
    EXPECT_EQ(line.record->m_textChunks[0]->GetPosition(), 1600);
    EXPECT_EQ(line.record->m_textChunks[2]->GetPosition(), 2000);
}

// A header line on every page of a shrunk design: the same positions and fonts on every page, and
// its first group, which comes before any attribute change, at the left edge although the line
// ends with a right-justified group.
TEST(TextInstr, AScaledHeaderLineIsTheSameOnEveryPage) {
    using A = IOTextChunkClass;
    RecordingPrinter printer(8000, 2000);
    const short bigFont = [] {
        std::unique_ptr<xpf_font_spec> spec = xpf_fs_construct(xpf_font_default(0));
        spec->point_size = 20;
        spec->point_width = 20;
        return xpf_fs_font_num(*spec);
    }();
    auto title = attr(A::SpecificPosition, 3000);
    title->SetFont(bigFont);
    TextLine header(
        make(lit("Company"), std::move(title), lit("Mid"), attr(A::RightJustified), lit("Right")));
    IOBlankInstrClass bodyBlank;
    StmtDes design;
    // Even at a shrunk height of 128, forty lines need more than two pages of 2000, so the header
    // appears at least three times.
    for (int i = 0; i < 40; ++i) {
        auto blank = std::make_unique<BlankInstrClass>();
        blank->SetIOInstr(&bodyBlank);
        design.AppendInstruction(std::move(blank));
    }
    {
        Report report(printer.Number());
        report.InitReport(true, false, false, true, 1, false);
        report.SetFont(xpf_font_default(printer.Number()));
        report.SetDesignInfo(&design, nullptr, nullptr);
        auto list = std::make_unique<Report::InstrList>();
        // The print object alone moves to the report. Its record and chunks stay in header, which
        // outlives the report's scope.
        list->push_back(std::move(header.object));
        report.SetHeader(std::move(list));
        report.SetScale(true);
        report.SetScaleFactor(0.8f);
        // Has to follow SetScaleFactor, since ScaleFont works with that factor.
        report.SetFont(report.ScaleFont(report.GetFont()));
        auto& body = design.GetInstructions();
        for (std::size_t k = 0; k < body.size(); ++k) {
            design.SetCurrentInstruction(static_cast<int>(k));
            body[k]->Print(&design, nullptr, nullptr, &report);
        }
        report.TerminateReport();
    }
    // The report font shrinks to 8 points (80 a character), the title's own font to 16 points; the
    // title's position to 2400.
    std::vector<std::string> headers;
    std::vector<std::vector<short>> fonts;
    const auto& events = printer.Backend().events();
    // The event after a new page is that page's header line. The loop stops one short of the end
    // because it reads i + 1.
    for (std::size_t i = 0; i + 1 < events.size(); ++i) {
        if (events[i].kind == platform::print::PrintEvent::Kind::NewPage) {
            std::string text;
            std::vector<short> lineFonts;
            for (const auto& f : events[i + 1].line.fields) {
                text += "[" + std::to_string(f.textX) + " " + f.field.text + "]";
                lineFonts.push_back(f.field.font);
            }
            headers.push_back(text);
            fonts.push_back(lineFonts);
        }
    }
    ASSERT_GE(headers.size(), 3u);
    for (std::size_t p = 0; p < headers.size(); ++p) {
        SCOPED_TRACE(p + 1);
        // "Right" is 5 * 80 = 400 wide and starts at 7600. "Company" at 0 shows that the right
        // alignment ending one page does not carry over to the next.
        EXPECT_EQ(headers[p], "[0 Company][2400 Mid][7600 Right]");
        // Fonts are compared by number: one shrunk again on a later page would differ from the
        // first page's.
        EXPECT_EQ(fonts[p], fonts.front());
    }
    std::unique_ptr<xpf_font_spec> titleFont = xpf_fs_construct(fonts.front()[1]);
    EXPECT_EQ(titleFont->point_size, 16);
}

// The design listing of a Text instruction on an entity-comparison design, in the text rendering.
TEST(TextInstr, DesignListing) {
    using A = IOTextChunkClass;
    auto bold = lit("Statement of ");
    bold->SetFontCharacteristic(ZVFontBold);
    auto company = field(100);
    auto sales = field(kAccumulatorTextField);
    sales->SetAccumName("Sales");
    sales->SetAccumColumnType(ColumnUnits);
    sales->SetUnitsDecimalPlaces(2);
    sales->SetECPrefixGrpName("WEST");
    sales->SetCloseUpSpace(1);
    auto invalid = lit("?");
    // 7 is no valid chunk type. The listing reports it with an error line that has no item number.
    invalid->SetTextChunkType(7);
    TextLine line(make(attr(A::SpecificPosition, 1500), std::move(bold), std::move(company), std::move(sales),
                       attr(A::RightJustified), lit("Page "), field(113), std::move(invalid)));
    auto record = std::make_unique<IOStmtDes>();
    record->SetEntityCompStmtFlag(1);
    std::unique_ptr<StmtDes> design = IOStmtDes::CreateProcessObject(std::move(record));

    std::ostringstream rendering;
    // The backend writes into the stream by reference, so the stream is declared first and
    // outlives the printer.
    const short printer =
        platform::print::open_printer(std::make_unique<platform::print::TextBackend>(rendering),
                                      platform::print::PageSetup::printable(8000, 4000));
    {
        // The inner scope ends the report before its printer is closed.
        Report report(printer);
        report.SetFont(xpf_font_default(printer));
        report.InitReport(false, false, false, true, 1, false);
        line.object->PrintData(&report, design.get(), nullptr, 5);
    }
    platform::print::close_printer(printer);

    const std::string expected = "=== page 1 (portrait 8000x4000) ===\n"
                                 "5 - Text Instruction\n"
                                 "   1 - Alignment = Specific position: 1.500000 inches\n"
                                 "     1 - Text = \"Statement of \"\n"
                                 "        Font Characteristic =               Bold\n"
                                 "     2 - Text field = <Company name>\n"
                                 "        Close up space in text field?       No\n"
                                 "     3 - Text field = <Sales>\n"
                                 "        Column type =                       Units\n"
                                 "        Number of decimal places =          2\n"
                                 "        Entity comparison prefix group =    WEST\n"
                                 "        Close up space in text field?       Yes\n"
                                 "   2 - Alignment = Right justified\n"
                                 "     1 - Text = \"Page \"\n"
                                 "     2 - Text field = <Page number>\n"
                                 "        Close up space in text field?       No\n"
                                 "     Error - This text segment has an invalid type.\n"
                                 "End of Text Instruction\n";
    EXPECT_EQ(rendering.str(), expected);
}

} // namespace
