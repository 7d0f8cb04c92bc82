/*
 * Checks amount and total lines against the column line that governs them. Cells are matched to
 * columns by position and compared by address, so the tests tell a kept cell from an equal new
 * one. The first two tests bind, rebind and number lines and expect the record's cell list to end
 * up holding the very cells the slots show. The link test moves, drops and remaps a total's links
 * as columns and contributing lines change. The last test takes records away from their lines and
 * compares their bytes after the lines are gone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "editor/amount_instr.h"
#include "editor/column_instr.h"
#include "editor/design_model.h"
#include "editor/instr.h"
#include "editor/total_instr.h"
#include "tests/support/design_builder.h"

namespace {

using testsupport::CellContributions;

// Column i starts at 1000 * i, which is where the 2000 expected of `CellX(2)` comes from. The
// start is narrowed to unsigned short, so a line of more than 66 columns would wrap around.
std::unique_ptr<ColumnInstr> column_line(int columns) {
    auto line = std::make_unique<ColumnInstr>();
    for (int i = 0; i < columns; ++i) {
        auto column = std::make_unique<IOColumnDefClass>();
        column->SetStartingPos(static_cast<unsigned short>(1000 * i));
        line->Record()->m_columnDefs.push_back(std::move(column));
    }
    return line;
}

// The cells of the slots, in order.
template <class Line> std::vector<const void*> slot_cells(const Line& line) {
    std::vector<const void*> cells;
    cells.reserve(static_cast<std::size_t>(line.SlotCount()));
    for (int i = 0; i < line.SlotCount(); ++i) {
        cells.push_back(line.SlotCell(i));
    }
    return cells;
}

// Addresses of the cells a record's list owns, in list order, to be set beside those from
// `slot_cells`. Equal vectors mean the same objects in the same order, not merely equal contents.
template <class List> std::vector<const void*> list_cells(const List& list) {
    std::vector<const void*> cells;
    cells.reserve(list.size());
    for (const auto& cell : list) {
        cells.push_back(cell.get());
    }
    return cells;
}

// The cells follow the governing column's columns by position, and the record's cell list mirrors
// the slots through every change.
TEST(CellSlots, FollowTheGoverningColumns) {
    // The lines below are bound to these through raw pointers. Declared first, the column lines
    // are destroyed last and outlive them.
    std::unique_ptr<ColumnInstr> three = column_line(3);
    std::unique_ptr<ColumnInstr> one = column_line(1);
    AmountInstr amount;
    TotalInstr total;
    total.SetIOInstr(std::make_unique<IOTotalInstrClass>());
    auto check = [&](const char* step, int count) {
        SCOPED_TRACE(step);
        EXPECT_EQ(amount.SlotCount(), count);
        EXPECT_EQ(list_cells(amount.Record()->m_amountCells), slot_cells(amount));
        EXPECT_EQ(total.SlotCount(), count);
        EXPECT_EQ(list_cells(total.Record()->m_totalCells), slot_cells(total));
    };
    amount.SetColumnInstr(three.get());
    total.SetColumnInstr(three.get());
    check("bound to three columns", 3);
    EXPECT_EQ(amount.LastCellIndex(), 2);
    EXPECT_EQ(amount.CellX(2), 2000);
    // Three columns give indexes 0 to 2; an index past them yields 0.
    EXPECT_EQ(amount.CellX(3), 0);

    // Kept as identities: after the insertion at 1, cell 0 must be the same object and the old
    // cell 1 must be found at 2.
    const void* first = amount.SlotCell(0);
    const void* second = amount.SlotCell(1);
    // Only the cells grow here. `three` still has three columns, so the count of 4 shows that
    // `InsertCell` adds one cell and does not count the columns again.
    amount.InsertCell(1, three->Column(1));
    total.InsertCell(1, three->Column(1));
    check("a column inserted at 1", 4);
    EXPECT_EQ(amount.SlotCell(0), first);
    EXPECT_EQ(amount.SlotCell(2), second);

    amount.RemoveCell(3);
    total.RemoveCell(3);
    // Index 7 lies beyond the three cells left and must be ignored; the check still expects 3.
    amount.RemoveCell(7);
    check("the last column removed", 3);

    amount.SetColumnInstr(one.get());
    total.SetColumnInstr(one.get());
    check("bound to one column", 1);
    EXPECT_EQ(amount.SlotCell(0), first);

    amount.SetColumnInstr(nullptr);
    total.SetColumnInstr(nullptr);
    check("no column", 0);
    // Without cells the last index is 0, not -1, so it can't tell an empty line from one with a
    // single cell.
    EXPECT_EQ(amount.LastCellIndex(), 0);
}

// A read record with fewer or more cells than its column line has columns keeps its list as read
// until numbering; numbering gives it one cell a column.
TEST(CellSlots, ReadCellsAreTakenByPosition) {
    // One cell is fewer than the three columns, three match them, and five leave two over.
    for (int cells : {1, 3, 5}) {
        SCOPED_TRACE(cells);
        testsupport::DesignBuilder b;
        b.Column({{"ATITLE", 0, 2000}, {"ACRACT", 3000, 1000}, {"ACRBAL", 4500, 1000}})
            .Amount({}, CellContributions(static_cast<std::size_t>(cells)))
            .Total({}, CellContributions(static_cast<std::size_t>(cells)));
        DesignModel model(b.Take(), nullptr);
        auto& amount = dynamic_cast<AmountInstr&>(**std::next(model.GetLines().begin()));
        auto& total = dynamic_cast<TotalInstr&>(**std::next(model.GetLines().begin(), 2));
        // Taken before the flush, which may change the lists. With five cells read, the list still
        // has five entries while the line shows three slots.
        const std::vector<const void*> readAmount = list_cells(amount.Record()->m_amountCells);
        const std::vector<const void*> readTotal = list_cells(total.Record()->m_totalCells);
        ASSERT_EQ(amount.SlotCount(), 3);
        ASSERT_EQ(total.SlotCount(), 3);
        // Only positions present on both sides can be compared: with one cell read that is slot 0
        // alone, with five it is slots 0 to 2.
        for (int i = 0; i < std::min(cells, 3); ++i) {
            EXPECT_EQ(amount.SlotCell(i), readAmount[static_cast<std::size_t>(i)]);
            EXPECT_EQ(total.SlotCell(i), readTotal[static_cast<std::size_t>(i)]);
        }
        EXPECT_EQ(readAmount.size(), static_cast<std::size_t>(cells));
        model.FlushToStmtDes();
        EXPECT_EQ(list_cells(amount.Record()->m_amountCells), slot_cells(amount));
        EXPECT_EQ(list_cells(total.Record()->m_totalCells), slot_cells(total));
    }
}

// The links of a total follow the lines and columns they come from.
TEST(TotalLinks, FollowTheirLinesAndColumns) {
    std::unique_ptr<ColumnInstr> columns = column_line(4);
    // A second column line of the same size, so that a shift meant for one shows up if it also
    // touches links to the other's line.
    std::unique_ptr<ColumnInstr> others = column_line(4);
    AmountInstr a;
    AmountInstr b;
    a.SetColumnInstr(columns.get());
    b.SetColumnInstr(others.get());
    TotalInstr total;
    total.SetIOInstr(std::make_unique<IOTotalInstrClass>());
    total.SetColumnInstr(columns.get());
    total.AddLineLink({&a, true, 1.0});
    total.AddLineLink({&b, false, 0.5});
    total.AddCellLink({&a, 1, true, 1.0}, 2);
    total.AddCellLink({&a, 2, false, 0.25}, 0);
    total.AddCellLink({&a, 3, true, 1.0}, 3);
    total.AddCellLink({&b, 2, true, 1.0}, 0);
    total.AddCellLink({&a, 0, true, 1.0}, 9); // a cell the total lacks

    // Both start with values other than those expected of b's link, false and 0.5, so the checks
    // prove that the call filled them in.
    bool add = true;
    double percent = 0.0;
    EXPECT_TRUE(total.IsLineContributor(&b, add, percent));
    EXPECT_FALSE(add);
    EXPECT_EQ(percent, 0.5);
    EXPECT_TRUE(total.IsCellContributor(&a, 2, 0, add, percent));
    EXPECT_FALSE(add);
    EXPECT_EQ(percent, 0.25);
    // a's cell 1 does feed the total, but cell 2 of it: the target cell has to match as well as
    // the contributor's.
    EXPECT_FALSE(total.IsCellContributor(&a, 1, 0, add, percent));
    EXPECT_FALSE(total.IsCellContributor(&a, 0, 9, add, percent));
    EXPECT_TRUE(total.CellHasLinks(2));
    EXPECT_FALSE(total.CellHasLinks(1));
    EXPECT_FALSE(total.CellHasLinks(9));

    // Writes a link as the total's cell, the contributor and its cell: "0 a3" is a's cell 3
    // feeding cell 0. Links of one cell keep their order.
    auto cell_link_text = [&]() {
        std::vector<std::string> texts;
        for (int cell = 0; cell < total.SlotCount(); ++cell) {
            for (const TotalCellLink& link : total.CellLinks(cell)) {
                texts.push_back(std::to_string(cell) + (link.contributor == &a ? " a" : " b") +
                                std::to_string(link.contributorCell));
            }
        }
        return texts;
    };
    // A column inserted at 1 of a's column line moves a's cells from 1 on, not b's.
    total.ShiftCellLinks(columns.get(), 1, true);
    // The links were "0 a2", "0 b2", "2 a1" and "3 a3". Only the contributor's cell moves up; the
    // total's own cells 0, 2 and 3 stay, though the total is bound to the same column line.
    EXPECT_EQ(cell_link_text(), (std::vector<std::string>{"0 a3", "0 b2", "2 a2", "3 a4"}));
    // Removing column 3 drops the link from it and moves the later one down.
    total.ShiftCellLinks(columns.get(), 3, false);
    EXPECT_EQ(cell_link_text(), (std::vector<std::string>{"0 b2", "2 a2", "3 a3"}));

    // Pasted copies: a's links go to its copy, links of lines not copied go.
    AmountInstr aCopy(a);
    // The two lists pair up by position. b is in neither, so its line link and its link into cell
    // 0 are dropped.
    total.RemapContributors({&a}, {&aCopy});
    ASSERT_EQ(total.LineLinks().size(), 1U);
    EXPECT_EQ(total.LineLinks()[0].contributor, &aCopy);
    for (int cell = 0; cell < total.SlotCount(); ++cell) {
        for (const TotalCellLink& link : total.CellLinks(cell)) {
            EXPECT_EQ(link.contributor, &aCopy);
        }
    }
    total.RemoveContributor(&aCopy);
    EXPECT_TRUE(total.LineLinks().empty());
    for (int cell = 0; cell < total.SlotCount(); ++cell) {
        EXPECT_TRUE(total.CellLinks(cell).empty());
    }
}

// A detached line hands over its record with every part the record's list holds: the record can
// outlive the line and is written as it was read.
TEST(DetachIOInstr, HandsOverTheRecordWithItsParts) {
    // Five amount cells and one total cell against three columns: both the surplus and the
    // shortage have to come through in the record.
    testsupport::DesignBuilder b;
    b.Column({{"ATITLE", 0, 2000}, {"ACRACT", 3000, 1000}, {"ACRBAL", 4500, 1000}})
        .Amount({}, CellContributions(5))
        .Total({}, CellContributions(1))
        .Text({testsupport::ChunkSpec::Head(0), testsupport::ChunkSpec::Head(2),
               testsupport::ChunkSpec::Literal("kept"), testsupport::ChunkSpec::Head(1)});
    std::unique_ptr<IOStmtDes> design = b.Take();
    std::vector<std::string> bytes;
    for (const std::unique_ptr<IOInstrClass>& record : design->m_body) {
        bytes.push_back(testsupport::record_bytes(*record));
    }
    // Declared outside the block so that the records live on when `lines` is destroyed at its end.
    // The bytes are compared only after that.
    IOStmtDes::InstrList records;
    {
        DesignModel::Lines lines;
        for (const std::unique_ptr<IOInstrClass>& record : design->m_body) {
            lines.push_back(DesignModel::CreateInstr(record.get(), lines));
        }
        // The lines were created on records the design still owned. Emptying its list without
        // deleting leaves the lines as holders, until `DetachIOInstr` passes each record on to
        // `records`.
        empty_without_deleting(design->m_body);
        for (const std::unique_ptr<Instr>& line : lines) {
            records.emplace_back(line->DetachIOInstr());
            EXPECT_EQ(line->GetIOInstr(), nullptr);
        }
    }
    ASSERT_EQ(records.size(), bytes.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(testsupport::record_bytes(*records[i]), bytes[i]) << i;
    }
}

} // namespace
