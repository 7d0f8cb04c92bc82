#pragma once

#include "platform/print/print_backend.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::print {

// One thing a printer did, with exact positions.
struct PrintEvent {
    enum class Kind { NewPage, Line, Skip, Bitmap };
    Kind kind = Kind::Line;
    PageInfo page;   // NewPage
    PlacedLine line; // Line
    int top = 0;     // Skip: where it started; Bitmap: the rectangle
    int height = 0;  // Skip
    int left = 0, right = 0, bottom = 0;
    int pixelWidth = 0, pixelHeight = 0;
    QImage image; // Bitmap, for replaying
};

// A compact readable form of an event, for assertions and failure messages, e.g.
//   page 1 portrait 8000x10500
//   line top=10500 h=160 adv=1 [0+6000 f1 font1 b0 @0 "Cash"]
//   skip top=10340 h=50
//   bitmap 0,10290-2000,9290 px=40x20
std::string describe(const PrintEvent& event);

// Keeps every event of a job, so tests can assert on positions and a preview can replay the job.
class RecordingBackend final : public PrintBackend {
public:
    // Lays out with `metrics`; synthetic metrics when none is given.
    explicit RecordingBackend(std::unique_ptr<FontMetrics> metrics = nullptr);

    FontMetrics& metrics() override { return *m_metrics; }
    void beginPage(const PageInfo& page) override;
    void endPage() override {}
    void line(const PlacedLine& line) override;
    void skip(int top, int height) override;
    void bitmap(const QImage& image, int left, int top, int right, int bottom) override;
    bool finish() override;

    const std::vector<PrintEvent>& events() const { return m_events; }
    std::vector<std::string> describedEvents() const;
    bool finished() const { return m_finished; }

private:
    std::unique_ptr<FontMetrics> m_metrics;
    std::vector<PrintEvent> m_events;
    bool m_finished = false;
};

// Draws recorded events again on another backend (a preview draws a recorded job on its printer).
void replay(const std::vector<PrintEvent>& events, PrintBackend& target);

} // namespace platform::print
