/*
 * Checks the editor's line objects without a window or dialog: the arithmetic between inches and
 * stored values, the cloning of lines, and the building of a model from a list of records. The
 * model tests assemble a design in memory with the builder, hand it to a DesignModel and look at
 * the lines that come out. Lines are found by their place in the list, so the order of the builder
 * calls matters to what follows.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/amount_instr.h"
#include "editor/blank_instr.h"
#include "editor/column_instr.h"
#include "editor/design_model.h"
#include "editor/design_units.h"
#include "editor/image_instr.h"
#include "editor/page_instr.h"
#include "editor/text_instr.h"
#include "editor/total_instr.h"
#include "model/io_stmt_des.h"
#include "tests/support/design_builder.h"

namespace {

using testsupport::CellContributions;
using testsupport::ChunkSpec;
using testsupport::DesignBuilder;
using testsupport::record_bytes;

TEST(DesignUnits, DistancesBecomeRecordValues) {
    // Conversion rounds to the nearest thousandth: 1.0054 gives 1005 and 1.0059 gives 1006. Plain
    // truncation would be risky, since 2.01 has no exact binary form and its product with 1000 can
    // land just below 2010.
    const std::pair<double, long> thousandths[] = {{2.01, 2010},   {0.29, 290},     {1.0059, 1006},
                                                   {1.0054, 1005}, {65.535, 65535}, {0.0, 0}};
    for (const auto& [inches, expected] : thousandths) {
        EXPECT_EQ(inches_to_thousandths(inches), expected) << inches;
    }
    // Every two-decimal distance a dialog accepts is stored as typed.
    for (int hundredths = 0; hundredths <= 9999; ++hundredths) {
        ASSERT_EQ(inches_to_thousandths(hundredths / 100.0), hundredths * 10L) << hundredths;
    }
    // A difference under ten thousandths counts as no change: 504 and 491 against 500 pass as
    // equal, while 510 and 490, exactly ten away, do not.
    EXPECT_FALSE(is_distance_changed(0.504, 500));
    EXPECT_FALSE(is_distance_changed(0.491, 500));
    EXPECT_TRUE(is_distance_changed(0.510, 500));
    EXPECT_TRUE(is_distance_changed(0.490, 500));
    // Fractions are cut off, not rounded (1234.9 gives 1234), and values outside 0 to 65535 stop
    // at the nearer end. The limit has to be applied before the cast, because converting 1e300
    // straight to an integer type is undefined in C++.
    const std::pair<double, std::uint16_t> clamped[] = {{70000.4, 65535}, {-3.0, 0},      {65535.0, 65535},
                                                        {1234.9, 1234},   {1e300, 65535}, {-1e300, 0}};
    for (const auto& [value, expected] : clamped) {
        EXPECT_EQ(clamp_to_u16(value), expected) << value;
    }
    // NaN compares false with every bound, so range checks alone would let it through to the cast.
    EXPECT_EQ(clamp_to_u16(std::nan("")), 0);
    EXPECT_EQ(kMax16BitDistanceInches * 1000, 65535);
}

// A clone is a line of the same kind with an equal record of its own.
TEST(CloneInstr, CopiesTheRecordOfEachKind) {
    // The first seven lines stand in the order of the cases below, which are walked in step with
    // them; the eighth is kept for the slot check after the loop.
    DesignBuilder b;
    b.Column({{"ATITLE", 0, 2500}, {"ACRACT", 3000, 1400}, {"ACRBAL", 4500, 1400}})
        .Amount({}, CellContributions(3), "Sales")
        .Total({}, CellContributions(3), "Total sales")
        .Text({ChunkSpec::Head(4, 3000), ChunkSpec::Literal("Net "), ChunkSpec::Field(1000)})
        .Blank(14)
        .Page(false)
        .Image("logo.bmp", 3)
        .Amount({}, CellContributions(2), "Two cells");
    std::unique_ptr<IOStmtDes> design = b.Take();
    DesignModel model(std::move(design), nullptr);
    struct Case {
        int kind;
        std::function<void(Instr&)> change;
    };
    // Some edits go below the record itself, to a column or a text element, so a clone that shared
    // those parts would alter its source too.
    const Case cases[] = {
        {Instr::kColumn, [](Instr& l) { static_cast<ColumnInstr&>(l).Column(1)->SetWidth(99); }},
        {Instr::kAmount, [](Instr& l) { static_cast<AmountInstr&>(l).Record()->SetSummarizationTitle("x"); }},
        {Instr::kTotal, [](Instr& l) { static_cast<TotalInstr&>(l).Record()->SetTotalOffset(7); }},
        {Instr::kText,
         [](Instr& l) { static_cast<TextInstr&>(l).Elements()[0][1]->SetTextString("Gross "); }},
        {Instr::kBlank, [](Instr& l) { static_cast<BlankInstr&>(l).Record()->SetFontSize(8); }},
        {Instr::kPage, [](Instr& l) { static_cast<PageInstr&>(l).Record()->SetPrintFooter(1); }},
        {Instr::kImage, [](Instr& l) { static_cast<ImageInstr&>(l).Record()->SetName("other.bmp"); }},
    };
    auto line = model.GetLines().begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Instr& source = **line++;
        ASSERT_EQ(source.Kind(), c.kind);
        const std::string before = record_bytes(*source.GetIOInstr());
        std::unique_ptr<Instr> copy = clone_instr(&source);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->Kind(), c.kind);
        ASSERT_NE(copy->GetIOInstr(), nullptr);
        EXPECT_NE(copy->GetIOInstr(), source.GetIOInstr());
        EXPECT_EQ(record_bytes(*copy->GetIOInstr()), before);
        c.change(*copy);
        copy->SetNumber(0);
        // The copy's bytes must differ, or the next check would prove nothing about independence.
        EXPECT_NE(record_bytes(*copy->GetIOInstr()), before);
        EXPECT_EQ(record_bytes(*source.GetIOInstr()), before);
    }
    // The amount line read with two cells has one a column; its clone has as many.
    auto* amount = static_cast<AmountInstr*>(line->get());
    ASSERT_EQ(amount->SlotCount(), 3);
    EXPECT_EQ(static_cast<AmountInstr&>(*clone_instr(amount)).SlotCount(), 3);
    EXPECT_TRUE(static_cast<TextInstr&>(**std::next(model.GetLines().begin(), 3)).HasAccumulatorField());
}

// A record of no kind the editor knows makes no line; ids that name it are dropped and the lines
// after it keep their links.
class ForeignRecord : public IOInstrClass {
public:
    void Read(RecordStream&) override {}
    void Write(RecordStream&) const override {}
    void ReadBorland(RecordStream&) override {}
};

TEST(DesignModelReading, SkipsARecordOfNoKnownKind) {
    DesignBuilder b;
    b.Column({{"ATITLE", 0, 2500}, {"ACRACT", 3000, 1400}})
        .Amount({{2, 0, 0, 1.0}, {3, 0, 1, 1.0}}, CellContributions(2));
    // Counting from 0, this record takes position 2 and the total position 3, the two ids the
    // amount line's links name.
    b.Design().m_body.push_back(std::make_unique<ForeignRecord>());
    b.Total({}, CellContributions(2)).Blank();
    DesignModel model(b.Take(), nullptr);
    ASSERT_EQ(model.GetLines().size(), 4U);
    auto* amount = std::next(model.GetLines().begin())->get();
    auto* total = dynamic_cast<TotalInstr*>(std::next(model.GetLines().begin(), 2)->get());
    ASSERT_NE(total, nullptr);
    ASSERT_EQ(total->LineLinks().size(), 1U);
    EXPECT_EQ(total->LineLinks()[0].contributor, amount);
    // The links differ in their third number, so this shows that the survivor is the one to id 3.
    EXPECT_FALSE(total->LineLinks()[0].add);
    model.FlushToStmtDes();
    EXPECT_EQ(model.GetStmtDes()->m_body.size(), 4U);
}

} // namespace
