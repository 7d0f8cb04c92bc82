// Older record versions of the current format and the old (4x) format: what each reads, with which
// defaults for the fields it lacks, and which versions the old-format readers refuse.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "model/instruction_records.h"
#include "tests/model/record_bytes.h"

namespace {

using record_bytes::Builder;
using record_bytes::Bytes;
using record_bytes::failure_reason;
using record_bytes::read_all;
using record_bytes::read_all_4x;

// The fields of a text element from its type to its decimal places, as both formats store them but
// with the characteristics record left to the caller.
Builder& chunk_fields(Builder& b, const Bytes& characteristics) {
    // The 16-bit 1 is the element type and reads back as TextField. The characteristics go in as
    // raw bytes straight after it, since that is the one field the two formats store differently.
    // The order is the record's own, so moving a call shifts every field after it.
    return b.i16(1)
        .raw(characteristics)
        .i16(IOTextChunkClass::SpecificPosition)
        .str("lit")
        .i16(kAccumulatorTextField)
        .i16(1)
        .i16(2500)
        .str("Cash")
        .i16(ColumnPercent)
        .str("Group")
        .i16(3);
}

// Both formats are checked against this one list, so a field read differently by either reader
// shows up here. Its values mirror chunk_fields one for one and must change together with it.
void expect_chunk_fields(const IOTextChunkClass& chunk) {
    EXPECT_EQ(chunk.GetTextChunkType(), IOTextChunkClass::TextField);
    EXPECT_EQ(chunk.GetAlignment(), IOTextChunkClass::SpecificPosition);
    EXPECT_EQ(chunk.GetTextString(), "lit");
    EXPECT_EQ(chunk.GetTextFieldID(), kAccumulatorTextField);
    EXPECT_EQ(chunk.GetCloseUpSpace(), 1);
    EXPECT_EQ(chunk.GetPosition(), 2500);
    EXPECT_EQ(chunk.GetAccumName(), "Cash");
    EXPECT_EQ(chunk.GetAccumColumnType(), ColumnPercent);
    EXPECT_EQ(chunk.GetECPrefixGrpName(), "Group");
    EXPECT_EQ(chunk.GetUnitsDecimalPlaces(), 3);
    // The qualified call asks the characteristics base part of the chunk for the italic flag. That
    // flag comes from the record itself and holds although no font was read.
    EXPECT_TRUE(chunk.FontCharacteristicsClass::IsItalic());
    EXPECT_EQ(chunk.GetFont(), nullptr);
}

// In the current format the characteristics are a 32-bit 1 followed by the 16-bit style flags. The
// old format writes the same flags through chars4x instead.
const Bytes kItalicCharacteristics = Builder().i32(1).i16(ZVFontItalic);

// Both records lack a font, so a null font must come out of the read while all the shared fields
// keep their stored values.
TEST(InstructionRecordVersions, TextElementsOfVersionOneAndOfTheOldFormatHaveNoFont) {
    {
        SCOPED_TRACE("version 1");
        Builder b;
        b.i32(1);
        chunk_fields(b, kItalicCharacteristics);
        IOTextChunkClass chunk;
        read_all(chunk, b);
        expect_chunk_fields(chunk);
    }
    {
        SCOPED_TRACE("old format, any version");
        Builder b;
        // Version 7 is read with the same fields as version 1 elsewhere, because the old-format
        // text element does not refuse by version, unlike the records in
        // RefusedVersionsGiveTheirReasons. The prefix names the class and the suffix after the
        // fields closes the frame.
        b.prefix("IOTextChunkClass").i32(7);
        chunk_fields(b, Builder().chars4x(ZVFontItalic)).suffix();
        IOTextChunkClass chunk;
        read_all_4x(chunk, b);
        expect_chunk_fields(chunk);
    }
}

// A current-format Total of `version`: base part, version, characteristics, the fields up to the
// second title, one empty cell, no ids, and what the version adds.
Bytes total_of_version(std::int32_t version) {
    Builder b;
    // The first 1 is the base part, then comes the version, then 1 and 0 as plain characteristics.
    // After the title and its 10, the 0 and 2 are the underlines before and after, 2 meaning
    // double, and 30 is the total offset. The second title and its indent of 40 are written for
    // every version here, even 0, whereas an old-format total has them from version 2 on.
    b.i32(1).i32(version).i32(1).i16(0).str("Total").i16(10).i16(0).i16(2).i16(1).i16(30).str("Second").i16(
        40);
    b.i32(1).i32(1).i16(4).i32(0); // one total cell of column 4, without ids
    b.i32(0);                      // no total ids
    // Version 3 adds the reverse symbol flag. It is written as 1 so that a value taken from the
    // record differs from the default of 0.
    if (version >= 3) {
        b.i16(1);
    }
    // Version 4 adds three more 16-bit fields after the flag. With zeros in them the total still
    // reads without a font, as the older versions do.
    if (version >= 4) {
        b.i16(0).i16(0).i16(0);
    }
    return b;
}

TEST(InstructionRecordVersions, OlderTotalsReadWithoutTheFieldsTheyLack) {
    struct Case {
        std::int32_t version;
        unsigned short reverseSymbol;
    };
    // Version 2 is the last without the flag, so its record ends after the total ids and 0 is
    // expected; version 3 stores 1 and 1 is expected. Versions 0 to 2 have the same layout apart
    // from the version number itself.
    for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{2, 0}, Case{3, 1}, Case{4, 1}}) {
        SCOPED_TRACE(c.version);
        IOTotalInstrClass total;
        read_all(total, total_of_version(c.version));
        EXPECT_EQ(total.GetTitle(), "Total");
        EXPECT_EQ(total.GetTitle2(), "Second");
        EXPECT_EQ(total.GetIndent2(), 40);
        EXPECT_EQ(total.GetBeforeUnderlineFlag(), 0);
        EXPECT_TRUE(total.DoubleUnderlineAfter());
        EXPECT_EQ(total.GetTotalOffset(), 30);
        // The assertion ends the test on a wrong count, so the element access below it cannot run
        // on an empty list.
        ASSERT_EQ(total.m_totalCells.size(), 1u);
        EXPECT_EQ(total.m_totalCells[0]->GetColumnID(), 4);
        EXPECT_EQ(total.GetReverseSymbolFlag(), c.reverseSymbol);
        EXPECT_EQ(total.GetTotalFont(), nullptr);
    }
}

