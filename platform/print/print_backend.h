#pragma once

#include "platform/print/print_fonts.h"
#include "platform/print/print_line.h"

#include <QImage>

#include <memory>
#include <string>
#include <vector>

namespace platform::print {

// Paper and margins of a printer, in thousandths of an inch, given for portrait; landscape swaps
// width and height. Letter with 0.25 inch margins unless the company asks for A4.
struct PageSetup {
    int paperWidth = 8500;
    int paperHeight = 11000;
    int margin = 250;

    int printableWidth(bool landscape) const { return (landscape ? paperHeight : paperWidth) - 2 * margin; }
    int printableHeight(bool landscape) const { return (landscape ? paperWidth : paperHeight) - 2 * margin; }

    static PageSetup letter() { return {}; }
    static PageSetup a4() { return {8268, 11693, 250}; }
    // A page whose printable area is exactly width x height (portrait), for tests that force breaks.
    static PageSetup printable(int width, int height, int margin = 250) {
        return {width + 2 * margin, height + 2 * margin, margin};
    }
};

// The company setting that chooses the paper of new printer jobs: "A4" (ignoring case) for A4, anything
// else (or no current company) for Letter.
inline constexpr const char* kPaperSizeSetting = "paper_size";
PageSetup default_page_setup();

struct PageInfo {
    int number = 0; // 1, 2, ... within the job
    bool landscape = false;
    int paperWidth = 0; // of this page's orientation
    int paperHeight = 0;
    int margin = 0;
    int printableWidth = 0;
    int printableHeight = 0;
};

// One field of a line as the printer placed it.
struct PlacedField {
    _field_desc field; // the field as handed over (position, width, format, font, text, border)
    int textX = 0;     // where its text starts
    int textWidth = 0; // width of its text in its font
    int boxLeft = 0;   // extent of its borders: [position, position + width], or the text when width is 0
    int boxRight = 0;
    int ascent = 0; // of its font: top of the band to the baseline
};

struct PlacedLine {
    int top = 0;    // room left at the top of the band (counts down to the bottom of the printable area)
    int height = 0; // the tallest font of the line, fields with empty text included
    bool advance = true;
    std::vector<PlacedField> fields;
};

// Where a printer job's pages go. The printer lays everything out; a backend only draws.
class PrintBackend {
public:
    virtual ~PrintBackend() = default;
    // The metrics the printer lays out with (the fonts this backend draws with).
    virtual FontMetrics& metrics() = 0;
    virtual void beginPage(const PageInfo& page) = 0;
    virtual void endPage() = 0;
    virtual void line(const PlacedLine& line) = 0;
    // The position moved down by `height` from `top` without drawing.
    virtual void skip(int top, int height) = 0;
    // `image` scaled into [left, right] x [top, bottom] (room coordinates: top > bottom).
    virtual void bitmap(const QImage& image, int left, int top, int right, int bottom) = 0;
    // Ends the document after the last page; false when its output could not be written.
    virtual bool finish() = 0;
    // What the document was written to (a file path), or empty.
    virtual std::string outputPath() const { return {}; }
};

} // namespace platform::print
