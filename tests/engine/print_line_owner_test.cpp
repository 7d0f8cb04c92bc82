#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/blank_instr_class.h"
#include "engine/instr_class.h"
#include "engine/listing_lines.h"
#include "engine/report.h"
#include "engine/stmt_des.h"
#include "model/io_amount_instr_class.h"
#include "model/io_column_instr_class.h"
#include "model/io_stmt_des.h"
#include "platform/print/print_backend.h"
#include "platform/print/print_fonts.h"
#include "platform/print/print_line.h"
#include "platform/print/printer.h"
#include "platform/print/xpf_font.h"

#ifdef __SANITIZE_ADDRESS__
#define ZV_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZV_LEAK_CHECK 1
#endif
#endif
#ifdef ZV_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// A backend whose n-th line throws, as a failing device or a print procedure further down would, so
// that the exception leaves the report while a line and its fields are being printed.
class ThrowingBackend final : public platform::print::PrintBackend {
public:
    explicit ThrowingBackend(int throwOnLine) : m_throwOnLine(throwOnLine) {}
    platform::print::FontMetrics& metrics() override { return m_metrics; }
    void beginPage(const platform::print::PageInfo&) override { ++pages; }
    void endPage() override {}
    void line(const platform::print::PlacedLine&) override {
        if (++m_lines == m_throwOnLine) {
            throw std::runtime_error("device failed");
        }
    }
    int pages = 0;
    void skip(int, int) override {}
    void bitmap(const QImage&, int, int, int, int) override {}
    bool finish() override { return true; }

private:
    platform::print::SyntheticMetrics m_metrics;
    int m_throwOnLine;
    int m_lines = 0;
};

// A body of a column and an amount line under it, so that the column's headings print on a new page.
StmtDes& design_under_a_column(StmtDes& design) {
    auto record = std::make_unique<IOStmtDes>();
    record->m_body.push_back(std::make_unique<IOColumnInstrClass>());
    record->m_body.push_back(std::make_unique<IOAmountInstrClass>());
    design.AppendInstruction(std::make_unique<InstrClass>());
    design.AppendInstruction(std::make_unique<InstrClass>());
    design.SetDesign(std::move(record));
    design.SetCurrentInstruction(1);
    return design;
}

