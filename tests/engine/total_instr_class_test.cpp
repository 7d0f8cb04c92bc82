/*
 * Follows amounts into Total instructions and out to the page. Links, used directly or through
 * add_amount_to_totals, add to one bucket per column of the target Total; printing the Total shows
 * the buckets through the fields of the Column instruction it is bound to and passes its sums on
 * to its own links. A rig's body is indexed from 0, and that index is the line number which links,
 * Feed and PrintAt use. Tests that print amounts print the Column instruction first, which makes
 * it the current one. Further tests cover cell marks, removal of a column and the listing.
 */
#include "engine/total_instr_class.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/add_amount_to_totals.h"
#include "engine/expr_node.h"
#include "gl/general_print_info.h"
#include "model/font_characteristics_class.h"
#include "model/io_amount_cell_class.h"
#include "tests/engine/golden.h"
#include "tests/engine/total_fixture.h"

namespace {

using columntest::ColumnSpec;
using totaltest::body;
using totaltest::column_record;
using totaltest::total_record;
using totaltest::TotalRig;

constexpr short kCurrency = ColumnCurrency;

ColumnSpec currency_at(unsigned short start, const std::string& field = "ACRBAL") {
    return {.type = kCurrency, .start = start, .width = 1000, .field = field};
}

// Without cells it serves as a body line that is not a Total, mostly to stand above one.
std::unique_ptr<IOAmountInstrClass> amount_record() {
    return std::make_unique<IOAmountInstrClass>();
}

// ---------------------------------------------------------------------------------------------
// Printing what arrived

TEST(TotalPrint, ConditionalTotalsPrintOnlyOnceALinkReachedThem) {
    // The title is captured by value, so the settings function does not depend on the caller's
    // string.
    auto conditional = [](const std::string& title) {
        return total_record(1, [title](IOTotalInstrClass& t) {
            t.SetConditionalPrintFlag(1);
            t.SetTitle(title);
        });
    };
    TotalRig rig(body(column_record({currency_at(4000)}), conditional("Never reached"), conditional("Zeros"),
                      total_record(1, [](IOTotalInstrClass& t) { t.SetTitle("Always"); })));
    rig.PrintAt(0);
    rig.Feed(2, 0, 0);
    rig.PrintAt(1);
    rig.PrintAt(2);
    rig.PrintAt(3);
    // The Column instruction has no headings; the unreached conditional total prints nothing at all.
    const std::vector<std::string> expected = {"Zeros@0", "Always@0"};
    EXPECT_EQ(rig.Lines(), expected);
}

TEST(TotalPrint, SharesAndSignsOfTheLinks) {
    struct Case {
        unsigned short subtract;
        double percent;
        double amount;
        double expected;
    };
    const Case cases[] = {
        {0, 1.0, 100, 100}, {1, 1.0, 100, -100}, {1, 0.5, 100, -50}, {0, 0.25, -80, -20}, {2, 1.0, 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.subtract) + " " + std::to_string(c.percent));
        TotalRig rig(body(column_record({currency_at(4000)}), total_record(1)));
        rig.Link(1, 0, c.subtract, c.percent)
            .AddAmountToTotal(c.amount, true, &rig.Design(), 0, nullptr, nullptr, false, false);
        ASSERT_NE(rig.Total(1).GetBucket(0), nullptr);
        EXPECT_DOUBLE_EQ(rig.Total(1).GetBucket(0)->amount, c.expected);
    }
}

TEST(TotalPrint, RoundingOfTheSum) {
    // Three lines of 0.404 reach the total through add_amount_to_totals, each rounded to the
    // column's two decimals on the way (0.40).
    struct Case {
        const char* name;
        RoundToNearestOpts round;
        RoundingMethodOpts method;
        short type;
        std::string printed;
    };
    // In each case three amounts of 0.40 arrive, 1.20 together. That prints as 1.00 only if the
    // nearest-one option, the add-then-round method and a Currency column come together; with one
    // of them changed the sum stays 1.20.
    const Case cases[] = {
        {"add, then round prints the rounded sum", kRoundToOne, kAddThenRound, ColumnCurrency, "1.00@4000"},
        {"round each line prints the sum of what arrived", kRoundToOne, kRoundEachLine, ColumnCurrency,
         "1.20@4000"},
        {"no rounding place", kRoundToNone, kAddThenRound, ColumnCurrency, "1.20@4000"},
        {"only Currency columns round", kRoundToOne, kAddThenRound, ColumnUnits, "1.20@4000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TotalRig rig(body(column_record({{.type = c.type, .start = 4000, .width = 1000}}), total_record(1)),
                     [&](IOStmtDes& d) {
                         d.SetRoundToNearestOpt(c.round);
                         d.SetRoundingMethodOpt(c.method);
                         // Gives the Units case two decimals as well, so that its 1.20 is
                         // comparable with the Currency cases.
                         d.SetUnitsDecPlaces(2);
                     });
        rig.PrintAt(0);
        const TotalLinkList links = rig.Links({IOTotalIDClass(1, 0, 0, 1.0)});
        for (int line = 0; line < 3; ++line) {
            // The amount is given with its two decimals and as valid; the list passed after the
            // flag holds whole-line links, and the cell links, the tree and the field list are
            // left out.
            add_amount_to_totals(0.404, 2, true, &rig.Design(), 0, false, &links, nullptr, nullptr, nullptr);
        }
        rig.PrintAt(1);
        EXPECT_EQ(rig.Lines(), std::vector<std::string>{c.printed});
    }
}

