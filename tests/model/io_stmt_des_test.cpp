#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/instr_class.h"
#include "engine/stmt_des.h"
#include "model/expression_service.h"
#include "model/instruction_records.h"
#include "model/io_stmt_des.h"
#include "model/process_object_factory.h"
#include "model/store_file.h"
#include "platform/core/company.h"
#include "platform/core/file_names.h"
#include "platform/core/shared_file.h"
#include "tests/model/store_fixtures.h"
#include "tests/support/scripted_message_box.h"
#include "tests/support/temp_company.h"

namespace {

using record_bytes::Builder;
using record_bytes::Bytes;
using store_fixtures::as_text;

// Expressions name accumulators as "@name" in these tests.
class AtSignExpressions : public ExpressionService {
public:
    bool ConvertVersion1Expression(const std::string& text, const GlmDataFile*,
                                   std::string& stored) override {
        stored = text;
        return true;
    }
    std::vector<std::string> AccumulatorNamesUsed(const std::string& stored, const GlmDataFile*) override {
        std::vector<std::string> names;
        for (std::size_t at = stored.find('@'); at != std::string::npos; at = stored.find('@', at + 1)) {
            const std::size_t end = stored.find_first_of(" +-*/()", at + 1);
            names.push_back(stored.substr(at + 1, end == std::string::npos ? end : end - at - 1));
        }
        return names;
    }
};

class DesignFile : public ::testing::Test {
protected:
    DesignFile() { m_previous = set_expression_service(&m_expressions); }
    ~DesignFile() override { set_expression_service(m_previous); }

    std::string path(const std::string& name) const { return company.typeFile("ZVD", name + ".ZVD"); }
    std::string onDisk(const std::string& name) const { return testsupport::readBytes(path(name)); }
    void put(const std::string& name, const Bytes& bytes) const {
        testsupport::writeBytes(path(name), as_text(bytes));
    }
    std::unique_ptr<IOStmtDes> read(const std::string& name, bool partial, short& status) {
        return IOStmtDes::ReadStmtDes(name, partial, &status);
    }

