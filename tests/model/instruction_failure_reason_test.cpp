// The reason a failed read of a design body gives, built by the real instruction records: the label of
// the field being read, then the suffix of every enclosing list, innermost first, each with its
// 1-based position. The cut falls inside one chosen field, found by its stored bytes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/instruction_records.h"
#include "model/record_io.h"
#include "model/record_stream.h"
#include "tests/model/record_bytes.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Body = std::vector<std::unique_ptr<IOInstrClass>>;

// Gives the characters alone, without a length or terminator, so the marker starts behind the
// stored length of the string.
Bytes bytes_of(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// Copies the double as it lies in memory. The marker is found only where this byte order matches
// the stored one, which the tests check before they use the position.
Bytes bytes_of(double value) {
    Bytes out(sizeof value);
    std::memcpy(out.data(), &value, sizeof value);
    return out;
}

// Only the last id gets the given percent and those before it get 1.0, so a marked percent stands
// at the position named by the id count: three ids put it in total id 3.
std::unique_ptr<IOTotalCellClass> total_cell(std::size_t ids, double lastPercent) {
    auto cell = std::make_unique<IOTotalCellClass>();
    for (std::size_t i = 0; i < ids; ++i) {
        const double percent = i + 1 == ids ? lastPercent : 1.0;
        cell->m_totalIDs.push_back(std::make_unique<IOTotalIDClass>(2, 1, 0, percent));
    }
    return cell;
}

std::unique_ptr<IOTextChunkClass> chunk(const std::string& text) {
    auto c = std::make_unique<IOTextChunkClass>();
    c->SetTextString(text);
    return c;
}

// The body is made by a function because its records are held by unique pointers and cannot be
// copied, while the cases are copied into a vector. Each call builds a fresh body, which the write
// test needs twice.
struct Case {
    const char* name;
    std::function<Body()> build;
    Bytes marker; // the stored bytes of the field the cut falls in (unique in the body)
    std::string why;
};

// A percent no other field holds, so its eight bytes mark the place of the cut.
constexpr double kMarkedPercent = 0.123456789;

std::vector<Case> cases() {
    return {
        {"percent of the third total id of the second total cell of the fifth instruction",
         [] {
             // The four blank instructions move the total to position 5. With the mark in id 3 of
             // cell 2, the three positions in the reason all differ, so a mixed-up index or order
             // would show.
             Body body;
             for (int i = 0; i < 4; ++i) {
                 body.push_back(std::make_unique<IOBlankInstrClass>());
             }
             auto total = std::make_unique<IOTotalInstrClass>();
             total->m_totalCells.push_back(total_cell(1, 1.0));
             total->m_totalCells.push_back(total_cell(3, kMarkedPercent));
             body.push_back(std::move(total));
             return body;
         },
         bytes_of(kMarkedPercent), "total id percent, total id 3, total cell 2, instruction 5"},
        {"text of the second text element of the fourth instruction",
         [] {
             // Three page breaks put the text at position 4. Its first element is complete and
             // unmarked, so the reason has to count to the second one.
             Body body;
             for (int i = 0; i < 3; ++i) {
                 body.push_back(std::make_unique<IOPageBreakClass>());
             }
             auto text = std::make_unique<IOTextInstrClass>();
             text->m_textChunks.push_back(chunk("Cash"));
             text->m_textChunks.push_back(chunk("Receivables"));
             body.push_back(std::move(text));
             return body;
         },
         bytes_of(std::string("Receivables")),
         "text chunk text string text elements, text element 2, instruction 4"},
        {"second heading line of the first column definition",
         [] {
             // Heading lines are plain strings inside the column record and not records in a list.
             // Their number therefore belongs to the field label itself, as in "headingstring 2",
             // and no list suffix of their own follows.
             Body body;
             auto columns = std::make_unique<IOColumnInstrClass>();
             auto column = std::make_unique<IOColumnDefClass>();
             column->InsertTextLine("Current");
             column->InsertTextLine("Quarter");
             columns->m_columnDefs.push_back(std::move(column));
             body.push_back(std::make_unique<IOBlankInstrClass>());
             body.push_back(std::move(columns));
             return body;
         },
         bytes_of(std::string("Quarter")), "column def headingstring 2, column 1, instruction 2"},
        {"total id inside the second amount cell of the first instruction",
         [] {
             // The first amount cell stays empty and only serves to make the marked one the
             // second. The field label is the same as for an id in a total cell; the suffix
             // "amount cell 2" tells the two apart.
             Body body;
             auto amount = std::make_unique<IOAmountInstrClass>();
             amount->m_amountCells.push_back(std::make_unique<IOAmountCellClass>());
             auto cell = std::make_unique<IOAmountCellClass>();
             cell->m_totalIDs.push_back(std::make_unique<IOTotalIDClass>(3, 1, 0, 1.0));
             cell->m_totalIDs.push_back(std::make_unique<IOTotalIDClass>(4, 1, 1, kMarkedPercent));
             amount->m_amountCells.push_back(std::move(cell));
             body.push_back(std::move(amount));
             return body;
         },
         bytes_of(kMarkedPercent), "total id percent, total id 2, amount cell 2, instruction 1"},
    };
}

// Returns the reason of the failure, or a fixed text if the read succeeds, so that complete and
// cut bodies can be compared in the same way. On failure it also checks that the output list is
// left empty, even when earlier records were already read in full.
std::string failure_of(const Bytes& bytes) {
    MemoryRecordStream in(bytes);
    Body back;
    try {
        read_instruction_list(back, in, "instructions", make_instruction_record);
    } catch (const ZVException& e) {
        EXPECT_TRUE(back.empty()) << "a failed list read keeps no records";
        return e.why();
    }
    return "<no exception>";
}

TEST(InstructionFailureReason, NamesTheFieldAndEveryEnclosingListInnermostFirst) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        MemoryRecordStream out;
        write_instruction_list(c.build(), out, "instructions");
        const Bytes whole = out.Bytes();
        const auto at = std::search(whole.begin(), whole.end(), c.marker.begin(), c.marker.end());
        // Must stop the test here, because the next search starts at at + 1, which would lie
        // beyond the end if nothing had been found.
        ASSERT_NE(at, whole.end());
        // A second occurrence would make it unclear which field the cut falls in, and the expected
        // reason would then prove nothing.
        ASSERT_EQ(std::search(at + 1, whole.end(), c.marker.begin(), c.marker.end()), whole.end());

        // The whole body reads back; cut inside the marked field, it fails with the reason.
        EXPECT_EQ(failure_of(whole), "<no exception>");
        // Half the marker keeps the cut inside the field: 4 of the 8 bytes of a percent, 5 of the
        // 11 of "Receivables", 3 of the 7 of "Quarter". For the strings the stored length is still
        // whole, so it is the text that runs short.
        const auto inside = at + static_cast<std::ptrdiff_t>(c.marker.size() / 2);
        EXPECT_EQ(failure_of(Bytes(whole.begin(), inside)), c.why);
    }
}

