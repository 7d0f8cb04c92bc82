#pragma once

#include <functional>
#include <string>

class Report;

namespace testsupport {

// Prints what `print` puts on a report into the text rendering of a page whose printable area is
// `width` x `height`, and answers the rendering. The report has the printer's default font and its
// first statement started in portrait, pages numbered from 1, no header or footer on the first page
// and no repeated column headings; `print` ends the statement when it wants its footer.
std::string render_report(int width, int height, const std::function<void(Report&)>& print);

} // namespace testsupport
