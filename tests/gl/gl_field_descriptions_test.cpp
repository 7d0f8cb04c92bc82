/*
 * Tests the translation between GL field codes and the descriptions people see, both ways, for
 * single fields, column headings and whole expressions, and the filling of list and combo boxes.
 * The fixture writes field definitions and budget sections into a temporary company's database and
 * then opens the GL master file on it. The look-ups read from that file, and some also take a
 * collection of accumulators. Boxes are replaced by a recorder that keeps entries, item data and
 * the order of the other calls.
 */
#include "gl/gl_field_descriptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gl/field_pickers.h"
#include "gl/glm_data_file.h"
#include "model/accumulator_collection.h"
#include "model/io_accum_acct_range_class.h"
#include "model/io_column_def_class.h"
#include "platform/kvio/kvio_control.h"
#include "platform/kvio/kvio_schema.h"
#include "platform/kvio/sqlite_db.h"
#include "tests/support/temp_company.h"

namespace {

// A collection of accumulators with the given names (the company has no accumulators file).
std::unique_ptr<AccumulatorCollection> collection(const std::vector<std::string>& names) {
    // The accumulators go straight into the collection in the order given, so a test can supply an
    // unsorted list.
    auto accums = std::make_unique<AccumulatorCollection>();
    for (const auto& name : names) {
        accums->m_accumulators.push_back(std::make_unique<Accumulator>(name, ""));
    }
    return accums;
}

// One row for gl_field_def; the field number is not kept here but counted up on insertion.
struct Def {
    const char* code;
    const char* description;
    int width;
};

// A company whose GL master file defines a few fields and budget types 1 and 3 (sections 117, 119).
class FieldDescriptions : public testing::Test {
protected:
    void SetUp() override {
        // Holds accrual and cash fields, an X placeholder for a number of years, and a description
        // that contains another one: "Cash current balance" ends in "current balance", so a
        // look-up has to match whole texts.
        const Def defs[] = {
            {"AACCT", "Account", 30},
            {"ATITLE", "Account title", 40},
            {"ACRBAL", "Current balance", 14},
            {"ACCRBAL", "Cash current balance", 14},
            {"AHYP4", "Activity 4 periods ago X years ago", 16},
            {"BAPER3", "Period 3 budget", 14},
            {"BCPER3", "Cash period 3 budget", 14},
            {"ZVP1F", "Month 1 forecast", 12},
            {"ADYTD", "Year to date debits", 12},
        };
        int number = 1;
        for (const auto& d : defs) {
            sql("INSERT INTO gl_field_def (field_no, code, description, width) VALUES (?, ?, ?, ?)",
                {std::to_string(number++), d.code, d.description, std::to_string(d.width)});
        }
        // Section 118 is left out on purpose, as the gap between two defined budget types is
        // tested below.
        sql("INSERT INTO gl_budget_section (section, description) VALUES (117, 'Original'), (119, 'Revised')",
            {});
        // Opened after the rows are written, so the definitions are in place whenever the file
        // reads them.
        m_glm = std::make_unique<GlmDataFile>(short{61}, kvioFile::ReadOnly, kvioFile::Shared);
        // A fatal failure in SetUp makes the framework skip the test body, so the tests can use
        // m_glm without checking it.
        ASSERT_EQ(m_glm->getConstructorStatus(), GlmDataFile::kOpened);
    }
    // Closes the master file while the temporary company still exists.
    void TearDown() override { m_glm.reset(); }

