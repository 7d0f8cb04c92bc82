#pragma once

#include "platform/print/print_backend.h"

namespace platform::print {

// Lays a job out exactly as the PDF backend would (the same font-file metrics) and draws nothing: what
// a run costs without its output, and what it would print. Needs a QGuiApplication for the font files,
// as the PDF backend does; without one the synthetic metrics measure.
class LayoutOnlyBackend final : public PrintBackend {
public:
    FontMetrics& metrics() override { return m_metrics; }
    void beginPage(const PageInfo&) override { ++m_pages; }
    void endPage() override {}
    void line(const PlacedLine& line) override;
    void skip(int, int) override {}
    void bitmap(const QImage&, int, int, int, int) override {}
    bool finish() override { return true; }

    int pages() const { return m_pages; }
    long long lines() const { return m_lines; }   // lines that advanced the position
    long long fields() const { return m_fields; } // fields with text

private:
    FontFileMetrics m_metrics;
    int m_pages = 0;
    long long m_lines = 0;
    long long m_fields = 0;
};

} // namespace platform::print