// The ratio of two fields, as an expression column's tree and as a line's copy of it with values.
ExprNodePtr ratio(double sales, double costs) {
    auto op = std::make_unique<OpNode>(OpNode::kDivide);
    auto left = std::make_unique<FieldNode>("ACRBAL", false);
    auto right = std::make_unique<FieldNode>("AFTBAL", false);
    // The operands carry the line's values because a total sums these fields and works out the
    // ratio again from the sums.
    left->SetValue(sales, true);
    right->SetValue(costs, true);
    op->SetLeft(std::move(left));
    op->SetRight(std::move(right));
    // The operator node holds the line's own result too, which the caller reads as the amount to
    // pass on.
    op->SetValue(OpNode::Apply(OpNode::kDivide, sales, costs), true);
    return op;
}

TEST(TotalPrint, ExpressionColumnsEvaluateOnTheSummedFields) {
    // Lines of 10 / 100 and 30 / 50: the total shows 40 / 150 = 0.27, not 0.10 + 0.60.
    auto columns = column_record({});
    auto expression = std::make_unique<IOColumnDefClass>();
    expression->SetColumnDefType(IOColumnDefClass::ExpressionColumn);
    expression->SetExpression("\"ACRBAL\" / \"AFTBAL\"");
    expression->SetColumnType(ColumnRatio);
    expression->SetPrintSymbolOpt(IOColumnDefClass::NoSymbols);
    expression->SetColumnJustification(JustifyRight);
    expression->SetStartingPos(4000);
    expression->SetWidth(1000);
    columns->m_columnDefs.push_back(std::move(expression));
    // Line 1 passes its field values on to line 2, and subtracted to line 3.
    TotalRig rig(body(std::move(columns),
                      total_record(1,
                                   [](IOTotalInstrClass& t) {
                                       t.m_totalIDs.push_back(std::make_unique<IOTotalIDClass>(2, 0, 0, 1.0));
                                       t.m_totalIDs.push_back(std::make_unique<IOTotalIDClass>(3, 0, 1, 1.0));
                                   }),
                      total_record(1), total_record(1)),
                 [](IOStmtDes& d) { d.SetRatioDecPlaces(2); });
    GeneralPrintInfo job;
    rig.PrintAt(0, &job);
    // Printing the Column instruction has turned the expression text into a tree. The totals below
    // it need this tree to evaluate their summed fields.
    ASSERT_NE((*rig.Columns(0).GetColumns()[0]).GetExpressionTree(), nullptr);
    const TotalLinkList links = rig.Links({IOTotalIDClass(1, 0, 0, 1.0)});
    for (const auto& line : {ratio(10, 100), ratio(30, 50)}) {
        bool valid = true;
        // Both the line's ratio and its tree are passed. The ratios 0.10 and 0.60 are not what the
        // total prints: it sums the operands to 40 and 150 first.
        add_amount_to_totals(line->GetValue(valid), 2, true, &rig.Design(), 0, false, &links, nullptr,
                             line.get(), nullptr);
    }
    rig.PrintAt(1);
    rig.PrintAt(2);
    rig.PrintAt(3);
    const std::vector<std::string> expected = {"0.27@4000", "0.27@4000", "0.27@4000"};
    EXPECT_EQ(rig.Lines(), expected);
    // Subtracted, every field value is negated (the ratio of the two stays).
    const TotalBucket* subtracted = rig.Total(3).GetBucket(0);
    ASSERT_NE(subtracted, nullptr);
    // One entry per field of the expression, in the order of the operands; the operator itself is
    // not stored.
    ASSERT_EQ(subtracted->fields.size(), 2u);
    EXPECT_EQ(subtracted->fields[0]->GetCode(), "ACRBAL");
    EXPECT_DOUBLE_EQ(subtracted->fields[0]->Value(), -40);
    EXPECT_DOUBLE_EQ(subtracted->fields[1]->Value(), -150);
}

TEST(TotalPrint, FieldsMixedWithPlainAmountsPrintAsterisks) {
    TotalRig rig(body(column_record({currency_at(4000)}), total_record(1)));
    rig.PrintAt(0);
    const TotalLinkList links = rig.Links({IOTotalIDClass(1, 0, 0, 1.0)});
    const ExprNodePtr line = ratio(10, 100);
    // The first contribution brings field values and the second a bare amount. No common value can
    // be formed from the two, so the column is filled with asterisks instead of showing a partial
    // sum.
    add_amount_to_totals(0.1, 2, true, &rig.Design(), 0, false, &links, nullptr, line.get(), nullptr);
    add_amount_to_totals(25, 2, true, &rig.Design(), 0, false, &links, nullptr, nullptr, nullptr);
    rig.PrintAt(1);
    // The amount field is 900 wide (the mask's ")" takes 100 of the column's 1000): nine "*".
    EXPECT_EQ(rig.Lines(), std::vector<std::string>{"*********@4000"});
}