// The lines and fields a print procedure made are freed when it is left by an exception: the report
// is used as the hub uses it, the device throws on one line, and LeakSanitizer (in the sanitized
// build) is asked right after the job is gone whether anything became unreachable.
TEST(PrintLineOwners, AnExceptionWhileALinePrintsLeaksNothing) {
    struct Case {
        const char* name;
        int throwOnLine;
        std::function<void(Report&, StmtDes&)> print;
    };
    const std::string longText(60, 'a');
    const Case cases[] = {
        {"a text line", 1, [](Report& r, StmtDes&) { r.PrintText("text", 0, 6000, 1); }},
        // 8000 wide at 100 a character: three lines, the second throws after the first was freed.
        {"the second line of a wrapped text", 2,
         [&](Report& r, StmtDes&) {
             r.PrintAndWrapText(longText + " " + longText + " " + longText, 0, 0, 0);
         }},
        {"a listing line of a label and a value", 1,
         [](Report& r, StmtDes&) { print_text_value("Font size", "10", 0, &r); }},
        {"a listing title", 1, [](Report& r, StmtDes&) { print_instruction_title("1 - Blank", 0, &r); }},
        {"a blank instruction", 1,
         [](Report& r, StmtDes& d) { BlankInstrClass().Print(&d, nullptr, nullptr, &r); }},
        // The heading lines the report owns throw while they repeat at the top of the page.
        {"repeated column headings", 1,
         [](Report& r, StmtDes& d) {
             r.SetDesignInfo(&design_under_a_column(d), nullptr, nullptr);
             std::vector<platform::print::PrintLinePtr> headings;
             headings.push_back(platform::print::makeLine({{"Heading", r.GetFont()}}));
             headings.push_back(platform::print::makeLine({{"Second", r.GetFont()}}));
             r.SetColumn(std::move(headings));
             r.PrintText("amount", 0, 6000, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const short printer =
            platform::print::open_printer(std::make_unique<ThrowingBackend>(c.throwOnLine),
                                          platform::print::PageSetup::printable(8000, 2000));
        {
            StmtDes design;
            Report report(printer);
            report.SetFont(xpf_font_default(printer));
            report.InitReport(false, false, true, true, 1, false);
            EXPECT_THROW(c.print(report, design), std::runtime_error);
        }
        platform::print::close_printer(printer);
#ifdef ZV_LEAK_CHECK
        EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "the leak is described on stderr";
#endif
    }
}

// After an exception in the header or in the repeated headings the report is back in body mode:
// the lines that follow break pages as body lines do (in header mode they would never break).
TEST(PrintLineOwners, AfterAThrowTheReportGoesOnInBodyMode) {
    struct Case {
        const char* name;
        bool headings;
    };
    for (const Case& c : {Case{"the header throws", false}, Case{"the repeated headings throw", true}}) {
        SCOPED_TRACE(c.name);
        auto backend = std::make_unique<ThrowingBackend>(1);
        ThrowingBackend* seen = backend.get();
        const short printer = platform::print::open_printer(
            std::move(backend), platform::print::PageSetup::printable(8000, 2000));
        int pages = 0;
        {
            StmtDes design;
            Report report(printer);
            report.SetFont(xpf_font_default(printer));
            report.InitReport(true, true, true, true, 1, false);
            if (c.headings) {
                report.SetDesignInfo(&design_under_a_column(design), nullptr, nullptr);
                std::vector<platform::print::PrintLinePtr> headings;
                headings.push_back(platform::print::makeLine({{"Heading", report.GetFont()}}));
                report.SetColumn(std::move(headings));
            } else {
                auto header = std::make_unique<Report::InstrList>();
                header->push_back(std::make_unique<BlankInstrClass>());
                report.SetHeader(std::move(header));
            }
            EXPECT_THROW(report.PrintText("first", 0, 6000, 1), std::runtime_error);
            // 30 lines of 160 are 4800 high: three pages of 2000 at least.
            for (int i = 0; i < 30; ++i) {
                report.PrintText("line", 0, 6000, 1);
            }
            pages = seen->pages;
        }
        platform::print::close_printer(printer);
        EXPECT_GE(pages, 3);
    }
}

// A heading line replaced while the headings print stays alive until it has printed: a header line
// that swaps the column's headings on the first heading line of each page.
class SwappingBackend final : public platform::print::PrintBackend {
public:
    std::function<void()> onFirstLine;
    std::vector<std::string> printed;
    platform::print::FontMetrics& metrics() override { return m_metrics; }
    void beginPage(const platform::print::PageInfo&) override {}
    void endPage() override {}
    void line(const platform::print::PlacedLine& line) override {
        printed.push_back(line.fields.empty() ? std::string() : line.fields.front().field.text);
        if (printed.size() == 1 && onFirstLine) {
            onFirstLine();
        }
    }
    void skip(int, int) override {}
    void bitmap(const QImage&, int, int, int, int) override {}
    bool finish() override { return true; }

private:
    platform::print::SyntheticMetrics m_metrics;
};

TEST(PrintLineOwners, HeadingsReplacedWhileTheyPrintFinishPrintingFromTheOldLines) {
    auto backend = std::make_unique<SwappingBackend>();
    SwappingBackend* seen = backend.get();
    const short printer =
        platform::print::open_printer(std::move(backend), platform::print::PageSetup::printable(8000, 2000));
    {
        StmtDes design;
        Report report(printer);
        report.SetFont(xpf_font_default(printer));
        report.InitReport(false, false, true, true, 1, false);
        report.SetDesignInfo(&design_under_a_column(design), nullptr, nullptr);
        std::vector<platform::print::PrintLinePtr> headings;
        headings.push_back(platform::print::makeLine({{"old 1", report.GetFont()}}));
        headings.push_back(platform::print::makeLine({{"old 2", report.GetFont()}}));
        report.SetColumn(std::move(headings));
        seen->onFirstLine = [&report] {
            std::vector<platform::print::PrintLinePtr> next;
            next.push_back(platform::print::makeLine({{"new", report.GetFont()}}));
            report.SetColumn(std::move(next));
        };
        report.PrintText("amount", 0, 6000, 1);
        report.PageBreak(false);
    }
    const std::vector<std::string> printed = seen->printed; // the printer owns the backend
    platform::print::close_printer(printer);
    const std::vector<std::string> expected = {"old 1", "old 2", "amount", "new"};
    EXPECT_EQ(printed, expected);
}

} // namespace
