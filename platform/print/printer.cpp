/*
 * Lays out print lines on pages and keeps the open printer jobs in a table by number. The xp_ and
 * xpf_ functions look up the job, call it and narrow the result to a short. PrinterJob measures
 * with the backend's metrics, computes where each field goes and hands the finished positions to
 * the backend to draw. Its vertical position is m_room, the room left on the page, which counts
 * down. Pages open with the first output, and close_printer ends the document and frees the
 * number.
 */
#include "platform/print/printer.h"

#include "platform/bitmap/re_varod.h"
#include "platform/core/company.h"
#include "platform/core/text.h"

#include <algorithm>
#include <limits>
#include <map>

namespace platform::print {

namespace {

std::map<short, std::unique_ptr<PrinterJob>>& printers() {
    static std::map<short, std::unique_ptr<PrinterJob>> table;
    return table;
}

// Limits instead of wrapping: 40000 becomes 32767, so a large measure cannot turn negative.
short clamp_short(long long value) {
    return static_cast<short>(
        std::clamp<long long>(value, std::numeric_limits<short>::min(), std::numeric_limits<short>::max()));
}

} // namespace

PageSetup default_page_setup() {
    const auto company = platform::currentCompany();
    if (company != nullptr && platform::equalsNoCase(company->setting(kPaperSizeSetting, "Letter"), "A4")) {
        return PageSetup::a4();
    }
    return PageSetup::letter();
}

// The room starts at the portrait height, 11000 - 2 x 250 = 10500 for Letter, before any page is
// open.
PrinterJob::PrinterJob(std::unique_ptr<PrintBackend> backend, PageSetup setup)
    : m_backend(std::move(backend)), m_setup(setup), m_room(setup.printableHeight(false)) {}

// Ends a document that was dropped without a close; the result is lost here. After an explicit
// finish() this does nothing.
PrinterJob::~PrinterJob() {
    finish();
}

// The hook runs before the status is read, so a cancellation it makes shows in this same call. The
// relaxed load promises the status value alone, not the visibility of other data.
short PrinterJob::status() {
    if (m_pollHook) {
        m_pollHook();
    }
    return m_status.load(std::memory_order_relaxed);
}

// Takes effect with the next page opened. A page already begun keeps its orientation and its
// remaining room.
void PrinterJob::setLandscape(bool landscape) {
    m_landscapeNext = landscape;
    if (!m_pageOpen) {
        m_room = printableHeight();
    }
}

// Called by whatever puts output on the page. Opening this late means that repeated newPage()
// calls leave no blank pages, and that the orientation can still be set before the first output.
void PrinterJob::ensurePage() {
    if (m_pageOpen) {
        return;
    }
    PageInfo page;
    page.number = ++m_pageCount;
    page.landscape = m_landscapeNext;
    page.paperWidth = m_landscapeNext ? m_setup.paperHeight : m_setup.paperWidth;
    page.paperHeight = m_landscapeNext ? m_setup.paperWidth : m_setup.paperHeight;
    page.margin = m_setup.margin;
    page.printableWidth = printableWidth();
    page.printableHeight = printableHeight();
    m_backend->beginPage(page);
    m_pageOpen = true;
    m_room = page.printableHeight;
}

// Uses the same rule as printLine, the tallest font of the line, so a caller can check the fit
// beforehand. It opens no page; a line without fields has height 0.
int PrinterJob::lineHeight(const _print_line& line) {
    int height = 0;
    for (const auto& field : line.fields) {
        height = std::max(height, m_backend->metrics().lineHeight(field->font));
    }
    return height;
}

int PrinterJob::textWidth(const _field_desc& field) {
    return m_backend->metrics().textWidth(field.font, field.text);
}

// Places the fields from left to right and draws them as one band. It does not break the page:
// m_room may drop below zero, so the caller has to compare the height with the room and call
// newPage().
int PrinterJob::printLine(const _print_line& line) {
    if (m_finished) {
        return m_room;
    }
    // Must come before m_room is read, since opening a page resets it.
    ensurePage();
    FontMetrics& metrics = m_backend->metrics();
    PlacedLine placed;
    placed.top = m_room;
    placed.advance = line.advance;
    placed.fields.reserve(line.fields.size());
    int previousEnd = 0;
    bool first = true;
    for (const auto& source : line.fields) {
        const _field_desc& f = *source;
        PlacedField p;
        p.field = f;
        p.textWidth = metrics.textWidth(f.font, f.text);
        p.ascent = metrics.ascent(f.font);
        placed.height = std::max(placed.height, metrics.lineHeight(f.font));
        switch (f.format) {
        case kFieldRight:
        case kFieldNumeric:
            // Position 4400, width 1000 and a text of 800 start at 4600. A text of 1200 starts at
            // 4200 and sticks out on the left. Without a width there is no right edge, so the text
            // starts at the position.
            p.textX = f.width > 0 ? f.position + f.width - p.textWidth : f.position;
            break;
        case kFieldCentre:
            // Position 1000, width 500 and a text of 300 start at 1000 + 200 / 2 = 1100.
            p.textX = f.width > 0 ? f.position + (f.width - p.textWidth) / 2 : f.position;
            break;
        case kFieldFollows:
            // The field's own position counts only when it comes first in the line.
            p.textX = first ? f.position : previousEnd;
            break;
        default:
            p.textX = f.position;
            break;
        }
        // With a width the borders span the declared field wherever the text landed, even for a
        // text that follows the previous one.
        if (f.width > 0) {
            p.boxLeft = f.position;
            p.boxRight = f.position + f.width;
        } else {
            p.boxLeft = p.textX;
            p.boxRight = p.textX + p.textWidth;
        }
        // The end of the text, not of the box: a following field closes up to the text and ignores
        // unused width.
        previousEnd = p.textX + p.textWidth;
        first = false;
        placed.fields.push_back(std::move(p));
    }
    m_backend->line(placed);
    // Without the advance the next line gets the same top and prints over this one. With it, a 160
    // high line takes the room from 10500 to 10340.
    if (line.advance) {
        m_room -= placed.height;
    }
    return m_room;
}

// Counts as output: it opens a page if none is open. Like printLine, it does not stop at the
// bottom.
int PrinterJob::skip(int height) {
    if (m_finished) {
        return m_room;
    }
    ensurePage();
    m_backend->skip(m_room, height);
    m_room -= height;
    return m_room;
}

// Only ends the current page; the next one begins with the next output.
void PrinterJob::newPage() {
    if (m_finished) {
        return;
    }
    if (m_pageOpen) {
        m_backend->endPage();
        m_pageOpen = false;
    }
    m_room = printableHeight();
}

// Leaves m_room unchanged, so a caller that wants text below the image has to skip its height.
void PrinterJob::drawImage(const QImage& image, int left, int top, int right, int bottom) {
    if (m_finished) {
        return;
    }
    ensurePage();
    m_backend->bitmap(image, left, top, right, bottom);
}

// The open page ends before the document does. The flag is set before the backend finishes, so the
// backend is asked once; later calls answer true whatever the first result was.
bool PrinterJob::finish() {
    if (m_finished) {
        return true;
    }
    if (m_pageOpen) {
        m_backend->endPage();
        m_pageOpen = false;
    }
    m_finished = true;
    return m_backend->finish();
}

// Takes the lowest free number, so numbers are reused: with 1 and 3 open the next is 2. 0 means
// that no number was free.
short open_printer(std::unique_ptr<PrintBackend> backend, PageSetup setup) {
    auto& table = printers();
    for (short number = 1; number < std::numeric_limits<short>::max(); ++number) {
        if (table.find(number) == table.end()) {
            table.emplace(number, std::make_unique<PrinterJob>(std::move(backend), setup));
            return number;
        }
    }
    return 0;
}

// The table keeps ownership; the pointer is valid until close_printer removes the job.
PrinterJob* find_printer(short printer) {
    auto& table = printers();
    auto it = table.find(printer);
    return it == table.end() ? nullptr : it->second.get();
}

bool close_printer(short printer) {
    auto& table = printers();
    auto it = table.find(printer);
    if (it == table.end()) {
        return false;
    }
    // The result has to be taken before the erase, because the destructor discards it.
    const bool ok = it->second->finish();
    table.erase(it);
    return ok;
}

// The job stays in the table, so its number remains in use until close_printer.
void cancel_printer(short printer, short status) {
    if (auto* job = find_printer(printer)) {
        job->cancel(status);
    }
}

} // namespace platform::print

