#pragma once

#include "platform/print/print_backend.h"

#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace platform::print {

// A plain-text rendering of a job on a character grid, for readable golden tests and for diffing runs.
//
// It lays out with synthetic metrics, so a 10 pt font gives exactly one column per 100 thousandths and
// one row per 160. A line's row comes from its position on the page; a line with line advance 0 shares
// the row of the line printed after it. Right and centred texts are placed in thousandths, then turned
// into columns; a text that would overlap the one before it moves right, one blank after it. Borders
// become a row of '-' above (0x20) and a row of '-' (0x40) or '=' (0x80) below, over the field's box,
// written only when not empty. An image shows as "[image W.WW x H.HH in]" at the row where it starts.
// Each page begins with "=== page N (portrait|landscape WxH) ===". Pages are written to the stream as
// they end.
class TextBackend final : public PrintBackend {
public:
    explicit TextBackend(std::ostream& out);
    // Writes to the file `path` (created or replaced).
    explicit TextBackend(const std::string& path);
    ~TextBackend() override;

    FontMetrics& metrics() override { return m_metrics; }
    void beginPage(const PageInfo& page) override;
    void endPage() override;
    void line(const PlacedLine& line) override;
    void skip(int, int) override {}
    void bitmap(const QImage& image, int left, int top, int right, int bottom) override;
    bool finish() override;
    std::string outputPath() const override { return m_path; }

private:
    struct Piece {
        int column = 0;
        std::string text;
    };
    struct Rule {
        int from = 0; // columns [from, to)
        int to = 0;
        char c = '-';
    };
    struct Row {
        std::vector<Piece> pieces;
        std::vector<Rule> over;
        std::vector<Rule> under;
    };

    int rowFor(int top, bool sharesPrevious);
    static std::string renderText(std::vector<Piece> pieces);
    static std::string renderRules(const std::vector<Rule>& rules);

    std::unique_ptr<std::ofstream> m_file;
    std::string m_path;
    std::ostream& m_out;
    SyntheticMetrics m_metrics;
    PageInfo m_page;
    std::map<int, Row> m_rows;
    int m_lastRow = -1;
    int m_lastTop = 0;
    bool m_lastAdvanced = true;
};

} // namespace platform::print
