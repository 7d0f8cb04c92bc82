/*
 * Records a print job as a list of events, prints events as readable text, and plays a recorded
 * list back on another backend. Each drawing call copies its arguments into one PrintEvent and
 * appends it, so the list keeps the order of the calls. Page ends aren't recorded; replay works
 * them out from the next page event or the end of the list.
 */
#include "platform/print/recording_backend.h"

#include <sstream>

namespace platform::print {

// Only the members belonging to the event's kind are read. Decimals appear only when they are not
// 0, so format 1 with two decimals prints as "f1.2" and without decimals as "f1".
std::string describe(const PrintEvent& event) {
    std::ostringstream out;
    switch (event.kind) {
    case PrintEvent::Kind::NewPage:
        out << "page " << event.page.number << (event.page.landscape ? " landscape " : " portrait ")
            << event.page.printableWidth << 'x' << event.page.printableHeight;
        break;
    case PrintEvent::Kind::Line:
        out << "line top=" << event.line.top << " h=" << event.line.height
            << " adv=" << (event.line.advance ? 1 : 0);
        for (const auto& p : event.line.fields) {
            out << " [" << p.field.position << '+' << p.field.width << " f" << p.field.format;
            if (p.field.decimals != 0) {
                out << '.' << p.field.decimals;
            }
            out << " font" << p.field.font << " b" << p.field.border << " @" << p.textX << " \""
                << p.field.text << "\"]";
        }
        break;
    case PrintEvent::Kind::Skip:
        out << "skip top=" << event.top << " h=" << event.height;
        break;
    case PrintEvent::Kind::Bitmap:
        out << "bitmap " << event.left << ',' << event.top << '-' << event.right << ',' << event.bottom
            << " px=" << event.pixelWidth << 'x' << event.pixelHeight;
        break;
    }
    return out.str();
}

// Falls back to synthetic metrics so that m_metrics is never null, because metrics() dereferences
// it without a check.
RecordingBackend::RecordingBackend(std::unique_ptr<FontMetrics> metrics)
    : m_metrics(metrics != nullptr ? std::move(metrics) : std::make_unique<SyntheticMetrics>()) {}

void RecordingBackend::beginPage(const PageInfo& page) {
    PrintEvent event;
    event.kind = PrintEvent::Kind::NewPage;
    event.page = page;
    m_events.push_back(std::move(event));
}

void RecordingBackend::line(const PlacedLine& line) {
    PrintEvent event;
    event.kind = PrintEvent::Kind::Line;
    event.line = line;
    m_events.push_back(std::move(event));
}

void RecordingBackend::skip(int top, int height) {
    PrintEvent event;
    event.kind = PrintEvent::Kind::Skip;
    event.top = top;
    event.height = height;
    m_events.push_back(std::move(event));
}

// Keeps the image itself as well as its pixel size: describe needs just the size, while replay has
// to draw the picture again.
void RecordingBackend::bitmap(const QImage& image, int left, int top, int right, int bottom) {
    PrintEvent event;
    event.kind = PrintEvent::Kind::Bitmap;
    event.left = left;
    event.top = top;
    event.right = right;
    event.bottom = bottom;
    event.pixelWidth = image.width();
    event.pixelHeight = image.height();
    event.image = image;
    m_events.push_back(std::move(event));
}

bool RecordingBackend::finish() {
    m_finished = true;
    return true;
}

std::vector<std::string> RecordingBackend::describedEvents() const {
    std::vector<std::string> result;
    result.reserve(m_events.size());
    for (const auto& event : m_events) {
        result.push_back(describe(event));
    }
    return result;
}

// Needs to balance beginPage and endPage on the target. For two page events the calls run begin,
// end, begin, end; an empty list makes no calls. finish() is left to the caller, so more can be
// drawn on the target afterwards.
void replay(const std::vector<PrintEvent>& events, PrintBackend& target) {
    bool pageOpen = false;
    for (const auto& event : events) {
        switch (event.kind) {
        case PrintEvent::Kind::NewPage:
            if (pageOpen) {
                target.endPage();
            }
            target.beginPage(event.page);
            pageOpen = true;
            break;
        case PrintEvent::Kind::Line:
            target.line(event.line);
            break;
        case PrintEvent::Kind::Skip:
            target.skip(event.top, event.height);
            break;
        case PrintEvent::Kind::Bitmap:
            target.bitmap(event.image, event.left, event.top, event.right, event.bottom);
            break;
        }
    }
    if (pageOpen) {
        target.endPage();
    }
}

} // namespace platform::print