using platform::print::find_printer;

short xp_status(short printer) {
    auto* job = find_printer(printer);
    return job == nullptr ? 1 : job->status();
}

short xp_printable_width(short printer) {
    auto* job = find_printer(printer);
    return job == nullptr ? 0 : platform::print::clamp_short(job->printableWidth());
}

short xp_printable_height(short printer) {
    auto* job = find_printer(printer);
    return job == nullptr ? 0 : platform::print::clamp_short(job->printableHeight());
}

long xp_get_preferences(short printer) {
    auto* job = find_printer(printer);
    return job != nullptr && job->landscape() ? kPrefLandscape : 0;
}

// On failure (1) `def` is left untouched. The sizes are those of the printable area, not of the
// paper.
short xp_get_def(short printer, _printer_def* def) {
    auto* job = find_printer(printer);
    if (job == nullptr || def == nullptr) {
        return 1;
    }
    def->line_width = platform::print::clamp_short(job->printableWidth());
    def->page_height = platform::print::clamp_short(job->printableHeight());
    def->preferences = xp_get_preferences(printer);
    return 0;
}

// Any orientation other than landscape selects portrait. To affect the first page, call it before
// the first output.
short xp_reset_printer(short printer, const _printer_setup* setup, bool /*now*/) {
    auto* job = find_printer(printer);
    if (job == nullptr || setup == nullptr) {
        return 1;
    }
    job->setLandscape(setup->orientation == kOrientationLandscape);
    return 0;
}

