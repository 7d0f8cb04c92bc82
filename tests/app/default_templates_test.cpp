/*
 * Checks the statement design templates at three stages: as stored files compared with the
 * generator's bytes, as input to an in-process creation run, and as installed files used by the
 * installed program. Designs are read back with IOStmtDes::ReadStmtDes, and helpers reduce them to
 * plain lists of links, texts and field codes that the tests compare with fixed rules. The folder
 * the templates are read from is process-wide state, so a test sets it before its first read. The
 * creation tests build a ledger first, run the creation, and then inspect the folder of written
 * designs.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/file_create_designs_task.h"
#include "model/gl_field_codes.h"
#include "model/io_amount_instr_class.h"
#include "model/io_blank_instr_class.h"
#include "model/io_column_instr_class.h"
#include "model/io_stmt_des.h"
#include "model/io_text_chunk_class.h"
#include "model/io_text_instr_class.h"
#include "model/io_total_cell_class.h"
#include "model/io_total_instr_class.h"
#include "model/record_stream.h"
#include "platform/core/app_context.h"
#include "platform/core/company.h"
#include "platform/core/file_names.h"
#include "platform/core/plugin_registry.h"
#include "templates/default_templates.h"
#include "tests/app/default_designs_fixture.h"
#include "tests/support/recording_log.h"
#include "tests/support/scripted_message_box.h"
#include "tests/support/temp_company.h"

namespace {

// The shipped template `name`, read as the creation reads it (from the miscellaneous folder that is
// current).
std::unique_ptr<IOStmtDes> read_template(const std::string& name) {
    // A bad status is recorded without stopping the test, and the pointer is returned as it came,
    // so callers check it before use.
    short status = -1;
    auto design = IOStmtDes::ReadStmtDes(name, false, &status, true);
    EXPECT_EQ(status, IOStmtDes::kDesOk) << name;
    return design;
}

// Serialises into memory, so two designs compare equal exactly when the writer would store them
// identically.
std::string written_bytes(IOStmtDes& design) {
    MemoryRecordStream stream;
    design.Write(stream);
    return std::string(stream.Bytes().begin(), stream.Bytes().end());
}

// Where a body's lines feed: (from, to) body positions of every link of a line or of its cells.
struct Link {
    // Index in m_body of the line that holds the link, also when the link sits on one of its
    // cells.
    std::size_t from;
    // The stored target ID, taken as an index in m_body. It is copied unchecked, so test its range
    // before indexing with it.
    std::size_t to;
};

// Walks the body in order, taking a line's own links before those of its cells. An Amount at 3
// linked to 5, with one cell linked to 7, gives {3, 5} and {3, 7}. Lines other than Amount and
// Total add nothing.
std::vector<Link> links_of(const IOStmtDes& design) {
    std::vector<Link> links;
    auto add = [&links](std::size_t from, const std::vector<std::unique_ptr<IOTotalIDClass>>& ids) {
        for (const auto& id : ids) {
            links.push_back({from, id->GetTotalInstructionID()});
        }
    };
    for (std::size_t i = 0; i < design.m_body.size(); ++i) {
        if (const auto* amount = dynamic_cast<const IOAmountInstrClass*>(design.m_body[i].get())) {
            add(i, amount->m_totalIDs);
            for (const auto& cell : amount->m_amountCells) {
                add(i, cell->m_totalIDs);
            }
        } else if (const auto* total = dynamic_cast<const IOTotalInstrClass*>(design.m_body[i].get())) {
            add(i, total->m_totalIDs);
            for (const auto& cell : total->m_totalCells) {
                add(i, cell->m_totalIDs);
            }
        }
    }
    return links;
}

// The texts of a header or footer line, text fields as "<id>".
std::string line_text(const IOInstrClass& instr) {
    // Casting the pointer gives null for another line type instead of throwing, so the caller's
    // comparison fails with a readable text.
    const auto* text = dynamic_cast<const IOTextInstrClass*>(&instr);
    if (text == nullptr) {
        return "(not a text line)";
    }
    std::string out;
    for (const auto& chunk : text->m_textChunks) {
        if (chunk->IsString()) {
            out += chunk->GetTextString();
        } else if (chunk->IsTextField()) {
            // A string chunk "As of " followed by text field 104 gives "As of <104>", the form the
            // expected headers use.
            out += "<" + std::to_string(chunk->GetTextFieldID()) + ">";
        } else if (chunk->GetAlignment() != IOTextChunkClass::CenteredOnPage) {
            // A chunk that is neither string nor field is judged by its alignment. Centring adds
            // nothing, while another alignment adds a marker that breaks the comparison with the
            // expected text.
            out += "(not centred)";
        }
    }
    return out;
}

// Titles and accounts read the same under accrual and cash, so both predicates below accept them.
bool basis_free(const std::string& field) {
    return is_title_field(field) || is_account_field(field);
}

bool accrual_or_basis_free(const std::string& field) {
    return basis_free(field) || field == "ACRACT" || field == "ACRBAL" ||
           is_monthly_accrual_non_forecasted_curr_year_field(field);
}

// Shares only the basis-free fields with the accrual predicate by its own tests, so a field left
// unswitched in a cash design is meant to show up here.
bool cash_or_basis_free(const std::string& field) {
    return basis_free(field) || is_cash_credit_currency_field(field) || is_cash_debit_currency_field(field) ||
           is_monthly_cash_field(field);
}

// Every GL field a design's columns and amount cells print.
std::vector<std::string> gl_fields_of(const IOStmtDes& design) {
    std::vector<std::string> fields;
    for (const auto& instr : design.m_body) {
        if (const auto* columns = dynamic_cast<const IOColumnInstrClass*>(instr.get())) {
            for (const auto& column : columns->m_columnDefs) {
                // Total and expression columns are passed over, so field names inside a stored
                // expression do not reach the callers' checks.
                if (!column->IsTotalColumn() && !column->IsExpressionColumn()) {
                    fields.push_back(column->GetGLField());
                }
            }
        } else if (const auto* amount = dynamic_cast<const IOAmountInstrClass*>(instr.get())) {
            for (const auto& cell : amount->m_amountCells) {
                // A cell counts only when it replaces its column's field with another GL field. An
                // accumulator override holds a name such as "Default Net Income - Accrual", which
                // is no field code and would fail the predicates.
                if (cell->GetOverrideColumnField() && cell->IsGLFieldFieldCell()) {
                    fields.push_back(cell->GetGenericOverrideField());
                }
            }
        }
    }
    return fields;
}

TEST(DefaultTemplates, TheShippedTemplatesAreTheGeneratorsAndReadWithTheTemplateFlag) {
    platform::setMiscellaneousFolder("");
    for (const std::string& name : default_template_names()) {
        SCOPED_TRACE(name);
        const std::string path = kvPath::Miscellaneous() + "/" + name + ".ZVL";
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        std::unique_ptr<IOStmtDes> shipped = read_template(name);
        ASSERT_TRUE(shipped);
        // Rewritten, the template read gives the bytes the generator writes today: the shipped file
        // is in the current format and up to date.
        std::unique_ptr<IOStmtDes> built = build_default_template(name);
        ASSERT_TRUE(built);
        EXPECT_EQ(written_bytes(*shipped), written_bytes(*built));
        // Compares the raw file as well. If only this check fails, the reader understands the file
        // but its stored bytes differ from what the writer produces.
        EXPECT_EQ(testsupport::readBytes(path), written_bytes(*built));
    }
    // An unknown name must give null rather than some default design.
    EXPECT_EQ(build_default_template("DefOther"), nullptr);
}

TEST(DefaultTemplates, EveryTemplateKeepsTheRulesOfItsInstructions) {
    platform::setMiscellaneousFolder("");
    struct Case {
        std::string name;
        // DefBalS has 7: six lines that receive account ranges and one for net income, as the
        // creation test below confirms.
        std::size_t amounts; // the Amount lines the creation fills, in order
        std::vector<std::string> header;
        bool landscape;
    };
    const Case cases[] = {
        {"DefIncS", 4, {"<100>", "Income Statement", "<4>", "<200>"}, false},
        {"DefBalS", 7, {"<100>", "Balance Sheet", "As of <104>", "<200>"}, false},
        {"DefTBal", 5, {"<100>", "Trial Balance", "As of <104>", "<200>"}, false},
        {"DefComp", 4, {"<100>", "Monthly Comparison Statement", "<4>", "<200>"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<IOStmtDes> design = read_template(c.name);
        ASSERT_TRUE(design);
        EXPECT_EQ(design->IsLandscape(), c.landscape);
        // Every list ends with a Blank; the header's printed lines are the centred texts and a blank.
        for (const IOStmtDes::InstrList* list : {&design->m_header, &design->m_footer, &design->m_body}) {
            // Stops here on an empty list, because back() on an empty vector is undefined.
            ASSERT_FALSE(list->empty());
            EXPECT_EQ(list->back()->InstrType(), BlankInstrType);
        }
        // The two extra lines are the printed blank and the closing Blank. Four texts make six
        // lines: texts at 0 to 3, the printed blank at 4, the closing one at 5.
        ASSERT_EQ(design->m_header.size(), c.header.size() + 2);
        for (std::size_t i = 0; i < c.header.size(); ++i) {
            EXPECT_EQ(line_text(*design->m_header[i]), c.header[i]);
        }
        EXPECT_EQ(design->m_header[c.header.size()]->InstrType(), BlankInstrType);
        ASSERT_EQ(design->m_footer.size(), 2u);
        EXPECT_EQ(line_text(*design->m_footer[0]), "Page <2000>");

        // Every Amount has one cell per column of the Column line above it, in column order, and no
        // ranges; only fields the switch to cash converts, or without basis.
        const IOColumnInstrClass* columns = nullptr;
        std::size_t amounts = 0;
        for (const auto& instr : design->m_body) {
            if (const auto* c2 = dynamic_cast<const IOColumnInstrClass*>(instr.get())) {
                // The latest Column line governs the Amounts after it, until another replaces it.
                // An Amount that comes before the first one stops the test at the null check.
                columns = c2;
            } else if (const auto* amount = dynamic_cast<const IOAmountInstrClass*>(instr.get())) {
                ++amounts;
                ASSERT_NE(columns, nullptr);
                ASSERT_EQ(amount->m_amountCells.size(), columns->m_columnDefs.size());
                for (std::size_t i = 0; i < amount->m_amountCells.size(); ++i) {
                    // Column IDs count from zero, so three columns need cells 0, 1 and 2 in that
                    // order.
                    EXPECT_EQ(amount->m_amountCells[i]->GetColumnID(), i);
                }
                EXPECT_TRUE(amount->m_acctRanges.empty());
                // Summarized Amounts are exempt from the rule that a line is left out when it is
                // zero.
                if (!amount->IsSummarized()) {
                    EXPECT_EQ(amount->GetPrintTest(), NotWhenZero);
                }
            }
        }
        EXPECT_EQ(amounts, c.amounts);
        for (const std::string& field : gl_fields_of(*design)) {
            EXPECT_TRUE(accrual_or_basis_free(field)) << field;
        }

        // Every link points below its line to a Total; a Total an Amount feeds is conditional, and
        // the last Total of the statement is double underlined.
        const std::vector<Link> links = links_of(*design);
        // Without this, a design with no links would pass the loop below unchecked.
        EXPECT_FALSE(links.empty());
        for (const Link& link : links) {
            ASSERT_LT(link.to, design->m_body.size());
            // Strictly greater also rules out a line feeding itself: {3, 5} passes, {5, 5} and {5,
            // 3} fail.
            EXPECT_GT(link.to, link.from);
            const auto* total = dynamic_cast<const IOTotalInstrClass*>(design->m_body[link.to].get());
            ASSERT_NE(total, nullptr) << link.from << " -> " << link.to;
            // Totals fed only by other Totals are not held to this rule.
            if (design->m_body[link.from]->InstrType() == AmountInstrType) {
                EXPECT_NE(total->GetConditionalPrintFlag(), 0) << total->GetTitle();
            }
        }
        const IOTotalInstrClass* last = nullptr;
        for (const auto& instr : design->m_body) {
            if (const auto* total = dynamic_cast<const IOTotalInstrClass*>(instr.get())) {
                EXPECT_EQ(total->GetBeforeUnderlineFlag(), IOTotalInstrClass::SingleUnderlineBeforeTotal);
                // Overwritten at each Total, so after the loop it holds the lowest one in the
                // body.
                last = total;
            }
        }
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->GetAfterUnderlineFlag(), IOTotalInstrClass::DoubleUnderlineAfterTotal);
    }
}

// The creation run in-process over a company that keeps both bases, reading the shipped templates.
class CreateFromShippedTemplates : public testing::Test {
protected:
    void SetUp() override {
        platform::setMiscellaneousFolder("");
        m_app.SetBatchRun(true);
        // A zero result means the module did not load, and the fatal check then keeps the test
        // body from running.
        ASSERT_NE(platform::xdll_load_module("LEDGCORE"), 0);
    }
    // GoogleTest calls this after a fatal failure too, so the module registration does not carry
    // over into the next test.
    void TearDown() override { platform::xdll_unregister_module("LEDGCORE"); }

    // Members are built in this order and destroyed in reverse, so the application object outlives
    // the company, the log and the message boxes.
    kvApplication m_app{"zv"};
    testsupport::TempCompany m_company;
    testsupport::RecordingLog m_log;
    testsupport::ScriptedMessageBox m_boxes;
};

TEST_F(CreateFromShippedTemplates, CashDesignsPrintOnlyCashOrBasisFreeFields) {
    // Method 3 keeps both bases, so the four templates yield eight designs, an accrual and a cash
    // one each.
    defaults::build_ledger(m_company.folder(), 3, defaults::chart_of_every_type());
    FileCreateDesignsTask task(true);
    task.Start();
    ASSERT_EQ(task.GetStatus(), kvTaskStatusNone);
    // Compared as whole vectors, so a missing file, an extra file or a different order fails.
    const std::vector<std::string> expected{"BalSAccr.ZVD", "BalSCash.ZVD", "CompAccr.ZVD", "CompCash.ZVD",
                                            "IncSAccr.ZVD", "IncSCash.ZVD", "TBalAccr.ZVD", "TBalCash.ZVD"};
    EXPECT_EQ(platform::listFiles(m_company.typeFolder("ZVD"), "*"), expected);
    for (const char* name : {"IncSCash", "BalSCash", "TBalCash", "CompCash"}) {
        SCOPED_TRACE(name);
        auto design = IOStmtDes::ReadStmtDes(name, false, nullptr);
        ASSERT_TRUE(design);
        const std::vector<std::string> fields = gl_fields_of(*design);
        // An empty list would let the field loop pass without checking anything.
        EXPECT_FALSE(fields.empty());
        for (const std::string& field : fields) {
            EXPECT_TRUE(cash_or_basis_free(field)) << field;
        }
        for (const auto& instr : design->m_body) {
            if (const auto* amount = dynamic_cast<const IOAmountInstrClass*>(instr.get())) {
                for (const auto& cell : amount->m_amountCells) {
                    // gl_fields_of leaves accumulator cells out, so their change from the accrual
                    // to the cash name is checked separately.
                    if (cell->GetOverrideColumnField() && cell->IsAccumulatorFieldCell()) {
                        EXPECT_EQ(cell->GetGenericOverrideField(), "Default Net Income - Cash");
                    }
                }
            }
        }
    }
    // The accrual balance sheet's net-income line keeps the accrual accumulator, and its other
    // Amount lines hold the company's ranges, one type a line.
    auto balance = IOStmtDes::ReadStmtDes("BalSAccr", false, nullptr);
    ASSERT_TRUE(balance);
    std::vector<std::string> froms;
    std::string netIncome;
    for (const auto& instr : balance->m_body) {
        if (const auto* amount = dynamic_cast<const IOAmountInstrClass*>(instr.get())) {
            // The dash stands for an Amount without ranges and avoids calling front() on an empty
            // vector. Otherwise the start of the first range identifies the line.
            froms.push_back(amount->m_acctRanges.empty() ? "-" : amount->m_acctRanges.front()->GetFromAcct());
            for (const auto& cell : amount->m_amountCells) {
                if (cell->IsAccumulatorFieldCell()) {
                    netIncome = cell->GetGenericOverrideField();
                }
            }
        }
    }
    // The six starts are the chart's accounts of types 1 to 6, one account each. The dash in last
    // place is the net-income line, which prints an accumulator and has no range.
    EXPECT_EQ(froms, (std::vector<std::string>{"1000", "1500", "2000", "2500", "3000", "3500", "-"}));
    EXPECT_EQ(netIncome, "Default Net Income - Accrual");
}

// The install puts the templates into <prefix>/share/zv, where the installed program finds them.
TEST(DefaultTemplatesInstall, TheInstalledProgramCreatesDesignsFromTheInstalledTemplates) {
    testsupport::TempDir prefix;
    QProcess install;
    install.start(QStringLiteral(ZV_CMAKE),
                  {QStringLiteral("--install"), QStringLiteral(ZV_BUILD_DIR), QStringLiteral("--prefix"),
                   QString::fromStdString(prefix.path())});
    // The limit is five minutes, in milliseconds. The exit code is meaningful only once the
    // process has finished, so this wait comes first.
    ASSERT_TRUE(install.waitForFinished(300000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();

    // Reads the installed copies in this process first, so a template missing from the install is
    // reported by name before the program runs.
    platform::setMiscellaneousFolder(prefix.file("share/zv"));
    for (const std::string& name : default_template_names()) {
        EXPECT_TRUE(read_template(name)) << name;
    }
    // Put back for later tests in this process. The setting is not passed to the program started
    // below, which has to find its templates by itself.
    platform::setMiscellaneousFolder("");

    testsupport::TempCompany company;
    // Method 1 keeps accrual only, so the run must write four designs and no cash ones.
    defaults::build_ledger(company.folder(), 1, defaults::chart_of_every_type());
    QProcess run;
    run.setWorkingDirectory(QString::fromStdString(company.folder()));
    run.start(QString::fromStdString(prefix.file("bin/zv")),
              {QStringLiteral("--company"), QString::fromStdString(company.folder()),
               QStringLiteral("CreateDesigns")});
    ASSERT_TRUE(run.waitForFinished(120000));
    // A failure prints the program's error output, the main clue to what went wrong in the
    // separate process.
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    const std::vector<std::string> expected{"BalSAccr.ZVD", "CompAccr.ZVD", "IncSAccr.ZVD", "TBalAccr.ZVD"};
    EXPECT_EQ(platform::listFiles(company.typeFolder("ZVD"), "*"), expected);
}

} // namespace