TEST(InstructionRecordVersions, OlderCurrentFormatRecordsTakeTheirDefaults) {
    {
        SCOPED_TRACE("image of version 0");
        IOImageInstrClass image;
        // Nothing follows the version, so all four values checked below are defaults. Keeping the
        // aspect defaults to true, so it is not enough for a reader to leave everything zero.
        read_all(image, Builder().i32(1).i32(0));
        EXPECT_EQ(image.GetName(), "");
        EXPECT_EQ(image.GetBitmap(), nullptr);
        EXPECT_TRUE(image.GetKeepAspect());
        EXPECT_FALSE(image.GetIsUnderlay());
    }
    for (std::int32_t version : {0, 1}) {
        SCOPED_TRACE("blank of version " + std::to_string(version));
        IOBlankInstrClass blank;
        // Both versions end at the version number and have no font size to read, which gives 0.
        read_all(blank, Builder().i32(1).i32(version));
        EXPECT_EQ(blank.GetFontSize(), 0);
    }
    {
        SCOPED_TRACE("amount of version 1");
        IOAmountInstrClass amount;
        // The two leading 1s are the base part and the amount's own version. The 1 with ZVFontBold
        // is the characteristics record, and three 32-bit zeros end the data. No font follows in
        // version 1, so bold must come from the characteristics while the font stays null.
        read_all(amount, Builder()
                             .i32(1)
                             .i32(1)
                             .i16(0)
                             .i16(1)
                             .str("Cash")
                             .i16(OnlyWhenDebit)
                             .i16(1)
                             .i16(250)
                             .i16(1)
                             .i32(1)
                             .i16(ZVFontBold)
                             .i32(0)
                             .i32(0)
                             .i32(0));
        EXPECT_TRUE(amount.IsSummarized());
        EXPECT_FALSE(amount.ItemizeAtBase());
        EXPECT_EQ(amount.GetSummarizationTitle(), "Cash");
        EXPECT_EQ(amount.GetPrintTest(), OnlyWhenDebit);
        EXPECT_EQ(amount.GetTitleStartingPos(), 250);
        EXPECT_TRUE(amount.IsBold());
        EXPECT_EQ(amount.GetFont(), nullptr);
    }
    {
        SCOPED_TRACE("column definition of version 3");
        IOColumnDefClass column;
        // A column definition has no base part, so its version comes first. The two pairs of 1 and
        // 0 near the middle are two plain characteristics records. The tail is one horizontal
        // total: count 1, version 1, column 0, and an add indicator of 1 that takes 16 bits here
        // but 32 in the old format.
        read_all(column, Builder()
                             .i32(3)
                             .i16(IOColumnDefClass::HorzTotalColumn)
                             .str("")
                             .str("")
                             .str("")
                             .i32(0)
                             .i16(0)
                             .i16(0)
                             .i16(2)
                             .i16(0)
                             .i16(900)
                             .i16(0)
                             .i32(1)
                             .i16(0)
                             .i32(1)
                             .i16(0)
                             .str("")
                             .i16(1)
                             .i16(0)
                             .i16(1)
                             .i32(1)
                             .i32(1)
                             .i16(0)
                             .i16(1));
        EXPECT_TRUE(column.IsTotalColumn());
        EXPECT_EQ(column.GetWidth(), 900);
        ASSERT_EQ(column.m_horzTotals.size(), 1u);
        // Version 3 ends with the horizontal totals, so the draw line flag and both fonts are
        // defaults rather than stored values.
        EXPECT_FALSE(column.GetDrawLine());
        EXPECT_EQ(column.GetHeadingFont(), nullptr);
        EXPECT_EQ(column.GetColumnFont(), nullptr);
    }
    {
        SCOPED_TRACE("page break of a newer version");
        IOPageBreakClass page;
        // The current reader takes a version it does not know and reads the fields it does know,
        // here the footer flag. The old-format reader refuses a page break as soon as its version
        // is 2.
        read_all(page, Builder().i32(1).i32(9).i16(0));
        EXPECT_EQ(page.GetPrintFooter(), 0);
    }
}

