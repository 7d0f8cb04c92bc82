#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>

#include "app/create_default_stmts_dlg.h"
#include "app/file_create_designs_task.h"
#include "editor/design_frame.h"
#include "editor/design_window.h"
#include "model/accumulator.h"
#include "model/accumulator_collection.h"
#include "model/io_accum_acct_range_class.h"
#include "platform/core/company.h"
#include "platform/core/file_names.h"
#include "platform/core/kv_task.h"
#include "platform/core/message_box.h"
#include "tests/app/default_designs_fixture.h"
#include "tests/support/interactive_app.h"
#include "tests/support/modal_run.h"
#include "tests/support/temp_company.h"

namespace {

using Names = std::vector<std::string>;

const Names kAccrual{"IncSAccr", "BalSAccr", "TBalAccr", "CompAccr"};
const Names kCash{"IncSCash", "BalSCash", "TBalCash", "CompCash"};

Names join(Names a, const Names& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string question(const std::string& what) {
    return what +
           " already exists. Do you want to overwrite it?\rCancel will stop creation of default statements.";
}

constexpr const char* kAccrualAccum = "Default Net Income - Accrual";
constexpr const char* kCashAccum = "Default Net Income - Cash";
// The ranges the creation gives the net-income accumulator from the chart: types 7 to 10.
const Names kCreatedNetIncome{"4000-4100", "5000-5100", "6000-6100", "7000-7100"};

// File > Create chosen from the menu of the running program, over a company whose chart of accounts
// has every account type, with the small templates in a temporary miscellaneous folder.
class CreateDesignsFromMenu : public testsupport::InteractiveAppTest {
protected:
    ~CreateDesignsFromMenu() override { platform::setMiscellaneousFolder(""); }

    void Prepare(int method, bool templates = true) {
        m_ledgerBuilt = true;
        defaults::build_ledger(m_company.folder(), method, defaults::chart_of_every_type());
        ASSERT_EQ(Start(), 1);
        platform::setMiscellaneousFolder(m_templates.path());
        if (templates) {
            defaults::write_templates(m_company, m_templates.path());
        }
    }

    // Chooses File > Create; the task's status.
    short Create() {
        Frame()->UpdateCommandStates();
        QAction* entry = Frame()->MenuAction(FileCreateDesignsTask::kId);
        EXPECT_NE(entry, nullptr);
        EXPECT_TRUE(entry != nullptr && entry->isEnabled());
        if (entry != nullptr) {
            entry->trigger();
        }
        ProcessEvents();
        const kvTask* task = platform::findTask(FileCreateDesignsTask::kId);
        EXPECT_EQ(task->EndCount(), 1);
        return task->GetStatus();
    }

    // The designs of the open design windows, in the order they opened.
    Names OpenNames() const {
        Names out;
        for (const DesignWindow* window : m_app->OpenDesignWindows()) {
            out.push_back(window->GetDesignName());
        }
        return out;
    }
    Names DesignFiles() const {
        Names out;
        for (const std::string& file : platform::listFiles(m_company.typeFolder("ZVD"), "*")) {
            out.push_back(file.substr(0, file.size() - 4));
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    static Names Sorted(Names names) {
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string Bytes(const std::string& name) const {
        return testsupport::readBytes(m_company.typeFile("ZVD", name + ".ZVD"));
    }
    void WriteExisting(const std::string& name, const std::string& description) {
        IOStmtDes design;
        design.SetStmtDesDesc(description);
        ASSERT_EQ(design.WriteStmtDes(name, nullptr), IOStmtDes::kDesOk);
    }
    static std::string Description(const std::string& name) {
        auto design = IOStmtDes::ReadStmtDes(name, true, nullptr);
        return design ? design->GetStmtDesDesc() : "(unread)";
    }
    // The ranges of an accumulator of the folder, "-" + from + "-" + to each; {"absent"} without it.
    static Names AccumRanges(const std::string& name) {
        AccumulatorCollection accums;
        for (const auto& accum : accums.m_accumulators) {
            if (accum->GetAccumName() == name) {
                Names out;
                for (const auto& range : accum->m_acctRanges) {
                    out.push_back(range->GetFromAcct() + "-" + range->GetToAcct());
                }
                return out;
            }
        }
        return {"absent"};
    }
    // The positions of the design windows' frames, in the order they opened.
    std::vector<QPoint> Positions() const {
        std::vector<QPoint> out;
        for (const DesignWindow* window : m_app->OpenDesignWindows()) {
            out.push_back(window->GetFrame()->pos());
        }
        return out;
    }
    // Whether the windows stand in a cascade: none maximised, each below and right of the one before.
    ::testing::AssertionResult Cascaded() const {
        const std::vector<QPoint> at = Positions();
        for (std::size_t i = 0; i < at.size(); ++i) {
            if (m_app->OpenDesignWindows()[i]->GetFrame()->isMaximized()) {
                return ::testing::AssertionFailure() << "window " << i << " is maximised";
            }
            if (i > 0 && (at[i].x() <= at[i - 1].x() || at[i].y() <= at[i - 1].y())) {
                return ::testing::AssertionFailure() << "window " << i << " does not step down and right";
            }
        }
        return ::testing::AssertionSuccess();
    }

    testsupport::TempDir m_templates;
};

// The company's accounting method decides the bases; a company that keeps both is asked, with Both
// chosen to begin with. Every design written opens in a window of its own, and the windows are
// cascaded.
struct MethodCase {
    const char* what;
    int method;
    int click; // the radio clicked in the dialog (0: none), or IDCANCEL
    Names designs;
    Names accums; // the accumulators written, of kAccrualAccum and kCashAccum
};

void PrintTo(const MethodCase& c, std::ostream* os) {
    *os << c.what;
}

class MethodCases : public CreateDesignsFromMenu, public testing::WithParamInterface<MethodCase> {};

TEST_P(MethodCases, TheMethodOrTheDialogDecidesTheBases) {
    const MethodCase& c = GetParam();
    SCOPED_TRACE(c.what);
    Prepare(c.method);
    std::vector<unsigned> dialogs;
    int checked = -1;
    testsupport::ModalRun run([&](kvDialog& d) {
        dialogs.push_back(d.GetTemplateId());
        checked = d.IsDlgButtonChecked(CreateDefaultStmtsDlg::kIdBoth);
        if (c.click == IDCANCEL) {
            d.GetDlgItemAs<QPushButton>(IDCANCEL)->click();
            return;
        }
        if (c.click != 0) {
            d.GetDlgItemAs<QRadioButton>(c.click)->click();
        }
        d.GetDlgItemAs<QPushButton>(IDOK)->click();
    });
    const short status = Create();
    EXPECT_EQ(status, c.click == IDCANCEL ? kvTaskStatusCancelled : 0);
    if (c.method == 3) {
        EXPECT_EQ(dialogs, std::vector<unsigned>{CreateDefaultStmtsDlg::kTemplateId});
        EXPECT_EQ(checked, 1);
    } else {
        EXPECT_TRUE(dialogs.empty());
    }
    EXPECT_EQ(DesignFiles(), Sorted(c.designs));
    EXPECT_EQ(OpenNames(), c.designs);
    EXPECT_TRUE(Cascaded());
    for (const char* accum : {kAccrualAccum, kCashAccum}) {
        const bool written = std::find(c.accums.begin(), c.accums.end(), accum) != c.accums.end();
        EXPECT_EQ(AccumRanges(accum) != Names{"absent"}, written) << accum;
    }
    EXPECT_TRUE(m_boxes.asked().empty());
}

INSTANTIATE_TEST_SUITE_P(
    CreateDesignsFromMenu, MethodCases,
    testing::Values(MethodCase{"AccrualCompany", 1, -1, kAccrual, {kAccrualAccum}},
                    MethodCase{"CashCompany", 2, -1, kCash, {kCashAccum}},
                    MethodCase{
                        "BothAccrualChosen", 3, CreateDefaultStmtsDlg::kIdAccrual, kAccrual, {kAccrualAccum}},
                    MethodCase{"BothCashChosen", 3, CreateDefaultStmtsDlg::kIdCash, kCash, {kCashAccum}},
                    MethodCase{"BothAsShown", 3, 0, join(kAccrual, kCash), {kAccrualAccum, kCashAccum}},
                    MethodCase{"BothCancelled", 3, IDCANCEL, {}, {}}),
    [](const testing::TestParamInfo<MethodCase>& info) { return std::string(info.param.what); });

// An existing net-income accumulator is replaced on Yes, kept on No; Cancel stops this basis and the
// cash basis that was to follow, before any design of either is written.
struct AccumCase {
    const char* what;
    int answer;
    Names ranges; // of the accrual accumulator afterwards
    Names designs;
    bool cashAccum;
};

void PrintTo(const AccumCase& c, std::ostream* os) {
    *os << c.what;
}

class AccumCases : public CreateDesignsFromMenu, public testing::WithParamInterface<AccumCase> {};

TEST_P(AccumCases, AnExistingAccumulatorIsAskedAbout) {
    const AccumCase& c = GetParam();
    Prepare(3);
    {
        AccumulatorCollection accums;
        auto accum = std::make_unique<Accumulator>(kAccrualAccum, "Kept");
        auto range = std::make_unique<IOAccumAcctRangeClass>();
        range->SetFromAcct("0001");
        range->SetToAcct("0002");
        accum->m_acctRanges.push_back(std::move(range));
        accums.m_accumulators.push_back(std::move(accum));
        ASSERT_EQ(accums.WriteOutAccums(), AccumulatorCollection::kAccumOk);
    }
    testsupport::ModalRun run([](kvDialog& d) { d.GetDlgItemAs<QPushButton>(IDOK)->click(); });
    m_boxes.answer(c.answer);
    Create();
    ASSERT_EQ(m_boxes.asked().size(), 1U);
    EXPECT_EQ(m_boxes.lastText(), question(std::string("The accumulator ") + kAccrualAccum));
    EXPECT_EQ(m_boxes.asked().back().style, MB_YESNOCANCEL | MB_ICONEXCLAMATION);
    EXPECT_EQ(AccumRanges(kAccrualAccum), c.ranges);
    EXPECT_EQ(AccumRanges(kCashAccum) != Names{"absent"}, c.cashAccum);
    EXPECT_EQ(DesignFiles(), Sorted(c.designs));
    EXPECT_EQ(OpenNames(), c.designs);
}

INSTANTIATE_TEST_SUITE_P(
    CreateDesignsFromMenu, AccumCases,
    testing::Values(AccumCase{"Yes", IDYES, kCreatedNetIncome, join(kAccrual, kCash), true},
                    AccumCase{"No", IDNO, {"0001-0002"}, join(kAccrual, kCash), true},
                    AccumCase{"Cancel", IDCANCEL, {"0001-0002"}, {}, false}),
    [](const testing::TestParamInfo<AccumCase>& info) { return std::string(info.param.what); });

// Over existing designs each is asked about: No keeps its bytes and the creation goes on, Yes
// replaces it, Cancel stops every statement that follows. A lone window written is left as it
// opened; two or more are cascaded.
struct DesignCase {
    const char* what;
    std::vector<int> answers; // for IncSAccr, BalSAccr, TBalAccr, CompAccr in turn
    Names replaced;
};

void PrintTo(const DesignCase& c, std::ostream* os) {
    *os << c.what;
}

class DesignCases : public CreateDesignsFromMenu, public testing::WithParamInterface<DesignCase> {};

TEST_P(DesignCases, ExistingDesignsAreAskedAbout) {
    const DesignCase& c = GetParam();
    Prepare(1);
    for (const std::string& name : kAccrual) {
        WriteExisting(name, "Mine");
    }
    std::vector<std::string> before;
    for (const std::string& name : kAccrual) {
        before.push_back(Bytes(name));
    }
    for (const int answer : c.answers) {
        m_boxes.answer(answer);
    }
    Create();
    ASSERT_EQ(m_boxes.asked().size(), c.answers.size());
    for (std::size_t i = 0; i < c.answers.size(); ++i) {
        EXPECT_EQ(m_boxes.asked()[i].text, question("The statement design file " + kAccrual[i]));
        EXPECT_EQ(m_boxes.asked()[i].style, MB_YESNOCANCEL | MB_ICONEXCLAMATION);
    }
    for (std::size_t i = 0; i < kAccrual.size(); ++i) {
        const std::string& name = kAccrual[i];
        if (std::find(c.replaced.begin(), c.replaced.end(), name) != c.replaced.end()) {
            EXPECT_EQ(Description(name).rfind("Default accrual ", 0), 0U) << name;
        } else {
            EXPECT_EQ(Bytes(name), before[i]) << name;
        }
    }
    EXPECT_EQ(OpenNames(), c.replaced);
    if (c.replaced.size() == 1) {
        EXPECT_TRUE(m_app->OpenDesignWindows()[0]->GetFrame()->isMaximized());
    } else {
        EXPECT_TRUE(Cascaded());
    }
}

INSTANTIATE_TEST_SUITE_P(
    CreateDesignsFromMenu, DesignCases,
    testing::Values(DesignCase{"OnlyTheBalanceSheet", {IDNO, IDYES, IDNO, IDNO}, {"BalSAccr"}},
                    DesignCase{
                        "AllButTheFirst", {IDNO, IDYES, IDYES, IDYES}, {"BalSAccr", "TBalAccr", "CompAccr"}},
                    DesignCase{"CancelledAtTheFirst", {IDCANCEL}, {}},
                    DesignCase{"CancelledAtTheThird", {IDYES, IDNO, IDCANCEL}, {"IncSAccr"}}),
    [](const testing::TestParamInfo<DesignCase>& info) { return std::string(info.param.what); });

// A design open in a window is refused without a question and its file is left; a design that exists
// but cannot be read is asked about like any other, and replaced on Yes.
TEST_F(CreateDesignsFromMenu, OpenAndUnreadableDesigns) {
    Prepare(1);
    WriteExisting("IncSAccr", "Mine");
    const std::string kept = Bytes("IncSAccr");
    ASSERT_NE(m_app->OpenDesignWindow(FileCreateDesignsTask::kId, "IncSAccr", false), nullptr);
    const std::string damaged = "5xZV not a design at all";
    testsupport::writeBytes(m_company.typeFile("ZVD", "BalSAccr.ZVD"), damaged);
    m_boxes.answer(IDOK).answer(IDOK).answer(IDYES);
    Create();
    ASSERT_EQ(m_boxes.asked().size(), 3U);
    EXPECT_EQ(m_boxes.asked()[0].text,
              "The statement design file IncSAccr is open for editing. You will need to "
              "close it before you can overwrite it with a new default design.");
    EXPECT_EQ(m_boxes.asked()[0].style, MB_ICONEXCLAMATION);
    // The design reader tells what it could not read, then the question comes.
    EXPECT_NE(m_boxes.asked()[1].text.find("could not be read"), std::string::npos);
    EXPECT_EQ(m_boxes.asked()[2].text, question("The statement design file BalSAccr"));
    EXPECT_EQ(Bytes("IncSAccr"), kept);
    EXPECT_EQ(Description("BalSAccr"), "Default accrual balance sheet");
    EXPECT_EQ(OpenNames(), (Names{"IncSAccr", "BalSAccr", "TBalAccr", "CompAccr"}));
}

// A template that cannot be read is told in a box; the accumulator written before it stays.
TEST_F(CreateDesignsFromMenu, AMissingTemplateIsToldAndTheAccumulatorKept) {
    Prepare(1, false);
    m_boxes.answer(IDOK);
    EXPECT_EQ(Create(), kvTaskStatusEnded);
    ASSERT_EQ(m_boxes.asked().size(), 1U);
    EXPECT_EQ(m_boxes.lastText(), "Unable to read the default income statement template.");
    EXPECT_EQ(m_boxes.asked().back().style, MB_ICONEXCLAMATION);
    EXPECT_EQ(AccumRanges(kAccrualAccum), kCreatedNetIncome);
    EXPECT_TRUE(DesignFiles().empty());
    EXPECT_TRUE(OpenNames().empty());
}

} // namespace