    testsupport::TempCompany company;
    testsupport::ScriptedMessageBox boxes;

private:
    AtSignExpressions m_expressions;
    ExpressionService* m_previous = nullptr;
};

std::unique_ptr<IOTextChunkClass> accum_field(const std::string& accum, const std::string& group) {
    auto chunk = std::make_unique<IOTextChunkClass>();
    chunk->SetTextChunkType(IOTextChunkClass::TextField);
    chunk->SetTextFieldID(kAccumulatorTextField);
    chunk->SetAccumName(accum);
    chunk->SetECPrefixGrpName(group);
    return chunk;
}

std::unique_ptr<IOTextInstrClass> text_line(std::vector<std::unique_ptr<IOTextChunkClass>> chunks) {
    auto text = std::make_unique<IOTextInstrClass>();
    text->m_textChunks = std::move(chunks);
    return text;
}

template <class... Chunks> std::unique_ptr<IOTextInstrClass> text_of(Chunks... chunks) {
    std::vector<std::unique_ptr<IOTextChunkClass>> list;
    (list.push_back(std::move(chunks)), ...);
    return text_line(std::move(list));
}

std::unique_ptr<IOAmountInstrClass> amount_line(short firstRangeKind) {
    auto amount = std::make_unique<IOAmountInstrClass>();
    amount->m_acctRanges.push_back(std::make_unique<IOAcctRangeClass>(firstRangeKind, "4000", "4999"));
    amount->m_acctRanges.push_back(
        std::make_unique<IOAcctRangeClass>(IOAcctRangeClass::FullAccounts, "01-5000", "01-5999"));
    return amount;
}

// A design holding every kind of instruction, a header and a footer, fonts of its own and a picture.
std::unique_ptr<IOStmtDes> full_design() {
    auto design = std::make_unique<IOStmtDes>();
    design->SetStmtDesDesc("Balance sheet");
    design->SetStartingPageNum(5);
    design->SetEntityCompStmtFlag(1);
    design->SetCurrencySymbol("EUR");
    design->SetColumnDateFormat(kColDateShortMonthUpper);
    design->m_defaultFont.ToggleBold();

    design->m_header.push_back(
        text_of(std::make_unique<IOTextChunkClass>("Company"), accum_field("hdrAcc", "")));
    design->m_footer.push_back(text_of(std::make_unique<IOTextChunkClass>("Page")));

    auto literal = std::make_unique<IOTextChunkClass>("Assets");
    literal->SetFont(design->m_defaultFont.GetFontNum());
    design->m_body.push_back(text_of(std::move(literal), accum_field("b", "PG1")));

    auto columns = std::make_unique<IOColumnInstrClass>();
    auto expression = std::make_unique<IOColumnDefClass>();
    expression->SetColumnDefType(IOColumnDefClass::ExpressionColumn);
    expression->SetExpression("@x + @b");
    expression->SetPrefixGroup("PG2");
    columns->m_columnDefs.push_back(std::move(expression));
    auto field = std::make_unique<IOColumnDefClass>();
    field->SetGLField("BAL");
    columns->m_columnDefs.push_back(std::move(field));
    design->m_body.push_back(std::move(columns));

    auto amount = amount_line(IOAcctRangeClass::BaseAccounts);
    auto accumCell = std::make_unique<IOAmountCellClass>();
    accumCell->SetOverrideColumnField(1);
    accumCell->SetOverridingType(IOAmountCellClass::AccumulatorOverride);
    accumCell->SetGenericOverrideField("cellAcc");
    amount->m_amountCells.push_back(std::move(accumCell));
    auto rangeCell = std::make_unique<IOAmountCellClass>();
    rangeCell->SetOverrideAcctRange(1);
    rangeCell->m_acctRanges.push_back(
        std::make_unique<IOAcctRangeClass>(IOAcctRangeClass::FullAccounts, "02-1", "02-2"));
    amount->m_amountCells.push_back(std::move(rangeCell));
    design->m_body.push_back(std::move(amount));

    auto total = std::make_unique<IOTotalInstrClass>();
    total->SetTitle("Total assets");
    total->m_totalCells.push_back(std::make_unique<IOTotalCellClass>());
    design->m_body.push_back(std::move(total));

    auto image = std::make_unique<IOImageInstrClass>();
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(QColor(10, 20, 30));
    auto bitmap = std::make_unique<reVarod>();
    bitmap->SetImage(picture);
    image->SetBitmap(bitmap.release());
    image->SetName("logo.bmp");
    design->m_body.push_back(std::move(image));
    design->m_body.push_back(std::make_unique<IOPageBreakClass>());
    design->m_body.push_back(std::make_unique<IOBlankInstrClass>());
    return design;
}

TEST_F(DesignFile, DesignWithEveryKindOfInstructionIsWrittenReadAndWrittenAgainByteForByte) {
    auto design = full_design();
    ASSERT_EQ(design->WriteStmtDes("Balance", nullptr), IOStmtDes::kDesOk);
    EXPECT_EQ(design->GetFilename(), path("Balance"));
    const std::string first = onDisk("Balance");
    const Bytes start = Builder().str("5xZV").i32(2).str("Balance sheet").i16(5).i16(1);
    ASSERT_GT(first.size(), start.size());
    EXPECT_EQ(first.substr(0, start.size()), as_text(start));

    short status = -1;
    auto back = read("Balance", false, status);
    ASSERT_EQ(status, IOStmtDes::kDesOk);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->IsPartial());
    EXPECT_EQ(back->GetFilename(), path("Balance"));
    EXPECT_EQ(back->GetColumnDateFormat(), kColDateShortMonthUpper);
    EXPECT_TRUE(back->m_defaultFont.IsBold());
    EXPECT_EQ(back->m_header.size(), 1u);
    EXPECT_EQ(back->m_footer.size(), 1u);
    ASSERT_EQ(back->m_body.size(), 7u);
    for (std::size_t i = 0; i < back->m_body.size(); ++i) {
        EXPECT_EQ(back->m_body[i]->InstrType(), design->m_body[i]->InstrType()) << i;
    }
    EXPECT_EQ(back->m_accumNames, (std::vector<std::string>{"b", "cellAcc", "hdrAcc", "x"}));
    EXPECT_EQ(back->m_prefixGrpNames, (std::vector<std::string>{"PG1", "PG2"}));
    EXPECT_EQ(back->GetUsesBaseAcctsFlag(), 1);
    ASSERT_EQ(back->m_fullAcctRanges.size(), 2u);
    EXPECT_EQ(*back->m_fullAcctRanges[0],
              IOAcctRangeClass(IOAcctRangeClass::FullAccounts, "01-5000", "01-5999"));
    EXPECT_EQ(*back->m_fullAcctRanges[1], IOAcctRangeClass(IOAcctRangeClass::FullAccounts, "02-1", "02-2"));