TEST(TotalPrint, FieldsInAPlainColumnShowTheColumnsOwnField) {
    auto columns =
        column_record({currency_at(2000, "ACRBAL"), currency_at(4000, "BAANN"), currency_at(6000, "AFTBAL")});
    // The budget type and year offset are part of what identifies this column's field, in addition
    // to its code.
    columns->m_columnDefs[1]->SetBudgetType(2);
    columns->m_columnDefs[1]->SetBudgetYearOffset(-1);
    TotalRig rig(body(std::move(columns), total_record(3)));
    rig.PrintAt(0);
    FieldNodeList fields;
    // Gives the node a valid value and moves it into the list, which keeps it alive for the calls
    // below.
    auto field = [&fields](std::unique_ptr<FieldNode> node, double value) {
        node->SetValue(value, true);
        fields.push_back(std::move(node));
    };
    field(std::make_unique<FieldNode>("ACRBAL", false), 12);
    field(std::make_unique<FieldNode>("AYTD", false), 99);
    // The two BAANN nodes differ in budget type and year offset. The column asks for type 2 and
    // offset -1, so it shows 7 and not 5. AYTD belongs to no column and is ignored.
    field(std::make_unique<BudgetNode>("BAANN", false, 1, 0), 5);
    field(std::make_unique<BudgetNode>("BAANN", false, 2, -1), 7);
    const TotalLinkList links = rig.Links({IOTotalIDClass(1, 0, 0, 1.0)});
    // Each column is offered the same full list with an amount of 0, so what prints can come from
    // the matching field alone.
    for (short column = 0; column < 3; ++column) {
        add_amount_to_totals(0, 2, true, &rig.Design(), column, false, &links, nullptr, nullptr, &fields);
    }
    rig.PrintAt(1);
    // The third column's field was not collected: its value is 0, the (empty) zero string.
    EXPECT_EQ(rig.Lines(), std::vector<std::string>{"12.00@2000 | 7.00@4000"});
}

// ---------------------------------------------------------------------------------------------
// Underlines

