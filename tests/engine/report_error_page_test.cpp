#include <gtest/gtest.h>

#include "engine/report.h"
#include "platform/core/clock.h"
#include "tests/engine/golden.h"
#include "tests/support/operator_override.h"
#include "tests/support/recording_log.h"
#include "tests/support/text_report.h"

namespace {

// The heading of the record-security error page, in the text rendering: it starts a page of its
// own after the statement before it, names the operator, the date and the time, wraps with the
// continuation lines indented, and is printed only once however often the error sections ask.
TEST(ReportErrorPage, HeadingOnAPageOfItsOwnOnce) {
    testsupport::ScopedOperator signedOn("jsmith");
    platform::setClock(std::make_shared<platform::FixedClock>(platform::ClockReading::at(2026, 3, 5, 14, 7)));
    testsupport::RecordingLog log;
    const std::string rendering = testsupport::render_report(8000, 2000, [](Report& report) {
        report.PrintText("Balance Sheet", 0, 6000, 1);
        report.TerminateReport();
        report.SetTask(42);
        report.InitRLSErrorReporting();
        report.PrintText("Prefix Group CORP", 0, 6000, 1);
        report.InitRLSErrorReporting();
    });
    platform::setClock(nullptr);

    const std::string expected = golden_text("engine/data/error_page_heading.txt", rendering);
    EXPECT_EQ(rendering, expected);
    EXPECT_EQ(log.textsOf(42), std::vector<std::string>{"Statement(s) were filtered when printing."});
}

} // namespace