    ASSERT_EQ(back->WriteStmtDes("Balance", nullptr), IOStmtDes::kDesOk);
    EXPECT_EQ(onDisk("Balance"), first);
}

TEST_F(DesignFile, PartialReadStopsBeforeTheBodyAndSuchADesignIsNeverWritten) {
    ASSERT_EQ(full_design()->WriteStmtDes("Balance", nullptr), IOStmtDes::kDesOk);
    const std::string before = onDisk("Balance");
    short status = -1;
    auto partial = read("Balance", true, status);
    ASSERT_EQ(status, IOStmtDes::kDesOk);
    EXPECT_TRUE(partial->IsPartial());
    EXPECT_TRUE(partial->m_body.empty());
    EXPECT_TRUE(partial->m_fullAcctRanges.empty());
    EXPECT_EQ(partial->m_header.size(), 1u);
    EXPECT_EQ(partial->m_accumNames, (std::vector<std::string>{"b", "cellAcc", "hdrAcc", "x"}));
    EXPECT_EQ(partial->GetStmtDesDesc(), "Balance sheet");
    EXPECT_EQ(partial->WriteStmtDes("Balance", nullptr), IOStmtDes::kDesPartial);
    EXPECT_EQ(partial->WriteStmtDes("Other", nullptr), IOStmtDes::kDesPartial);
    EXPECT_EQ(onDisk("Balance"), before);
    EXPECT_FALSE(platform::fileExists(path("Other")));
}

TEST_F(DesignFile, WritingRebuildsTheNamesAndTheBaseAccountFlagFromTheInstructions) {
    struct Case {
        const char* what;
        std::uint16_t entityComparison;
        short rangeKind;
        std::vector<std::string> accums, groups;
        std::uint16_t usesBase;
    } cases[] = {
        {"entity comparison, base accounts", 1, IOAcctRangeClass::BaseAccounts, {"A", "b"}, {"G1", "G2"}, 1},
        {"no entity comparison, full accounts only", 0, IOAcctRangeClass::FullAccounts, {"A", "b"}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IOStmtDes design;
        design.SetEntityCompStmtFlag(c.entityComparison);
        design.m_accumNames = {"stale"};
        design.m_body.push_back(
            text_of(accum_field("b", "G2"), accum_field("A", "G1"), accum_field("b", "")));
        design.m_body.push_back(amount_line(c.rangeKind));
        ASSERT_EQ(design.WriteStmtDes("D", nullptr), IOStmtDes::kDesOk);
        EXPECT_EQ(design.m_accumNames, c.accums);
        EXPECT_EQ(design.m_prefixGrpNames, c.groups);
        EXPECT_EQ(design.GetUsesBaseAcctsFlag(), c.usesBase);
        short status = -1;
        auto back = read("D", true, status);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->m_accumNames, c.accums);
        EXPECT_EQ(back->m_prefixGrpNames, c.groups);
        EXPECT_EQ(back->GetUsesBaseAcctsFlag(), c.usesBase);
    }
}