TEST(TotalUnderlines, BordersOfTheAmounts) {
    struct Case {
        const char* name;
        unsigned short offset;
        short before;
        short after;
        std::vector<std::string> lines;
    };
    // The border values add up: 32 is the underline before, 64 the single one after and 128 the
    // double one after, so before and single after give 96. With an offset of 200 the rule before
    // stays at 4000 on a line of its own, and the amount with its rule after moves to 4200.
    const Case cases[] = {
        {"before only", 0, 1, 0, {"@4000 b32"}},
        {"before and single after", 0, 1, 1, {"@4000 b96"}},
        {"double after", 0, 0, 2, {"@4000 b128"}},
        {"none", 0, 0, 0, {""}},
        {"offset under an Amount: a separate line at the normal position first",
         200,
         1,
         1,
         {"(adv 0) @4000 b32", "@4200 b64"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TotalRig rig(body(column_record({currency_at(4000)}), amount_record(),
                          total_record(1, [&](IOTotalInstrClass& t) {
                              t.SetTotalOffset(c.offset);
                              t.SetBeforeUnderlineFlag(c.before);
                              t.SetAfterUnderlineFlag(c.after);
                          })));
        rig.PrintAt(0);
        rig.PrintAt(2);
        EXPECT_EQ(rig.Lines(), c.lines);
    }
}

TEST(TotalUnderlines, AnOffsetTotalUnderAnotherKeepsItsRuleOnItsAmounts) {
    auto offsetTotal = [](unsigned short offset) {
        return total_record(1, [offset](IOTotalInstrClass& t) {
            t.SetTotalOffset(offset);
            t.SetBeforeUnderlineFlag(1);
        });
    };
    TotalRig rig(body(column_record({currency_at(4000)}), amount_record(), offsetTotal(200), offsetTotal(200),
                      offsetTotal(300)));
    rig.PrintAt(0);
    rig.PrintAt(3);
    rig.PrintAt(4);
    // Under a total of the same offset no separate line; under one of another offset the separate
    // line is at that total's offset.
    const std::vector<std::string> expected = {"@4200 b32", "(adv 0) @4200 b32", ""};
    EXPECT_EQ(rig.Lines(), expected);
    // The separate line's fields went back to the column's position.
    EXPECT_EQ((*rig.Columns(0).GetColumns()[0]).GetPrintField()->position, 4000);
}

// Checks the vertical place of the rule from the recorded geometry, since the event text alone
// does not tell whether it lies above or through the amount.
TEST(TotalUnderlines, TheSeparateUnderlineIsDrawnAboveTheTotalsAmount) {
    TotalRig rig(
        body(column_record({currency_at(4000)}), amount_record(), total_record(1, [](IOTotalInstrClass& t) {
                 t.SetTotalOffset(200);
                 t.SetBeforeUnderlineFlag(1);
                 t.SetTitle("Total");
             })));
    rig.PrintAt(0);
    rig.Feed(2, 0, 1234);
    rig.PrintAt(2);
    std::vector<platform::print::PlacedLine> lines;
    for (const auto& e : rig.Events()) {
        if (e.kind == platform::print::PrintEvent::Kind::Line) {
            lines.push_back(e.line);
        }
    }
    ASSERT_EQ(lines.size(), 2u);
    const platform::print::PlacedLine& rule = lines[0];
    const platform::print::PlacedLine& total = lines[1];
    // A line that does not advance leaves the print position where it was, so the total that
    // follows is printed over the same strip of paper.
    ASSERT_FALSE(rule.advance);
    // The advance-0 line shares the total's band.
    EXPECT_EQ(rule.top, total.top);
    const platform::print::PlacedField* amount = nullptr;
    for (const auto& f : total.fields) {
        if (f.field.text == "1,234.00") {
            amount = &f;
        }
    }
    ASSERT_NE(amount, nullptr);
    const platform::print::PlacedField* drawn = nullptr;
    for (const auto& f : rule.fields) {
        if (f.field.border != 0) {
            drawn = &f;
        }
    }
    ASSERT_NE(drawn, nullptr);
    // Rules as the paint backend places them: a top rule 8 below the band's top, a rule below 10
    // above the band's bottom.
    int y = 0;
    // Vertical positions grow upwards: the bottom of a band is its top minus its height. The
    // result is where the rule would be drawn for whichever border the field has.
    if ((drawn->field.border & kBorderTop) != 0) {
        y = rule.top - 8;
    } else {
        y = rule.top - rule.height + 10;
    }
    const int baseline = total.top - amount->ascent;
    const int textTop = total.top;
    // Over the upper half of the amount's glyphs, not at their foot.
    EXPECT_LE(y, textTop);
    // The baseline lies one ascent below the top of the text. A rule at the foot of the band would
    // be near the baseline and fail this check.
    EXPECT_GT(y, baseline + amount->ascent / 2);
}

// ---------------------------------------------------------------------------------------------
// Binding and order

TEST(TotalBinding, ATotalBoundToOneColumnInstructionPrintsNothingUnderAnother) {
    TotalRig rig(body(column_record({currency_at(4000)}), total_record(1), column_record({currency_at(2000)}),
                      total_record(1, [](IOTotalInstrClass& t) { t.SetTitle("Second"); })));
    rig.PrintAt(0);
    rig.Feed(1, 0, 5);
    EXPECT_EQ(rig.Total(1).GetColumnInstr(), &rig.Columns(0));
    rig.PrintAt(2);
    rig.PrintAt(1);
    rig.PrintAt(3);
    EXPECT_EQ(rig.Lines(), std::vector<std::string>{"Second@0"});
    EXPECT_EQ(rig.Total(3).GetColumnInstr(), &rig.Columns(2));
}

TEST(TotalBinding, ATotalAboveEveryColumnInstruction) {
    TotalRig rig(body(total_record(1), column_record({currency_at(4000)})));
    // A contribution finds no Column instruction and is dropped.
    rig.Feed(0, 0, 5);
    // Without columns there is nothing to size the buckets by, so the amount leaves no trace.
    EXPECT_FALSE(rig.Total(0).HasBuckets());
    // The Total prints a notice in place of its amounts instead of failing.
    rig.PrintAt(0);
    EXPECT_EQ(rig.Lines(), std::vector<std::string>{"Total Instruction -- Columns undefined@0"});
}

TEST(TotalBinding, AnEarlierBoundTotalLendsItsBinding) {
    // Line 2 prints while line 0 is the current Column instruction and binds to it; line 3's walk
    // up ends at line 2 and takes its binding, although line 1 is a Column instruction too.
    TotalRig rig(body(column_record({currency_at(4000)}), column_record({currency_at(2000)}), total_record(1),
                      total_record(1)));
    rig.PrintAt(0);
    rig.PrintAt(2);
    EXPECT_EQ(rig.Total(2).GetColumnInstr(), &rig.Columns(0));
    rig.Feed(3, 0, 1);
    EXPECT_EQ(rig.Total(3).GetColumnInstr(), &rig.Columns(0));
}

TEST(TotalBinding, TotalsPassTheirSumsOnOnlyWhenTheyPrint) {
    // Line 2 feeds the total of totals above it (line 1) and the one below it (line 3).
    TotalRig rig(body(column_record({currency_at(4000)}), total_record(1),
                      total_record(1,
                                   [](IOTotalInstrClass& t) {
                                       t.m_totalIDs.push_back(std::make_unique<IOTotalIDClass>(1, 0, 0, 1.0));
                                       t.m_totalIDs.push_back(std::make_unique<IOTotalIDClass>(3, 0, 0, 1.0));
                                   }),
                      total_record(1)));
    rig.PrintAt(0);
    rig.Feed(1, 0, 5);
    rig.Feed(2, 0, 100);
    rig.Feed(3, 0, 5);
    for (int line = 1; line <= 3; ++line) {
        rig.PrintAt(line);
    }
    const std::vector<std::string> expected = {"5.00@4000", "100.00@4000", "105.00@4000"};
    EXPECT_EQ(rig.Lines(), expected);
}

TEST(TotalBinding, CarriesLiveInTheBuckets) {
    // The second column shows a text field, so cell 1 is within the columns and yet has no bucket.
    TotalRig rig(body(column_record({currency_at(4000), {.start = 6000, .field = "ATITLE"}}), total_record(2),
                      amount_record()));
    TotalInstrClass& total = rig.Total(1);
    // Without buckets a carry is not kept: one stored before the bucket exists is lost.
    total.StoreCarry(0, 0.4);
    EXPECT_EQ(total.GetCarry(0), 0);
    // This first contribution creates the bucket. Its carry starts at 0, which shows that the
    // earlier 0.4 was not kept somewhere else.
    rig.Feed(1, 0, 1);
    EXPECT_EQ(total.GetCarry(0), 0);
    total.StoreCarry(0, 0.4);
    EXPECT_EQ(total.GetCarry(0), 0.4);
    // A text column has no bucket, and neither has a cell beyond the columns.
    for (short cell : {1, 2, -1}) {
        total.StoreCarry(cell, 0.3);
        EXPECT_EQ(total.GetCarry(cell), 0) << cell;
    }
    // Through links: a link to a line that is not a Total, or beyond the body, gives 0.
    EXPECT_EQ(rig.Link(1).GetCarry(0, &rig.Design()), 0.4);
    for (unsigned short target : {0, 2, 3, 65535}) {
        rig.Link(target).StoreCarry(0, 9, &rig.Design());
        EXPECT_EQ(rig.Link(target).GetCarry(0, &rig.Design()), 0) << target;
    }
    // Printing does not touch the carries.
    rig.PrintAt(0);
    rig.PrintAt(1);
    EXPECT_EQ(total.GetCarry(0), 0.4);
}

// ---------------------------------------------------------------------------------------------
// Routing

TEST(TotalRouting, CellLinksKeepWholeLineLinksOutOfTheirCell) {
    // An amount cell links to cell 3 of line 3; a total cell of line 2 links to cell 1 of line 4.
    auto amount = amount_record();
    amount->m_amountCells.push_back(std::make_unique<IOAmountCellClass>());
    amount->m_amountCells.back()->m_totalIDs.push_back(std::make_unique<IOTotalIDClass>(3, 2, 0, 1.0));
    TotalRig rig(body(column_record({currency_at(2000), currency_at(4000), currency_at(6000)}),
                      std::move(amount),
                      total_record(3,
                                   [](IOTotalInstrClass& t) {
                                       t.m_totalCells[0]->m_totalIDs.push_back(
                                           std::make_unique<IOTotalIDClass>(4, 0, 0, 1.0));
                                   }),
                      total_record(3), total_record(3)));
    // Marks the cells that cell links point to. This has to happen before amounts arrive, because
    // the marks decide which contributions a cell accepts.
    rig.Design().PreprocessStatement();
    // A mark list reaches just to the last marked cell: three entries for a mark on cell 2, one
    // for a mark on cell 0, and none for a line without cell links to it.
    EXPECT_EQ(rig.Total(3).GetCellTotalMarks(), (std::vector<unsigned short>{0, 0, 1}));
    EXPECT_EQ(rig.Total(4).GetCellTotalMarks(), (std::vector<unsigned short>{1}));
    EXPECT_TRUE(rig.Total(2).GetCellTotalMarks().empty());

    for (short cell = 0; cell < 3; ++cell) {
        rig.Feed(3, cell, 10);
        rig.Feed(4, cell, 10);
    }
    // The flag after the two null pointers says that the amount comes through a cell link, which
    // is what a marked cell accepts.
    rig.Link(3, 2).AddAmountToTotal(7, true, &rig.Design(), 2, nullptr, nullptr, true, false);
    auto amounts = [&](std::size_t line) {
        std::vector<double> out;
        for (short cell = 0; cell < 3; ++cell) {
            out.push_back(rig.Total(line).GetBucket(cell)->amount);
        }
        return out;
    };
    EXPECT_EQ(amounts(3), (std::vector<double>{10, 10, 7}));
    // Cell 0 is marked too, but its cell link has sent nothing. Its bucket exists, made along with
    // the others, and stays at 0.
    EXPECT_EQ(amounts(4), (std::vector<double>{0, 10, 10}));
}

TEST(TotalRouting, LinksFromFilesThatNameNoTotalCellAreDropped) {
    auto amount = amount_record();
    amount->m_amountCells.push_back(std::make_unique<IOAmountCellClass>());
    for (unsigned short target : {1, 2, 40, 65535}) {
        amount->m_amountCells.back()->m_totalIDs.push_back(
            std::make_unique<IOTotalIDClass>(target, 0, 0, 1.0));
    }
    amount->m_amountCells.back()->m_totalIDs.push_back(std::make_unique<IOTotalIDClass>(2, 65535, 0, 1.0));
    TotalRig rig(body(column_record({currency_at(4000)}), std::move(amount), total_record(1)));
    rig.Design().PreprocessStatement();
    // The one usable link marks cell 0. The link to cell 65535 must not stretch the mark list.
    EXPECT_EQ(rig.Total(2).GetCellTotalMarks(), (std::vector<unsigned short>{1}));
    for (unsigned short target : {1, 40, 65535}) {
        rig.Link(target).AddAmountToTotal(5, true, &rig.Design(), 0, nullptr, nullptr, false, false);
    }
    // A cell number from a file beyond a short arrives negative.
    const TotalLinkList cellLinks = rig.Links({IOTotalIDClass(2, 65535, 0, 1.0)});
    const TotalLinkList lineLinks = rig.Links({IOTotalIDClass(40, 0, 0, 1.0)});
    // Covers both routes at once: a whole-line link beyond the body and a cell link to a cell that
    // does not exist. The call below passes the negative cell directly.
    add_amount_to_totals(5, 2, true, &rig.Design(), 0, false, &lineLinks, &cellLinks, nullptr, nullptr);
    rig.Link(2).AddAmountToTotal(5, true, &rig.Design(), -1, nullptr, nullptr, true, false);
    // A rejected contribution does not even create empty buckets, so a conditional total would
    // still count as not reached.
    EXPECT_FALSE(rig.Total(2).HasBuckets());
}

// ---------------------------------------------------------------------------------------------
// The shared line

TEST(TotalLine, TitlesGoIntoTheColumnsLineForTheTotalOnly) {
    // The three totals differ in where their title font comes from: font characteristics applied
    // to the report's font, a font set for the first title, and characteristics with a second
    // title alone.
    const short twelve = columntest::font_of_size(12);
    TotalRig rig(body(column_record({currency_at(4000)}),
                      total_record(1,
                                   [&](IOTotalInstrClass& t) {
                                       t.SetTitle("Total assets");
                                       t.SetTitleStartingPos(300);
                                       t.SetTitle2("(unaudited)");
                                       t.SetIndent2(2000);
                                       t.m_characteristics = FontCharacteristicsClass(ZVFontBold);
                                   }),
                      total_record(1,
                                   [&](IOTotalInstrClass& t) {
                                       t.SetTitle("Own font");
                                       t.SetTitleFont(twelve);
                                       t.SetTitle2("Follows");
                                   }),
                      total_record(1, [&](IOTotalInstrClass& t) {
                          t.SetTitle2("Second only");
                          t.m_characteristics = FontCharacteristicsClass(ZVFontItalic);
                      })));
    rig.PrintAt(0);
    ColumnInstrClass& columns = rig.Columns(0);
    // Walks the line with its built-in iterator, which has to be reset first because the line
    // keeps the position between calls.
    auto fieldCount = [&columns] {
        _print_line* line = columns.GetPrintLine();
        int count = 0;
        xpf_pl_iter_reset(line);
        while (xpf_pl_iter_next(line) != nullptr) {
            ++count;
        }
        return count;
    };
    const int columnFields = fieldCount();
    for (int line = 1; line <= 3; ++line) {
        rig.PrintAt(line);
        // The titles are put into the Column instruction's own line for printing and taken out
        // again. One left behind would show up on the next line printed through it.
        EXPECT_EQ(fieldCount(), columnFields) << line;
        EXPECT_EQ(columns.GetColumns()[0]->GetLineState(), ColumnDefClass::kFirstLineAfterTotal);
        // Clears the state just checked, so that the next round proves the Total sets it again.
        columns.ClearFirstLine();
    }
    const short report = rig.GetReport().GetFont();
    const short bold = FontCharacteristicsClass(ZVFontBold).ModifyFont(report);
    const short italic = FontCharacteristicsClass(ZVFontItalic).ModifyFont(report);
    struct Title {
        std::string text;
        short position;
        short font;
    };
    std::vector<std::vector<Title>> titles;
    for (const auto& e : rig.Events()) {
        if (e.kind != platform::print::PrintEvent::Kind::Line) {
            continue;
        }
        std::vector<Title> line;
        for (const auto& f : e.line.fields) {
            if (!f.field.text.empty()) {
                line.push_back({f.field.text, f.field.position, f.field.font});
            }
        }
        titles.push_back(line);
    }
    ASSERT_EQ(titles.size(), 3u);
    // A failed ASSERT leaves just the function it stands in. Here that is the lambda, which
    // protects the indexing below it while the other comparisons still run.
    auto expectTitles = [](const std::vector<Title>& got, const std::vector<Title>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].text, want[i].text);
            EXPECT_EQ(got[i].position, want[i].position) << want[i].text;
            EXPECT_EQ(got[i].font, want[i].font) << want[i].text;
        }
    };
    expectTitles(titles[0], {{"Total assets", 300, bold}, {"(unaudited)", 2000, bold}});
    // A second title without a font of its own takes the font the first title got.
    expectTitles(titles[1], {{"Own font", 0, twelve}, {"Follows", 0, twelve}});
    expectTitles(titles[2], {{"Second only", 0, italic}});
}

