#include "engine/report.h"

#include <algorithm>
#include <cstdint>

#include "engine/stmt_des.h"
#include "model/date_format.h"
#include "platform/bitmap/re_varod.h"
#include "platform/core/command_log.h"
#include "platform/core/date.h"
#include "platform/core/operator_identity.h"
#include "platform/kvio/kvio_data_file.h"
#include "platform/print/print_line.h"
#include "platform/print/printer.h"
#include "platform/print/xpf_font.h"
#include "platform/security/record_security.h"

namespace {

// Room kept between the footer and the bottom of the printable area.
constexpr short kFooterMargin = 250;
// Gap above a picture.
constexpr short kImageTopGap = 50;
// The full width a plain text line takes.
constexpr short kTextLineWidth = 6000;
constexpr short kTextLineFormat = 1;
// The text whose printed width gives the average character width of the report font.
constexpr const char* kWidthSample = "aAbBcCdDeEfFgGhHiIjJkKlLmMnNoOpPqQrRsStTuUvVwWxXyYzZ 1234567890";
constexpr int kWidthSampleLength = 63;
// Indent of the continuation lines of the error page's heading.
constexpr short kErrorPageIndent = 125;

const char* const kFilteredLogText = "Statement(s) were filtered when printing.";

// Values of the report's signed 16-bit room arithmetic, computed wide so that large blocks cannot
// wrap around; inside the 16-bit range the results are the same.
short clamp_short(long value) {
    return static_cast<short>(std::clamp<long>(value, INT16_MIN, INT16_MAX));
}

// Sets a mode flag for a scope and puts the earlier value back on every way out, so that a print
// procedure that throws leaves the report in the mode it found it in.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : m_flag(flag), m_was(flag) { m_flag = true; }
    ~FlagScope() { m_flag = m_was; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_flag;
    bool m_was;
};

// The operator the error page names: the name the current company's rights store gives the
// operator, the login when it gives none or no company is open.
std::string operator_name() {
    const std::string& folder = platform::kvio_company_folder();
    if (folder.empty()) {
        return platform::operatorLogin();
    }
    return platform::record_security_rights(folder)->OperatorName();
}

} // namespace

Report::Report(short printer) : m_printer(printer), m_roomLeft(xpf_ptr_vertical_pos(printer)) {}

Report::~Report() {
    TerminateReport();
}

void Report::InitReport(bool headerOnFirstPage, bool footerOnFirstPage, bool repeatColumnHeadings,
                        bool restartPageNumbers, short startingPage, bool landscape) {
    const bool printerLandscape = (xp_get_preferences(m_printer) & kPrefLandscape) != 0;
    if (m_pageStarted) {
        PrintFooter();
    }
    if (m_statementGroup && landscape != printerLandscape) {
        _printer_setup setup;
        setup.orientation = landscape ? kOrientationLandscape : kOrientationPortrait;
        xp_reset_printer(m_printer, &setup, true);
    }
    if (m_pageStarted) {
        EjectPage();
    } else {
        // Nothing is on the page yet, so an orientation change already applies to it.
        m_roomLeft = xpf_ptr_vertical_pos(m_printer);
    }
    if (restartPageNumbers) {
        m_pageNum = startingPage == 0 ? 1 : startingPage;
    }
    m_headerOnFirstPage = headerOnFirstPage;
    m_footerOnFirstPage = footerOnFirstPage;
    m_repeatColumnHeadings = repeatColumnHeadings;
    m_firstPage = true;
    ClearColumn();
    m_header.reset();
    m_footer.reset();
    m_headerHeight = 0;
    m_footerReserve = 0;
    m_design = nullptr;
    m_info = nullptr;
    m_job = nullptr;
}

void Report::TerminateReport() {
    if (m_pageStarted && !m_inHeaderFooter) {
        PrintFooter();
    }
    m_header.reset();
    m_footer.reset();
    m_headerHeight = 0;
    m_footerReserve = 0;
    ClearColumn();
    m_design = nullptr;
    m_info = nullptr;
    m_job = nullptr;
}

void Report::SetDesignInfo(StmtDes* design, const one_stmt_prefix_info* info, const GeneralPrintInfo* job) {
    m_design = design;
    m_info = info;
    m_job = job;
}

void Report::SetHeader(std::unique_ptr<InstrList> header) {
    m_header = std::move(header);
    m_headerHeight = MeasureList(m_header.get());
}