// The fields of an amount cell up to its generic field.
Builder& cell_head(Builder& b) {
    // The leading 3 is the column id. The override type decides how the string after it is
    // understood: with AccumulatorOverride the cell counts as an accumulator field cell and "Cash"
    // is its generic override field.
    return b.i16(3)
        .i16(1)
        .i16(NotWhenZero)
        .i16(1)
        .i16(1)
        .i16(IOAmountCellClass::AccumulatorOverride)
        .str("Cash");
}

// These are the budget type, the signed year offset, the expression's name and text, and the
// calculation option. An old-format cell has them from version 2 on. The 4 and the 0 differ from
// the defaults of 1 that a version 1 cell gets, so a skipped field cannot pass for one that was
// read.
Builder& cell_middle(Builder& b) {
    return b.i16(4).i16(-1).str("Ratio").str("[AP1] / 2").i16(0);
}

TEST(InstructionRecordVersions, AmountCellsReadAllFieldsInTheCurrentFormatButNotInTheOld) {
    {
        SCOPED_TRACE("current format, version 2");
        Builder b;
        b.i32(2);
        cell_head(b);
        // Title and indent sit between the calculation option and the two closing 32-bit zeros.
        // The old format goes straight from the option to those zeros, even at the same version
        // number 2.
        cell_middle(b).str("Title").i16(75).i32(0).i32(0);
        IOAmountCellClass cell;
        read_all(cell, b);
        EXPECT_EQ(cell.GetColumnID(), 3);
        EXPECT_TRUE(cell.IsAccumulatorFieldCell());
        EXPECT_EQ(cell.GetGenericOverrideField(), "Cash");
        EXPECT_EQ(cell.GetBudgetType(), 4);
        EXPECT_EQ(cell.GetBudgetYearOffset(), -1);
        EXPECT_EQ(cell.GetExpression(), "[AP1] / 2");
        EXPECT_EQ(cell.GetCalculationOpt(), 0);
        EXPECT_EQ(cell.GetTitle(), "Title");
        EXPECT_EQ(cell.GetIndent(), 75);
    }
    {
        SCOPED_TRACE("old format, version 2");
        Builder b;
        b.prefix("IOAmountCellClass").i32(2);
        cell_head(b);
        cell_middle(b).i32(0).i32(0).suffix();
        IOAmountCellClass cell;
        read_all_4x(cell, b);
        EXPECT_EQ(cell.GetExpressionName(), "Ratio");
        EXPECT_EQ(cell.GetCalculationOpt(), 0);
        // The old record stores neither a title nor an indent, so these are defaults, while the
        // option of 0 above was really read.
        EXPECT_EQ(cell.GetTitle(), "");
        EXPECT_EQ(cell.GetIndent(), 0);
    }
    {
        SCOPED_TRACE("old format, version 1");
        Builder b;
        b.prefix("IOAmountCellClass").i32(1);
        // A version 1 cell goes from the generic field directly to the closing zeros. Budget type
        // and calculation option then become 1, not 0, and the expression stays empty.
        cell_head(b).i32(0).i32(0).suffix();
        IOAmountCellClass cell;
        read_all_4x(cell, b);
        EXPECT_EQ(cell.GetGenericOverrideField(), "Cash");
        EXPECT_EQ(cell.GetBudgetType(), 1);
        EXPECT_EQ(cell.GetCalculationOpt(), 1);
        EXPECT_EQ(cell.GetExpression(), "");
    }
}