TEST(TotalLine, TheTotalsFontsAndBackToTheColumns) {
    const short twelve = columntest::font_of_size(12);
    TotalRig rig(body(column_record({currency_at(4000)}),
                      total_record(1, [&](IOTotalInstrClass& t) { t.SetTotalFont(twelve); }),
                      total_record(1, [&](IOTotalInstrClass& t) {
                          t.m_characteristics = FontCharacteristicsClass(ZVFontBold);
                      })));
    rig.PrintAt(0);
    rig.Feed(1, 0, 1);
    rig.Feed(2, 0, 2);
    // The font is taken before a total prints, as the value the shared field must return to each
    // time.
    const short plain = (*rig.Columns(0).GetColumns()[0]).GetPrintField()->font;
    rig.PrintAt(1);
    EXPECT_EQ((*rig.Columns(0).GetColumns()[0]).GetPrintField()->font, plain);
    rig.PrintAt(2);
    EXPECT_EQ((*rig.Columns(0).GetColumns()[0]).GetPrintField()->font, plain);
    std::vector<short> fonts;
    for (const auto& e : rig.Events()) {
        for (const auto& f : e.line.fields) {
            if (!f.field.text.empty()) {
                fonts.push_back(f.field.font);
            }
        }
    }
    // The first total replaces the font outright. The second has no font of its own and makes the
    // column's font bold, so it would come out as bold twelve points if the first had not been
    // undone.
    EXPECT_EQ(fonts, (std::vector<short>{twelve, FontCharacteristicsClass(ZVFontBold).ModifyFont(plain)}));
}

