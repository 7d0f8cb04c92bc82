/*
 * Checks how stored instruction records are turned into the objects that print them. A record's
 * CreateProcessObject gives the matching print object with its child objects, SetIOInstr ties the
 * object to its record, and Print then sends output to a report. The building tests compare record
 * addresses to show that each child is bound to the right stored item. The printing tests compare
 * the list of events a recording printer has collected, after the report has been destroyed.
 */
#include <gtest/gtest.h>

#include "engine/amount_instr_class.h"
#include "engine/blank_instr_class.h"
#include "engine/column_instr_class.h"
#include "engine/engine_process_object_factory.h"
#include "engine/image_instr_class.h"
#include "engine/page_break_class.h"
#include "engine/report.h"
#include "engine/stmt_des.h"
#include "engine/text_instr_class.h"
#include "engine/total_instr_class.h"
#include "model/io_amount_instr_class.h"
#include "model/io_blank_instr_class.h"
#include "model/io_column_instr_class.h"
#include "model/io_image_instr_class.h"
#include "model/io_page_break_class.h"
#include "model/io_text_instr_class.h"
#include "model/io_total_instr_class.h"
#include "tests/engine/report_fixture.h"

namespace {

// Compares addresses, so the registered factory has to be the engine's own instance and not merely
// one of the same type.
TEST(EngineProcessObjectFactory, RegisteredWhenTheLibraryLoads) {
    EXPECT_EQ(process_object_factory(), &engine_process_object_factory());
}

TEST(EngineProcessObjectFactory, RecordsBuildTheirPrintObjects) {
    IOPageBreakClass pageBreak;
    IOImageInstrClass image;
    IOBlankInstrClass blank;
    // The returned pointer lives until the end of the full statement, so the cast looks at an
    // object that still exists.
    EXPECT_NE(dynamic_cast<PageBreakClass*>(pageBreak.CreateProcessObject().get()), nullptr);
    EXPECT_NE(dynamic_cast<ImageInstrClass*>(image.CreateProcessObject().get()), nullptr);
    EXPECT_NE(dynamic_cast<BlankInstrClass*>(blank.CreateProcessObject().get()), nullptr);

    // A Column record gives a column per column definition, bound to it, in the record's order.
    IOColumnInstrClass columns;
    // The two definitions are identical in content; only their addresses tell them apart, which is
    // what the order checks below rely on.
    for (int i = 0; i < 2; ++i) {
        columns.m_columnDefs.push_back(std::make_unique<IOColumnDefClass>());
    }
    ProcessObjectPtr object = columns.CreateProcessObject();
    auto* columnObject = dynamic_cast<ColumnInstrClass*>(object.get());
    ASSERT_NE(columnObject, nullptr);
    // The object keeps the address of the record, not a copy, so the record has to outlive it.
    // Here the record is declared first and is therefore destroyed last.
    engine_process_object_factory().SetIOInstr(*object, &columns);
    EXPECT_EQ(columnObject->GetRecord(), &columns);
    ASSERT_EQ(columnObject->GetColumns().size(), 2u);
    EXPECT_EQ(columnObject->GetColumns()[0]->GetRecord(), columns.m_columnDefs[0].get());
    EXPECT_EQ(columnObject->GetColumns()[1]->GetRecord(), columns.m_columnDefs[1].get());

    // A Text record gives an element per stored element, bound to it, in the record's order.
    IOTextInstrClass text;
    text.m_textChunks.push_back(std::make_unique<IOTextChunkClass>("Left"));
    text.m_textChunks.push_back(std::make_unique<IOTextChunkClass>(IOTextChunkClass::RightJustified, 0));
    // SetIOInstr is not called for this one: the chunks must already be bound to their records
    // when CreateProcessObject returns.
    ProcessObjectPtr textObject = text.CreateProcessObject();
    auto* textInstr = dynamic_cast<TextInstrClass*>(textObject.get());
    ASSERT_NE(textInstr, nullptr);
    ASSERT_EQ(textInstr->GetChunks().size(), 2u);
    EXPECT_EQ(textInstr->GetChunks()[0]->GetRecord(), text.m_textChunks[0].get());
    EXPECT_EQ(textInstr->GetChunks()[1]->GetRecord(), text.m_textChunks[1].get());

    // A Total record gives a cell per record cell holding that cell's links, and the whole-line
    // links, each bound to its record.
    IOTotalInstrClass total;
    // Cell 0 gets one link and cell 1 gets two. With unequal counts, links that ended up in the
    // wrong cell would be noticed.
    for (unsigned short cells = 0; cells < 2; ++cells) {
        auto cell = std::make_unique<IOTotalCellClass>();
        for (unsigned short link = 0; link <= cells; ++link) {
            cell->m_totalIDs.push_back(std::make_unique<IOTotalIDClass>(link, cells, 0, 1.0));
        }
        total.m_totalCells.push_back(std::move(cell));
    }
    // A link of the whole line, held in the record's own list and not in a cell. The count of one
    // checked at the end shows that the three cell links were not mixed in with it.
    total.m_totalIDs.push_back(std::make_unique<IOTotalIDClass>(9, 0, 1, 0.5));
    ProcessObjectPtr totalPtr = total.CreateProcessObject();
    auto* totalObject = dynamic_cast<TotalInstrClass*>(totalPtr.get());
    ASSERT_NE(totalObject, nullptr);
    engine_process_object_factory().SetIOInstr(*totalPtr, &total);
    EXPECT_EQ(totalObject->GetRecord(), &total);
    // ASSERT, because the loop below indexes the cells and would run past the end if there were
    // fewer.
    ASSERT_EQ(totalObject->GetCells().size(), 2u);
    for (std::size_t c = 0; c < 2; ++c) {
        EXPECT_EQ(totalObject->GetCells()[c]->GetRecord(), total.m_totalCells[c].get());
        ASSERT_EQ(totalObject->GetCells()[c]->GetLinks().size(), c + 1);
        for (std::size_t l = 0; l <= c; ++l) {
            EXPECT_EQ(totalObject->GetCells()[c]->GetLinks()[l]->GetRecord(),
                      total.m_totalCells[c]->m_totalIDs[l].get());
        }
    }
    ASSERT_EQ(totalObject->GetLinks().size(), 1u);
    EXPECT_EQ(totalObject->GetLinks()[0]->GetRecord(), total.m_totalIDs[0].get());
}

TEST(EngineProcessObjectFactory, AmountRecordsGetTheirPrintObjectWithRangesCellsAndLinks) {
    IOAmountInstrClass amount;
    amount.m_acctRanges.push_back(std::make_unique<IOAcctRangeClass>(0, "1000", "1999"));
    amount.m_acctRanges.push_back(std::make_unique<IOAcctRangeClass>(1, "101000", "102000"));
    // As with the totals, cell c holds c + 1 ranges and c + 1 links, so the sizes expected below
    // are 1 and 2.
    for (int c = 0; c < 2; ++c) {
        auto cell = std::make_unique<IOAmountCellClass>();
        for (int l = 0; l <= c; ++l) {
            cell->m_acctRanges.push_back(std::make_unique<IOAcctRangeClass>(0, "3000", "3999"));
            cell->m_totalIDs.push_back(std::make_unique<IOTotalIDClass>(3, 0, 0, 1.0));
        }
        amount.m_amountCells.push_back(std::move(cell));
    }
    amount.m_totalIDs.push_back(std::make_unique<IOTotalIDClass>(4, 0, 0, 1.0));
    ProcessObjectPtr object = amount.CreateProcessObject();
    // Takes the object through its base type, before the cast has shown what kind it is.
    engine_process_object_factory().SetIOInstr(*object, &amount);
    auto* amountObject = dynamic_cast<AmountInstrClass*>(object.get());
    ASSERT_NE(amountObject, nullptr);
    EXPECT_EQ(amountObject->GetIOInstr(), &amount);
    ASSERT_EQ(amountObject->GetRanges().size(), 2u);
    EXPECT_EQ(amountObject->GetRanges()[1]->GetRecord(), amount.m_acctRanges[1].get());
    ASSERT_EQ(amountObject->GetCells().size(), 2u);
    for (std::size_t c = 0; c < 2; ++c) {
        const AmountCellClass& cell = *amountObject->GetCells()[c];
        EXPECT_EQ(cell.GetRecord(), amount.m_amountCells[c].get());
        ASSERT_EQ(cell.GetRanges().size(), c + 1);
        // Compares the last range of each cell: index 0 in the first cell and index 1 in the
        // second, which would fail if the order were reversed.
        EXPECT_EQ(cell.GetRanges()[c]->GetRecord(), amount.m_amountCells[c]->m_acctRanges[c].get());
        // Cell links are fetched from the amount object by cell index, not from the cell, and come
        // back through a pointer.
        ASSERT_EQ(amountObject->GetCellLinks(static_cast<short>(c))->size(), c + 1);
    }
    ASSERT_EQ(amountObject->GetLinks().size(), 1u);
    EXPECT_EQ(amountObject->GetLinks()[0]->GetRecord(), amount.m_totalIDs[0].get());

    // Above any Column instruction it prints only that it has no columns, in the report's font.
    RecordingPrinter printer;
    {
        // The report lives in its own block so that it is gone before the events are compared, and
        // anything it prints while closing is in the list too.
        Report report(printer.Number());
        report.SetFont(xpf_font_default(printer.Number()));
        // Left empty, so no Column instruction comes before the amount and the message is printed
        // in place of figures.
        StmtDes design;
        object->Print(&design, nullptr, nullptr, &report);
    }
    // No call above starts a page, yet the page event is expected first: printing the first line
    // opens it.
    const std::vector<std::string> expected = {"page 1 portrait",
                                               "line 2000+160 Amount Instruction -- Columns undefined"};
    EXPECT_EQ(printer.Events(), expected);
}

TEST(EngineProcessObjectFactory, PrintObjectsKeepOnlyTheirOwnKindOfRecord) {
    // A page break bound to a blank record keeps none and still breaks; a blank bound to a page
    // break record keeps none and prints a report-font line.
    IOBlankInstrClass blank;
    // Differs from the report font on purpose, so that a line printed with this record's size
    // could be told from one printed without it.
    blank.SetFontSize(30);
    IOPageBreakClass pageBreak;
    pageBreak.SetPrintFooter(0);
    RecordingPrinter printer;
    {
        Report report(printer.Number());
        report.SetFont(xpf_font_default(printer.Number()));
        BlankInstrClass blankObject;
        // Compiles because SetIOInstr accepts instruction records of differing kinds; the mismatch
        // can only be turned away at run time.
        blankObject.SetIOInstr(&pageBreak);
        blankObject.Print(nullptr, nullptr, nullptr, &report);
        PageBreakClass breakObject;
        breakObject.SetIOInstr(&blank);
        breakObject.Print(nullptr, nullptr, nullptr, &report);
        // Shows that the break took effect: this line lands at 2000 again, at the top of page 2,
        // and not further down page 1.
        blankObject.Print(nullptr, nullptr, nullptr, &report);
    }
    // A blank at its record's 30 points would be 480 high.
    const std::vector<std::string> expected = {"page 1 portrait", "line 2000+160", "page 2 portrait",
                                               "line 2000+160"};
    // The height of 160 in both lines matches 10 points, as 30 points would give 480, so neither
    // line used the blank record's size.
    EXPECT_EQ(printer.Events(), expected);
}

} // namespace
