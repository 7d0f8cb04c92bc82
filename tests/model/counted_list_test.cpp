/*
 * Pins down the byte layout of counted lists and the text of the reasons they fail with. Small
 * records nest as instruction, total cell and total id, and each hands its own lists back to the
 * list functions, so one call on the outer list runs the whole tree. As a failure leaves each
 * list, that list adds its position to the reason. Tests turn a list into bytes with stored, cut
 * or reread them, and compare the bytes or the reason. The factory make also logs its codes in the
 * shared made_codes, which has to be cleared before a test checks it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/record_io.h"
#include "tests/model/record_bytes.h"

// Small stand-ins for stored records, enough to nest lists the way designs nest them: an
// instruction holding total cells holding total ids, and one holding text elements.
namespace {

using Bytes = std::vector<std::uint8_t>;

// Takes 12 bytes when stored, a 4-byte version and an 8-byte percent.
struct TotalId {
    double percent = 0;
    void Write(RecordStream& s) const {
        write_long(std::int32_t{1}, s, "total id version number");
        write_double(percent, s, "total id percent");
    }
    void Read(RecordStream& s) {
        std::int32_t version = 0;
        read_long(version, s, "total id version number");
        read_double(percent, s, "total id percent");
    }
    // The old format has no version here; the class name in the prefix and the closing suffix
    // frame the percent instead.
    void ReadBorland(RecordStream& s) {
        read_class_prefix(s, "IOTotalIDClass");
        read_double(percent, s, "total id percent");
        read_class_suffix(s, "IOTotalIDClass");
    }
};

// Has no fields of its own, so its bytes are just the count of ids and the ids; a cut inside it
// therefore fails either in the count or in an id.
struct TotalCell {
    std::vector<std::unique_ptr<TotalId>> ids;
    void Write(RecordStream& s) const { write_counted_list(ids, s, kTotalIdList, "total cell total ids"); }
    void Read(RecordStream& s) { read_counted_list(ids, s, kTotalIdList, "total cell total ids"); }
    void ReadBorland(RecordStream& s) { read_4x_counted_list(ids, s, kTotalIdList, "total cell total ids"); }
};

struct TextChunk {
    std::string text;
    void Write(RecordStream& s) const { write_string(text, s, "text chunk text string"); }
    void Read(RecordStream& s) { read_string(text, s, "text chunk text string"); }
};

// One instruction class for every kind: it remembers the code it was made for, and kinds 5 and 6
// carry text elements and total cells.
struct Instr {
    std::uint16_t kind = 0;
    std::vector<std::unique_ptr<TotalCell>> cells;
    std::vector<std::unique_ptr<TextChunk>> chunks;
    explicit Instr(std::uint16_t k) : kind(k) {}
    std::uint16_t InstrType() const { return kind; }
    // The type code is not written here, as write_instruction_list puts it before each record.
    // Kinds without a list thus write nothing and take up only the two bytes of their code.
    void Write(RecordStream& s) const {
        if (kind == kTotalInstrCode) {
            write_counted_list(cells, s, kTotalCellList, "total instruction total cells");
        } else if (kind == kTextInstrCode) {
            write_counted_list(chunks, s, kTextElementList, "text elements");
        }
    }
    // Relies on kind being set by the constructor: the list reader has read the code and passed it
    // to the factory before this runs.
    void Read(RecordStream& s) {
        if (kind == kTotalInstrCode) {
            read_counted_list(cells, s, kTotalCellList, "total instruction total cells");
        } else if (kind == kTextInstrCode) {
            read_counted_list(chunks, s, kTextElementList, "text elements");
        }
    }
    // Reads no prefix, because the list reader has already consumed it to learn the class name.
    // The suffix is left for this method, and each kind has to read it or the next item would
    // start at the wrong byte.
    void ReadBorland(RecordStream& s) {
        if (kind == kTotalInstrCode) {
            read_4x_counted_list(cells, s, kTotalCellList, "total instruction total cells");
        }
        read_class_suffix(s, "instruction");
    }
};

using InstrList = std::vector<std::unique_ptr<Instr>>;

std::vector<std::uint16_t> made_codes;
std::unique_ptr<Instr> make(std::uint16_t code) {
    made_codes.push_back(code);
    return std::make_unique<Instr>(code);
}

// Percents run 0, 0.5, 1 and so on, so the first id of a cell stores eight zero bytes.
std::unique_ptr<Instr> total_instr(int cells, int ids_per_cell) {
    auto instr = std::make_unique<Instr>(kTotalInstrCode);
    for (int c = 0; c < cells; ++c) {
        auto cell = std::make_unique<TotalCell>();
        for (int i = 0; i < ids_per_cell; ++i) {
            cell->ids.push_back(std::make_unique<TotalId>(TotalId{0.5 * i}));
        }
        instr->cells.push_back(std::move(cell));
    }
    return instr;
}

std::unique_ptr<Instr> text_instr(const std::vector<std::string>& texts) {
    auto instr = std::make_unique<Instr>(kTextInstrCode);
    for (const auto& t : texts) {
        instr->chunks.push_back(std::make_unique<TextChunk>(TextChunk{t}));
    }
    return instr;
}

// Also serves to compare two lists: the records have no equality operator, so tests compare their
// bytes.
Bytes stored(const InstrList& list) {
    MemoryRecordStream out;
    write_instruction_list(list, out, "instructions");
    return out.Bytes();
}

using record_bytes::failure;

TEST(CountedList, EmptyListIsACountOfZero) {
    EXPECT_EQ(stored({}), (Bytes{0, 0, 0, 0}));
    MemoryRecordStream in(Bytes{0, 0, 0, 0});
    InstrList list;
    read_instruction_list(list, in, "instructions", make);
    EXPECT_TRUE(list.empty());
}

TEST(CountedList, InstructionItemIsTypeCodeThenRecord) {
    InstrList list;
    list.push_back(total_instr(1, 1));
    // One cell with one id gives 4 + 2 + 4 + 4 + 4 + 8 = 26 bytes, with the low byte first; the
    // tests that cut at every byte use the same record.
    const Bytes expected = {
        0x01, 0x00, 0x00, 0x00,                         // number of instructions
        0x06, 0x00,                                     // instruction type: total
        0x01, 0x00, 0x00, 0x00,                         // number of total cells
        0x01, 0x00, 0x00, 0x00,                         // number of total ids
        0x01, 0x00, 0x00, 0x00,                         // total id version number
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // total id percent
    };
    EXPECT_EQ(stored(list), expected);
    MemoryRecordStream in(expected);
    InstrList back;
    read_instruction_list(back, in, "instructions", make);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(stored(back), expected);
}

TEST(CountedList, UnknownInstructionCodesAndOldImageNameReadAsBlank) {
    struct Case {
        const char* name;
        Bytes bytes;
        bool old_format;
    };
    // Low byte first, so 8 becomes 08 00. No record bytes follow the code, which suits a blank
    // instruction.
    const auto code_item = [](std::uint16_t code) {
        return Bytes{
            0x01, 0x00, 0x00, 0x00, static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(code >> 8)};
    };
    // One item of the old format: a count of 1, a reference byte, then the class name between
    // brackets, without any fields.
    const auto named_item = [](const std::string& name) {
        MemoryRecordStream s;
        write_long(std::int32_t{1}, s, "count");
        write_byte(std::uint8_t{1}, s, "ref");
        write_byte('[', s, "prefix");
        write_string(name, s, "name");
        write_byte(']', s, "suffix");
        return s.Bytes();
    };
    const std::vector<Case> cases = {
        {"code 0", code_item(0), false},
        {"code 8", code_item(8), false},
        {"code 0xFFFF", code_item(0xFFFF), false},
        {"old image class", named_item("IOImageInstrClass"), true},
        {"old name in other case", named_item("IOtotalInstrClass"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        made_codes.clear();
        MemoryRecordStream in(c.bytes);
        InstrList list;
        if (c.old_format) {
            read_4x_instruction_list(list, in, "design instructions", make);
        } else {
            read_instruction_list(list, in, "instructions", make);
        }
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0]->InstrType(), kBlankInstrCode);
        // The factory itself is handed the blank code and not the unknown one.
        EXPECT_EQ(made_codes, std::vector<std::uint16_t>{kBlankInstrCode});
        EXPECT_EQ(in.Remaining(), 0u);
    }
}

// A record that cannot be made fails with the label of its kind, "instruction" for an unknown one.
TEST(CountedList, RecordThatCannotBeMadeNamesItsKind) {
    struct Case {
        std::uint16_t code;
        std::string why;
    };
    // Codes 0 and 9 would be made as blank, yet their label is the plain instruction and not blank
    // instruction, so the label follows the code as stored.
    const std::vector<Case> cases = {
        {1, "amount instruction, instruction 1"}, {2, "blank instruction, instruction 1"},
        {3, "column instruction, instruction 1"}, {4, "page break instruction, instruction 1"},
        {5, "text instruction, instruction 1"},   {6, "total instruction, instruction 1"},
        {7, "image instruction, instruction 1"},  {0, "instruction, instruction 1"},
        {9, "instruction, instruction 1"},
    };
    // A factory that returns null makes the reader throw a ZVMemoryException instead of using the
    // missing record.
    const auto none = [](std::uint16_t) { return std::unique_ptr<Instr>(); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        MemoryRecordStream in(Bytes{0x01, 0x00, 0x00, 0x00, static_cast<std::uint8_t>(c.code), 0x00});
        InstrList list;
        try {
            read_instruction_list(list, in, "instructions", none);
            ADD_FAILURE() << "no exception";
        } catch (const ZVMemoryException& e) {
            EXPECT_EQ(e.why(), c.why);
        }
    }
}

TEST(CountedList, OldInstructionNamesMakeTheirKinds) {
    // Names match exactly, including case: IOtotalInstrClass in an earlier test reads as blank.
    const std::vector<std::pair<std::string, std::uint16_t>> names = {
        {"IOAmountInstrClass", kAmountInstrCode}, {"IOBlankInstrClass", kBlankInstrCode},
        {"IOColumnInstrClass", kColumnInstrCode}, {"IOPageBreakClass", kPageBreakInstrCode},
        {"IOTextInstrClass", kTextInstrCode},     {"IOTotalInstrClass", kTotalInstrCode},
    };
    for (const auto& [name, code] : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(instr_code_for_4x_name(name), code);
    }
}

// How a reason grows: suffixes are added innermost first as the failure leaves each list.
TEST(CountedList, ReasonNamesTheFieldAndEveryEnclosingListInnermostFirst) {
    struct Case {
        const char* name;
        // A function pointer and not a list, because lists of unique_ptr cannot be copied and the
        // cases are copied into the vector from its initializer list.
        InstrList (*build)();
        std::size_t cut_from_end;
        std::string why;
    };
    const std::vector<Case> cases = {
        {"percent of the third total id of the second cell of the fifth instruction",
         [] {
             InstrList list;
             for (int i = 0; i < 4; ++i) {
                 list.push_back(std::make_unique<Instr>(kBlankInstrCode));
             }
             // With two cells of three ids, the last eight bytes are the percent of id 3 in cell
             // 2, so cutting one byte hits that field. The four blanks before it make this
             // instruction 5.
             list.push_back(total_instr(2, 3));
             return list;
         },
         1, "total id percent, total id 3, total cell 2, instruction 5"},
        {"text of the second element of the fourth instruction",
         [] {
             InstrList list;
             for (int i = 0; i < 3; ++i) {
                 list.push_back(std::make_unique<Instr>(kPageBreakInstrCode));
             }
             // The cut takes the final s of Receivables, so its stored length of 11 no longer
             // fits. The text list repeats its own label in the suffix, which the cell and id
             // lists do not.
             list.push_back(text_instr({"Cash", "Receivables"}));
             return list;
         },
         1, "text chunk text string text elements, text element 2, instruction 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = stored(c.build());
        bytes.resize(bytes.size() - c.cut_from_end);
        MemoryRecordStream in(bytes);
        InstrList list;
        EXPECT_EQ(failure([&] { read_instruction_list(list, in, "instructions", make); }), c.why);
        // The whole instructions read before the failure are dropped as well.
        EXPECT_TRUE(list.empty());
    }
}

TEST(CountedList, StringSuffixJoinsTheListLabelWithNothingBetween) {
    // The second string claims 5 characters and has one, so it fails after A has been read; A
    // stays in the list.
    const Bytes bytes = {0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 'A', 0x05, 0x00, 0x00, 0x00, 'B'};
    MemoryRecordStream in(bytes);
    std::vector<std::string> lines;
    EXPECT_EQ(failure([&] { read_counted_list(lines, in, kStringList, "column def heading"); }),
              "column def headingstring 2");
    EXPECT_EQ(lines, std::vector<std::string>{"A"});

    MemoryRecordStream out;
    // Room for the count, the string A with its length, and the length of B, 13 bytes in all; the
    // character B is the first that does not fit.
    out.SetWriteCapacity(4 + 5 + 4);
    EXPECT_EQ(
        failure([&] {
            write_counted_list(std::vector<std::string>{"A", "B"}, out, kStringList, "column def heading");
        }),
        "column def headingstring 2");
}

TEST(CountedList, ListSuffixesAsStored) {
    struct Case {
        const ListKind* kind;
        const char* label;
        std::string suffix;
    };
    // Position 3 under each kind. Kinds differ in whether the suffix repeats the list's label, and
    // the string kind adds neither comma nor space.
    const std::vector<Case> cases = {
        {&kInstructionList, "header", ", instruction 3"},
        {&kTextElementList, "text elements", " text elements, text element 3"},
        {&kStringList, "accumulator names", "string 3"},
        {&kHorzTotalList, "column def horizontal total", ", total 3"},
        {&kColumnDefList, "column definitions", ", column 3"},
        {&kAcctRangeList, "amount instr account ranges", ", account range 3"},
        {&kAmountCellList, "amount instr amount cells", ", amount cell 3"},
        {&kTotalIdList, "total cell total ids", ", total id 3"},
        {&kTotalCellList, "total instruction total cells", ", total cell 3"},
        {&kStmtGrpDesignList, "statement group designs", " statement group designs, design 3"},
        {&kPrefixList, "prefix group prefixes", " prefix group prefixes, prefix 3"},
        {&kPrefixGrpList, "prefix groups", " prefix groups, prefix group 3"},
        {&kAccumulatorList, "accumulators", " accumulators, accumulator 3"},
        {&kAccumRangeList, "accumulator account ranges", " accumulator account ranges, accumulator range 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(list_position_suffix(*c.kind, c.label, 3), c.suffix);
    }
}

TEST(CountedList, NegativeOrImpossibleCountIsRefusedBeforeAnyItem) {
    // Low byte first, these are -1, the lowest 32-bit number and 5. The 5 is refused because the
    // single byte left cannot hold five items, so a damaged count is caught before anything is
    // made for it.
    const std::vector<Bytes> counts = {
        {0xFF, 0xFF, 0xFF, 0xFF}, {0x00, 0x00, 0x00, 0x80}, {0x05, 0x00, 0x00, 0x00, 0x01}};
    for (const auto& bytes : counts) {
        MemoryRecordStream in(bytes);
        InstrList list;
        made_codes.clear();
        EXPECT_EQ(failure([&] { read_instruction_list(list, in, "instructions", make); }),
                  "number of instructions");
        EXPECT_TRUE(made_codes.empty());
    }
}

// A failed item leaves owned lists of the instruction kinds empty, while the accumulator kinds and
// the old-format reader keep what was read before the failure.
TEST(CountedList, CleanUpAfterAFailedItemFollowsTheListKind) {
    InstrList source;
    source.push_back(total_instr(1, 1));
    source.push_back(total_instr(1, 1));
    Bytes bytes = stored(source);
    // Two records of 22 bytes after a 4-byte count give 48; the byte removed belongs to the
    // percent in instruction 2.
    bytes.pop_back();

    struct Acc {
        TotalId id;
        void Write(RecordStream& s) const { id.Write(s); }
        void Read(RecordStream& s) { id.Read(s); }
    };
    std::vector<std::unique_ptr<Acc>> accs;
    accs.push_back(std::make_unique<Acc>());
    accs.push_back(std::make_unique<Acc>());
    MemoryRecordStream acc_out;
    write_counted_list(accs, acc_out, kAccumulatorList, "accumulators");
    Bytes acc_bytes = acc_out.Bytes();
    acc_bytes.pop_back();

    InstrList instrs;
    MemoryRecordStream in(bytes);
    EXPECT_EQ(failure([&] { read_instruction_list(instrs, in, "instructions", make); }),
              "total id percent, total id 1, total cell 1, instruction 2");
    EXPECT_TRUE(instrs.empty());

    std::vector<std::unique_ptr<Acc>> read_accs;
    MemoryRecordStream acc_in(acc_bytes);
    EXPECT_EQ(failure([&] { read_counted_list(read_accs, acc_in, kAccumulatorList, "accumulators"); }),
              "total id percent accumulators, accumulator 2");
    // Holds just the first item; the one that failed partway is not added.
    EXPECT_EQ(read_accs.size(), 1u);

    // Old format: two total cells, the second cut short; the first stays in the list.
    MemoryRecordStream old;
    write_long(std::int32_t{2}, old, "count");
    for (int i = 0; i < 2; ++i) {
        write_byte(std::uint8_t{1}, old, "ref");
        write_byte('[', old, "x");
        write_string("IOTotalIDClass", old, "x");
        write_double(1.0, old, "x");
        write_byte(']', old, "x");
    }
    Bytes old_bytes = old.Bytes();
    // Drops the closing bracket of the second item, which comes after its percent, so the reason
    // names the class whose suffix is missing and not a field.
    old_bytes.pop_back();
    MemoryRecordStream old_in(old_bytes);
    std::vector<std::unique_ptr<TotalId>> ids;
    EXPECT_EQ(failure([&] { read_4x_counted_list(ids, old_in, kTotalIdList, "total cell total ids"); }),
              "IOTotalIDClass, total id 2");
    EXPECT_EQ(ids.size(), 1u);
}

// Every cut of a small record fails with the label of the field that the cut falls in (a count is
// also refused when nothing is left for its items), never crashes and frees what it read.
TEST(CountedList, ReadCutAtEveryByteFailsWithTheFieldBeingRead) {
    InstrList source;
    source.push_back(total_instr(1, 1));
    const Bytes full = stored(source);
    ASSERT_EQ(full.size(), 26u);
    // The counts occupy bytes 0 to 3, 6 to 9 and 10 to 13. A cut at 4, 10 or 14 leaves a count
    // whole but nothing behind it, so the count is refused under its own label; hence these
    // comparisons include the end. A cut at 18 leaves the version whole, and the percent fails.
    const auto expected = [](std::size_t cut) -> std::string {
        if (cut <= 4) {
            return "number of instructions";
        }
        if (cut == 5) {
            return "instruction type, instruction 1";
        }
        if (cut <= 10) {
            return "number of total cells, instruction 1";
        }
        if (cut <= 14) {
            return "number of total ids, total cell 1, instruction 1";
        }
        if (cut <= 17) {
            return "total id version number, total id 1, total cell 1, instruction 1";
        }
        return "total id percent, total id 1, total cell 1, instruction 1";
    };
    for (std::size_t cut = 0; cut < full.size(); ++cut) {
        SCOPED_TRACE(cut);
        MemoryRecordStream in(Bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut)));
        InstrList list;
        EXPECT_EQ(failure([&] { read_instruction_list(list, in, "instructions", make); }), expected(cut));
        EXPECT_TRUE(list.empty());
    }
}

TEST(CountedList, WriteCutAtEveryByteFailsWithTheFieldBeingWritten) {
    InstrList source;
    source.push_back(total_instr(1, 1));
    // A count that just fits is written without complaint, so with room for 4 bytes it is the type
    // code that fails, where reading a cut of 4 names the count. Hence the limits here exclude the
    // end.
    const auto expected = [](std::size_t cut) -> std::string {
        if (cut < 4) {
            return "number of instructions";
        }
        if (cut < 6) {
            return "instruction type, instruction 1";
        }
        if (cut < 10) {
            return "number of total cells, instruction 1";
        }
        if (cut < 14) {
            return "number of total ids, total cell 1, instruction 1";
        }
        if (cut < 18) {
            return "total id version number, total id 1, total cell 1, instruction 1";
        }
        return "total id percent, total id 1, total cell 1, instruction 1";
    };
    // Stops at 25, the last capacity that is too small for the 26 bytes.
    for (std::size_t cut = 0; cut < 26; ++cut) {
        SCOPED_TRACE(cut);
        MemoryRecordStream out;
        out.SetWriteCapacity(cut);
        EXPECT_EQ(failure([&] { write_instruction_list(source, out, "instructions"); }), expected(cut));
    }
}

} // namespace