// ---------------------------------------------------------------------------------------------
// Removing a column

TEST(TotalRemoval, RemoveCellDropsTheCellItsMarkAndItsBucket) {
    TotalRig rig(body(column_record({currency_at(2000), currency_at(4000), currency_at(6000)}),
                      total_record(3, [](IOTotalInstrClass& t) {
                          for (unsigned short i = 0; i < 3; ++i) {
                              // Numbering the cells makes it possible to tell afterwards which of
                              // them was removed.
                              t.m_totalCells[i]->SetColumnID(i);
                          }
                      })));
    TotalInstrClass& total = rig.Total(1);
    total.MarkCellTotal(1);
    total.MarkCellTotal(2);
    // Cell 2 is marked, so the amount has to arrive as a cell contribution. The 7 then identifies
    // this bucket after the removal.
    rig.Link(1, 2).AddAmountToTotal(7, true, &rig.Design(), 2, nullptr, nullptr, true, false);
    total.RemoveCell(1);
    ASSERT_EQ(total.GetCells().size(), 2u);
    EXPECT_EQ(total.GetRecord()->m_totalCells.size(), 2u);
    // The old cell 2 has moved up to index 1 with its column ID unchanged: removal shifts cells
    // and does not renumber their IDs.
    EXPECT_EQ(total.GetCells()[1]->GetRecord()->GetColumnID(), 2);
    // The marks were 0, 1, 1; dropping the middle one leaves 0, 1. Marks, buckets and cells have
    // to shift together, or amounts would go to the wrong column.
    EXPECT_EQ(total.GetCellTotalMarks(), (std::vector<unsigned short>{0, 1}));
    ASSERT_NE(total.GetBucket(1), nullptr);
    EXPECT_EQ(total.GetBucket(1)->amount, 7);
    EXPECT_EQ(total.GetBucket(2), nullptr);
    // Beyond every vector nothing changes.
    total.RemoveCell(5);
    total.RemoveCell(-1);
    EXPECT_EQ(total.GetCells().size(), 2u);
    EXPECT_EQ(total.GetCellTotalMarks().size(), 2u);
}