// Without an expression service the accumulators of expressions cannot be found again: the names
// read are kept and those of the other instructions are added.
TEST_F(DesignFile, WithoutAnExpressionServiceTheNamesReadAreKept) {
    IOStmtDes design;
    auto columns = std::make_unique<IOColumnInstrClass>();
    auto expression = std::make_unique<IOColumnDefClass>();
    expression->SetColumnDefType(IOColumnDefClass::ExpressionColumn);
    expression->SetExpression("@Sales * 2");
    columns->m_columnDefs.push_back(std::move(expression));
    design.m_body.push_back(std::move(columns));
    design.m_body.push_back(text_of(accum_field("b", "")));
    ASSERT_EQ(design.WriteStmtDes("D", nullptr), IOStmtDes::kDesOk);
    EXPECT_EQ(design.m_accumNames, (std::vector<std::string>{"Sales", "b"}));

    ExpressionService* service = set_expression_service(nullptr);
    short status = -1;
    auto back = read("D", false, status);
    ASSERT_TRUE(back);
    back->m_body.push_back(text_of(accum_field("A", ""), accum_field("b", "")));
    EXPECT_EQ(back->WriteStmtDes("D", nullptr), IOStmtDes::kDesOk);
    set_expression_service(service);
    EXPECT_EQ(back->m_accumNames, (std::vector<std::string>{"A", "Sales", "b"}));
    EXPECT_EQ(read("D", true, status)->m_accumNames, (std::vector<std::string>{"A", "Sales", "b"}));
}

TEST_F(DesignFile, VersionOneDesignReadsWithoutColumnDateFormatAndIsWrittenAsVersionTwo) {
    const Bytes options = record_bytes::written(StmtOpts());
    const Bytes font = record_bytes::written(IOFontClass());
    Builder v1;
    v1.str("5xZV").i32(1).str("Old one").i16(2).i16(0).raw(options); // no column date format
    v1.i32(0).i32(0).raw(font).i16(1).str("acc").i16(0).i16(0).i32(0);
    put("Old", v1);
    short status = -1;
    auto design = read("Old", false, status);
    ASSERT_EQ(status, IOStmtDes::kDesOk);
    EXPECT_EQ(design->GetColumnDateFormat(), kColDateMonth);
    EXPECT_EQ(design->m_accumNames, std::vector<std::string>{"acc"});
    ASSERT_EQ(design->WriteStmtDes("Old", nullptr), IOStmtDes::kDesOk);
    Builder v2;
    v2.str("5xZV").i32(2).str("Old one").i16(2).i16(0).raw(options).i16(0);
    v2.i32(0).i32(0).raw(font).i16(0).i16(0).i16(0).i32(0); // the names come from the (empty) body
    EXPECT_EQ(onDisk("Old"), as_text(v2));
}

Builder old_design(int reference, int version) {
    Builder b;
    b.raw({0x3A, 0x01, 0x01, 0x00, 0x00}).i16(4).i8(static_cast<std::uint8_t>(reference));
    b.prefix("IOStmtDes").i32(version).str("Converted").i16(3).i16(0);
    b.prefix("StmtOpts");
    store_fixtures::old_options_fields(b).suffix();
    b.i32(0).i32(0); // header and footer
    store_fixtures::old_font(b);
    b.i32(1).str("acc").i32(0).i16(1);
    b.i32(1).i8(2).i8('[').str("IOPageBreakClass").i32(1).base4x().i16(0).suffix(); // the body
    return b.suffix();
}

