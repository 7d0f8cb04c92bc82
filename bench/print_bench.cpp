/*
 * Measures how fast pages of text fields are laid out and written to a PDF. Each iteration opens a
 * printer on the same temporary path, fills and prints a single reused line object row by row, and
 * closes the printer, which also tells whether the file was written. The Qt application has to
 * exist before the fonts are used.
 */
#include <benchmark/benchmark.h>

#include "platform/print/paint_backend.h"
#include "platform/print/print_line.h"
#include "platform/print/printer.h"
#include "platform/print/xpf_font.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <string>

namespace {

void ensure_gui_application() {
    if (QCoreApplication::instance() == nullptr) {
        // QApplication keeps references to argc and argv, so they are static and live as long as
        // it does.
        static int argc = 1;
        static char name[] = "zv_bench";
        static char* argv[] = {name, nullptr};
        // Kept to the end of the process, as Qt's font machinery expects. A widget application, as
        // the statement-run benchmark in the same program needs one.
        static QApplication* app = new QApplication(argc, argv);
        (void)app;
    }
}

// 1,000 pages of 60 lines to a PDF: each line an account title and four right-aligned amounts, every
// tenth line with a rule, as an itemised statement prints them.
void BM_PdfPages(benchmark::State& state) {
    // Qt reads the platform name while the application is constructed, so this must come first;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    ensure_gui_application();
    QTemporaryDir dir;
    const int pages = static_cast<int>(state.range(0));
    const short font = xpf_font_default(0);
    const short bold = xpf_font_modify(font, kFontBold, 0);
    for (auto _ : state) {
        const std::string path = QDir(dir.path()).filePath("bench.pdf").toStdString();
        const short p =
            platform::print::open_printer(std::make_unique<platform::print::PdfBackend>(path, "Bench"));
        _print_line* line = xpf_pl_construct();
        for (int page = 0; page < pages; ++page) {
            for (int row = 0; row < 60; ++row) {
                xpf_pl_clear(line);
                const std::string account =
                    "Account " + std::to_string(page * 60 + row) + " Operating expenses";
                // One field serves the title and the four amounts. Titles are bold on rows 0, 10
                // and so on to 50, so the amounts below set the font back.
                _field_desc* f =
                    xpf_fd_construct(account, row % 10 == 0 ? bold : font, 0, 0, kFieldLeftAlt, 0);
                xpf_pl_insert_field(line, f);
                for (int column = 0; column < 4; ++column) {
                    xpf_fd_set_text(f, std::to_string(1000 + row * 37 + column) + ",123.45");
                    xpf_fd_set_font(f, font);
                    // Amounts start at 3000, 4200, 5400 and 6600; with a width of 1100, 100 stays
                    // free between neighbours.
                    xpf_fd_set_pos(f, static_cast<short>(3000 + column * 1200));
                    xpf_fd_set_width(f, 1100);
                    xpf_fd_set_format(f, kFieldNumeric, 2);
                    // Rows 9, 19 and so on to 59 get the rule, six on each page.
                    xpf_fd_set_border(f, row % 10 == 9 ? kBorderBelow : 0);
                    xpf_pl_insert_field(line, f);
                }
                xpf_fd_destruct(f);
                xpf_ptr_line_print(p, line);
            }
            xpf_ptr_new_page(p);
        }
        xpf_pl_destruct(line);
        if (!platform::print::close_printer(p)) {
            state.SkipWithError("the PDF could not be written");
        }
    }
    // Three iterations of 1,000 pages count as 3,000 pages, divided by the measured time.
    state.counters["pages/s"] = benchmark::Counter(
        static_cast<double>(pages) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_PdfPages)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);
