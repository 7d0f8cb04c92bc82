// The account chooser over the GL module's account lister, and the list it shows.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QListWidget>

#include "app/zv_app.h"
#include "editor/acct_range_checks.h"
#include "editor/acct_range_grid.h"
#include "editor/acct_validators.h"
#include "editor/design_window.h"
#include "ledgcore/module_objects.h"
#include "platform/core/list_chooser.h"
#include "platform/core/plugin_registry.h"
#include "platform/grid/zere_string_mem_data_source.h"
#include "platform/ledgcore_api.h"
#include "platform/ui/kv_app_frame.h"
#include "platform/ui/list_chooser_qt.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/modal_run.h"
#include "tests/support/qt_application.h"
#include "tests/support/scripted_message_box.h"
#include "tests/support/temp_company.h"

namespace {

using G = AcctRangeGrid::Column;

// The GL module registered in-process while it lives, with or without its account lister.
class GlModule {
public:
    // Takes the module's real factory table and, on request, copies all entries but the lister's.
    // The rest of the module then works as usual, and a test sees the effect of that one missing
    // factory.
    explicit GlModule(bool withLister) {
        platform::PluginFunctionTable table = ledgcore::factory_table();
        if (!withLister) {
            platform::PluginFunctionTable without;
            for (auto& [name, function] : table) {
                if (name != ledgcore::kNewAccountLister) {
                    without.emplace_back(name, function);
                }
            }
            table = std::move(without);
        }
        platform::xdll_register_module(ledgcore::kModuleName, std::move(table));
    }
    ~GlModule() { platform::xdll_unregister_module(ledgcore::kModuleName); }
    // A copy would unregister the module in its own destructor while the first object still counts
    // on it.
    GlModule(const GlModule&) = delete;
    GlModule& operator=(const GlModule&) = delete;
};

// The list chooser's hook while it lives: records each request and answers `answer` (none when
// empty).
class ListHook {
public:
    // The hook captures this object's address, so the object must stay in place while the hook is
    // set; that is why copying is ruled out. The hook found at the start is kept and put back by
    // the destructor.
    ListHook() {
        m_saved = platform::setListChooserHook(
            [this](const platform::ListChoiceRequest& request, std::string& picked) {
                // Keeps a copy, so a test can look at the start and the entries after the chooser
                // has returned.
                requests.push_back(request);
                picked = answer;
                // An empty answer returns false, which the caller sees as a cancelled list.
                return !answer.empty();
            });
    }
    ~ListHook() { platform::setListChooserHook(m_saved); }
    ListHook(const ListHook&) = delete;
    ListHook& operator=(const ListHook&) = delete;

    std::vector<platform::ListChoiceRequest> requests;
    std::string answer;

private:
    platform::ListChooserAnswerer m_saved;
};

std::vector<std::string> keys(const platform::ListChoiceRequest& request) {
    std::vector<std::string> out;
    for (const auto& entry : request.entries) {
        out.push_back(entry.key);
    }
    return out;
}

// The editor's checks with a field chooser that picks nothing (the field chooser is not theirs).
class AcctRangeAccountChecksTestable : public AcctRangeAccountChecks {
public:
    bool PickField(const GlmDataFile*, std::string&) override { return false; }
};

// A design window on a company with prefix A of 2 and a base part of 4.
class AcctListTest : public testing::Test {
protected:
    // Full accounts have six characters without separator, two of prefix and four of base: 101000
    // is shown as 10-1000. The ledger holds 10-1000, 10-4000 and 20-4000 but no 20-1000, so the
    // list of full accounts differs from prefixes crossed with base accounts.
    void SetUp() override {
        testsupport::ensureApplication();
        testsupport::LedgerBuilder(company.folder())
            .Key({2, 0, 0}, 4)
            .Company(1)
            .Prefix("10", "", "", "Head office")
            .Prefix("20", "", "", "Branch")
            .BaseAccount("1000", "", "Cash", 1)
            .BaseAccount("4000", "", "Sales", 7)
            .Account("10", "", "", "1000", "", "Cash", 1)
            .Account("10", "", "", "4000", "", "Sales", 7)
            .Account("20", "", "", "4000", "", "Sales", 7)
            .Build();
        frame = std::make_unique<kvAppFrame>();
        frame->SetStatusBar(new kvStatusBar(1));
        app.SetMainWindow(frame.get());
        window = app.OpenDesignWindow(1020, "T", true);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        // The grid was built on the design window, so it goes before the window is closed, and
        // source must not be used after this.
        grid.reset();
        app.CloseDesignWindow(window);
        // Members are destroyed in reverse order, the frame before the application, so the
        // application has to let go of the frame here.
        app.SetMainWindow(nullptr);
    }
    // Starts the grid without rows and keeps a plain pointer to its data source, which the grid
    // hands out; the pointer is good only as long as this grid.
    void MakeGrid() {
        grid = std::make_unique<AcctRangeGrid>(nullptr, 1350, window, 1170, 1180, 1040);
        grid->Build({});
        source = grid->DataSource();
    }