void Report::SetFooter(std::unique_ptr<InstrList> footer) {
    m_footer = std::move(footer);
    // A footer list keeps its height and the margin below it, an empty one too; a statement without
    // a footer list keeps no room.
    m_footerReserve =
        m_footer == nullptr ? 0 : clamp_short(long{MeasureList(m_footer.get())} + kFooterMargin);
}

short Report::MeasureList(InstrList* list) {
    if (list == nullptr) {
        return 0;
    }
    // Instructions that print something on the first page only must measure as on any page.
    const bool firstPage = m_firstPage;
    m_firstPage = false;
    long height = 0;
    for (auto& instr : *list) {
        height += instr->GetPrintHeight(m_design, m_info, m_job, this);
    }
    m_firstPage = firstPage;
    return clamp_short(height);
}

void Report::SetColumn(std::vector<platform::print::PrintLinePtr> lines) {
    FreeColumnLines();
    m_columnLines = std::move(lines);
}

void Report::SetColumn(const std::vector<_print_line*>& lines) {
    std::vector<platform::print::PrintLinePtr> owned;
    owned.reserve(lines.size());
    for (_print_line* line : lines) {
        owned.emplace_back(line);
    }
    SetColumn(std::move(owned));
}

void Report::ClearColumn() {
    FreeColumnLines();
}

void Report::FreeColumnLines() {
    if (m_printingHeadings) {
        // The lines being printed stay alive until PrintColumnHeadings is done with them.
        for (auto& line : m_columnLines) {
            m_retiredColumnLines.push_back(std::move(line));
        }
    }
    m_columnLines.clear();
}

std::vector<_print_line*> Report::ColumnLines() const {
    std::vector<_print_line*> lines;
    lines.reserve(m_columnLines.size());
    for (const auto& line : m_columnLines) {
        lines.push_back(line.get());
    }
    return lines;
}

// Page handling.

bool Report::FooterPrintsOnThisPage() const {
    return m_footerOnFirstPage || !m_firstPage;
}

void Report::PrintHeaderFooter(InstrList* list, bool onFirstPage, bool isFooter) {
    if (list == nullptr || list->empty()) {
        return;
    }
    if (!onFirstPage && m_firstPage) {
        return;
    }
    if (isFooter) {
        // The footer starts at its reserve above the bottom; on an overfull page it starts where the
        // page stands rather than moving back up over what was printed.
        const long skip = long{m_roomLeft} - m_footerReserve;
        if (skip > 0) {
            m_roomLeft = xpf_ptr_vertical_skip(m_printer, static_cast<short>(skip));
        }
    }
    m_pageStarted = true;
    const FlagScope inHeaderFooter(m_inHeaderFooter);
    for (auto& instr : *list) {
        instr->Print(m_design, m_info, m_job, this);
    }
}

void Report::PrintHeader() {
    PrintHeaderFooter(m_header.get(), m_headerOnFirstPage, false);
}

void Report::PrintFooter() {
    PrintHeaderFooter(m_footer.get(), m_footerOnFirstPage, true);
}

void Report::EjectPage() {
    xpf_ptr_new_page(m_printer);
    ++m_pageNum;
    m_pageStarted = false;
    m_firstPage = false;
    m_bodyOnPage = false;
    m_roomLeft = xpf_ptr_vertical_pos(m_printer);
}

void Report::PrintColumnHeadings() {
    if (!m_repeatColumnHeadings || m_columnLines.empty() || m_design == nullptr ||
        !m_design->NeedRepeatColHdgs()) {
        return;
    }
    m_pageStarted = true;
    // The heading lines may be replaced while they print; print from a copy of the list, whose lines
    // FreeColumnLines keeps alive meanwhile.
    const std::vector<_print_line*> lines = ColumnLines();
    {
        const FlagScope printingHeadings(m_printingHeadings);
        PrintBlock(lines.data(), static_cast<short>(lines.size()), true);
    }
    if (!m_printingHeadings) {
        m_retiredColumnLines.clear();
    }
}

void Report::PageBreak(bool printFooter) {
    if (printFooter) {
        PrintFooter();
    }
    EjectPage();
    PrintHeader();
    PrintColumnHeadings();
    m_pageStarted = true;
}

void Report::StartPageIfNeeded() {
    if (!m_pageStarted && !m_inHeaderFooter) {
        PrintHeader();
        PrintColumnHeadings();
    }
}

bool Report::BreakBeforePrinting(bool roomOnPage) {
    // A page that holds nothing but its header and headings would be followed by one with the same
    // room: what does not fit here prints here, and the page overflows instead of breaking forever.
    if (m_inHeaderFooter || roomOnPage || !m_bodyOnPage) {
        return false;
    }
    PageBreak(true);
    return true;
}

