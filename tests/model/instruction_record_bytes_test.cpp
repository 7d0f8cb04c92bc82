// Stored bytes of every instruction record and part, written from small records and compared with
// bytes worked out by hand from the record layouts; each array is then read back and written again.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "model/instruction_records.h"
#include "tests/model/record_bytes.h"

namespace {

using record_bytes::Bytes;
using record_bytes::read_all;
using record_bytes::written;

// Total id: instruction 3, cell 1, subtract, half.
const Bytes kTotalIdBytes = {0x01, 0x00, 0x00, 0x00, 0x03, 0x00, 0x01, 0x00, 0x01,
                             0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE0, 0x3F};
// Total id: instruction 7, cell 0, add, the whole amount.
const Bytes kWholeTotalIdBytes = {0x01, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x00,
                                  0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F};

// The 0.5 is stored as an eight-byte double with the low byte first, which is why the expected
// bytes end in E0 3F; the 1.0 of the other id ends in F0 3F.
IOTotalIDClass half_into_3() {
    return IOTotalIDClass(3, 1, 1, 0.5);
}

// The cell owns its ids through unique pointers, so the id is copied to the heap. The tests place
// this same cell both on its own and inside a total instruction.
IOTotalCellClass cell_feeding_3() {
    IOTotalCellClass cell;
    cell.SetColumnID(1);
    cell.m_totalIDs.push_back(std::make_unique<IOTotalIDClass>(half_into_3()));
    return cell;
}

// Joins the parts in the given order with nothing between them. This matches the layouts, where
// nested records follow their count directly, without a frame or an overall length.
Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// A version, the column id 1 as two bytes, a four-byte count of one id and then the 18 bytes of
// the id, 28 in all. The id bytes have to be defined above this constant, since constants of one
// source file that are built at run time are initialised in the order of their definition.
const Bytes kTotalCellBytes =
    concat({{0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00}, kTotalIdBytes});

// Range of full accounts "1000" to "1999".
const Bytes kAcctRangeBytes = {0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x04, 0x00, 0x00, 0x00, '1',
                               '0',  '0',  '0',  0x04, 0x00, 0x00, 0x00, '1',  '9',  '9',  '9'};
// Range of base accounts "1" to "2".
const Bytes kShortRangeBytes = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00,
                                0x00, 0x00, '1',  0x01, 0x00, 0x00, 0x00, '2'};

// Strings here and in the other arrays are a four-byte length followed by the characters, with no
// terminator, so an empty string takes four zero bytes. The characteristics are a nested record
// with a version of its own, which is why bold needs six bytes and not two.
const Bytes kTextChunkBytes = {
    0x02, 0x00, 0x00, 0x00,             // version 2
    0x00, 0x00,                         // literal string
    0x01, 0x00, 0x00, 0x00, 0x01, 0x00, // characteristics record: bold
    0x00, 0x00,                         // left justified
    0x02, 0x00, 0x00, 0x00, 'H',  'i',  // text
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // field id, close up space, position
    0x00, 0x00, 0x00, 0x00,             // accumulator name
    0x01, 0x00,                         // accumulator column type: currency
    0x00, 0x00, 0x00, 0x00,             // entity-comparison prefix group
    0x00, 0x00,                         // decimal places
    0x00, 0x00,                         // no font
};

// Sets the text and the bold flag only. The remaining bytes of the expected array, such as the
// accumulator column type 1, are what a newly made chunk writes. The call is qualified to reach
// the function of the base class that holds the chunk's style flags.
IOTextChunkClass bold_hi() {
    IOTextChunkClass chunk("Hi");
    chunk.FontCharacteristicsClass::SetFontCharacteristic(ZVFontBold);
    return chunk;
}

// A range over base accounts is stored with the kind 0, and one over full accounts with 1. The
// one-character limits keep the record at 16 bytes: 4 of version, 2 of kind and 5 for each string.
IOAcctRangeClass short_range() {
    return IOAcctRangeClass(IOAcctRangeClass::BaseAccounts, "1", "2");
}