TEST(InstructionRecordVersions, OldFormatRecordsReadTheirFields) {
    {
        SCOPED_TRACE("total of version 1 and 2");
        for (std::int32_t version : {1, 2}) {
            Builder b;
            // An instruction read on its own starts at its version, because the list reader takes
            // the class prefix before it; elements such as cells carry their own prefix. The old
            // format also puts the version ahead of the base part, where the current format puts
            // it after.
            b.i32(version).base4x().chars4x(ZVFontUnderline).str("Net").i16(5).i16(1).i16(1).i16(0).i16(20);
            // The second title and its indent exist from version 2 on. Version 1 goes straight to
            // the cell count and gets an empty title and an indent of 0.
            if (version == 2) {
                b.str("Second").i16(60);
            }
            // Each list is a 32-bit count, and each element in it is preceded by a byte of 1 and
            // framed by a prefix and a suffix. This is one cell, of version 1, for column 2.
            b.i32(1).i8(1).prefix("IOTotalCellClass").i32(1).i16(2);
            // The cell's own list holds one id, of version 1, for instruction 8. The 0.25 is
            // stored as a double and has an exact binary form, so the test can compare it for
            // equality.
            b.i32(1).i8(1).prefix("IOTotalIDClass").i32(1).i16(8).i16(0).i16(1).f64(0.25).suffix();
            // Suffixes close from the inside out: the id was closed above, this one closes the
            // cell, and the next line writes an empty list of total ids and then closes the total.
            b.suffix();
            b.i32(0).suffix();
            IOTotalInstrClass total;
            read_all_4x(total, b);
            EXPECT_EQ(total.GetTitle(), "Net");
            EXPECT_TRUE(total.IsUnderline());
            EXPECT_EQ(total.GetTitle2(), version == 2 ? "Second" : "");
            EXPECT_EQ(total.GetIndent2(), version == 2 ? 60 : 0);
            ASSERT_EQ(total.m_totalCells.size(), 1u);
            ASSERT_EQ(total.m_totalCells[0]->m_totalIDs.size(), 1u);
            EXPECT_EQ(total.m_totalCells[0]->m_totalIDs[0]->GetTotalInstructionID(), 8);
            EXPECT_EQ(total.m_totalCells[0]->m_totalIDs[0]->GetPercent(), 0.25);
            EXPECT_EQ(total.GetReverseSymbolFlag(), 0);
        }
    }
    {
        SCOPED_TRACE("page break");
        IOPageBreakClass page;
        read_all_4x(page, Builder().i32(1).base4x().i16(0).suffix());
        EXPECT_EQ(page.GetPrintFooter(), 0);
    }
    {
        SCOPED_TRACE("amount with a range");
        IOAmountInstrClass amount;
        // The 1 after chars4x and a 32-bit zero is the count of account ranges. The single range
        // has a marker byte, its class prefix, version 1, one 16-bit field and its two account
        // numbers. Its suffix must come before the last 32-bit zero, which belongs to the amount
        // again.
        read_all_4x(amount, Builder()
                                .i32(1)
                                .base4x()
                                .i16(1)
                                .i16(0)
                                .str("")
                                .i16(0)
                                .i16(0)
                                .i16(0)
                                .i16(0)
                                .chars4x(0)
                                .i32(0)
                                .i32(1)
                                .i8(1)
                                .prefix("IOAcctRangeClass")
                                .i32(1)
                                .i16(1)
                                .str("1000")
                                .str("1999")
                                .suffix()
                                .i32(0)
                                .suffix());
        ASSERT_EQ(amount.m_acctRanges.size(), 1u);
        EXPECT_EQ(amount.m_acctRanges[0]->GetToAcct(), "1999");
        EXPECT_FALSE(amount.m_acctRanges[0]->IsBaseAccount());
    }
    {
        SCOPED_TRACE("image: the old format has none and reads nothing");
        IOImageInstrClass image;
        // ReadBorland is called directly so that the stream can be inspected afterwards. Four
        // bytes are offered and four must remain, which shows that not even a version number is
        // taken.
        MemoryRecordStream stream(Builder().i32(1));
        image.ReadBorland(stream);
        EXPECT_EQ(stream.Remaining(), 4u);
    }
}

