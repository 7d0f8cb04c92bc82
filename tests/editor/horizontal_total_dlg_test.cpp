#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QAbstractButton>
#include <QPlainTextEdit>

#include "editor/column_field_dlg.h"
#include "editor/column_instr.h"
#include "editor/expression_dlg.h"
#include "editor/horizontal_total_dlg.h"
#include "model/io_column_def_class.h"
#include "model/io_column_instr_class.h"
#include "model/io_stmt_des.h"
#include "model/option_enums.h"
#include "platform/core/message_box.h"
#include "platform/core/plugin_registry.h"
#include "platform/grid/zere_grid_wnd.h"
#include "platform/grid/zere_string_mem_data_source.h"
#include "platform/ui/qt_text.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/grid_typing.h"
#include "tests/support/modal_run.h"

namespace {

using testsupport::DesignBuilder;
using testsupport::ModalRun;

constexpr int kSign = HorizontalTotalDlg::kSignColumn;

IOHorzTotalInfo term(short column, bool add) {
    IOHorzTotalInfo info;
    info.SetColumn(column);
    info.SetAdd(add);
    return info;
}

std::vector<std::pair<int, bool>> terms(const std::vector<IOHorzTotalInfo>& list) {
    std::vector<std::pair<int, bool>> out;
    out.reserve(list.size());
    for (const IOHorzTotalInfo& info : list) {
        out.emplace_back(info.GetColumn(), info.GetAdd());
    }
    return out;
}

// A design whose column line is (current balance, title, balance one year ago, horizontal total of
// the third column, added), each column in its own prefix group.
class HorizontalTotalDlgTest : public editortest::EditorTest {
protected:
    HorizontalTotalDlgTest() { EXPECT_NE(platform::xdll_load_module("LEDGCORE"), 0); }
    ~HorizontalTotalDlgTest() override {
        for (DesignWindow* window : m_app.OpenDesignWindows()) {
            Close(window);
        }
        platform::xdll_unregister_module("LEDGCORE");
    }