TEST(TotalRemoval, LinksToTotalsTheColumnInstructionGovernsFollowTheDroppedCell) {
    // Line 0 is the Column instruction dropping its column 1. Line 2 is a Total not bound yet,
    // line 3 one bound to line 0; line 5 stands under another Column instruction (line 4).
    TotalRig rig(body(column_record({currency_at(1000), currency_at(2000), currency_at(3000)}),
                      total_record(3), total_record(3), total_record(3), column_record({currency_at(1000)}),
                      total_record(3)));
    rig.Feed(3, 0, 1); // binds line 3 (to line 0)
    // The current instruction tells the removal which Column instruction is losing its column, and
    // so which totals it governs.
    rig.Design().SetCurrentInstruction(0);
    struct Case {
        unsigned short target;
        unsigned short cell;
        int after; // the cell afterwards, -1 for a deleted link
    };
    // For a governed total a link to cell 1 is deleted, one to cell 2 moves down to 1 and one to
    // cell 0 stays. Other targets keep their numbers, even where the cell is also 1.
    const Case cases[] = {
        {2, 0, 0},  {2, 1, -1}, {2, 2, 1}, // governed, not bound yet
        {3, 1, -1}, {3, 2, 1},             // governed, bound
        {5, 1, 1},  {5, 2, 2},             // under the other Column instruction
        {4, 1, 1},  {40, 2, 2},            // not a Total, beyond the body
    };
    std::vector<IOTotalIDClass> records;
    for (const Case& c : cases) {
        records.emplace_back(c.target, c.cell, 0, 1.0);
    }
    TotalLinkList links = rig.Links(records);
    // The link objects are noted by address before the removal. The comparison then proves that
    // the surviving links are the same objects in the same order, and not just equal numbers.
    std::vector<std::pair<TotalIDClass*, int>> expected;
    for (std::size_t i = 0; i < links.size(); ++i) {
        if (cases[i].after >= 0) {
            expected.emplace_back(links[i].get(), cases[i].after);
        }
    }
    remove_links_to_deleted_cell(&links, &rig.Design(), 1);
    std::vector<std::pair<TotalIDClass*, int>> actual;
    for (const auto& link : links) {
        actual.emplace_back(link.get(), link->GetRecord()->GetTotalCellID());
    }
    EXPECT_EQ(actual, expected);
}