// The old format stores the indicator in 32 bits, but only the low 16 count, and they must equal
// exactly 1. 0x7FFF0001 has a low half of 1 and adds; 0x00010000 is nonzero as a whole but has a
// low half of 0 and does not; 2 does not either.
TEST(InstructionRecordVersions, OldHorizontalTotalKeepsTheLowHalfOfItsAddIndicator) {
    struct Case {
        std::int64_t stored;
        bool add;
    };
    for (const Case& c : {Case{1, true}, Case{0x00010001, true}, Case{0x7FFF0001, true},
                          Case{0x00010000, false}, Case{0, false}, Case{2, false}}) {
        SCOPED_TRACE(c.stored);
        IOHorzTotalInfo term;
        read_all_4x(term, Builder().prefix("IOHorzTotalInfo").i32(1).i16(3).i32(c.stored).suffix());
        EXPECT_EQ(term.GetColumn(), 3);
        EXPECT_EQ(term.GetAdd(), c.add);
    }
}

// Passing the member function picks the format: this helper runs the old-format reader and the
// next one the current reader, over the same kind of bytes, and both return the failure text.
template <class Record> std::string reason_4x(const Bytes& bytes) {
    return failure_reason<Record>(bytes, &Record::ReadBorland);
}

template <class Record> std::string reason(const Bytes& bytes) {
    return failure_reason<Record>(bytes, &Record::Read);
}

// An old-format column definition of `version` with `expression`, up to its prefix group.
Builder column_def_4x(std::int32_t version, const std::string& expression) {
    // The frame is left open on purpose. Version 2 needs only a suffix after this, while version 3
    // needs its horizontal totals first, so the caller finishes the record. The 800 is the width.
    Builder b;
    b.prefix("IOColumnDefClass").i32(version).i16(1).str("").str("Growth").str(expression).i32(0);
    b.i16(0).i16(0).i16(4).i16(0).i16(800).i16(0).chars4x(0).chars4x(0).str("").i16(1).i16(0).i16(1);
    return b;
}