void Report::NoteBodyPrinted() {
    if (!m_inHeaderFooter && !m_printingHeadings) {
        m_bodyOnPage = true;
    }
}

void Report::PrintLine(_print_line* line) {
    if (line == nullptr) {
        return;
    }
    StartPageIfNeeded();
    if (!m_inHeaderFooter) {
        BreakBeforePrinting(StillRoomOnPage(line));
    }
    m_roomLeft = xpf_ptr_line_print(m_printer, line);
    m_pageStarted = true;
    NoteBodyPrinted();
}

void Report::PrintText(const std::string& text, short position, short width, short format) {
    const platform::print::PrintLinePtr line =
        platform::print::makeLine({{text, m_font, position, width, format}});
    PrintLine(line.get());
}

void Report::PrintBlankLine() {
    PrintText("", 0, kTextLineWidth, kTextLineFormat);
}

// Room tests.

bool Report::StillRoomOnPage(short height) const {
    long room = long{m_roomLeft} - height;
    if (FooterPrintsOnThisPage()) {
        room -= m_footerReserve;
    }
    return room > 0;
}

bool Report::StillRoomOnPage(_print_line* line) const {
    return StillRoomOnPage(LineHeight(line));
}

short Report::LineHeight(_print_line* line) const {
    return line == nullptr ? 0 : xpf_pl_line_height(line, m_printer);
}

short Report::FieldWidth(_field_desc* field) const {
    return xpf_ptr_print_width(m_printer, field);
}

short Report::PageWidth() const {
    return xp_printable_width(m_printer);
}

long Report::LinesHeight(_print_line* const* lines, short count) const {
    long height = 0;
    for (short i = 0; i < count; ++i) {
        if (lines[i] != nullptr) {
            height += LineHeight(lines[i]);
        }
    }
    return height;
}

bool Report::RoomForLines(_print_line* const* lines, short count) const {
    return long{m_roomLeft} - LinesHeight(lines, count) - m_footerReserve > 0;
}

bool Report::LinesFitOnOnePage(_print_line* const* lines, short count, bool withoutHeadings) const {
    long height = LinesHeight(lines, count) + m_headerHeight + m_footerReserve;
    if (!withoutHeadings) {
        const std::vector<_print_line*> headings = ColumnLines();
        height += LinesHeight(headings.data(), static_cast<short>(headings.size()));
    }
    return height < xp_printable_height(m_printer);
}

void Report::PrintLines(_print_line* const* lines, short count, bool withoutHeadings) {
    if (lines == nullptr || count <= 0) {
        return;
    }
    if (!RoomForLines(lines, count) && LinesFitOnOnePage(lines, count, withoutHeadings)) {
        BreakBeforePrinting(false);
    }
    for (short i = 0; i < count; ++i) {
        if (lines[i] != nullptr) {
            PrintLine(lines[i]);
        }
    }
}

void Report::PrintBlock(_print_line* const* lines, short count, bool withoutHeadings) {
    PrintLines(lines, count, withoutHeadings);
}

void Report::PrintVectorBlock(const std::vector<_print_line*>& lines) {
    PrintLines(lines.data(), static_cast<short>(std::min<std::size_t>(lines.size(), INT16_MAX)), true);
}

// Text.

void Report::PrintAndWrapText(const std::string& text, short position, short /*ignored*/,
                              short continuationIndent) {
    const int averageWidth =
        FieldWidth(platform::print::makeField(kWidthSample, m_font, 0, 0, 0, 0).get()) / kWidthSampleLength;

    int available = 0;
    std::size_t perLine = 0; // 0: no room at all on the line
    auto measureLine = [&] {
        available = PageWidth() - position;
        perLine = averageWidth > 0 && available > 0 ? static_cast<std::size_t>(available / averageWidth) : 0;
    };
    measureLine();

    std::string rest = text;
    bool firstLine = true;
    while (!rest.empty()) {
        std::string candidate;
        if (perLine == 0) {
            // Nowhere to fit a character (a position at or beyond the page width, a font that
            // measures nothing): a word a line.
            candidate = rest.substr(0, rest.find(' '));
        } else if (rest.size() < perLine) {
            candidate = rest;
        } else {
            candidate = rest.substr(0, perLine + 1);
            const std::size_t blank = candidate.find_last_of(' ');
            // A run without a blank is cut where the line is full.
            candidate = blank == std::string::npos || blank == 0 ? rest.substr(0, perLine)
                                                                 : candidate.substr(0, blank);
        }
        if (candidate.empty()) {
            candidate = rest.substr(0, 1); // every pass uses up at least one character
        }

        const platform::print::FieldDescPtr field =
            platform::print::makeField(candidate, m_font, position, kTextLineWidth, kTextLineFormat, 0);
        while (FieldWidth(field.get()) > available) {
            const std::size_t blank = candidate.find_last_of(' ');
            if (blank == std::string::npos || blank == 0) {
                break; // one word wider than the line: print it as it is
            }
            candidate.erase(blank);
            xpf_fd_set_text(field.get(), candidate);
        }
        const platform::print::PrintLinePtr line = platform::print::makeLine();
        xpf_pl_insert_field(line.get(), field.get());
        PrintLine(line.get());

        rest.erase(0, candidate.size());
        if (!rest.empty() && rest.front() == ' ') {
            rest.erase(0, 1);
        }
        if (firstLine) {
            firstLine = false;
            position = clamp_short(long{position} + continuationIndent);
            measureLine();
        }
    }
}

