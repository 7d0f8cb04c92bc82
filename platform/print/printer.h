#pragma once

#include "platform/print/print_backend.h"
#include "platform/print/print_line.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The printer of the print formatter: a numbered job that lays out lines and images on pages.
//
// Units are thousandths of an inch. x counts from the left edge of the printable area. The vertical
// position is the room left: the distance above the bottom of the printable area, counting down as
// lines print. A page begins with its first drawing (a line, a skip or an image); before that, and after
// xpf_ptr_new_page, the vertical position is the full printable height of the orientation in force.

class reVarod;

// Orientation values of a printer set-up.
inline constexpr std::int32_t kOrientationPortrait = 1;
inline constexpr std::int32_t kOrientationLandscape = 1025;
// Bit of xp_get_preferences that is set while the printer prints landscape.
inline constexpr long kPrefLandscape = 0x400;

// A printer set-up: the job title (at most 30 characters) and the orientation; the three settings are
// the framework's fixed values.
struct _printer_setup {
    std::string title;
    std::int16_t settings[3] = {1, 1, 1};
    std::int32_t orientation = kOrientationPortrait;
};

// What xp_get_def reports of a printer.
struct _printer_def {
    short line_width = 0;  // the printable line width
    short page_height = 0; // the printable height
    long preferences = 0;
};

// 0 while the job may go on; any other value stops the run. Cheap: an atomic read, plus the job's poll
// hook (progress window, event pumping) when one is set.
short xp_status(short printer);
short xp_printable_width(short printer);
short xp_printable_height(short printer);
long xp_get_preferences(short printer);
// Fills `def`; answers 0, or 1 for an unknown printer (def then left as it was).
short xp_get_def(short printer, _printer_def* def);
// Sets the orientation for the next page begun (or for the current page when nothing is drawn on it
// yet). An orientation other than 1025 means portrait. Answers 0, or 1 for an unknown printer.
short xp_reset_printer(short printer, const _printer_setup* setup, bool now);

short xpf_ptr_vertical_pos(short printer);
// Draws the line with its top at the vertical position and moves down by its height (unless its line
// advance is 0); answers the new room. Never ejects: the caller owns paging. A negative room is drawn
// anyway and clipped by the page.
short xpf_ptr_line_print(short printer, const _print_line* line);
short xpf_ptr_vertical_skip(short printer, short height);
void xpf_ptr_new_page(short printer);
// Width of the field's text in the field's font.
short xpf_ptr_print_width(short printer, const _field_desc* field);
// Draws `image` scaled into the rectangle (room coordinates: top above bottom). The image takes no
// vertical room; the caller skips past it.
void xpf_ptr_draw_bitmap(short printer, const reVarod* image, long left, long top, long right, long bottom);
// The tallest font of the line's fields (fields with empty text included); 0 for a line without fields.
short xpf_pl_line_height(const _print_line* line, short printer);

namespace platform::print {

class PrinterJob {
public:
    PrinterJob(std::unique_ptr<PrintBackend> backend, PageSetup setup);
    ~PrinterJob();
    PrinterJob(const PrinterJob&) = delete;
    PrinterJob& operator=(const PrinterJob&) = delete;

    short status();
    // The status without polling.
    short statusValue() const { return m_status.load(std::memory_order_relaxed); }
    void cancel(short status = 1) { m_status = status; }
    // Called on every status poll (before the status is read).
    void setPollHook(std::function<void()> hook) { m_pollHook = std::move(hook); }

    bool landscape() const { return m_landscapeNext; }
    void setLandscape(bool landscape);
    int printableWidth() const { return m_setup.printableWidth(m_landscapeNext); }
    int printableHeight() const { return m_setup.printableHeight(m_landscapeNext); }

    int room() const { return m_room; }
    int lineHeight(const _print_line& line);
    int textWidth(const _field_desc& field);
    int printLine(const _print_line& line);
    int skip(int height);
    void newPage();
    void drawImage(const QImage& image, int left, int top, int right, int bottom);

    // Closes the last page and the document. Further drawing is ignored.
    bool finish();
    int pageCount() const { return m_pageCount; }
    PrintBackend& backend() { return *m_backend; }

private:
    void ensurePage();

    std::unique_ptr<PrintBackend> m_backend;
    PageSetup m_setup;
    std::function<void()> m_pollHook;
    std::atomic<short> m_status{0};
    bool m_landscapeNext = false;
    bool m_pageOpen = false;
    bool m_finished = false;
    int m_room = 0;
    int m_pageCount = 0;
};

// Opens a printer job and answers its number (1 and up), or 0 when no number is free.
short open_printer(std::unique_ptr<PrintBackend> backend, PageSetup setup = default_page_setup());
PrinterJob* find_printer(short printer);
// Finishes the job's document and forgets the number; false when the output could not be written.
bool close_printer(short printer);
// Sets a non-zero status, so the next xp_status poll stops the run.
void cancel_printer(short printer, short status = 1);

} // namespace platform::print