short xpf_ptr_vertical_pos(short printer) {
    auto* job = find_printer(printer);
    return job == nullptr ? 0 : platform::print::clamp_short(job->room());
}

// A null line reports the room without opening a page.
short xpf_ptr_line_print(short printer, const _print_line* line) {
    auto* job = find_printer(printer);
    if (job == nullptr) {
        return 0;
    }
    if (line == nullptr) {
        return platform::print::clamp_short(job->room());
    }
    return platform::print::clamp_short(job->printLine(*line));
}

short xpf_ptr_vertical_skip(short printer, short height) {
    auto* job = find_printer(printer);
    return job == nullptr ? 0 : platform::print::clamp_short(job->skip(height));
}

void xpf_ptr_new_page(short printer) {
    if (auto* job = find_printer(printer)) {
        job->newPage();
    }
}

// Measures the text in the field's font; the field's declared width plays no part.
short xpf_ptr_print_width(short printer, const _field_desc* field) {
    auto* job = find_printer(printer);
    return job == nullptr || field == nullptr ? 0 : platform::print::clamp_short(job->textWidth(*field));
}

short xpf_pl_line_height(const _print_line* line, short printer) {
    auto* job = find_printer(printer);
    return job == nullptr || line == nullptr ? 0 : platform::print::clamp_short(job->lineHeight(*line));
}

// Coordinates are room values, so `top` is larger than `bottom`. Each is limited to the range of a
// short first: 40000 is drawn at 32767.
void xpf_ptr_draw_bitmap(short printer, const reVarod* image, long left, long top, long right, long bottom) {
    auto* job = find_printer(printer);
    if (job == nullptr || image == nullptr || image->IsEmpty()) {
        return;
    }
    using platform::print::clamp_short;
    job->drawImage(image->Image(), clamp_short(left), clamp_short(top), clamp_short(right),
                   clamp_short(bottom));
}