TEST_F(DesignFile, OldFormatDesignConvertsAndIsWrittenInTheCurrentFormat) {
    put("Old", old_design(2, 1));
    short status = -1;
    auto design = read("Old", false, status);
    ASSERT_EQ(status, IOStmtDes::kDesOk);
    EXPECT_EQ(design->GetStmtDesDesc(), "Converted");
    EXPECT_EQ(design->GetStartingPageNum(), 3);
    EXPECT_EQ(design->GetColumnDateFormat(), kColDateMonth);
    EXPECT_EQ(design->m_accumNames, std::vector<std::string>{"acc"});
    EXPECT_EQ(design->GetUsesBaseAcctsFlag(), 1);
    ASSERT_EQ(design->m_body.size(), 1u);
    EXPECT_EQ(design->m_body[0]->InstrType(), PageBreakInstrType);

    auto partial = read("Old", true, status);
    ASSERT_EQ(status, IOStmtDes::kDesOk);
    EXPECT_TRUE(partial->IsPartial());
    EXPECT_TRUE(partial->m_body.empty());

    ASSERT_EQ(design->WriteStmtDes("Old", nullptr), IOStmtDes::kDesOk);
    EXPECT_EQ(onDisk("Old").substr(0, 12), as_text(Builder().str("5xZV").i32(2)));
    auto again = read("Old", false, status);
    ASSERT_EQ(status, IOStmtDes::kDesOk);
    EXPECT_EQ(again->m_body.size(), 1u);
    EXPECT_EQ(again->GetStmtDesDesc(), "Converted");
}

