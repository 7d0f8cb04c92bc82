// The framework's data-file calls over a company store: control data, budget sections, field
// definitions, header records, the file-number registry and the heading splitter.

#include "ledgcore/ledger_schema.h"
#include "platform/core/company.h"
#include "platform/kvio/kvio_control.h"
#include "platform/kvio/kvio_data_file.h"
#include "platform/kvio/kvio_header.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/temp_company.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Makes a company the current one for the life of the object. The current company is global state,
// so the destructor puts the previous one back even when a failed ASSERT leaves the test early.
// The shared pointer keeps that previous company alive meanwhile.
class CurrentCompany {
public:
    explicit CurrentCompany(const std::string& folder) : m_previous(platform::currentCompany()) {
        // The member initializer has already saved the old company by now; reading it after this
        // call would save the new one.
        platform::setCurrentCompany(platform::Company::open(folder));
    }
    ~CurrentCompany() { platform::setCurrentCompany(m_previous); }

private:
    std::shared_ptr<platform::Company> m_previous;
};

// The xc_ calls take no file and answer for the current company, so they need the CurrentCompany
// object. The xio_ calls go by file number and need an open data file instead.
TEST(DataFiles, ControlDataBudgetSectionsAndFieldDefinitions) {
    testsupport::TempDir dir;
    testsupport::LedgerBuilder b(dir.file("company"));
    b.Key({2, 0, 0}, 4)
        .Company(2, 1, "Acme Tools")
        .BudgetType(1, "Original")
        .BudgetType(3, "Forecast")
        .Build();
    CurrentCompany current(b.Folder());

    xcControlDef control;
    ASSERT_EQ(xc_get_control_def(control), kvioStatus::OK);
    EXPECT_EQ(control.company_name, "Acme Tools");
    EXPECT_EQ(control.accounting_method, 1);
    EXPECT_EQ(control.fiscal_level, 2);

    struct Section {
        short section;
        short defined;
        const char* description;
    };
    // Budget type n is section 116 + n, so types 1 and 3 are sections 117 and 119. Type 2 was not
    // set up, yet asking for section 118 still succeeds: it comes back as not defined, with an
    // empty description.
    for (const Section& s : {Section{117, 1, "Original"}, Section{118, 0, ""}, Section{119, 1, "Forecast"}}) {
        SCOPED_TRACE(s.section);
        xcSectionDef def;
        EXPECT_EQ(xc_get_section_def(s.section, def), kvioStatus::OK);
        EXPECT_EQ(def.defined, s.defined);
        std::string text;
        xk_description(s.section, 0, text, false);
        EXPECT_EQ(text, s.description);
    }

    auto file = testsupport::open_ledger(b.Folder(), 42);
    EXPECT_TRUE(xio_file_open(42));
    EXPECT_FALSE(xio_file_open(43));
    // A field number is greater than 0 when the code is found and -1 when either the code or the
    // file number is unknown.
    const short field = xio_num(42, 0, 0, "ACRBAL");
    ASSERT_GT(field, 0);
    kvioFieldDef def;
    ASSERT_EQ(xio_get_fld_def(42, field, &def, 1, true), kvioStatus::OK);
    EXPECT_EQ(def.code, "ACRBAL");
    EXPECT_EQ(def.description, "Current balance");
    EXPECT_EQ(xio_num(42, 0, 0, "acrbal"), -1) << "field codes compare exactly";
    EXPECT_EQ(xio_num(43, 0, 0, "ACRBAL"), -1);
    // Destroying the object is what closes the file here; no separate close call is made.
    file.reset();
    EXPECT_FALSE(xio_file_open(42)) << "closing the file takes it out of the registry";
}

TEST(DataFiles, FieldDescriptionsAreUniqueAndUseXOnlyForTheHistoryYear) {
    std::set<std::string> codes, descriptions;
    for (const auto& def : ledgcore::gl_field_definitions()) {
        SCOPED_TRACE(def.code);
        // The insert reports false in its second part when the value was already in the set, which
        // is how a duplicate shows up.
        EXPECT_TRUE(codes.insert(def.code).second) << "code twice";
        EXPECT_TRUE(descriptions.insert(def.description).second) << "description twice: " << def.description;
        const bool history = def.code.rfind("AH", 0) == 0;
        // The check runs both ways: a description has a capital X exactly when its code begins
        // with AH. An X in any other description fails, and so does a history description without
        // one.
        EXPECT_EQ(def.description.find('X') != std::string::npos, history) << def.description;
    }
    for (const char* code :
         {"AACCT", "ACBLY10", "AHCDP12", "BCPER13", "CY1P12", "ZVP13YC", "CQTDCR", "QTDACT"}) {
        EXPECT_TRUE(codes.count(code)) << code;
    }
}

