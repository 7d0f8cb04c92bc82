/*
 * Renders a print job as plain text on a grid of character cells. beginPage writes a heading and
 * resets the page; line and bitmap collect text and rules by row; endPage writes the rows out from
 * top to bottom. m_lastRow, m_lastTop and m_lastAdvanced carry the previous line's placement to
 * the next one.
 */
#include "platform/print/text_backend.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace platform::print {

namespace {

constexpr double kColumn = 100.0; // thousandths per column at 10 pt
constexpr double kRow = 160.0;    // thousandths per row at 10 pt

// Rounds to the nearest column, so 249 gives 2 and 250 gives 3; positions left of the edge land in
// column 0.
int to_column(int x) {
    return std::max(0, static_cast<int>(std::lround(x / kColumn)));
}

void trim_right(std::string& text) {
    const auto end = text.find_last_not_of(' ');
    text.erase(end == std::string::npos ? 0 : end + 1);
}

} // namespace

TextBackend::TextBackend(std::ostream& out) : m_out(out) {}

// m_out refers to *m_file, so m_file must be initialised first. A file that can't be opened
// doesn't throw; finish() answers false.
TextBackend::TextBackend(const std::string& path)
    : m_file(std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc)), m_path(path),
      m_out(*m_file) {}

TextBackend::~TextBackend() = default;

void TextBackend::beginPage(const PageInfo& page) {
    m_page = page;
    m_rows.clear();
    m_lastRow = -1;
    m_lastTop = page.printableHeight;
    m_lastAdvanced = true;
    m_out << "=== page " << page.number << " (" << (page.landscape ? "landscape " : "portrait ")
          << page.printableWidth << 'x' << page.printableHeight << ") ===\n";
}

// Keeps rows strictly increasing. With a height of 10500, top 10340 gives row 1; a line at 10290
// also rounds to 1 and is pushed to row 2.
int TextBackend::rowFor(int top, bool sharesPrevious) {
    if (sharesPrevious) {
        return m_lastRow;
    }
    const int row = static_cast<int>(std::lround((m_page.printableHeight - top) / kRow));
    return std::max(row, m_lastRow + 1);
}

void TextBackend::line(const PlacedLine& line) {
    // A line that didn't advance shares its row with the next line at the same top.
    const bool shares = !m_lastAdvanced && m_lastRow >= 0 && line.top == m_lastTop;
    const int index = rowFor(line.top, shares);
    Row& row = m_rows[index];
    // A following field continues the piece of the field before it, so the two stay together.
    std::size_t previousPiece = std::string::npos;
    for (const auto& p : line.fields) {
        if (p.field.format == kFieldFollows && previousPiece != std::string::npos) {
            row.pieces[previousPiece].text += p.field.text;
        } else if (!p.field.text.empty()) {
            row.pieces.push_back({to_column(p.textX), p.field.text});
            previousPiece = row.pieces.size() - 1;
        } else {
            // An empty field breaks the chain, so a following field after it is placed at its own
            // position.
            previousPiece = std::string::npos;
        }
        const int from = to_column(p.boxLeft);
        // `to` is exclusive, and even the narrowest box gets a rule one column wide.
        const int to = std::max(from + 1, to_column(p.boxRight));
        if ((p.field.border & kBorderTop) != 0) {
            row.over.push_back({from, to, '-'});
        }
        if ((p.field.border & kBorderDoubleBelow) != 0) {
            row.under.push_back({from, to, '='});
        } else if ((p.field.border & kBorderBelow) != 0) {
            row.under.push_back({from, to, '-'});
        }
    }
    m_lastRow = index;
    m_lastTop = line.top;
    m_lastAdvanced = line.advance;
}

// Leaves m_lastRow alone because an image takes no vertical room; the next line may use the same
// row.
void TextBackend::bitmap(const QImage&, int left, int top, int right, int bottom) {
    char text[64];
    std::snprintf(text, sizeof text, "[image %.2f x %.2f in]", (right - left) / 1000.0,
                  (top - bottom) / 1000.0);
    m_rows[rowFor(top, false)].pieces.push_back({to_column(left), text});
}

std::string TextBackend::renderText(std::vector<Piece> pieces) {
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const Piece& a, const Piece& b) { return a.column < b.column; });
    std::string out;
    for (const auto& piece : pieces) {
        int column = piece.column;
        if (!out.empty() && column < static_cast<int>(out.size())) {
            // Overlapping text moves right instead of overwriting: after "Cash" at column 0, a
            // piece for column 3 starts at 5.
            column = static_cast<int>(out.size()) + 1;
        }
        out.resize(static_cast<std::size_t>(column), ' ');
        out += piece.text;
    }
    trim_right(out);
    return out;
}

std::string TextBackend::renderRules(const std::vector<Rule>& rules) {
    std::string out;
    for (const auto& rule : rules) {
        if (static_cast<int>(out.size()) < rule.to) {
            out.resize(static_cast<std::size_t>(rule.to), ' ');
        }
        for (int c = rule.from; c < rule.to; ++c) {
            out[static_cast<std::size_t>(c)] = rule.c;
        }
    }
    trim_right(out);
    return out;
}

// Rows without content become blank lines: rows 0 and 3 have two between them. Rules add lines of
// their own that the row numbers don't count.
void TextBackend::endPage() {
    int next = 0;
    for (const auto& [index, row] : m_rows) {
        for (; next < index; ++next) {
            m_out << '\n';
        }
        if (const auto over = renderRules(row.over); !over.empty()) {
            m_out << over << '\n';
        }
        m_out << renderText(row.pieces) << '\n';
        if (const auto under = renderRules(row.under); !under.empty()) {
            m_out << under << '\n';
        }
        next = index + 1;
    }
    m_rows.clear();
    m_out.flush();
}

bool TextBackend::finish() {
    m_out.flush();
    if (m_file != nullptr) {
        // Closing before the test lets errors from the last buffered write count too.
        m_file->close();
        return !m_file->fail();
    }
    return static_cast<bool>(m_out);
}

} // namespace platform::print