    DesignWindow* OpenLine(bool entityComparison) {
        DesignBuilder design;
        design.Column(
            {{"ACRBAL", 0, 1000}, {"ATITLE", 1500, 2000}, {"ABALYR", 4000, 1000}, {"", 5500, 1000}});
        auto& record = dynamic_cast<IOColumnInstrClass&>(design.Last());
        const char* groups[] = {"PGA", "PGB", "PGC", "PGD"};
        for (std::size_t i = 0; i < record.m_columnDefs.size(); ++i) {
            record.m_columnDefs[i]->SetPrefixGroup(groups[i]);
        }
        record.m_columnDefs[3]->SetColumnDefType(IOColumnDefClass::HorzTotalColumn);
        record.m_columnDefs[3]->m_horzTotals = {term(2, true)};
        design.Blank();
        design.Design().SetEntityCompStmtFlag(entityComparison ? 1 : 0);
        DesignWindow* window = WriteAndShow(design, entityComparison ? "HTCOMP" : "HT", 900, 600);
        if (window != nullptr) {
            auto first = window->GetModel()->GetLines().begin();
            window->SetCurrentLine(first, first);
        }
        return window;
    }
    static ColumnInstr& Line(DesignWindow* window) {
        return dynamic_cast<ColumnInstr&>(**window->GetModel()->GetLines().begin());
    }
    // Clicks the "+/-" cell of `row`, types `text` into it (each character through the key filter)
    // and leaves it with Tab; answers how the move went.
    static zereMoveResult Enter(zereStringMemDataSource& source, long row, const std::string& text) {
        return testsupport::type_into_cell(source, row, kSign, text);
    }
};

// One row per numeric column before the total, numbered by position among all columns, with its
// mark from the total's list; in an entity-comparison design each ends in its prefix group.
TEST_F(HorizontalTotalDlgTest, RowsAreTheEarlierNumericColumnsNumberedByPosition) {
    for (const bool comparison : {false, true}) {
        SCOPED_TRACE(comparison);
        DesignWindow* window = OpenLine(comparison);
        ASSERT_NE(window, nullptr);
        const std::string a = comparison ? "(PGA)" : "";
        const std::string c = comparison ? "(PGC)" : "";
        ModalRun run([&](kvDialog& d) {
            auto& dialog = dynamic_cast<HorizontalTotalDlg&>(d);
            EXPECT_EQ(d.GetWindowText(), "Horizontal Total Setup");
            EXPECT_EQ(dialog.DataSource()->Rows(), (zereRows{{"Column 1: Current balance" + a, ""},
                                                             {"Column 3: Balance one year ago" + c, "+"}}));
            EXPECT_EQ(dialog.RowColumns(), (std::vector<int>{0, 2}));
            EXPECT_TRUE(dialog.DataSource()->IsReadOnly(HorizontalTotalDlg::kColumnColumn));
            EXPECT_FALSE(dialog.DataSource()->IsReadOnly(kSign));
            EXPECT_EQ(dialog.Grid()->ColumnAttribs(1).m_width, 50);
            d.OnCancel();
        });
        HorizontalTotalDlg dialog(nullptr, *window, Line(window), 3);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        Close(window);
    }
}

// A total after another total lists it as "Horizontal Total"; beyond eight rows the "+/-" column
// narrows for the scroll bar.
TEST_F(HorizontalTotalDlgTest, EarlierTotalsAreRowsAndManyRowsNarrowTheMarkColumn) {
    DesignBuilder design;
    std::vector<testsupport::ColumnSpec> specs;
    specs.reserve(10);
    for (int i = 0; i < 10; ++i) {
        specs.push_back({"ACRBAL", static_cast<unsigned short>(i * 1200), 1000});
    }
    design.Column(specs).Blank();
    auto& record = dynamic_cast<IOColumnInstrClass&>(*design.Design().m_body.front());
    record.m_columnDefs[1]->SetColumnDefType(IOColumnDefClass::HorzTotalColumn);
    record.m_columnDefs[1]->m_horzTotals = {term(0, false)};
    DesignWindow* window = WriteAndShow(design, "MANY", 900, 600);
    ASSERT_NE(window, nullptr);
    for (const int index : {2, 9}) {
        SCOPED_TRACE(index);
        ModalRun run([&](kvDialog& d) {
            auto& dialog = dynamic_cast<HorizontalTotalDlg&>(d);
            ASSERT_EQ(dialog.DataSource()->TotalRows(false), index);
            EXPECT_EQ(dialog.DataSource()->CellValue(1, 0), "Column 2: Horizontal Total");
            EXPECT_EQ(dialog.Grid()->ColumnAttribs(1).m_width, index > 8 ? 40 : 50);
            d.OnCancel();
        });
        HorizontalTotalDlg(nullptr, *window, Line(window), index).DoModal();
    }
}

// The key filter drops all but + - space backspace tab and "." (with a beep); a mark is stripped of
// blanks and must then be "+", "-" or empty, else the cell is refused with the message.
TEST_F(HorizontalTotalDlgTest, MarksAreFilteredStrippedAndChecked) {
    DesignWindow* window = OpenLine(false);
    ASSERT_NE(window, nullptr);
    struct Case {
        const char* typed;
        bool accepted;
        const char* stored;
        int beeps;
    };
    const Case cases[] = {
        {" - ", true, "-", 0}, {"+", true, "+", 0}, {"  ", true, "", 0},  {"x", true, "", 1},
        {"a+", true, "+", 1},  {".", false, "", 0}, {"+-", false, "", 0}, {"- .", false, "", 0},
    };
    ModalRun run([&](kvDialog& d) {
        zereStringMemDataSource& source = *dynamic_cast<HorizontalTotalDlg&>(d).DataSource();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            if (!c.accepted) {
                m_boxes.answer(IDOK);
            }
            const std::size_t asked = m_boxes.asked().size();
            const int beeps = platform::beepCount();
            const zereMoveResult moved = Enter(source, 0, c.typed);
            EXPECT_EQ(platform::beepCount() - beeps, c.beeps);
            if (c.accepted) {
                EXPECT_NE(moved, zereMoveResult::Refused);
                EXPECT_EQ(source.CellValue(0, kSign), c.stored);
                EXPECT_EQ(m_boxes.asked().size(), asked);
            } else {
                EXPECT_EQ(moved, zereMoveResult::Refused);
                ASSERT_EQ(m_boxes.asked().size(), asked + 1);
                EXPECT_EQ(m_boxes.lastText(), "Enter a + or - in the +/- column.");
                EXPECT_EQ(source.FocusRow(), 0);
                // The refused text stays in the cell until the user mends it.
                source.OnEditText("");
                ASSERT_NE(source.OnMove(zereMove::NextCell), zereMoveResult::Refused);
            }
        }
        // OK with a refused mark still being typed leaves the dialog open and the list alone.
        m_boxes.answer(IDOK);
        source.OnClickCell(1, kSign);
        source.OnEditText(".");
        d.OnOK();
        EXPECT_TRUE(d.IsRunning());
        EXPECT_EQ(m_boxes.lastText(), "Enter a + or - in the +/- column.");
        d.OnCancel();
    });
    HorizontalTotalDlg(nullptr, *window, Line(window), 3).DoModal();
    EXPECT_EQ(terms(Line(window).Column(3)->m_horzTotals), (std::vector<std::pair<int, bool>>{{2, true}}));
    EXPECT_FALSE(window->IsModified());
}