TEST(TotalRemoval, ADroppedMonthlyColumnRemovesTheCellsOfTheLinesBelow) {
    // Line 1's cells link to line 2 (cells 0, 1, 2); line 2 and line 4 lose cell 1, line 4 stands
    // under the next Column instruction and keeps its cells.
    TotalRig rig(body(column_record({currency_at(1000), currency_at(2000), currency_at(3000)}),
                      total_record(3,
                                   [](IOTotalInstrClass& t) {
                                       for (unsigned short i = 0; i < 3; ++i) {
                                           t.m_totalCells[i]->m_totalIDs.push_back(
                                               std::make_unique<IOTotalIDClass>(2, i, 0, 1.0));
                                       }
                                   }),
                      total_record(3), column_record({currency_at(1000)}), total_record(3)));
    rig.Design().SetCurrentInstruction(0);
    rig.Design().FixCellsAfterColumnDelete(1);
    TotalInstrClass& feeder = rig.Total(1);
    ASSERT_EQ(feeder.GetCells().size(), 2u);
    // Cell 0 keeps its link to cell 0; old cell 2, now cell 1, links to cell 1.
    ASSERT_EQ(feeder.GetCells()[0]->GetLinks().size(), 1u);
    EXPECT_EQ(feeder.GetCells()[0]->GetLinks()[0]->GetRecord()->GetTotalCellID(), 0);
    ASSERT_EQ(feeder.GetCells()[1]->GetLinks().size(), 1u);
    EXPECT_EQ(feeder.GetCells()[1]->GetLinks()[0]->GetRecord()->GetTotalCellID(), 1);
    EXPECT_EQ(rig.Total(2).GetCells().size(), 2u);
    EXPECT_EQ(rig.Total(4).GetCells().size(), 3u);
    // A negative column changes nothing.
    rig.Design().FixCellsAfterColumnDelete(-1);
    EXPECT_EQ(rig.Total(2).GetCells().size(), 2u);
}

// ---------------------------------------------------------------------------------------------
// The listing

TEST(TotalListing, LinkLines) {
    struct Case {
        unsigned short target;
        unsigned short targetCell;
        unsigned short subtract;
        double percent;
        bool cellBased;
        unsigned short cellNumber;
        const char* text;
    };
    // Target lines and target cells are stored from 0 and listed from 1: 11 and 2 appear as 12 and
    // 3. The number of the source cell is listed as passed in. A share of 1.0 is left out, and
    // 1.255 appears as 125.50%.
    const Case cases[] = {
        {11, 2, 1, 0.5, true, 2, "Subtract 50.00% of cell 2 from total instruction 12, cell 3"},
        {11, 2, 1, 0.5, false, 0, "Subtract 50.00% of this instruction from total instruction 12"},
        {0, 0, 0, 1.0, false, 0, "Add this instruction to total instruction 1"},
        {3, 0, 0, 1.0, true, 1, "Add cell 1 to total instruction 4, cell 1"},
        {3, 0, 0, 1.255, true, 1, "Add 125.50% of cell 1 to total instruction 4, cell 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // An empty body is enough, since the link is listed from its own record without looking up
        // its target.
        TotalRig rig(body());
        rig.Link(c.target, c.targetCell, c.subtract, c.percent)
            .PrintData(500, &rig.GetReport(), c.cellBased, c.cellNumber);
        EXPECT_EQ(rig.Lines(), std::vector<std::string>{std::string(c.text) + "@500"});
    }
}

TEST(TotalListing, ATotalInstructionWithTitlesFontsAndLinks) {
    const short twelve = columntest::font_of_size(12);
    auto total = total_record(2, [&](IOTotalInstrClass& t) {
        t.SetTotalFont(twelve);
        t.m_characteristics = FontCharacteristicsClass(ZVFontBold);
        t.SetTitle("Total current assets");
        t.SetTitleStartingPos(250);
        t.SetTitleFont(twelve);
        t.SetBeforeUnderlineFlag(1);
        t.SetAfterUnderlineFlag(2);
        t.SetConditionalPrintFlag(1);
        t.SetTotalOffset(200);
        t.SetReverseSymbolFlag(1);
        t.SetTitle2("Second title");
        t.SetIndent2(3000);
        t.SetTitle2Font(twelve);
        // One link hangs on a cell and one on the whole instruction, so the listing has to show
        // both forms.
        t.m_totalCells[1]->m_totalIDs.push_back(std::make_unique<IOTotalIDClass>(11, 2, 1, 0.5));
        t.m_totalIDs.push_back(std::make_unique<IOTotalIDClass>(14, 0, 0, 1.0));
    });
    // The second Total has no cells and almost no settings, for the short form of the listing. The
    // text rendering is chosen here, so the recorded events are not available to this rig.
    TotalRig rig(
        body(std::move(total), total_record(0, [](IOTotalInstrClass& t) { t.SetBeforeUnderlineFlag(0); })),
        nullptr, true, 10000);
    rig.GetReport().InitReport(false, false, false, true, 1, false);
    rig.Total(0).PrintData(&rig.GetReport(), &rig.Design(), nullptr, 7);
    rig.Total(1).PrintData(&rig.GetReport(), &rig.Design(), nullptr, 0);
    // Finish closes the report and the printer before it returns the text, so nothing may be
    // printed through the rig after it.
    const std::string text = rig.Finish();
    EXPECT_EQ(text, golden_text("engine/data/total_listing.txt", text));
}

} // namespace