// The writer names the same field and lists when the stream takes no more bytes inside that field.
TEST(InstructionFailureReason, WritingIntoAFullStreamNamesTheSameField) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        MemoryRecordStream out;
        write_instruction_list(c.build(), out, "instructions");
        const Bytes whole = out.Bytes();
        const auto at = std::search(whole.begin(), whole.end(), c.marker.begin(), c.marker.end());
        ASSERT_NE(at, whole.end());

        MemoryRecordStream full;
        // The limit is everything before the field plus half of it, the same place where the read
        // test cuts, so both directions can share one expected reason.
        full.SetWriteCapacity(static_cast<std::size_t>(at - whole.begin()) + c.marker.size() / 2);
        std::string why = "<no exception>";
        try {
            write_instruction_list(c.build(), full, "instructions");
        } catch (const ZVException& e) {
            why = e.why();
        }
        EXPECT_EQ(why, c.why);
    }
}

// A current-format record of a later version than this program writes is read with the fields it
// knows, and is written back as the version it knows; only the amount cell refuses a later version.
template <class Record> std::string read_later_version(const Record& source, std::size_t versionAt) {
    Bytes bytes = record_bytes::written(source);
    EXPECT_GE(bytes.size(), versionAt + 4);
    // Kept from before the version is changed, because the record written back has to carry the
    // known version again and not 99.
    const Bytes current = bytes;
    bytes[versionAt] = 99;
    bytes[versionAt + 1] = 0;
    bytes[versionAt + 2] = 0;
    bytes[versionAt + 3] = 0;
    Record back;
    MemoryRecordStream in(bytes);
    try {
        back.Read(in);
    } catch (const ZVException& e) {
        return e.why();
    }
    // A leftover here would mean that the reader skipped fields because of the higher version.
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_EQ(record_bytes::written(back), current);
    return "";
}

TEST(InstructionRecordVersions, CurrentFormatReadersTakeLaterVersionsExceptTheAmountCell) {
    struct VersionCase {
        const char* name;
        std::function<std::string()> read;
        std::string why;
    };
    // Instruction records store their base part's version first, then their own.
    const std::vector<VersionCase> versionCases = {
        {"blank", [] { return read_later_version(IOBlankInstrClass(), 4); }, ""},
        {"page break", [] { return read_later_version(IOPageBreakClass(), 4); }, ""},
        {"image", [] { return read_later_version(IOImageInstrClass(), 4); }, ""},
        {"text", [] { return read_later_version(IOTextInstrClass(), 4); }, ""},
        {"total", [] { return read_later_version(IOTotalInstrClass(), 4); }, ""},
        {"amount", [] { return read_later_version(IOAmountInstrClass(), 4); }, ""},
        {"column", [] { return read_later_version(IOColumnInstrClass(), 4); }, ""},
        {"base part", [] { return read_later_version(IOBlankInstrClass(), 0); }, ""},
        {"text element", [] { return read_later_version(IOTextChunkClass(), 0); }, ""},
        {"total cell", [] { return read_later_version(IOTotalCellClass(), 0); }, ""},
        {"total id", [] { return read_later_version(IOTotalIDClass(1, 1, 0, 1.0), 0); }, ""},
        {"column definition", [] { return read_later_version(IOColumnDefClass(), 0); }, ""},
        {"horizontal total", [] { return read_later_version(IOHorzTotalInfo(), 0); }, ""},
        {"account range", [] { return read_later_version(IOAcctRangeClass(), 0); }, ""},
        {"amount cell", [] { return read_later_version(IOAmountCellClass(), 0); },
         "amount cell version number"},
    };
    for (const VersionCase& c : versionCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.read(), c.why);
    }
}

} // namespace