    // Runs one statement on a connection of its own, which closes on return. A failed ASSERT
    // leaves only this helper and not the calling function, though the test is still marked as
    // failed.
    void sql(const char* text, const std::vector<std::string>& values) {
        platform::SqliteDb db;
        ASSERT_TRUE(db.Open(m_company.company().databasePath(), platform::SqliteDb::Mode::ReadWrite));
        // Has to come before Prepare, which fails if the tables named in the statement do not
        // exist.
        ASSERT_TRUE(platform::kvio_create_schema(db)) << db.LastError();
        auto stmt = db.Prepare(text);
        ASSERT_TRUE(stmt.Valid()) << db.LastError();
        for (size_t i = 0; i < values.size(); ++i) {
            // Parameters are numbered from 1, the vector from 0; all values are bound as strings,
            // numbers included.
            stmt.Bind(static_cast<int>(i + 1), values[i]);
        }
        ASSERT_TRUE(stmt.Run()) << db.LastError();
    }
    // Changes the stored setting while m_glm stays open; the next look-up has to act on the new
    // value.
    void set_accounting_method(int setting) {
        sql("UPDATE gl_control SET accounting_method = ? WHERE id = 1", {std::to_string(setting)});
    }

    // Declared before m_glm so that it is constructed first and destroyed last.
    testsupport::TempCompany m_company;
    std::unique_ptr<GlmDataFile> m_glm;
};

TEST_F(FieldDescriptions, DescriptionAndWidthOfACode) {
    struct Case {
        const char* code;
        const char* description;
        short width;
    };
    // The part from # on is cut off for the look-up and then takes the place of the X: AHYP4#3
    // finds AHYP4 and gives "3 years ago". #10 shows that more than one digit is allowed, and
    // without a suffix the X stays. A suffix with no code before it finds nothing.
    const Case cases[] = {
        {"ACRBAL", "Current balance", 14},
        {"AHYP4#3", "Activity 4 periods ago 3 years ago", 16},
        {"AHYP4#10", "Activity 4 periods ago 10 years ago", 16},
        {"AHYP4", "Activity 4 periods ago X years ago", 16},
        {"acrbal", "", 0}, // codes compare with case
        {"#3", "", 0},
        {"ZZZ", "", 0},
        {"", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Starts at a value no case expects, so the 0 for an unknown code is known to have been
        // written by the call.
        short width = -1;
        EXPECT_EQ(get_field_description(c.code, m_glm.get(), &width), c.description);
        EXPECT_EQ(width, c.width);
        // The width is optional; a null pointer must not change the description.
        EXPECT_EQ(get_field_description(c.code, m_glm.get(), nullptr), c.description);
    }
    EXPECT_EQ(get_field_description("ACRBAL", nullptr, nullptr), "");
}

// The stored records name their GL fields through the description service the GL layer registers.
TEST_F(FieldDescriptions, StoredRecordsDescribeTheirFieldsFromTheGlMasterFile) {
    IOColumnDefClass column;
    column.SetGLField("ACRBAL");
    EXPECT_EQ(column.GetPrettyName(m_glm.get()), "Current balance");
    column.SetGLField("ZZZ");
    EXPECT_EQ(column.GetPrettyName(m_glm.get()), "");

    // Old contents show that the text is replaced and not appended to.
    std::string text = "old";
    IOAccumAcctRangeClass range(0, "1000", "1999", 0, "AHYP4#3", 0, 0);
    range.TranslateGLField(m_glm.get(), text);
    EXPECT_EQ(text, "Activity 4 periods ago 3 years ago");
    // Without a master file the text is cleared; the result of the previous call must not remain.
    range.TranslateGLField(nullptr, text);
    EXPECT_EQ(text, "");
}

TEST_F(FieldDescriptions, HeadingsComeFromTheSplitter) {
    std::string line1 = "old";
    std::string line2 = "old";
    get_field_headings("AHYP4#3", m_glm.get(), line1, line2);
    std::string expected1;
    std::string expected2;
    // The expected lines are computed from the finished description and the 16 stored as the width
    // of AHYP4. The test therefore ties the headings to the splitter without fixing where the line
    // breaks.
    x_get_headings("Activity 4 periods ago 3 years ago", 16, expected1, 999, expected2, 999);
    EXPECT_EQ(line1, expected1);
    EXPECT_EQ(line2, expected2);
    // Guards against both sides being empty, which would let the comparisons above pass for
    // nothing.
    EXPECT_FALSE(line1.empty());
}

TEST_F(FieldDescriptions, ReverseLookupFollowsTheAccountingMethod) {
    const auto accums = collection({"Sales", "Costs"});
    struct Case {
        const char* what;
        int setting; // 1 accrual, 2 cash, 3 both
        const char* description;
        bool with_accums;
        bool accum_match;
        const char* code;
        ZVColumnFieldTypes type;
        ZVAccountingMethods method; // checked when a code is found in a table
    };
    // The setting decides which codes may match: "Cash current balance" is found under 3 but not
    // under 1. For a history field the number in the text becomes the suffix, so "7 years ago"
    // gives AHYP4#7. With accumulator matching on, a failed search still ends as
    // kAccumulatorFields with an empty code, so the type alone does not prove a hit. Without a
    // collection the description itself comes back as the code.
    const Case cases[] = {
        {"accrual, ignoring case", 3, "CURRENT BALANCE", false, false, "ACRBAL", kIdentityAndBalanceFields,
         kAccrualMethod},
        {"cash after accrual", 3, "Cash current balance", false, false, "ACCRBAL", kIdentityAndBalanceFields,
         kCashMethod},
        {"cash only", 2, "Cash period 3 budget", false, false, "BCPER3", kBudgetFields, kCashMethod},
        {"accrual only, cash code", 1, "Cash current balance", false, false, "", kFieldNotFound,
         kAccrualMethod},
        {"cash only, accrual code", 2, "Current balance", false, false, "", kFieldNotFound, kCashMethod},
        {"history code", 3, "Activity 4 periods ago 7 years ago", false, false, "AHYP4#7",
         kIdentityAndBalanceFields, kAccrualMethod},
        {"budget table", 3, "Period 3 budget", false, false, "BAPER3", kBudgetFields, kAccrualMethod},
        {"debit table", 3, "Year to date debits", false, false, "ADYTD", kDebitAndDerivedFields,
         kAccrualMethod},
        {"monthly table", 3, "month 1 forecast", false, false, "ZVP1F", kMonthlyFields, kAccrualMethod},
        {"identity fields are not looked up", 3, "Account", false, false, "", kFieldNotFound, kAccrualMethod},
        {"identity fields, accumulators on", 3, "Account title", true, true, "", kAccumulatorFields,
         kAccrualMethod},
        {"accumulator by name, ignoring case", 3, "sales", true, true, "Sales", kAccumulatorFields,
         kAccrualMethod},
        {"accumulator in a list that is not sorted", 3, "COSTS", true, true, "Costs", kAccumulatorFields,
         kAccrualMethod},
        {"no such accumulator", 3, "Profit", true, true, "", kAccumulatorFields, kAccrualMethod},
        {"accumulators off", 3, "sales", true, false, "", kFieldNotFound, kAccrualMethod},
        {"accumulator search without a collection", 3, "Anything", false, true, "Anything",
         kAccumulatorFields, kAccrualMethod},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The setting stays in the database from one case to the next, so it is written before
        // each look-up.
        set_accounting_method(c.setting);
        ZVColumnFieldTypes type = kBudgetFields;
        // Starts as accrual, so an expected kCashMethod can only have been set by the call.
        ZVAccountingMethods method = kAccrualMethod;
        const std::string code =
            find_field_from_description(c.description, type, method, m_glm.get(),
                                        c.with_accums ? accums.get() : nullptr, true, c.accum_match);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(type, c.type);
        // Depends on the numeric order of ZVColumnFieldTypes: a new value placed before
        // kMonthlyFields would have its method compared as well.
        if (type <= kMonthlyFields) {
            EXPECT_EQ(method, c.method);
        }
    }
}

TEST_F(FieldDescriptions, ExpressionRoundTrip) {
    const auto accums = collection({"Sales"});
    // The first number in the brackets is the budget type counted from 0: 0 means section 117,
    // Original, and 2 means section 119, Revised. The second number passes through unchanged both
    // ways.
    const std::string stored =
        "\"ACRBAL\" + \"BAPER3\"[0,-1] * 2 - \"Sales\" + \"AHYP4#3\" + \"BCPER3\"[2,10]";
    // Sales is an accumulator name and not a field code, so it reads the same in both forms.
    const std::string display =
        "\"Current balance\" + \"Period 3 budget\"[\"Original\",-1] * 2 - \"Sales\" + "
        "\"Activity 4 periods ago 3 years ago\" + \"Cash period 3 budget\"[\"Revised\",10]";
    std::string text = stored;
    translate_expression(true, text, m_glm.get(), accums.get());
    EXPECT_EQ(text, display);
    // Works on the output of the first call, so the round trip must restore the stored text
    // character for character. The check in between tells which direction failed.
    translate_expression(false, text, m_glm.get(), accums.get());
    EXPECT_EQ(text, stored);

    // Accumulator names come back as stored; unknown texts and undefined budget types stay.
    text = "\"sales\" + \"No such field\" + \"ZVP1F\"[1,0] + \"ZVP1F\"[\"Unknown\",0]";
    translate_expression(false, text, m_glm.get(), accums.get());
    // ZVP1F is a code and not a description, so this direction has nothing to replace it with.
    // Only "sales" changes, taking the accumulator's own spelling.
    EXPECT_EQ(text, "\"Sales\" + \"No such field\" + \"ZVP1F\"[1,0] + \"ZVP1F\"[\"Unknown\",0]");
    text = "\"ZVP1F\"[1,0]";
    // Field name and budget type are translated independently: the name changes although the type
    // has no section. The accumulators may be null.
    translate_expression(true, text, m_glm.get(), nullptr);
    EXPECT_EQ(text, "\"Month 1 forecast\"[1,0]"); // budget type 1 (section 118) is undefined
}

TEST_F(FieldDescriptions, ExpressionRewritingLeavesBrokenTextAlone) {
    struct Case {
        bool to_display;
        const char* text;
        const char* expected;
    };
    // Parts that cannot be read are copied as they stand, and the rest is still translated: in the
    // row without a comma the field name changes while the bracket stays. ATITLE has a definition,
    // yet it is kept because expressions translate amount fields only.
    const Case cases[] = {
        {false, "[\",1]", "[\",1]"},                      // a budget type of one character
        {false, "[,1]", "[,1]"},                          // an empty budget type
        {false, "[Original,1]", "[Original,1]"},          // not quoted
        {true, "[12,1]", "[12,1]"},                       // not a single digit
        {true, "\"ACRBAL", "\"ACRBAL"},                   // no closing quote
        {true, "\"ACRBAL\"[0", "\"Current balance\"[0"},  // no comma after the bracket
        {true, "\"ATITLE\" + \"\"", "\"ATITLE\" + \"\""}, // not an amount code; an empty text
        {false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        translate_expression(c.to_display, text, m_glm.get(), nullptr);
        EXPECT_EQ(text, c.expected);
    }
}

// A list or combo box that notes what it is told.
class RecordingBox : public ZVListBoxAdapter, public ZVComboBoxAdapter {
public:
    // One override serves both base classes. This, SetCurSel and Invalidate write to the same
    // list, so a test can check their order; added entries are not noted there.
    void SetRedraw(bool redraw) override { events.push_back(redraw ? "redraw on" : "redraw off"); }
    int AddString(const std::string& text) override {
        entries.push_back(text);
        // Grows together with entries, so the returned index is valid in both vectors.
        data.push_back(0);
        return static_cast<int>(entries.size()) - 1;
    }
    // at() throws for an index that was never added, including a negative one, which becomes a
    // huge size_t.
    void SetItemData(int index, long value) override { data.at(static_cast<size_t>(index)) = value; }
    void SetCurSel(int index) override { events.push_back("select " + std::to_string(index)); }
    void Invalidate() override { events.push_back("invalidate"); }

    std::vector<std::string> entries;
    std::vector<long> data;
    std::vector<std::string> events;
};

TEST_F(FieldDescriptions, BudgetCombos) {
    RecordingBox types;
    fill_budget_types_combo(&types);
    EXPECT_EQ(types.entries, (std::vector<std::string>{"Original", "Revised"}));
    EXPECT_EQ(types.data, (std::vector<long>{1, 3})); // the type, not the position
    // The combo is filled without switching redraw off, unlike the field lists below, and its
    // first entry is selected.
    EXPECT_EQ(types.events, (std::vector<std::string>{"select 0"}));

    RecordingBox years;
    fill_budget_years_combo(&years);
    // The years run from 99 down to -99, which makes 99 + 1 + 99 = 199 entries. Entry i stands for
    // 99 - i, so index 99 is year 0 and index 100 holds -1.
    ASSERT_EQ(years.entries.size(), 199u);
    EXPECT_EQ(years.entries.front(), "99");
    EXPECT_EQ(years.entries[99], "0");
    EXPECT_EQ(years.entries.back(), "-99");
    EXPECT_EQ(years.data[100], -1);
    // Year 0 is preselected, not the first entry.
    EXPECT_EQ(years.events, (std::vector<std::string>{"select 99"}));
}

TEST_F(FieldDescriptions, FieldAndAccumulatorLists) {
    RecordingBox balances;
    fill_field_list_box(kAccrualMethod, kIdentityAndBalanceFields, &balances, m_glm.get(), true, false,
                        nullptr);
    // Far more entries than the nine fields the fixture defines, so the list is not limited to
    // codes that have a definition.
    ASSERT_EQ(balances.entries.size(), 155u);
    EXPECT_EQ(balances.entries[0], "Current balance");
    // Redraw is off while entries are added; the repaint is requested once it is on again, and the
    // selection comes last.
    EXPECT_EQ(balances.events,
              (std::vector<std::string>{"redraw off", "redraw on", "invalidate", "select 0"}));

    RecordingBox with_identity;
    fill_field_list_box(kAccrualMethod, kIdentityAndBalanceFields, &with_identity, m_glm.get(), false, true,
                        nullptr);
    // With the identity fields asked for, the list gains 15 entries, 170 against 155, and they
    // come at the front: the account title is at index 1.
    ASSERT_EQ(with_identity.entries.size(), 170u);
    EXPECT_EQ(with_identity.entries[1], "Account title");

    const auto accums = collection({"Sales", "Costs"});
    RecordingBox accumulators;
    fill_field_list_box(kCashMethod, kAccumulatorFields, &accumulators, m_glm.get(), false, false,
                        accums.get());
    // The names keep the order of the collection; nothing sorts them.
    EXPECT_EQ(accumulators.entries, (std::vector<std::string>{"Sales", "Costs"}));
    EXPECT_EQ(accumulators.events.back(), "select 0");

    RecordingBox nothing;
    fill_field_list_box(kCashMethod, kFieldNotFound, &nothing, m_glm.get(), false, false, accums.get());
    EXPECT_TRUE(nothing.entries.empty());
    // A type without a list adds nothing and does not touch redraw, but the selection is still
    // set.
    EXPECT_EQ(nothing.events, (std::vector<std::string>{"select 0"}));

    RecordingBox list;
    fill_accumulator_list_box(&list, accums.get());
    EXPECT_EQ(list.entries, (std::vector<std::string>{"Sales", "Costs"}));
    // Called directly, the accumulator filler selects nothing; in the field list above, the
    // selection came from fill_field_list_box.
    EXPECT_EQ(list.events, (std::vector<std::string>{"redraw off", "redraw on", "invalidate"}));
}

} // namespace