// Pictures.

void Report::PrintImage(const reVarod* image, long x, CSize size, long advance) {
    const long width = size.cx;
    const long height = size.cy;
    const short advanceRoom = clamp_short(advance);
    StartPageIfNeeded();
    if (!m_inHeaderFooter) {
        BreakBeforePrinting(StillRoomOnPage(advanceRoom));
    }
    m_roomLeft = xpf_ptr_vertical_skip(m_printer, kImageTopGap);
    const long top = m_roomLeft;
    const long bottom = top - height;
    if (image != nullptr && !image->IsEmpty() && width > 0) {
        if (x < 0 && x + width > 0) {
            // Only the part right of the left edge is drawn: the picture is cut in proportion.
            const long pixelWidth = image->PixelWidth();
            const long cropLeft = static_cast<long>(static_cast<double>(-x) / static_cast<double>(width) *
                                                    static_cast<double>(pixelWidth));
            const std::unique_ptr<reVarod> visible = image->CopyBitmapRect(
                static_cast<int>(cropLeft), 0, static_cast<int>(pixelWidth), image->PixelHeight());
            if (visible != nullptr) {
                xpf_ptr_draw_bitmap(m_printer, visible.get(), 0, top, x + width, bottom);
            }
        } else {
            xpf_ptr_draw_bitmap(m_printer, image, x, top, x + width, bottom);
        }
    }
    if (advanceRoom > 0) {
        m_roomLeft = xpf_ptr_vertical_skip(m_printer, advanceRoom);
    }
    m_pageStarted = true;
    NoteBodyPrinted();
}

// Shrink to fit.

void Report::ScaleField(_field_desc* field) const {
    const long width = static_cast<long>(xpf_fd_get_width(field) * m_scaleFactor);
    xpf_fd_set_width(field, width > 0 ? clamp_short(width) : 1);
    xpf_fd_set_pos(field, clamp_short(static_cast<long>(xpf_fd_get_pos(field) * m_scaleFactor)));
}

short Report::ScaleFont(short font) const {
    std::unique_ptr<xpf_font_spec> spec = xpf_fs_construct(font);
    const long pointSize = static_cast<long>(spec->point_size * m_scaleFactor);
    spec->point_size = pointSize < 1 ? 1 : clamp_short(pointSize);
    spec->point_width = clamp_short(static_cast<long>(spec->point_width * m_scaleFactor));
    return xpf_fs_font_num(*spec);
}

// The record-security error page.

void Report::InitRLSErrorReporting() {
    if (m_errorPageStarted) {
        return;
    }
    const std::string operatorName = operator_name();
    kvDate today;
    xd_get_date(today);
    kvTime now;
    xd_get_time(now);
    if (m_pageStarted) {
        EjectPage();
    }
    if (m_taskCommandId != 0) {
        x_log(m_taskCommandId, kFilteredLogText);
    }
    std::string timeText;
    xd_alpha_time(now, timeText, 1);
    if (!timeText.empty() && timeText.front() == ' ') {
        timeText.erase(0, 1);
    }
    const std::string dateText = format_date(kDateMonthName, today);
    const std::string text =
        "Record security reporting for " + operatorName + " on " + dateText + " at " + timeText + "." +
        " The detail-level of this report can be reconfigured." +
        " For further information, see the topic \"ZV Settings > Record Security Tab\" in Corvalo Help." +
        " For more information regarding record security error messages, see the Help topic \"Record "
        "Security error information\".";
    PrintAndWrapText(text, 0, 0, kErrorPageIndent);
    PrintText("", 0, kTextLineWidth, kTextLineFormat);
    PrintBlankLine();
    m_errorPageStarted = true;
}