TEST(InstructionRecordVersions, RefusedVersionsGiveTheirReasons) {
    // The read is stored as a function rather than a finished string, so it runs inside the loop,
    // where the trace already names the case.
    struct Case {
        const char* name;
        std::function<std::string()> read;
        std::string reason;
    };
    // Several records stop right after the version, yet the version is the expected reason, so it
    // must be checked before the next field is read. Cases on both sides fix the accepted range:
    // amounts and account ranges refuse 0 and 2, leaving 1. The base part cases use a good page
    // break version, so the failure comes from the part after it. The frame name is checked even
    // before the version.
    const Case cases[] = {
        {"base part version", [] { return reason_4x<IOPageBreakClass>(Builder().i32(1).i32(2).str("Data")); },
         "instruction version number"},
        {"base part filler differing in case",
         [] { return reason_4x<IOPageBreakClass>(Builder().i32(1).i32(1).str("data").i16(1).suffix()); },
         "instruction filler"},
        {"page break", [] { return reason_4x<IOPageBreakClass>(Builder().i32(2).base4x().i16(1).suffix()); },
         "page break instruction version number"},
        {"text", [] { return reason_4x<IOTextInstrClass>(Builder().i32(2).base4x().i32(0).suffix()); },
         "text instruction version number"},
        {"total of version 3", [] { return reason_4x<IOTotalInstrClass>(Builder().i32(3)); },
         "total instruction version number"},
        {"total cell",
         [] { return reason_4x<IOTotalCellClass>(Builder().prefix("IOTotalCellClass").i32(2)); },
         "total cell version number"},
        {"total id", [] { return reason_4x<IOTotalIDClass>(Builder().prefix("IOTotalIDClass").i32(2)); },
         "total id version number"},
        {"blank", [] { return reason_4x<IOBlankInstrClass>(Builder().i32(2).base4x().suffix()); },
         "blank instruction version number"},
        {"amount of version 2", [] { return reason_4x<IOAmountInstrClass>(Builder().i32(2)); },
         "amount instruction version number"},
        {"amount of version 0", [] { return reason_4x<IOAmountInstrClass>(Builder().i32(0)); },
         "amount instruction version number"},
        {"old amount cell",
         [] { return reason_4x<IOAmountCellClass>(Builder().prefix("IOAmountCellClass").i32(4)); },
         "amount cell version number"},
        {"current amount cell", [] { return reason<IOAmountCellClass>(Builder().i32(4)); },
         "amount cell version number"},
        {"account range of version 0",
         [] { return reason_4x<IOAcctRangeClass>(Builder().prefix("IOAcctRangeClass").i32(0)); },
         "account range version number"},
        {"account range of version 2",
         [] { return reason_4x<IOAcctRangeClass>(Builder().prefix("IOAcctRangeClass").i32(2)); },
         "account range version number"},
        {"column", [] { return reason_4x<IOColumnInstrClass>(Builder().i32(2)); },
         "column instruction version number"},
        {"column definition", [] { return reason_4x<IOColumnDefClass>(column_def_4x(4, "")); },
         "column def version number"},
        {"horizontal total",
         [] { return reason_4x<IOHorzTotalInfo>(Builder().prefix("IOHorzTotalInfo").i32(2)); },
         "horizontal total version number"},
        {"wrong frame of an element",
         [] { return reason_4x<IOTotalIDClass>(Builder().prefix("IOTotalCellClass")); },
         "class prefix class name"},
        {"cut inside a cell's total id",
         [] {
             // The data ends after the 16-bit fields of the id, just where its 8-byte percent
             // should start. The reason lists the field first, then the enclosing elements from
             // the inside out, counting from 1, so the first id of the first cell gives "total id
             // 1, total cell 1".
             return reason<IOTotalInstrClass>(Builder()
                                                  .i32(1)
                                                  .i32(4)
                                                  .i32(1)
                                                  .i16(0)
                                                  .str("")
                                                  .i16(0)
                                                  .i16(1)
                                                  .i16(0)
                                                  .i16(0)
                                                  .i16(0)
                                                  .str("")
                                                  .i16(0)
                                                  .i32(1)
                                                  .i32(1)
                                                  .i16(0)
                                                  .i32(1)
                                                  .i32(1)
                                                  .i16(0)
                                                  .i16(0)
                                                  .i16(0));
         },
         "total id percent, total id 1, total cell 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.read(), c.reason);
    }
}

TEST(InstructionRecordVersions, OldColumnDefinitionsBelowVersionThreeHaveNoHorizontalTotals) {
    // Closing the frame directly after the common fields is a complete version 2 record. The
    // reader must not look for a count here, since it would take the suffix bytes for one.
    Builder v2 = column_def_4x(2, "[AP1]");
    v2.suffix();
    IOColumnDefClass column;
    read_all_4x(column, v2);
    EXPECT_TRUE(column.m_horzTotals.empty());
    EXPECT_EQ(column.GetWidth(), 800);

    Builder v3 = column_def_4x(3, "");
    // The count of 2 is followed by framed terms without the marker byte that precedes each
    // element in the lists of a total. The first term is column 0 with an indicator of 1, the
    // second column 1 with 0. Of the two suffixes that end the data, one closes the second term
    // and the other the column definition.
    v3.i32(2).prefix("IOHorzTotalInfo").i32(1).i16(0).i32(1).suffix();
    v3.prefix("IOHorzTotalInfo").i32(1).i16(1).i32(0).suffix().suffix();
    IOColumnDefClass total;
    read_all_4x(total, v3);
    ASSERT_EQ(total.m_horzTotals.size(), 2u);
    EXPECT_TRUE(total.m_horzTotals[0].GetAdd());
    EXPECT_FALSE(total.m_horzTotals[1].GetAdd());
}

} // namespace