    testsupport::TempCompany company;
    testsupport::ScriptedMessageBox boxes;
    CZVApp app;
    std::unique_ptr<kvAppFrame> frame;
    DesignWindow* window = nullptr;
    std::unique_ptr<AcctRangeGrid> grid;
    zereStringMemDataSource* source = nullptr;
};

TEST_F(AcctListTest, TheListerListsTheAccountsOfTheModeAndAnswersThePickFormatted) {
    GlModule module(true);
    ListHook hook;
    // Keys pass through the chooser without separator, and the dialog formats the pick: 104000
    // comes back as 10-4000.
    hook.answer = "104000";
    AcctListDlg full(window->GetGlm(), "10-1000");
    EXPECT_EQ(full.ListMode(), AcctListDlg::kFullAccounts);
    ASSERT_EQ(hook.requests.size(), 1u);
    EXPECT_EQ(keys(hook.requests[0]), (std::vector<std::string>{"101000", "104000", "204000"}));
    // The start goes the other way: 10-1000 is turned into the key 101000 before the list is asked
    // for.
    EXPECT_EQ(hook.requests[0].start, "101000");
    EXPECT_EQ(hook.requests[0].entries[0].text, "10-1000   Cash");
    EXPECT_TRUE(full.Picked());
    EXPECT_EQ(full.GetAccount(), "10-4000");

    hook.answer = "4000";
    AcctListDlg base(window->GetGlm(), "");
    EXPECT_EQ(base.ListMode(), AcctListDlg::kBaseAccounts) << "an empty start on a company with prefixes";
    ASSERT_EQ(hook.requests.size(), 2u);
    // Base account 4000 occurs under both prefixes but is listed once.
    EXPECT_EQ(keys(hook.requests[1]), (std::vector<std::string>{"1000", "4000"}));
    EXPECT_EQ(base.GetAccount(), "4000");

    hook.answer = ""; // Cancel
    // A start of 1000 has no prefix part, so it selects the base accounts as well. A cancelled
    // list leaves the account empty, which Picked tells apart from a choice.
    AcctListDlg none(window->GetGlm(), "1000");
    EXPECT_EQ(none.ListMode(), AcctListDlg::kBaseAccounts);
    EXPECT_FALSE(none.Picked());
    EXPECT_EQ(none.GetAccount(), "");
    EXPECT_TRUE(boxes.asked().empty());
}

TEST_F(AcctListTest, ThePickGoesIntoTheFocusedColumn) {
    GlModule module(true);
    ListHook hook;
    MakeGrid();
    // No cell has been current: the pick goes into From, from an empty start (base accounts here).
    hook.answer = "1000";
    grid->OnList();
    ASSERT_EQ(hook.requests.size(), 1u);
    EXPECT_EQ(hook.requests[0].start, "");
    EXPECT_EQ(source->ColValue(G::kFrom), "1000");
    EXPECT_EQ(source->ColValue(G::kTo), "");

    // To focused: the pick goes into To, the list starting at its account.
    source->OnClickCell(0, G::kTo);
    // The click makes To the current column and the typed text becomes its account. The list
    // therefore starts at 104000, the pick 204000 is written as 20-4000, and From keeps the 1000
    // of the first pick.
    source->OnEditText("10-4000");
    hook.answer = "204000";
    grid->OnList();
    ASSERT_EQ(hook.requests.size(), 2u);
    EXPECT_EQ(hook.requests[1].start, "104000");
    EXPECT_EQ(source->ColValue(G::kTo), "20-4000");
    EXPECT_EQ(source->ColValue(G::kFrom), "1000");
}

TEST_F(AcctListTest, WithoutTheListersFactoryNothingHappens) {
    GlModule module(false);
    ListHook hook;
    // The hook would answer with a valid account, so an empty From column and no recorded request
    // show that the list was not reached at all.
    hook.answer = "101000";
    MakeGrid();
    grid->OnList();
    EXPECT_TRUE(hook.requests.empty());
    EXPECT_EQ(source->ColValue(G::kFrom), "");
    EXPECT_TRUE(boxes.asked().empty());
}

TEST_F(AcctListTest, TheAccumulatorChecksUseTheSameRules) {
    GlModule module(true);
    ListHook hook;
    // The failing checks below put up message boxes; the test reads their texts afterwards instead
    // of scripting an answer for each.
    boxes.allowUnscripted();
    AcctRangeAccountChecksTestable checks;
    std::string text = "101000";
    EXPECT_EQ(checks.CheckAccount(window->GetGlm(), "From", text, true), 0);
    // The check rewrites its argument in place: 101000 goes in and 10-1000 comes out.
    EXPECT_EQ(text, "10-1000");
    std::string blank;
    // The last argument decides about a blank account: true accepts it, false refuses it.
    EXPECT_EQ(checks.CheckAccount(window->GetGlm(), "From", blank, true), 0);
    EXPECT_NE(checks.CheckAccount(window->GetGlm(), "From", blank, false), 0);
    // The result is a code and not just pass or fail: 2 for a From above its To, then 4 and 1 for
    // the two refused rows, each with its own text.
    EXPECT_EQ(checks.CheckAmountRange("10-4000", "10-1000"), 2);
    EXPECT_EQ(boxes.lastText(), kFromGreaterText);
    EXPECT_EQ(checks.CheckRow(window->GetGlm(), {"10-1000", "10-4000", "+", "BAPER3", "", ""}), 4);
    EXPECT_EQ(boxes.lastText(), kBudgetKeysText);
    EXPECT_EQ(checks.CheckRow(window->GetGlm(), {"10-1000", "10-4000", "", "ACRBAL", "", ""}), 1);
    EXPECT_EQ(boxes.lastText(), "An entry is required in this field.");
    // The start 4000 has no prefix, so the base accounts are listed and 1000 is a key the list
    // contains.
    hook.answer = "1000";
    std::string picked;
    EXPECT_TRUE(checks.PickAccount(window->GetGlm(), "4000", picked));
    EXPECT_EQ(picked, "1000");
}

// Tests the list itself with three fixed entries and no ledger. The start 41 equals no key but
// begins 4100, giving index 2; 4000 matches exactly at index 1; 9 matches nothing, so the list
// falls back to index 0.
TEST(ListChooserTest, TheListStartsAtTheStartEntryAndOkPicksTheCurrentOne) {
    testsupport::ensureApplication();
    platform::ListChoiceRequest request;
    request.title = "Accounts";
    request.entries = {{"1000", "1000 Cash"}, {"4000", "4000 Sales"}, {"4100", "4100 Other"}};
    request.start = "41";
    EXPECT_EQ(platform::listStartIndex(request), 2) << "the first key beginning with the start";
    request.start = "4000";
    EXPECT_EQ(platform::listStartIndex(request), 1);
    request.start = "9";
    EXPECT_EQ(platform::listStartIndex(request), 0);

    request.start = "4000";
    {
        testsupport::ModalRun run([](kvDialog& d) {
            // The cast to a reference throws if some other dialog opened, so the script cannot go
            // on with the wrong one.
            auto& list = dynamic_cast<platform::ListChooserDlg&>(d);
            EXPECT_EQ(list.List()->count(), 3);
            EXPECT_EQ(list.List()->currentRow(), 1);
            // Moves from row 1, where the list opened, to row 2, so the result 4100 must come from
            // the current row and not from the start.
            list.List()->setCurrentRow(2);
            list.OnOK();
        });
        std::string picked;
        EXPECT_TRUE(platform::qtListChooserPresenter()(request, picked));
        EXPECT_EQ(picked, "4100");
    }
    {
        testsupport::ModalRun run([](kvDialog& d) { d.OnCancel(); });
        std::string picked;
        EXPECT_FALSE(platform::qtListChooserPresenter()(request, picked));
        EXPECT_EQ(picked, "");
    }
    // A hook answering a key that is not listed picks nothing.
    auto saved = platform::setListChooserHook([](const platform::ListChoiceRequest&, std::string& picked) {
        picked = "9999";
        return true;
    });
    std::string picked;
    // The hook claims success with 9999, yet the call answers false, because the key is looked up
    // among the request's entries before it counts as picked.
    EXPECT_FALSE(platform::runListChooser(request, picked));
    // The hook is set for the whole process, so the earlier one is put back for the tests that
    // follow.
    platform::setListChooserHook(saved);
}

} // namespace
