#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/instr_class.h"
#include "engine/report.h"
#include "platform/print/print_line.h"
#include "platform/print/printer.h"
#include "platform/print/recording_backend.h"
#include "platform/print/xpf_font.h"

// A printer job on the recording backend with a small printable area, so that a few lines fill a
// page. Events are condensed to one short text each:
//   "page 2 portrait"        a new page
//   "line 1840+160 Page 2"   a line: its top, its height and its fields' texts joined by '|', each
//                            after "@position " when its position is not 0
//   "skip 700+290"           the position moved down without drawing
//   "image 0,1310-2000,910"  a picture drawn into left,top-right,bottom
class RecordingPrinter {
public:
    explicit RecordingPrinter(int width = 8000, int height = 2000) {
        auto backend = std::make_unique<platform::print::RecordingBackend>();
        m_backend = backend.get();
        m_printer = platform::print::open_printer(std::move(backend),
                                                  platform::print::PageSetup::printable(width, height));
    }
    ~RecordingPrinter() { platform::print::close_printer(m_printer); }
    RecordingPrinter(const RecordingPrinter&) = delete;
    RecordingPrinter& operator=(const RecordingPrinter&) = delete;

    short Number() const { return m_printer; }

    std::vector<std::string> Events() const {
        using platform::print::PrintEvent;
        std::vector<std::string> out;
        for (const PrintEvent& e : m_backend->events()) {
            switch (e.kind) {
            case PrintEvent::Kind::NewPage:
                out.push_back("page " + std::to_string(e.page.number) +
                              (e.page.landscape ? " landscape" : " portrait"));
                break;
            case PrintEvent::Kind::Line: {
                std::string text;
                for (std::size_t i = 0; i < e.line.fields.size(); ++i) {
                    const _field_desc& f = e.line.fields[i].field;
                    text += (i == 0 ? "" : "|") +
                            (f.position != 0 ? "@" + std::to_string(f.position) + " " : "") + f.text;
                }
                out.push_back("line " + std::to_string(e.line.top) + "+" + std::to_string(e.line.height) +
                              (text.empty() ? "" : " " + text));
                break;
            }
            case PrintEvent::Kind::Skip:
                out.push_back("skip " + std::to_string(e.top) + "+" + std::to_string(e.height));
                break;
            case PrintEvent::Kind::Bitmap:
                out.push_back("image " + std::to_string(e.left) + "," + std::to_string(e.top) + "-" +
                              std::to_string(e.right) + "," + std::to_string(e.bottom));
                break;
            }
        }
        return out;
    }

    const platform::print::RecordingBackend& Backend() const { return *m_backend; }

private:
    platform::print::RecordingBackend* m_backend = nullptr;
    short m_printer = 0;
};

// A header line that shows the page number, as a page-number text field would.
class PageNumberInstr final : public InstrClass {
public:
    void Print(StmtDes*, const one_stmt_prefix_info*, const GeneralPrintInfo*, Report* report) override {
        _print_line* line = Build(report);
        report->PrintLine(line);
        xpf_pl_destruct(line);
    }

protected:
    _print_line* BuildPrintLine(StmtDes*, const one_stmt_prefix_info*, const GeneralPrintInfo*,
                                Report* report) override {
        return Build(report);
    }

private:
    static _print_line* Build(Report* report) {
        _print_line* line = xpf_pl_construct();
        _field_desc* field =
            xpf_fd_construct("Page " + std::to_string(report->GetPageNum()), report->GetFont(), 0, 0, 0, 0);
        xpf_pl_insert_field(line, field);
        xpf_fd_destruct(field);
        return line;
    }
};

// Prints `count` empty report-font lines as one kept-together block.
class BlockInstr final : public InstrClass {
public:
    explicit BlockInstr(int count) : m_count(count) {}
    void Print(StmtDes*, const one_stmt_prefix_info*, const GeneralPrintInfo*, Report* report) override {
        std::vector<_print_line*> lines;
        for (int i = 0; i < m_count; ++i) {
            _print_line* line = xpf_pl_construct();
            _field_desc* field = xpf_fd_construct("b" + std::to_string(i + 1), report->GetFont(), 0, 0, 0, 0);
            xpf_pl_insert_field(line, field);
            xpf_fd_destruct(field);
            lines.push_back(line);
        }
        report->PrintBlock(lines.data(), static_cast<short>(lines.size()), false);
        for (_print_line* line : lines) {
            xpf_pl_destruct(line);
        }
    }

private:
    int m_count;
};