namespace {

// The records inside instruction lists, as the design file holds them.
TEST(InstructionRecordLists, ListsOfEveryKindReadBackInBothFormats) {
    std::vector<std::unique_ptr<IOInstrClass>> body;
    // The loop runs over the numeric codes from AmountInstrType to ImageInstrType, both included,
    // so it relies on every code between them having a record. A kind numbered outside that range
    // would not be covered.
    for (std::uint16_t code = AmountInstrType; code <= ImageInstrType; ++code) {
        body.push_back(make_instruction_record(code));
    }
    MemoryRecordStream out;
    write_instruction_list(body, out, "instructions");
    // Reading uses a second stream built from the written bytes, so it starts at the first byte.
    // Nothing may be left over, as the list has to take exactly what was written.
    MemoryRecordStream in(out.Bytes());
    std::vector<std::unique_ptr<IOInstrClass>> back;
    read_instruction_list(back, in, "instructions", make_instruction_record);
    EXPECT_EQ(in.Remaining(), 0u);
    ASSERT_EQ(back.size(), body.size());
    for (std::size_t i = 0; i < body.size(); ++i) {
        EXPECT_EQ(back[i]->InstrType(), body[i]->InstrType());
    }
    // Comparing types alone would miss a field lost or changed in reading. Writing the list again
    // and comparing all bytes catches that for each kind.
    MemoryRecordStream again;
    write_instruction_list(back, again, "instructions");
    EXPECT_EQ(again.Bytes(), out.Bytes());

    // The old format names each record by its class; an unknown name reads as a Blank record.
    Builder old;
    // The count is followed by three records, each with a marker byte and a class prefix. The list
    // reader uses the prefix to choose the record, which then reads from its version to its
    // suffix.
    old.i32(3);
    old.i8(1).prefix("IOPageBreakClass").i32(1).base4x().i16(0).suffix();
    old.i8(1).prefix("IOTextInstrClass").i32(1).base4x().i32(0).suffix();
    // The unknown record holds just a version, a base part and a suffix, which is all a Blank
    // reads in this format. That is why the stream still ends exactly at its last byte.
    old.i8(1).prefix("IOSomethingElse").i32(1).base4x().suffix();
    MemoryRecordStream oldIn(old);
    std::vector<std::unique_ptr<IOInstrClass>> converted;
    read_4x_instruction_list(converted, oldIn, "design instructions", make_instruction_record);
    EXPECT_EQ(oldIn.Remaining(), 0u);
    ASSERT_EQ(converted.size(), 3u);
    EXPECT_EQ(converted[0]->InstrType(), PageBreakInstrType);
    EXPECT_EQ(static_cast<IOPageBreakClass&>(*converted[0]).GetPrintFooter(), 0);
    EXPECT_EQ(converted[1]->InstrType(), TextInstrType);
    EXPECT_EQ(converted[2]->InstrType(), BlankInstrType);
}

} // namespace