TEST_F(DesignFile, FailedConversionShowsItsMessageAndGivesNoDesign) {
    const Bytes good = old_design(2, 1);
    struct Case {
        Bytes bytes;
        const char* reason;
    } cases[] = {
        {old_design(1, 1), "design reference"},
        {old_design(2, 2), "design version number"},
        {Bytes(good.begin(), good.end() - 3), "page break print footer option, instruction 1"},
        {Bytes(good.begin(), good.end() - 1), "IOStmtDes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        put("Old", c.bytes);
        boxes.answer(IDOK);
        short status = -1;
        EXPECT_FALSE(read("Old", false, status));
        EXPECT_EQ(status, IOStmtDes::kDesCannotRead);
        EXPECT_EQ(boxes.lastText(),
                  std::string("Error converting 4x design file.  Error occurred while reading ") + c.reason +
                      ".");
        EXPECT_EQ(onDisk("Old"), as_text(c.bytes));
    }
}

TEST_F(DesignFile, FileCutAtAnyByteIsUnreadableAndStaysAsItWas) {
    IOStmtDes design;
    design.m_body.push_back(text_of(accum_field("b", "")));
    design.m_body.push_back(amount_line(IOAcctRangeClass::BaseAccounts));
    ASSERT_EQ(design.WriteStmtDes("D", nullptr), IOStmtDes::kDesOk);
    const std::string whole = onDisk("D");
    for (std::size_t size = 0; size < whole.size(); ++size) {
        SCOPED_TRACE(size);
        const std::string cut = whole.substr(0, size);
        testsupport::writeBytes(path("D"), cut);
        boxes.answer(IDOK);
        short status = -1;
        EXPECT_FALSE(read("D", false, status));
        EXPECT_EQ(status, IOStmtDes::kDesCannotRead);
        EXPECT_EQ(boxes.lastText().rfind("The design " + path("D") +
                                             " could not be read.  An error occurred while "
                                             "reading ",
                                         0),
                  0u)
            << boxes.lastText();
        EXPECT_EQ(onDisk("D"), cut);
    }
    testsupport::writeBytes(path("D"), whole.substr(0, 6));
    boxes.answer(IDOK);
    short status = -1;
    read("D", false, status);
    EXPECT_EQ(boxes.lastText(), "The design " + path("D") +
                                    " could not be read.  An error occurred while reading file "
                                    "signature.");
}

TEST_F(DesignFile, WritingUnderANewNameLeavesTheOldFileAndMovesTheFileName) {
    auto design = full_design();
    ASSERT_EQ(design->WriteStmtDes("First", nullptr), IOStmtDes::kDesOk);
    const std::string first = onDisk("First");
    design->SetStmtDesDesc("changed");
    ASSERT_EQ(design->WriteStmtDes("Second", nullptr), IOStmtDes::kDesOk);
    EXPECT_EQ(design->GetFilename(), path("Second"));
    EXPECT_EQ(onDisk("First"), first);
    EXPECT_NE(onDisk("Second"), first);
}

TEST_F(DesignFile, FailedWriteKeepsTheOldFile) {
    auto design = full_design();
    ASSERT_EQ(design->WriteStmtDes("D", nullptr), IOStmtDes::kDesOk);
    const std::string before = onDisk("D");
    design->SetStmtDesDesc("changed");
    store_file::set_after_body_hook([] { throw ZVIOException("instruction type"); });
    boxes.answer(IDOK);
    EXPECT_EQ(design->WriteStmtDes("D", nullptr), IOStmtDes::kDesCannotWrite);
    store_file::set_after_body_hook(nullptr);
    EXPECT_EQ(boxes.lastText(), "The design " + path("D") +
                                    " could not be written.  An error occurred while writing "
                                    "instruction type.");
    EXPECT_EQ(onDisk("D"), before);
    EXPECT_EQ(platform::listFiles(company.typeFolder("ZVD"), "*"), std::vector<std::string>{"D.ZVD"});
}

TEST_F(DesignFile, FileHeldElsewhereIsInUseForWritingAndUnopenableForReading) {
    IOStmtDes design;
    ASSERT_EQ(design.WriteStmtDes("D", nullptr), IOStmtDes::kDesOk);
    const std::string before = onDisk("D");
    short status = -1;
    {
        std::optional<platform::SharedFile> reader = platform::SharedFile::openRead(path("D"));
        ASSERT_TRUE(reader);
        design.SetStmtDesDesc("changed");
        EXPECT_EQ(design.WriteStmtDes("D", nullptr), IOStmtDes::kDesInUse);
        EXPECT_TRUE(read("D", false, status)); // readers share
    }
    {
        std::optional<platform::SharedFile> writer = platform::SharedFile::openUpdate(path("D"), false);
        ASSERT_TRUE(writer);
        EXPECT_FALSE(read("D", false, status));
        EXPECT_EQ(status, IOStmtDes::kDesCannotOpenForRead);
    }
    EXPECT_EQ(onDisk("D"), before);
    EXPECT_FALSE(read("Missing", false, status));
    EXPECT_EQ(status, IOStmtDes::kDesCannotOpenForRead);
}

TEST_F(DesignFile, NamesThatCouldLeaveTheFolderAreRefusedAndNothingIsCreated) {
    for (const std::string& name :
         std::vector<std::string>{"../D", "sub/D", "a\\b", "C:D", "..", "", "a\nb"}) {
        SCOPED_TRACE(name);
        boxes.answer(IDOK).answer(IDOK).answer(IDOK);
        IOStmtDes design;
        EXPECT_EQ(design.WriteStmtDes(name, nullptr), IOStmtDes::kDesCannotOpenForWrite);
        EXPECT_EQ(boxes.lastText().rfind("The name \"" + name + "\" is not allowed for a file: ", 0), 0u);
        EXPECT_TRUE(design.GetFilename().empty());
        short status = -1;
        EXPECT_FALSE(IOStmtDes::ReadStmtDes(name, false, &status));
        EXPECT_EQ(status, IOStmtDes::kDesCannotOpenForRead);
        EXPECT_FALSE(IOStmtDes::ReadStmtDes(name, false, &status, true));
        EXPECT_EQ(status, IOStmtDes::kDesCannotOpenForRead);
    }
    EXPECT_TRUE(platform::listFiles(company.typeFolder("ZVD"), "*").empty());
    EXPECT_TRUE(platform::listFiles(company.folder(), "*D*").empty());
}

// The temporary file of a save is "." + name + ".XXXXXX", so a design's name with ".ZVD" may have
// at most 247 - 4 = 243 bytes; a longer one is refused with that reason before anything is made.
TEST_F(DesignFile, NameLengthsAreRefusedWithTheirRealReason) {
    struct Case {
        std::size_t length;
        const char* reason; // nullptr: saved
    };
    const std::string tooLongToSave =
        "the name is too long to be saved: with its extension it may have at most 247 characters";
    const Case cases[] = {
        {243, nullptr},
        {244, tooLongToSave.c_str()},
        {251, tooLongToSave.c_str()},
        {252, tooLongToSave.c_str()},
        {255, tooLongToSave.c_str()},
        {256, "the name is longer than 255 characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string name(c.length, 'd');
        IOStmtDes design;
        boxes.answer(IDOK);
        const short written = design.WriteStmtDes(name, nullptr);
        if (c.reason == nullptr) {
            EXPECT_EQ(written, IOStmtDes::kDesOk);
            EXPECT_EQ(design.GetFilename(), path(name));
            continue;
        }
        EXPECT_EQ(written, IOStmtDes::kDesCannotOpenForWrite);
        EXPECT_EQ(boxes.lastText(), "The name \"" + name + "\" is not allowed for a file: " + c.reason + ".");
    }
    EXPECT_EQ(platform::listFiles(company.typeFolder("ZVD"), "*"),
              std::vector<std::string>{std::string(243, 'd') + ".ZVD"});
}

// A design whose name is a link to nowhere: the save puts the design in place of the link and
// makes nothing where the link points.
TEST_F(DesignFile, SaveOverADanglingLinkReplacesTheLinkAndMakesNothingOutside) {
    testsupport::TempDir elsewhere;
    const std::string target = elsewhere.file("new.ZVD");
    ASSERT_EQ(::symlink(target.c_str(), path("X").c_str()), 0);
    // Opening to write through the link makes nothing either.
    EXPECT_FALSE(platform::SharedFile::openWrite(path("X")));
    EXPECT_FALSE(platform::SharedFile::openUpdate(path("X"), true));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(target)));

    auto design = full_design();
    ASSERT_EQ(design->WriteStmtDes("X", nullptr), IOStmtDes::kDesOk);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(target)));
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path("X"))));
    short status = -1;
    ASSERT_TRUE(read("X", false, status));
    EXPECT_EQ(status, IOStmtDes::kDesOk);
}

