/*
 * Replaces the report hub's backend factory with one that records. For each job the factory stores
 * the job's info and a new recording, then gives the hub a thin forwarder to that recording. The
 * hub may destroy the forwarder with the job, while the recording stays with the HubRecorder for
 * the test to read.
 */
#include "tests/support/hub_recorder.h"

namespace testsupport {

namespace {

// Hands a job's drawing on to a recording that outlives the job.
class ForwardingBackend final : public platform::print::PrintBackend {
public:
    explicit ForwardingBackend(platform::print::RecordingBackend& target) : m_target(target) {}
    platform::print::FontMetrics& metrics() override { return m_target.metrics(); }
    void beginPage(const platform::print::PageInfo& page) override { m_target.beginPage(page); }
    void endPage() override { m_target.endPage(); }
    void line(const platform::print::PlacedLine& line) override { m_target.line(line); }
    void skip(int top, int height) override { m_target.skip(top, height); }
    void bitmap(const QImage& image, int left, int top, int right, int bottom) override {
        m_target.bitmap(image, left, top, right, bottom);
    }
    bool finish() override { return m_target.finish(); }

private:
    // A reference only: the HubRecorder owns the recording and must outlive the forwarder.
    platform::print::RecordingBackend& m_target;
};

} // namespace

HubRecorder::HubRecorder() {
    // The factory captures this, so the recorder must stay at one address and the destructor must
    // take the factory out again.
    platform::print::set_hub_backend_factory([this](const platform::print::HubJobInfo& info) {
        m_jobs.push_back(info);
        // Pushed together with the info, so one index serves both lists. Holding the recording by
        // pointer keeps its address when the vector grows, which the forwarders rely on.
        m_recordings.push_back(std::make_unique<platform::print::RecordingBackend>());
        return std::make_unique<ForwardingBackend>(*m_recordings.back());
    });
}

HubRecorder::~HubRecorder() {
    platform::print::set_hub_backend_factory({});
}

// A page start followed by fields "Cash" at 0 and "12.00" at 4000 gives "page 1" and "0:Cash |
// 4000:12.00". A line without fields gives an empty text, events of other kinds are left out, and
// an unknown job index throws std::out_of_range.
std::vector<std::string> HubRecorder::lines(std::size_t job) const {
    std::vector<std::string> lines;
    int page = 0;
    for (const platform::print::PrintEvent& event : recording(job).events()) {
        if (event.kind == platform::print::PrintEvent::Kind::NewPage) {
            lines.push_back("page " + std::to_string(++page));
            continue;
        }
        if (event.kind != platform::print::PrintEvent::Kind::Line) {
            continue;
        }
        std::string text;
        for (const platform::print::PlacedField& field : event.line.fields) {
            if (!text.empty()) {
                text += " | ";
            }
            text += std::to_string(field.field.position) + ":" + field.field.text;
        }
        lines.push_back(text);
    }
    return lines;
}

} // namespace testsupport