// The count of ranges stands directly before the ranges, and the count of total ids follows after
// the last range. The indent 50 is 0x32 in the low byte.
const Bytes kAmountCellBytes = concat({{
                                           0x03, 0x00, 0x00, 0x00,             // version 3
                                           0x02, 0x00,                         // column 2
                                           0x01, 0x00, 0x01, 0x00,             // own print test 1
                                           0x01, 0x00, 0x01, 0x00, 0x00, 0x00, // overrides, GL field
                                           0x06, 0x00, 0x00, 0x00, 'A',  'C',  'R',  'B',
                                           'A',  'L',  0x01, 0x00, 0x00, 0x00, // budget 1, offset 0
                                           0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // no expression
                                           0x01, 0x00,                               // calculate, then add
                                           0x01, 0x00, 0x00, 0x00, 'X',  0x32, 0x00, // title, indent 50
                                           0x01, 0x00, 0x00, 0x00,                   // one account range
                                       },
                                       kShortRangeBytes,
                                       {0x00, 0x00, 0x00, 0x00}}); // no total ids

// A new cell is not all zero: besides the version, the budget number and the calculate-then-add
// word are 1. The amount instruction below embeds these 48 bytes for a cell on which nothing was
// set.
const Bytes kDefaultAmountCellBytes = {
    0x03, 0x00, 0x00, 0x00,                                     // version 3
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // column 0, no overrides
    0x00, 0x00,                                                 // GL field override
    0x00, 0x00, 0x00, 0x00,                                     // no field
    0x01, 0x00, 0x00, 0x00,                                     // budget 1, offset 0
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,             // no expression
    0x01, 0x00,                                                 // calculate, then add
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00,                         // no title, indent 0
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,             // no ranges, no total ids
};

// Two-byte numbers are stored with the low byte first, so F4 01 is 0x01F4, or 500, and E8 03 is
// 0x03E8, or 1000. The heading lines and the horizontal totals each start with a four-byte count,
// and the total's term carries its own version.
const Bytes kColumnDefBytes = {
    0x04, 0x00, 0x00, 0x00,                                        // version 4
    0x00, 0x00,                                                    // GL field column
    0x03, 0x00, 0x00, 0x00, 'A',  'P',  '1',                       // GL field
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,                // no expression name or text
    0x01, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 'J', 'a', 'n', // one heading line
    0x01, 0x00, 0x02, 0x00,                                        // heading centred, column right
    0x04, 0x00,                                                    // print symbol option 4
    0xF4, 0x01, 0xE8, 0x03,                                        // at 500, 1000 wide
    0x01, 0x00,                                                    // currency
    0x01, 0x00, 0x00, 0x00, 0x01, 0x00,                            // heading characteristics: bold
    0x01, 0x00, 0x00, 0x00, 0x00, 0x00,                            // column characteristics: none
    0x00, 0x00, 0x00, 0x00,                                        // no prefix group
    0x01, 0x00, 0x00, 0x00, 0x01, 0x00,                            // budget 1, offset 0, calculate then add
    0x01, 0x00, 0x00, 0x00,                                        // one horizontal total term:
    0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,                //   column 2, subtract
    0x01, 0x00,                                                    // draw line
    0x00, 0x00, 0x00, 0x00,                                        // no fonts
};

// No call here sets the print symbol option 4, the budget 1 or the calculate-then-add word seen in
// kColumnDefBytes. They come from a newly made column, so a changed default would break the
// expected bytes.
IOColumnDefClass ap1_column() {
    IOColumnDefClass column;
    column.SetGLField("AP1");
    column.InsertTextLine("Jan");
    column.SetColumnHeadingJustification(JustifyCenter);
    column.SetColumnJustification(JustifyRight);
    column.SetStartingPos(500);
    column.SetWidth(1000);
    column.SetColumnType(ColumnCurrency);
    column.m_headingCharacteristics.SetFontCharacteristic(ZVFontBold);
    IOHorzTotalInfo term;
    term.SetColumn(2);
    // The stored word is an add flag, so subtracting writes 0. In a total id the meaning is the
    // other way round: there 1 subtracts and 0 adds.
    term.SetAdd(false);
    // The terms are held by value, unlike the lists of ids, cells and ranges, which hold unique
    // pointers.
    column.m_horzTotals.push_back(term);
    column.SetDrawLine(true);
    return column;
}

// The two functions hide the record type, so records of unrelated classes can share one table. The
// write function builds the record and returns its bytes; the other one takes the expected bytes,
// reads them and returns what the record then writes.
struct GoldenCase {
    const char* name;
    std::function<Bytes()> write;
    Bytes expected;
    std::function<Bytes(const Bytes&)> readAndWriteAgain;
};