TEST_F(DesignFile, TemplateIsReadFromTheMiscellaneousFolderAndSavedAsADesign) {
    testsupport::TempDir templates;
    platform::setMiscellaneousFolder(templates.path());
    auto design = full_design();
    ASSERT_EQ(design->WriteStmtDes("Balance", nullptr), IOStmtDes::kDesOk);
    testsupport::writeBytes(templates.file("Standard.ZVL"), onDisk("Balance"));
    short status = -1;
    auto fromTemplate = IOStmtDes::ReadStmtDes("Standard", false, &status, true);
    platform::setMiscellaneousFolder("");
    ASSERT_EQ(status, IOStmtDes::kDesOk);
    EXPECT_EQ(fromTemplate->GetFilename(), templates.file("Standard.ZVL"));
    ASSERT_EQ(fromTemplate->WriteStmtDes("Standard", nullptr), IOStmtDes::kDesOk);
    EXPECT_EQ(fromTemplate->GetFilename(), path("Standard"));
    EXPECT_EQ(onDisk("Standard"), onDisk("Balance"));
    EXPECT_FALSE(IOStmtDes::ReadStmtDes("Standard", false, &status, false) == nullptr);
}

TEST(DesignPredicates, RoundingMethodsAndOrientation) {
    IOStmtDes design;
    EXPECT_FALSE(design.Rounding());
    EXPECT_TRUE(design.RoundAndCarry());
    design.SetRoundingMethodOpt(static_cast<RoundingMethodOpts>(1));
    EXPECT_TRUE(design.RoundEachLine());
    design.SetRoundingMethodOpt(static_cast<RoundingMethodOpts>(2));
    EXPECT_TRUE(design.AddThenRound());
    design.SetRoundToNearestOpt(static_cast<RoundToNearestOpts>(1));
    EXPECT_TRUE(design.Rounding());
    design.SetLandscape(true);
    EXPECT_TRUE(design.IsLandscape());
    EXPECT_EQ(design.GetStartingPageNum(), 1);
}

} // namespace