// OK stores the marks in column order, and only when they differ from the total's list: unchanged
// marks leave the design unmodified; a changed sign, a new mark or a cleared one replace the list
// and mark the design modified.
TEST_F(HorizontalTotalDlgTest, OkReplacesTheListOnlyWhenTheMarksDiffer) {
    struct Case {
        const char* first;
        const char* third;
        bool modified;
        std::vector<std::pair<int, bool>> list;
    };
    const Case cases[] = {
        {"", "+", false, {{2, true}}}, {"", " + ", false, {{2, true}}},
        {"", "-", true, {{2, false}}}, {"+", "+", true, {{0, true}, {2, true}}},
        {"-", "", true, {{0, false}}}, {"", "", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + "|" + c.third);
        DesignWindow* window = OpenLine(false);
        ASSERT_NE(window, nullptr);
        ASSERT_FALSE(window->IsModified());
        ModalRun run([&](kvDialog& d) {
            zereStringMemDataSource& source = *dynamic_cast<HorizontalTotalDlg&>(d).DataSource();
            Enter(source, 0, c.first);
            Enter(source, 1, c.third);
            d.OnOK();
        });
        EXPECT_EQ(HorizontalTotalDlg(nullptr, *window, Line(window), 3).DoModal(), IDOK);
        EXPECT_EQ(terms(Line(window).Column(3)->m_horzTotals), c.list);
        EXPECT_EQ(window->IsModified(), c.modified);
        Close(window);
    }
}

// Insert Columns with an expression and then a horizontal total of it, both answered OK, counts
// both in; the line saved and read back with the model's reader holds the expression in its stored
// form with its name and calculation option, and the total's list.
TEST_F(HorizontalTotalDlgTest, InsertColumnsCountsInAnExpressionAndAHorizontalTotal) {
    DesignBuilder design;
    design.Column({}).Blank();
    DesignWindow* window = WriteAndShow(design, "INSERT", 900, 600);
    ASSERT_NE(window, nullptr);
    auto first = window->GetModel()->GetLines().begin();
    window->SetCurrentLine(first, first);
    ColumnInstr& line = Line(window);
    using Ids = ColumnFieldDlg::ControlIds;
    using ExprIds = ExpressionDlg::ExpressionIds;
    ModalRun run(std::vector<ModalRun::Script>{
        [&](kvDialog& d) {
            d.GetDlgItemAs<QAbstractButton>(Ids::kIdExpression)->click();
            EXPECT_EQ(line.ColumnCount(), 1);
            d.GetDlgItemAs<QAbstractButton>(Ids::kIdHorzTotal)->click();
            EXPECT_EQ(line.ColumnCount(), 2);
            d.OnOK();
        },
        [&](kvDialog& d) {
            auto& expression = dynamic_cast<ExpressionDlg&>(d);
            d.SetDlgItemText(ExprIds::kIdName, "Twice");
            expression.ExpressionEdit()->setPlainText(platform::toQt("\"Current balance\" * 2"));
            d.CheckDlgButton(ExprIds::kIdCalculateThenAdd, 0);
            d.CheckDlgButton(ExprIds::kIdAddThenCalculate, 1);
            d.OnOK();
        },
        [&](kvDialog& d) {
            auto& total = dynamic_cast<HorizontalTotalDlg&>(d);
            ASSERT_EQ(total.DataSource()->TotalRows(false), 1);
            EXPECT_EQ(total.DataSource()->CellValue(0, 0), "Column 1: (Expr) Twice");
            Enter(*total.DataSource(), 0, "-");
            d.OnOK();
        }});
    InsertColumnsDlg dialog(nullptr, *window);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(run.runs(), 3);
    ASSERT_EQ(line.ColumnCount(), 2);
    const int gap = ColumnInstr::ColumnGap(*window);
    EXPECT_EQ(line.ColumnStart(1), gap + line.Column(0)->GetWidth());
    EXPECT_EQ(dialog.GetStart(), 2 * gap + line.Column(0)->GetWidth() + line.Column(1)->GetWidth());

    window->SetModified();
    ASSERT_EQ(window->WriteDesign("INSERT"), 0);
    Close(window);
    std::unique_ptr<IOStmtDes> back = IOStmtDes::ReadStmtDes("INSERT", false, nullptr, false);
    ASSERT_NE(back, nullptr);
    const auto& columns = dynamic_cast<IOColumnInstrClass&>(*back->m_body.at(0));
    ASSERT_EQ(columns.m_columnDefs.size(), 2U);
    IOColumnDefClass& expression = *columns.m_columnDefs[0];
    EXPECT_EQ(expression.GetColumnDefType(), IOColumnDefClass::ExpressionColumn);
    EXPECT_EQ(expression.GetExpression(nullptr), "\"ACRBAL\" * 2");
    EXPECT_EQ(expression.GetExpressionName(), "Twice");
    EXPECT_EQ(expression.GetCalculationOpt(), kAddThenCalculate);
    const IOColumnDefClass& total = *columns.m_columnDefs[1];
    EXPECT_EQ(total.GetColumnDefType(), IOColumnDefClass::HorzTotalColumn);
    EXPECT_EQ(terms(total.m_horzTotals), (std::vector<std::pair<int, bool>>{{0, false}}));
}

} // namespace
