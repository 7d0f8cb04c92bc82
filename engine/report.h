#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/instr_class.h"
#include "gl/rls_error_report.h"
#include "platform/core/csize.h"
#include "platform/print/print_line.h"

class reVarod;

// The page driver of one print job. It sits on one printer of the print formatter and turns print
// lines, kept-together blocks, texts and pictures into pages: the statement's header and footer, the
// repeated column headings of the governing Column instruction, page numbers, the room kept for the
// footer and shrink-to-fit scaling. One report serves every statement of a job; InitReport starts
// the next one. Positions and sizes are thousandths of an inch; the room left counts down to the
// bottom of the printable area. It is also the page the record-security caches print their error
// page on.
//
// Room on a page, worked through: a printable height of 2000 and a footer of one 10-point blank keep
// a reserve of 160 + 250 = 410. A body line of 160 prints while room left - 160 - 410 > 0, so lines
// start at 2000, 1840, ... 720 (720 - 570 = 150 > 0); at 560 (560 - 570 < 0) the page breaks. The
// footer first skips room left - reserve = 560 - 410 = 150 and prints at 410, which leaves 250 below
// it. With no header, a kept-together block of five lines (800) at 1200 moves to the next page,
// since 1200 - 800 - 410 <= 0 while 800 + 410 < 2000; a block of 1600 (1600 + 410 >= 2000) prints
// where it stands. On a first page that has no footer the reserve does not count for single lines.
class Report : public RLSErrorReport {
public:
    using InstrList = std::vector<std::unique_ptr<InstrClass>>;

    explicit Report(short printer);
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;
    ~Report();

    // Starts the next statement on the same job: the previous statement's footer, an orientation
    // change inside a statement group, a new page, the page numbering and the page options.
    void InitReport(bool headerOnFirstPage, bool footerOnFirstPage, bool repeatColumnHeadings,
                    bool restartPageNumbers, short startingPage, bool landscape);
    // Ends the statement: its footer when the page holds something, then forgets the statement.
    void TerminateReport();

    void SetDesignInfo(StmtDes* design, const one_stmt_prefix_info* info, const GeneralPrintInfo* job);
    // The report owns the lists and their objects from here on; either may be absent.
    void SetHeader(std::unique_ptr<InstrList> header);
    void SetFooter(std::unique_ptr<InstrList> footer);
    void SetStatementGroupFlag(bool group) { m_statementGroup = group; }
    // The command of the print run's task, whose log notes that record security filtered the run
    // (0: no task).
    void SetTask(unsigned short taskCommandId) { m_taskCommandId = taskCommandId; }

    // The heading lines of the governing Column instruction, repeated at the top of later pages. The
    // report owns the lines; a new set replaces (and frees) the previous one. The raw form takes over
    // lines made by xpf_pl_construct.
    void SetColumn(std::vector<platform::print::PrintLinePtr> lines);
    void SetColumn(const std::vector<_print_line*>& lines);
    void ClearColumn();

    // Printing. The caller keeps ownership of every line it passes.
    void PrintLine(_print_line* line);
    void PrintText(const std::string& text, short position, short width, short format) override;
    void PrintBlankLine() override;
    void PrintAndWrapText(const std::string& text, short position, short ignored,
                          short continuationIndent) override;
    void PrintBlock(_print_line* const* lines, short count, bool withoutHeadings);
    void PrintVectorBlock(const std::vector<_print_line*>& lines);
    void PrintImage(const reVarod* image, long x, CSize size, long advance);
    void PageBreak(bool printFooter);
    // Starts the record-security error page on a page of its own with its heading; once per report.
    void InitRLSErrorReporting() override;

    // Room and measures.
    bool StillRoomOnPage(short height) const;
    bool StillRoomOnPage(_print_line* line) const;
    short LineHeight(_print_line* line) const;
    short FieldWidth(_field_desc* field) const;
    short PageWidth() const;

    // Shrink to fit.
    void ScaleField(_field_desc* field) const;
    short ScaleFont(short font) const;
    bool GetScale() const { return m_scale; }
    void SetScale(bool scale) { m_scale = scale; }
    float GetScaleFactor() const { return m_scaleFactor; }
    void SetScaleFactor(float factor) { m_scaleFactor = factor; }

    short GetPrinterNum() const { return m_printer; }
    short GetPageNum() const { return m_pageNum; }
    bool FirstPage() const { return m_firstPage; }
    short GetFont() const { return m_font; }
    void SetFont(short font) { m_font = font; }
    bool InHeaderOrFooter() const { return m_inHeaderFooter; }
    short GetHeaderHeight() const { return m_headerHeight; }
    short GetFooterReserve() const { return m_footerReserve; }

private:
    void PrintHeaderFooter(InstrList* list, bool onFirstPage, bool isFooter);
    void PrintFooter();
    void PrintHeader();
    void EjectPage();
    void PrintColumnHeadings();
    void StartPageIfNeeded();
    bool BreakBeforePrinting(bool roomOnPage);
    void NoteBodyPrinted();
    short MeasureList(InstrList* list);
    bool FooterPrintsOnThisPage() const;
    long LinesHeight(_print_line* const* lines, short count) const;
    bool RoomForLines(_print_line* const* lines, short count) const;
    bool LinesFitOnOnePage(_print_line* const* lines, short count, bool withoutHeadings) const;
    void PrintLines(_print_line* const* lines, short count, bool withoutHeadings);
    void FreeColumnLines();
    std::vector<_print_line*> ColumnLines() const;

    short m_printer;
    short m_pageNum = 1;
    bool m_inHeaderFooter = false;
    bool m_headerOnFirstPage = false;
    bool m_footerOnFirstPage = false;
    bool m_repeatColumnHeadings = false;
    bool m_pageStarted = false;
    bool m_firstPage = true;
    float m_scaleFactor = 1.0f;
    bool m_scale = false;
    short m_roomLeft = 0;
    std::unique_ptr<InstrList> m_header;
    std::unique_ptr<InstrList> m_footer;
    short m_headerHeight = 0;
    short m_footerReserve = 0;
    std::vector<platform::print::PrintLinePtr> m_columnLines;
    // Heading lines replaced while they print, freed once they are printed.
    std::vector<platform::print::PrintLinePtr> m_retiredColumnLines;
    short m_font = 0;
    bool m_statementGroup = false;
    StmtDes* m_design = nullptr;
    const one_stmt_prefix_info* m_info = nullptr;
    const GeneralPrintInfo* m_job = nullptr;
    unsigned short m_taskCommandId = 0;
    bool m_errorPageStarted = false;
    // Something other than the header, footer and repeated headings is on the current page.
    bool m_bodyOnPage = false;
    bool m_printingHeadings = false;
};