namespace {

// Print objects that remember the record they were bound to.
class BoundObject : public InstrClass {
public:
    void SetIOInstr(IOInstrClass* record) override { bound = record; }
    IOInstrClass* bound = nullptr;
};

class BindingFactory : public ProcessObjectFactory {
public:
    ProcessObjectPtr MakePageBreakClass() override {
        return adopt_process_object(std::make_unique<BoundObject>());
    }
    ProcessObjectPtr MakeImageInstrClass() override {
        return adopt_process_object(std::make_unique<BoundObject>());
    }
    ProcessObjectPtr MakeBlankInstrClass() override { return nullptr; } // a kind with no print object
    std::unique_ptr<TextInstrBuilder> BeginTextInstrClass() override { return nullptr; }
    std::unique_ptr<TotalInstrBuilder> BeginTotalInstrClass() override { return nullptr; }
    std::unique_ptr<ColumnInstrBuilder> BeginColumnInstrClass() override { return nullptr; }
    std::unique_ptr<AmountInstrBuilder> BeginAmountInstrClass() override { return nullptr; }
    void SetIOInstr(InstrClass& object, IOInstrClass* record) override { object.SetIOInstr(record); }
};

TEST(DesignPrintObjects, EachBodyRecordGetsItsBoundPrintObjectAndTheDesignMovesIn) {
    BindingFactory factory;
    ProcessObjectFactory* previous = set_process_object_factory(&factory);
    auto design = std::make_unique<IOStmtDes>();
    design->m_body.push_back(std::make_unique<IOPageBreakClass>());
    design->m_body.push_back(std::make_unique<IOBlankInstrClass>());
    design->m_body.push_back(std::make_unique<IOImageInstrClass>());
    design->m_header.push_back(std::make_unique<IOPageBreakClass>());
    IOStmtDes* raw = design.get();

    const std::unique_ptr<StmtDes> printed = IOStmtDes::CreateProcessObject(std::move(design));
    set_process_object_factory(previous);
    EXPECT_EQ(printed->GetDesign(), raw);
    auto& objects = printed->GetInstructions();
    ASSERT_EQ(objects.size(), 3u);
    for (std::size_t i : {0u, 2u}) {
        auto* object = dynamic_cast<BoundObject*>(objects[i].get());
        ASSERT_NE(object, nullptr) << i;
        EXPECT_EQ(object->bound, raw->m_body[i].get());
    }
    EXPECT_EQ(dynamic_cast<BoundObject*>(objects[1].get()), nullptr); // its place is kept
    EXPECT_EQ(raw->m_header.size(), 1u);
}

TEST_F(DesignFile, CrashBeforeTheRenameLeavesTheOldFileWhole) {
    auto design = full_design();
    ASSERT_EQ(design->WriteStmtDes("D", nullptr), IOStmtDes::kDesOk);
    const std::string before = onDisk("D");
    const int code = store_fixtures::in_child([&] {
        design->SetStmtDesDesc("changed");
        store_file::set_after_body_hook([] { ::_exit(42); });
        design->WriteStmtDes("D", nullptr);
        return 0;
    });
    EXPECT_EQ(code, 42);
    EXPECT_EQ(onDisk("D"), before);
    // What the dead save left behind is no design.
    EXPECT_EQ(platform::listFiles(company.typeFolder("ZVD"), "*.ZVD"), std::vector<std::string>{"D.ZVD"});
    short status = -1;
    auto back = read("D", false, status);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetStmtDesDesc(), design->GetStmtDesDesc());
}

} // namespace