TEST(DataFiles, HeaderRecordsRoundTripAndAReadOnlyFileRefusesUpdates) {
    testsupport::TempDir dir;
    testsupport::LedgerBuilder b(dir.file("company"));
    b.Build();
    {
        // The inner block closes the file opened for update before the same store is opened again
        // to read, so the values checked below come from the store and not from the first object.
        kvioDataFile file(kvioFile::Update, kvioFile::Shared, 0, 0);
        ASSERT_EQ(file.PromptedOpen("GLM", 5, b.Folder(), 0, false, false, false), kvioStatus::OK);
        kvBool page(true);
        kvAlpha note("kept");
        kvioHeader header(file, 2);
        // The header keeps the address of the variable: Update writes from it and Get fills it.
        // The variables are declared before the header so that they outlive it.
        header.AttachColumn("PRERRPG", &page);
        header.AttachColumn("NOTE", &note);
        EXPECT_EQ(header.Update(), kvioStatus::OK);
    }
    auto file = testsupport::open_ledger(b.Folder(), 6);
    kvBool page, other;
    kvAlpha note;
    kvioHeader header(*file, 2);
    header.AttachColumn("PRERRPG", &page);
    header.AttachColumn("PRENHNC", &other);
    header.AttachColumn("NOTE", &note);
    ASSERT_EQ(header.Get(false), kvioStatus::OK);
    EXPECT_TRUE(page);
    EXPECT_FALSE(other) << "a column never written keeps its value";
    EXPECT_EQ(note.Text(), "kept");
    EXPECT_EQ(header.Update(), kvioStatus::IO_ERROR) << "the file was opened to read";

    // This file object has not been opened, so its header answers NOT_OPEN. Opening it on a folder
    // that does not exist then fails with a different status, OPEN_FAILED.
    kvioDataFile closed(kvioFile::ReadOnly, kvioFile::Shared, 0, 0);
    kvioHeader none(closed, 2);
    EXPECT_EQ(none.Get(false), kvioStatus::NOT_OPEN);
    EXPECT_EQ(closed.PromptedOpen("GLM", 7, dir.file("nowhere"), 0, false, false, false),
              kvioStatus::OPEN_FAILED);
}

TEST(DataFiles, HeadingsSplitAtBlanks) {
    struct Case {
        const char* text;
        int width;
        const char* first;
        const char* second;
    };
    // Text that fits the width goes whole into the second heading and leaves the first empty.
    // Longer text breaks at the last blank that fits: at width 14, "Year to date" is followed by
    // "debits one year ago", which is cut to "debits one yea". Without a blank the break falls at
    // the width, giving "Unbreaka" and "bleheadi", and the final "ng" is lost. Outer blanks are
    // dropped.
    const Case cases[] = {
        {"Current balance", 20, "", "Current balance"},
        {"Current balance", 10, "Current", "balance"},
        {"Year to date debits one year ago", 14, "Year to date", "debits one yea"},
        {"Unbreakableheading", 8, "Unbreaka", "bleheadi"},
        {"  padded  ", 10, "", "padded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string one, two;
        x_get_headings(c.text, c.width, one, 999, two, 999);
        EXPECT_EQ(one, c.first);
        EXPECT_EQ(two, c.second);
    }
}

} // namespace

namespace {

// SetName supplies the file name, number and folder that Create works from, so it has to come
// first. Create also leaves the new store open and registered under that number, without a
// separate open call.
TEST(DataFiles, CreateMakesAStoreThatOpens) {
    testsupport::TempDir dir;
    kvioDataFile file(kvioFile::Update, kvioFile::Shared, 0, 0);
    file.SetName("GLM", 9, dir.path());
    ASSERT_EQ(file.Create(), kvioStatus::OK);
    EXPECT_TRUE(file.IsOpen());
    EXPECT_TRUE(xio_file_open(9));
    EXPECT_EQ(file.Remove(), kvioStatus::OPEN_FAILED) << "the company store is never removed as a file";
}

} // namespace
