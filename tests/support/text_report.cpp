/*
 * Runs a caller's print function on a Report whose printer draws into a string stream, and returns
 * the collected text.
 */
#include "tests/support/text_report.h"

#include <memory>
#include <sstream>

#include "engine/report.h"
#include "platform/print/printer.h"
#include "platform/print/text_backend.h"
#include "platform/print/xpf_font.h"

namespace testsupport {

std::string render_report(int width, int height, const std::function<void(Report&)>& print) {
    std::ostringstream rendering;
    const short printer =
        platform::print::open_printer(std::make_unique<platform::print::TextBackend>(rendering),
                                      platform::print::PageSetup::printable(width, height));
    {
        // The inner block destroys the report before its printer is closed. The text is read only
        // after that, so output written on closing is included.
        Report report(printer);
        report.SetFont(xpf_font_default(printer));
        report.InitReport(false, false, false, true, 1, false);
        print(report);
    }
    platform::print::close_printer(printer);
    return rendering.str();
}

} // namespace testsupport