// Reads into a newly made record, so a field that the reader drops falls back to its default and
// shows up when the record is written again. The record type cannot be deduced from an argument
// and has to be named at each use.
template <class Record> std::function<Bytes(const Bytes&)> reread() {
    return [](const Bytes& bytes) {
        Record record;
        read_all(record, bytes);
        return written(record);
    };
}

// Each instruction's expected bytes open with two versions of four bytes, the one of the base part
// and then its own. The parts, such as ids, cells and ranges, have only one.
std::vector<GoldenCase> golden_cases() {
    return {
        {"page break",
         [] {
             IOPageBreakClass page;
             page.SetPrintFooter(0);
             return written(page);
         },
         {0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00},
         reread<IOPageBreakClass>()},
        {"blank",
         [] {
             // The own version of a blank is 2 while its base part stays at 1, and the font size
             // 12 follows as a two-byte value.
             IOBlankInstrClass blank;
             blank.SetFontSize(12);
             return written(blank);
         },
         {0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x0C, 0x00},
         reread<IOBlankInstrClass>()},
        {"total id", [] { return written(half_into_3()); }, kTotalIdBytes, reread<IOTotalIDClass>()},
        {"total cell", [] { return written(cell_feeding_3()); }, kTotalCellBytes, reread<IOTotalCellClass>()},
        {"account range",
         [] { return written(IOAcctRangeClass(IOAcctRangeClass::FullAccounts, "1000", "1999")); },
         kAcctRangeBytes, reread<IOAcctRangeClass>()},
        {"horizontal total",
         [] {
             // The same term as in the column definition, where these eight bytes appear as a
             // nested record.
             IOHorzTotalInfo term;
             term.SetColumn(2);
             term.SetAdd(false);
             return written(term);
         },
         {0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00},
         reread<IOHorzTotalInfo>()},
        {"text chunk", [] { return written(bold_hi()); }, kTextChunkBytes, reread<IOTextChunkClass>()},
        {"text instruction",
         [] {
             // Two versions, a four-byte count of one and then the 40 bytes of the chunk. The
             // chunk is copied to the heap because the instruction owns its elements.
             IOTextInstrClass text;
             text.m_textChunks.push_back(std::make_unique<IOTextChunkClass>(bold_hi()));
             return written(text);
         },
         concat({{0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00}, kTextChunkBytes}),
         reread<IOTextInstrClass>()},
        {"total instruction",
         [] {
             // The line has two separate lists: the cells, each with its ids nested inside it, and
             // the ids of the line itself, which follow after all the cells. The single underline
             // before the total is not set here and comes from the default.
             IOTotalInstrClass total;
             total.SetTitle("T");
             total.SetTitleStartingPos(100);
             total.SetAfterUnderlineFlag(IOTotalInstrClass::DoubleUnderlineAfterTotal);
             total.SetConditionalPrintFlag(1);
             // This flag is stored only after both lists and not beside the conditional flag set
             // above. Writing it earlier would shift the lists for every reader.
             total.SetReverseSymbolFlag(1);
             total.m_totalCells.push_back(std::make_unique<IOTotalCellClass>(cell_feeding_3()));
             total.m_totalIDs.push_back(std::make_unique<IOTotalIDClass>(7, 0, 0, 1.0));
             return written(total);
         },
         concat({{
                     0x01, 0x00, 0x00, 0x00,             // base part
                     0x04, 0x00, 0x00, 0x00,             // version 4
                     0x01, 0x00, 0x00, 0x00, 0x00, 0x00, // characteristics record: none
                     0x01, 0x00, 0x00, 0x00, 'T',        // title
                     0x64, 0x00,                         // title at 100
                     0x01, 0x00, 0x02, 0x00,             // single before, double after
                     0x01, 0x00, 0x00, 0x00,             // conditional, offset 0
                     0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // no second title, at 0
                     0x01, 0x00, 0x00, 0x00,             // one total cell
                 },
                 kTotalCellBytes,
                 {0x01, 0x00, 0x00, 0x00}, // one total id of the line
                 kWholeTotalIdBytes,
                 {
                     0x01, 0x00,                         // reverse symbol, after the two lists
                     0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // no fonts
                 }}),
         reread<IOTotalInstrClass>()},
        {"image without a picture",
         [] {
             // Unlike the column positions, the width and height are four-byte values: 1000 is E8
             // 03 00 00 and 500 is F4 01 00 00. The centre position 4250 is 0x109A and appears as
             // 9A 10.
             IOImageInstrClass image;
             image.SetName("a.bmp");
             image.SetSize(CSize{1000, 500});
             image.SetJust(ImageCenter);
             image.SetCenterPos(4250);
             return written(image);
         },
         {0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 'a',  '.',
          'b',  'm',  'p',  0x00, 0x00, 0x00, 0x00, 0xE8, 0x03, 0x00, 0x00, 0xF4, 0x01, 0x00,
          0x00, 0x01, 0x00, 0x9A, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00},
         reread<IOImageInstrClass>()},
        {"amount cell",
         [] {
             // Sets the fields that differ from a new cell, so comparing this array with the
             // default one shows where each setting is stored. The field name and the title change
             // the length of the record: 6 characters for "ACRBAL" and 1 for "X".
             IOAmountCellClass cell;
             cell.SetColumnID(2);
             cell.SetOverridePrintTest(1);
             cell.SetPrintTest(NotWhenZero);
             cell.SetOverrideAcctRange(1);
             cell.SetOverrideColumnField(1);
             cell.SetGenericOverrideField("ACRBAL");
             cell.SetTitle("X");
             cell.SetIndent(50);
             cell.m_acctRanges.push_back(std::make_unique<IOAcctRangeClass>(short_range()));
             return written(cell);
         },
         kAmountCellBytes, reread<IOAmountCellClass>()},
        {"amount instruction",
         [] {
             // Here the cells come before the account ranges, while an amount cell stores its
             // ranges first and its total ids after them. The cell is left at its defaults so that
             // its part of the bytes is already covered by kDefaultAmountCellBytes.
             IOAmountInstrClass amount;
             amount.SetItemizationFlag(IOAmountInstrClass::Summarize);
             amount.SetPrintTest(NotWhenZero);
             amount.SetReverseSign(1);
             amount.m_acctRanges.push_back(std::make_unique<IOAcctRangeClass>(short_range()));
             amount.m_amountCells.push_back(std::make_unique<IOAmountCellClass>());
             return written(amount);
         },
         concat({{
                     0x01, 0x00, 0x00, 0x00,             // base part
                     0x02, 0x00, 0x00, 0x00,             // version 2
                     0x00, 0x00, 0x00, 0x00,             // summarize, at base
                     0x00, 0x00, 0x00, 0x00,             // no summarization title
                     0x01, 0x00, 0x00, 0x00,             // print test 1, add then test
                     0x00, 0x00, 0x01, 0x00,             // title at 0, reverse sign
                     0x01, 0x00, 0x00, 0x00, 0x00, 0x00, // characteristics record: none
                     0x01, 0x00, 0x00, 0x00,             // one amount cell, before the ranges
                 },
                 kDefaultAmountCellBytes,
                 {0x01, 0x00, 0x00, 0x00}, // one account range
                 kShortRangeBytes,
                 {0x00, 0x00, 0x00, 0x00, 0x00, 0x00}}), // no total ids, no font
         reread<IOAmountInstrClass>()},
        {"column definition", [] { return written(ap1_column()); }, kColumnDefBytes,
         reread<IOColumnDefClass>()},
        {"column instruction",
         [] {
             // The heading line count 2 is stored as it was set, although the only column has a
             // single heading line, so it is not worked out from the columns. It stands before the
             // four-byte count of columns.
             IOColumnInstrClass columns;
             columns.SetMaxNumHeadingLines(2);
             columns.m_columnDefs.push_back(std::make_unique<IOColumnDefClass>(ap1_column()));
             return written(columns);
         },
         concat({{0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x01, 0x00, 0x00, 0x00},
                 kColumnDefBytes}),
         reread<IOColumnInstrClass>()},
    };
}

TEST(InstructionRecordBytes, EachRecordWritesItsLayoutAndReadsItBack) {
    for (const GoldenCase& c : golden_cases()) {
        SCOPED_TRACE(c.name);
        // Checks the writer alone against the bytes worked out by hand.
        EXPECT_EQ(c.write(), c.expected);
        // The reader is given the expected bytes and not the writer's output, so an error made
        // alike in reading and writing cannot cancel itself out. As both checks are non-fatal, a
        // wrong layout in one record still lets the remaining ones run.
        EXPECT_EQ(c.readAndWriteAgain(c.expected), c.expected);
    }
}

} // namespace
