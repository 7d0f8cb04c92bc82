/*
 * Checks how a statement design passes between its stored records and the editor's lines. The
 * round-trip tests build a design with DesignBuilder, write it to disk, open it in a DesignWindow,
 * look at the model, save it and read the result back through IOStmtDes. The helpers at the top
 * turn the model's links and the records' ids into sets of short strings, so a whole design's
 * contributions compare in one expectation. A save copies the lists as read until SetModified has
 * been called and renumbers them afterwards, so the order of SetModified and WriteDesign matters
 * throughout.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "editor/amount_instr.h"
#include "editor/blank_instr.h"
#include "editor/column_instr.h"
#include "editor/design_model.h"
#include "editor/design_window.h"
#include "editor/text_instr.h"
#include "editor/total_instr.h"
#include "model/io_stmt_des.h"
#include "platform/core/message_box.h"
#include "platform/core/shared_file.h"
#include "platform/core/text.h"
#include "tests/editor/editor_fixture.h"

namespace {

using editortest::EditorTest;
using testsupport::CellContributions;
using testsupport::ChunkSpec;
using testsupport::Contribution;
using testsupport::DesignBuilder;
using testsupport::record_bytes;

// Raw pointers in list order, so a position in this vector is the line index that links_of prints.
// The model keeps ownership: the result must not be used after a line has been removed.
std::vector<Instr*> lines_of(DesignModel& model) {
    std::vector<Instr*> lines;
    for (const std::unique_ptr<Instr>& line : model.GetLines()) {
        lines.push_back(line.get());
    }
    return lines;
}

// The sign comes from the flag alone, so share(false, 0.5) gives "-0.50"; a negative percent would
// print a second sign. Two decimals make percentages comparable as text.
std::string share(bool add, double percent) {
    return platform::format("%c%.2f", add ? '+' : '-', percent);
}

// Every link the totals of `model` hold, by line index: "5 <- 3 +1.00" for a whole line,
// "5[2] <- 2[1] +1.00" for a cell.
std::set<std::string> links_of(DesignModel& model) {
    const std::vector<Instr*> lines = lines_of(model);
    // Links name their contributor by address, so its index has to be searched for. A contributor
    // that is not in the list gives lines.size(), an index no line has, so such a link shows up as
    // a mismatch instead of vanishing.
    auto at = [&](const Instr* line) {
        return static_cast<int>(std::find(lines.begin(), lines.end(), line) - lines.begin());
    };
    std::set<std::string> links;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Links are read from the receiving side, so lines of other kinds have nothing to report
        // here, even when they contribute.
        const auto* total = dynamic_cast<const TotalInstr*>(lines[i]);
        if (total == nullptr) {
            continue;
        }
        for (const TotalLineLink& link : total->LineLinks()) {
            links.insert(platform::format("%zu <- %d %s", i, at(link.contributor),
                                          share(link.add, link.percent).c_str()));
        }
        for (int cell = 0; cell < total->SlotCount(); ++cell) {
            for (const TotalCellLink& link : total->CellLinks(cell)) {
                links.insert(platform::format("%zu[%d] <- %d[%d] %s", i, cell, at(link.contributor),
                                              link.contributorCell, share(link.add, link.percent).c_str()));
            }
        }
    }
    return links;
}

std::string stored(const std::string& who, const std::vector<std::unique_ptr<IOTotalIDClass>>& ids,
                   std::set<std::string>& out) {
    for (const std::unique_ptr<IOTotalIDClass>& id : ids) {
        out.insert(platform::format("%s (%u, %u, %u, %.2f)", who.c_str(), id->GetTotalInstructionID(),
                                    id->GetTotalCellID(), id->GetSubtractFromTotalFlag(), id->GetPercent()));
    }
    return who;
}

// Every stored contribution of a body: "2 (4, 0, 0, 1.00)" in a line's own list, "3[1] (...)" in a
// cell's.
std::set<std::string> stored_ids(const IOStmtDes& design) {
    // The records are read from the contributing side, the reverse of links_of: amounts and totals
    // can both feed a total, and other kinds of line are passed over.
    std::set<std::string> ids;
    for (std::size_t i = 0; i < design.m_body.size(); ++i) {
        const std::string line = std::to_string(i);
        if (const auto* amount = dynamic_cast<const IOAmountInstrClass*>(design.m_body[i].get())) {
            stored(line, amount->m_totalIDs, ids);
            for (std::size_t j = 0; j < amount->m_amountCells.size(); ++j) {
                stored(line + "[" + std::to_string(j) + "]", amount->m_amountCells[j]->m_totalIDs, ids);
            }
        } else if (const auto* total = dynamic_cast<const IOTotalInstrClass*>(design.m_body[i].get())) {
            stored(line, total->m_totalIDs, ids);
            for (std::size_t j = 0; j < total->m_totalCells.size(); ++j) {
                stored(line + "[" + std::to_string(j) + "]", total->m_totalCells[j]->m_totalIDs, ids);
            }
        }
    }
    return ids;
}

// A record's bytes without its stored contributions.
std::string bytes_without_ids(const IOInstrClass& record) {
    // Ids hold line numbers, which change when a line is inserted, so they have to go before two
    // records can be compared. The work is done on a copy to leave the caller's record intact.
    std::unique_ptr<IOInstrClass> copy;
    if (const auto* amount = dynamic_cast<const IOAmountInstrClass*>(&record)) {
        copy = std::make_unique<IOAmountInstrClass>(*amount); // copies feed no totals
    } else if (const auto* total = dynamic_cast<const IOTotalInstrClass*>(&record)) {
        auto totalCopy = std::make_unique<IOTotalInstrClass>(*total);
        for (const std::unique_ptr<IOTotalCellClass>& cell : totalCopy->m_totalCells) {
            cell->m_totalIDs.clear();
        }
        copy = std::move(totalCopy);
    } else {
        return record_bytes(record);
    }
    return record_bytes(*copy);
}

// Reads the file without a window, so the expectations see what is stored and not what the editor
// makes of it. Callers check for null before using the result.
std::unique_ptr<IOStmtDes> read_back(const std::string& name) {
    return IOStmtDes::ReadStmtDes(name, false, nullptr, false);
}

// Each entry is name, start and width, so the columns cover 0 to 2500, 3000 to 4400 and 4500 to
// 5900 without touching. Their number decides how many cells a renumbered amount or total gets.
const std::vector<testsupport::ColumnSpec> kThreeColumns{
    {"ATITLE", 0, 2500}, {"ACRACT", 3000, 1400}, {"ACRBAL", 4500, 1400}};
// One cell without contributions for each of kThreeColumns; the two have to keep the same count.
const CellContributions kThreeEmptyCells(3);

// A column line, amounts A and B, total T1 (A added, B subtracted at half), a blank, total T2 (T1
// added, cell 1 of B into cell 2 of T2) and the closing blank.
DesignBuilder linked_design() {
    // By index: column 0, A 1, B 2, T1 3, blank 4, T2 5, closing blank 6. The ids below are {total
    // line, total cell, subtract flag, percent} with these indexes written out, so adding or
    // moving a line here means changing them, kLinkedDesignLinks and the tests' expected ids.
    DesignBuilder b;
    b.Column(kThreeColumns)
        .Amount({{3, 0, 0, 1.0}}, kThreeEmptyCells, "A")
        .Amount({{3, 0, 1, 0.5}}, {{}, {{5, 2, 0, 1.0}}, {}}, "B")
        .Total({{5, 0, 0, 1.0}}, kThreeEmptyCells, "T1")
        .Blank()
        .Total({}, kThreeEmptyCells, "T2")
        .Blank();
    return b;
}

// The same contributions seen from the totals: B's {3, 0, 1, 0.5} becomes "3 <- 2 -0.50", and the
// {5, 2, 0, 1.0} in B's cell 1 becomes "5[2] <- 2[1] +1.00".
const std::set<std::string> kLinkedDesignLinks{"3 <- 1 +1.00", "3 <- 2 -0.50", "5 <- 3 +1.00",
                                               "5[2] <- 2[1] +1.00"};

// Reading makes the links of the stored ids; numbering writes them back under the new line numbers,
// and every other field of every record is kept.
TEST_F(EditorTest, ReadingAndNumberingRoundTripTheContributions) {
    // `links` is expected right after opening, `stored` in the file after the save.
    struct Case {
        const char* what;
        std::function<DesignBuilder()> design;
        std::set<std::string> links;
        bool insertBlankBeforeLine1;
        std::set<std::string> stored;
    };
    const Case cases[] = {
        {"a blank put before the first amount moves every total down by one",
         linked_design,
         kLinkedDesignLinks,
         true,
         {"2 (4, 0, 0, 1.00)", "3 (4, 0, 1, 0.50)", "3[1] (6, 2, 0, 1.00)", "4 (6, 0, 0, 1.00)"}},
        {"line 2 subtracts from the total at line 4, and its cell 1 from the total's cell 3",
         [] {
             // By index: column 0, amounts 1 and 2, blank 3, total 4, closing blank 5. Nothing is
             // inserted in this case, so the ids must come back with the numbers they had.
             DesignBuilder b;
             b.Column({{"ATITLE", 0, 2500},
                       {"ACRACT", 3000, 1000},
                       {"ACRBAL", 4100, 1000},
                       {"ACRBUD", 5200, 1000}})
                 .Amount({}, CellContributions(4))
                 .Amount({{4, 0, 1, 1.0}}, {{}, {{4, 3, 1, 0.25}}, {}, {}})
                 .Blank()
                 .Total({}, CellContributions(4))
                 .Blank();
             return b;
         },
         {"4 <- 2 -1.00", "4[3] <- 2[1] -0.25"},
         false,
         {"2 (4, 0, 1, 1.00)", "2[1] (4, 3, 1, 0.25)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DesignBuilder built = c.design();
        ASSERT_EQ(built.Write("Linked"), IOStmtDes::kDesOk);
        DesignWindow* window = Open("Linked");
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(links_of(*window->GetModel()), c.links);

        DesignModel::Lines& lines = window->GetModel()->GetLines();
        if (c.insertBlankBeforeLine1) {
            // The blank lands at index 1, so A moves to 2, B to 3, T1 to 4 and T2 to 6. The links
            // hold pointers and are unaffected; the stored numbers catch up only when the design
            // is saved.
            lines.insert(std::next(lines.begin()), std::make_unique<BlankInstr>());
        }
        // Without this the save would write the records as read, with the old numbers and without
        // the inserted blank.
        window->SetModified();
        ASSERT_EQ(window->WriteDesign("Renumbered"), 0);
        EXPECT_EQ(window->GetDesignName(), "Renumbered");
        EXPECT_EQ(window->GetTitle(), "Renumbered");

        std::unique_ptr<IOStmtDes> back = read_back("Renumbered");
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(stored_ids(*back), c.stored);
        // The window read its own records from the file, so the builder's are still the originals
        // to compare with.
        const IOStmtDes::InstrList& before = built.Design().m_body;
        const std::size_t shift = c.insertBlankBeforeLine1 ? 1 : 0;
        ASSERT_EQ(back->m_body.size(), before.size() + shift);
        for (std::size_t i = 0; i < back->m_body.size(); ++i) {
            // With the blank inserted, index 2 read back corresponds to 1 before and 7 to 6. Index
            // 1 is the new line, which has no source, so only its type is checked.
            const std::size_t source = i <= 1 || shift == 0 ? i : i - shift;
            if (shift == 1 && i == 1) {
                EXPECT_EQ(back->m_body[i]->InstrType(), BlankInstrType);
                continue;
            }
            EXPECT_EQ(bytes_without_ids(*back->m_body[i]), bytes_without_ids(*before[source]))
                << "line " << i;
        }
        Close(window);
    }
    EXPECT_TRUE(m_boxes.asked().empty());
}

// Stored ids are outside input: an id that names no total below the contributor, or a cell either
// line lacks, is dropped without a message; the other links stay, and a save keeps only them.
TEST_F(EditorTest, StoredIdsThatNameNoTotalBelowAreDropped) {
    struct Case {
        const char* what;
        std::function<void(IOStmtDes&)> plant;
    };
    // Makes a function that appends one id to a line's own list. It captures by value because it
    // runs after `whole` has returned. The line must be an amount or a total: for another kind the
    // reference cast throws std::bad_cast.
    auto whole = [](std::size_t line, Contribution c) {
        return [line, c](IOStmtDes& design) {
            auto* record = design.m_body[line].get();
            auto id = std::make_unique<IOTotalIDClass>(c.total, c.cell, c.subtract, c.percent);
            if (auto* amount = dynamic_cast<IOAmountInstrClass*>(record)) {
                amount->m_totalIDs.push_back(std::move(id));
            } else {
                dynamic_cast<IOTotalInstrClass&>(*record).m_totalIDs.push_back(std::move(id));
            }
        };
    };
    // The indexes are those of linked_design, whose last line is 6: 4 is the blank, 3 is T1 and 5
    // is T2.
    const Case cases[] = {
        {"past the end", whole(1, {99, 0, 0, 1.0})},
        {"at a blank line", whole(1, {4, 0, 0, 1.0})},
        {"at the contributor itself", whole(3, {3, 0, 0, 1.0})},
        {"at a total above the contributor", whole(5, {3, 0, 0, 1.0})},
        {"at a cell the total lacks",
         [](IOStmtDes& design) {
             // T1 has cells 0 to 2, so the line named by this id exists but its cell 7 does not.
             dynamic_cast<IOAmountInstrClass&>(*design.m_body[1])
                 .m_amountCells[0]
                 ->m_totalIDs.push_back(std::make_unique<IOTotalIDClass>(3, 7, 0, 1.0));
         }},
        {"from a cell beyond the contributor's slots",
         [](IOStmtDes& design) {
             // A already has three cells, so this one becomes cell 3, with no column behind it.
             // Its target, cell 0 of T2, exists, so only the contributor's side makes the id
             // invalid.
             auto cell = std::make_unique<IOAmountCellClass>();
             cell->m_totalIDs.push_back(std::make_unique<IOTotalIDClass>(5, 0, 0, 1.0));
             dynamic_cast<IOAmountInstrClass&>(*design.m_body[1]).m_amountCells.push_back(std::move(cell));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, so the planted ids do not add up.
        DesignBuilder built = linked_design();
        c.plant(built.Design());
        ASSERT_EQ(built.Write("Planted"), IOStmtDes::kDesOk);
        DesignWindow* window = Open("Planted");
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(links_of(*window->GetModel()), kLinkedDesignLinks);
        // Needed for the ids to be rebuilt from the links; an unmodified save would copy the
        // planted id back into the file.
        window->SetModified();
        ASSERT_EQ(window->WriteDesign("Planted"), 0);
        Close(window);
        std::unique_ptr<IOStmtDes> back = read_back("Planted");
        ASSERT_NE(back, nullptr);
        // No line has moved, so these are exactly the ids linked_design started with.
        EXPECT_EQ(stored_ids(*back), (std::set<std::string>{"1 (3, 0, 0, 1.00)", "2 (3, 0, 1, 0.50)",
                                                            "2[1] (5, 2, 0, 1.00)", "3 (5, 0, 0, 1.00)"}));
    }
    EXPECT_TRUE(m_boxes.asked().empty());
}

// An unmodified design is written from the lists as read, byte for byte, however far its records
// are from what the editor would make of them; the first numbering then rebuilds them.
TEST_F(EditorTest, AnUnmodifiedSaveWritesTheFileAsRead) {
    // Body indexes: column 0, amounts 1 and 2, texts 3 to 5, total 6, page break 7, blank 8. The
    // cell counts 1, 5 and 2 do not match three columns and the texts have heads without runs or
    // runs without a head, so a rebuild would show in the bytes.
    DesignBuilder b;
    b.Header()
        .Text({ChunkSpec::Head(1), ChunkSpec::Literal("Title")})
        .Blank()
        .Footer()
        .Image("logo.bmp", 2)
        .Blank()
        .Body()
        .Column(kThreeColumns)
        .Amount({}, CellContributions(1), "fewer cells")
        .Amount({}, CellContributions(5), "more cells")
        .Text({ChunkSpec::Head(0), ChunkSpec::Head(3, 2000), ChunkSpec::Literal("after an empty head")})
        .Text({ChunkSpec::Head(0), ChunkSpec::Literal("before a trailing head"), ChunkSpec::Head(2)})
        .Text({ChunkSpec::Literal("leading run"), ChunkSpec::Field(3)})
        .Total({}, CellContributions(2), "fewer total cells")
        .Page()
        .Blank();
    ASSERT_EQ(b.Write("AsRead"), IOStmtDes::kDesOk);
    const std::string original = testsupport::readBytes(DesignPath("AsRead"));
    // Two empty reads would compare equal and prove nothing.
    ASSERT_FALSE(original.empty());

    DesignWindow* window = Open("AsRead");
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->GetModel()->GetLines().size(), 9U);
    ASSERT_EQ(window->WriteDesign("Copy"), 0);
    EXPECT_EQ(testsupport::readBytes(DesignPath("Copy")), original);

    // Numbering gives every amount and total one cell a column, and every text element a head and
    // a run.
    window->SetModified();
    ASSERT_EQ(window->WriteDesign("Numbered"), 0);
    Close(window);
    std::unique_ptr<IOStmtDes> back = read_back("Numbered");
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->m_body.size(), 9U);
    // One cell grows to three, five are cut to three, and the total's two grow to three.
    EXPECT_EQ(dynamic_cast<IOAmountInstrClass&>(*back->m_body[1]).m_amountCells.size(), 3U);
    EXPECT_EQ(dynamic_cast<IOAmountInstrClass&>(*back->m_body[2]).m_amountCells.size(), 3U);
    EXPECT_EQ(dynamic_cast<IOTotalInstrClass&>(*back->m_body[6]).m_totalCells.size(), 3U);
    // Reduces a text line to its chunk types; against the design above, 2 is a head, 0 a literal
    // and 1 a field.
    auto types = [&](std::size_t line) {
        std::vector<short> kinds;
        for (const auto& chunk : dynamic_cast<IOTextInstrClass&>(*back->m_body[line]).m_textChunks) {
            kinds.push_back(chunk->GetTextChunkType());
        }
        return kinds;
    };
    // The first head has no run after it and is dropped, so the one left must be the head at 2000.
    EXPECT_EQ(types(3), (std::vector<short>{2, 0}));
    EXPECT_EQ(dynamic_cast<IOTextInstrClass&>(*back->m_body[3]).m_textChunks[0]->GetPosition(), 2000);
    // Here the head at the end has no run and goes.
    EXPECT_EQ(types(4), (std::vector<short>{2, 0}));
    // This text began without a head, so one is put in front: literal, field becomes head,
    // literal, field.
    EXPECT_EQ(types(5), (std::vector<short>{2, 0, 1}));
    EXPECT_EQ(back->m_header.size(), 2U);
    EXPECT_EQ(back->m_footer.size(), 2U);
    EXPECT_TRUE(m_boxes.asked().empty());
}

// A new design holds two blank lines; written unchanged it stores an empty body, which opens as one
// blank line. The first change marks the title once.
TEST_F(EditorTest, ANewDesignHasTwoBlankLinesAndSavesAnEmptyBody) {
    // Opened as new, the design takes the given title but has no design name until it is first
    // saved.
    DesignWindow* window = Open("Statement 1", true);
    ASSERT_NE(window, nullptr);
    DesignModel::Lines& lines = window->GetModel()->GetLines();
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_TRUE(std::all_of(lines.begin(), lines.end(),
                            [](const auto& line) { return line->Kind() == Instr::kBlank; }));
    EXPECT_EQ(window->GetCurrent(), lines.begin());
    EXPECT_EQ(window->GetAnchor(), lines.begin());
    EXPECT_EQ(window->GetLineNumber(), 1);
    EXPECT_EQ(window->GetCaretPosition(), 0);
    EXPECT_EQ(window->GetMode(), DesignWindow::kIdle);
    EXPECT_EQ(Pane(editortest::kLinePane), "1 ");
    EXPECT_EQ(window->GetTitle(), "Statement 1");
    EXPECT_EQ(window->GetDesignName(), "");
    EXPECT_FALSE(window->IsModified());

    // SetModified has not been called, so the empty lists behind the two blank lines are what gets
    // written. The save also gives the design the name that the later titles show.
    ASSERT_EQ(window->WriteDesign("Fresh"), 0);
    std::unique_ptr<IOStmtDes> back = read_back("Fresh");
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->m_body.empty());

    window->SetModified();
    // The second call must not add another star.
    window->SetModified();
    EXPECT_EQ(window->GetTitle(), "Fresh*");
    Close(window);

    DesignWindow* reopened = Open("Fresh");
    ASSERT_NE(reopened, nullptr);
    ASSERT_EQ(reopened->GetModel()->GetLines().size(), 1U);
    EXPECT_EQ(reopened->CurrentLine()->Kind(), Instr::kBlank);
    EXPECT_EQ(reopened->GetDesignName(), "Fresh");
    Close(reopened);
    EXPECT_TRUE(m_boxes.asked().empty());
}

// The line pane shows the line number and the current line's type word.
TEST_F(EditorTest, TheLinePaneShowsTheCurrentLine) {
    ASSERT_EQ(linked_design().Write("Panes"), IOStmtDes::kDesOk);
    DesignWindow* window = Open("Panes");
    ASSERT_NE(window, nullptr);
    // These numbers count from 1, so 4 is T1 at index 3. A blank line has no type word, which
    // leaves the number and one space.
    const std::pair<int, const char*> expected[] = {
        {1, "1  column"}, {2, "2  amount"}, {4, "4  total"}, {5, "5 "}};
    for (const auto& [line, text] : expected) {
        auto it = std::next(window->GetModel()->GetLines().begin(), line - 1);
        // Current line and anchor are the same, so one line is selected.
        window->SetCurrentLine(it, it);
        window->UpdateStatusLine();
        EXPECT_EQ(Pane(editortest::kLinePane), text);
    }
    show_status_message("Select a total");
    // In this mode ClearStatusMessage leaves the prompt standing; once the mode is idle again the
    // same call empties the pane.
    window->SetMode(DesignWindow::kAssignTotals);
    window->ClearStatusMessage();
    EXPECT_EQ(Pane(0), "Select a total");
    window->SetMode(DesignWindow::kIdle);
    window->ClearStatusMessage();
    EXPECT_EQ(Pane(0), "");
    Close(window);
}

// A design that cannot be read opens as one blank line titled after its file, but without its name:
// a save cannot write over the file, which stays as it was.
TEST_F(EditorTest, ADesignThatCannotBeReadKeepsNoName) {
    ASSERT_EQ(linked_design().Write("Whole"), IOStmtDes::kDesOk);
    const std::string whole = testsupport::readBytes(DesignPath("Whole"));
    // "Cut" is damaged, while "Held" is a whole file that another writer has open during the read.
    testsupport::writeBytes(DesignPath("Cut"), whole.substr(0, whole.size() / 2));
    ASSERT_EQ(linked_design().Write("Held"), IOStmtDes::kDesOk);

    struct Case {
        const char* name;
        bool held;
        // Boxes shown by the reading itself, before the window's own: "Cut" gives two in all,
        // "Held" one.
        std::size_t libraryBoxes;
    };
    for (const Case& c : {Case{"Cut", false, 1}, Case{"Held", true, 0}}) {
        SCOPED_TRACE(c.name);
        // A new recorder for each pass, so the count starts at zero.
        testsupport::ScriptedMessageBox boxes;
        boxes.allowUnscripted();
        // Taken before the writer opens the file, and compared after it has let go, so the test's
        // own reads never meet the held file.
        const std::string before = testsupport::readBytes(DesignPath(c.name));
        // Declared outside the `if` because the file has to stay held until Open has returned.
        std::optional<platform::SharedFile> writer;
        if (c.held) {
            writer = platform::SharedFile::openUpdate(DesignPath(c.name), false);
            ASSERT_TRUE(writer);
        }
        DesignWindow* window = Open(c.name);
        writer.reset();
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(boxes.asked().size(), c.libraryBoxes + 1);
        EXPECT_EQ(boxes.lastText(), "An error occurred while reading the design.");
        // The style carries other bits besides the icon, so only the icon bits are compared.
        EXPECT_EQ(boxes.asked().back().style & MB_ICONMASK, MB_ICONINFORMATION);
        ASSERT_EQ(window->GetModel()->GetLines().size(), 1U);
        EXPECT_EQ(window->CurrentLine()->Kind(), Instr::kBlank);
        EXPECT_EQ(window->GetTitle(), c.name);
        EXPECT_EQ(window->GetDesignName(), "");
        Close(window);
        EXPECT_EQ(testsupport::readBytes(DesignPath(c.name)), before);
    }
}

// The header and footer lists go through a model and come back as they were.
TEST_F(EditorTest, HeaderLinesComeBackAsLoaded) {
    DesignBuilder b;
    b.Header()
        .Text({ChunkSpec::Head(1), ChunkSpec::Literal("Company "), ChunkSpec::Field(3)})
        .Image("logo.bmp", 1)
        .Blank(12);
    IOStmtDes& design = b.Design();
    // The addresses are kept as well as the bytes: the same record objects must come back in the
    // same order, not equal copies.
    std::vector<IOInstrClass*> records;
    std::vector<std::string> bytes;
    for (const auto& record : design.m_header) {
        records.push_back(record.get());
        bytes.push_back(record_bytes(*record));
    }
    DesignModel model(nullptr);
    model.LoadHeaderFooter(design.m_header);
    ASSERT_EQ(model.GetLines().size(), 3U);
    // Flushes into the list the lines were loaded from; the size check below would catch records
    // being added a second time, six instead of three.
    model.FlushInto(design.m_header);
    // The lines hand their records over, as a header window does when it closes.
    for (const std::unique_ptr<Instr>& line : model.GetLines()) {
        line->DetachIOInstr();
    }
    ASSERT_EQ(design.m_header.size(), records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(design.m_header[i].get(), records[i]);
        EXPECT_EQ(record_bytes(*design.m_header[i]), bytes[i]);
    }
}

} // namespace
