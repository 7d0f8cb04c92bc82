/*
 * Prints the one sample report through different backends and checks what comes out: recorded
 * events, a text rendering, a PDF, a layout without drawing, and a Qt printer. Recorded events
 * serve as the reference for the PDF and layout tests, because a recording made with the font-file
 * metrics gives the positions those backends should arrive at. Positions are thousandths of an
 * inch counted up from the bottom of the printable area, while PDF boxes are points counted down
 * from the top of the sheet. A 250 margin and the factor 0.072 convert between them. The PDF
 * checks run external command-line tools, and files are read only after close_printer.
 */
#include <gtest/gtest.h>

#include "print_sample_report.h"

#include "platform/print/layout_backend.h"
#include "platform/print/paint_backend.h"
#include "platform/print/printer.h"
#include "platform/print/recording_backend.h"
#include "platform/print/text_backend.h"
#include "platform/print/xpf_font.h"

#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using platform::print::PrintEvent;
using platform::print::RecordingBackend;

namespace {

// Prints the sample on a recording backend and returns the events as text; `events`, when given,
// also receives the structured form. Null metrics select the recorder's own widths, which make the
// expected positions plain arithmetic.
std::vector<std::string> record_sample(std::unique_ptr<platform::print::FontMetrics> metrics,
                                       std::vector<PrintEvent>* events = nullptr) {
    auto backend = std::make_unique<RecordingBackend>(std::move(metrics));
    // The pointer is taken before the move, since the unique_ptr is empty afterwards. Both forms
    // of the events are fetched while the printer is still open.
    RecordingBackend* recording = backend.get();
    const short p = platform::print::open_printer(std::move(backend));
    print_sample::print(p);
    auto described = recording->describedEvents();
    if (events != nullptr) {
        *events = recording->events();
    }
    platform::print::close_printer(p);
    return described;
}

TEST(PrintOutput, SampleReportRecordsTheExpectedEvents) {
    const auto f = print_sample::fonts();
    const std::string b = " font" + std::to_string(f.body) + " ";
    const std::string t = " font" + std::to_string(f.title) + " ";
    const std::string i = " font" + std::to_string(f.italic) + " ";
    // Each top is the one before less the height of an advancing line or a skip: 10500 - 192 =
    // 10308, then 10308 - 160 = 10148. The @ positions follow from widths of 100 per character at
    // 10 pt and 120 at 12 pt. Right-aligned "Page 1" starts at 8000 - 600 = 7400, and the centred
    // title of 15 characters at (8000 - 1800) / 2 = 3100. The line with adv=0 leaves the top at
    // 9668, so the total is printed in the same band.
    const std::vector<std::string> expected = {
        "page 1 portrait 8000x10500",
        "line top=10500 h=192 adv=1 [0+8000 f4" + t + "b0 @3100 \"Example Company\"] [0+8000 f2" + b +
            "b0 @7400 \"Page 1\"]",
        "line top=10308 h=160 adv=1 [0+0 f1" + b + "b0 @0 \"\"]",
        "line top=10148 h=160 adv=1 [3000+1500 f2" + b + "b64 @3200 \"Current Month\"] [5000+1500 f2" + b +
            "b64 @5300 \"Year to Date\"]",
        "line top=9988 h=160 adv=1 [0+0 f1" + b + "b0 @0 \"Cash\"] [3000+1500 f8.2" + b +
            "b0 @3700 \"1,234.00\"] [5000+1500 f8.2" + b + "b0 @5700 \"5,678.00\"]",
        "line top=9828 h=160 adv=1 [0+0 f0" + b + "b0 @0 \"Receivables\"] [3000+1400 f8.2" + b +
            "b0 @3700 \"(120.00\"] [4400+0 f16" + b + "b0 @4400 \")\"] [5000+1500 f8.2" + b +
            "b0 @6000 \"40.00\"]",
        "line top=9668 h=160 adv=0 [3000+1500 f1" + b + "b32 @3000 \"\"] [5000+1500 f1" + b +
            "b32 @5000 \"\"]",
        "line top=9668 h=160 adv=1 [0+0 f1" + b + "b0 @0 \"Total current assets\"] [3000+1500 f8.2" + b +
            "b128 @3700 \"1,114.00\"] [5000+1500 f8.2" + b + "b128 @5700 \"5,718.00\"]",
        "skip top=9508 h=50",
        "bitmap 0,9458-2000,8458 px=40x20",
        "skip top=9458 h=1000",
        "line top=8458 h=160 adv=1 [0+0 f0" + i + "b0 @0 \"After the image\"]",
        "page 2 landscape 10500x8000",
        "line top=8000 h=160 adv=1 [0+10500 f4" + b + "b0 @4550 \"Landscape page\"] [9000+1500 f2.2" + b +
            "b96 @10000 \"99.99\"]",
        "page 3 portrait 8000x10500",
        "line top=10500 h=160 adv=1 [0+6000 f1" + b + "b0 @0 \"End of report\"]",
    };
    EXPECT_EQ(record_sample(nullptr), expected);
}

TEST(PrintOutput, SampleReportRendersAsTheTextGolden) {
    std::ostringstream out;
    {
        // The backend writes into `out`, so the stream is declared outside the block, and the job
        // is closed before the text is compared.
        const short p = platform::print::open_printer(std::make_unique<platform::print::TextBackend>(out));
        print_sample::print(p);
        ASSERT_TRUE(platform::print::close_printer(p));
    }
    const std::string golden_path = std::string(ZV_TEST_SOURCE_DIR) + "/platform/data/print_sample.txt";
    // Binary mode on both files keeps line ends as they are, so the comparison is byte for byte.
    std::ifstream golden_file(golden_path, std::ios::binary);
    ASSERT_TRUE(golden_file) << golden_path;
    const std::string golden((std::istreambuf_iterator<char>(golden_file)), std::istreambuf_iterator<char>());
    if (out.str() != golden) {
        std::ofstream(golden_path + ".actual", std::ios::binary) << out.str();
    }
    EXPECT_EQ(out.str(), golden) << "the actual rendering is in " << golden_path << ".actual";
}

// One word of a PDF page. Pages count from 1, and y grows downwards, so yMin is the upper edge of
// the box.
struct Word {
    int page = 0;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    std::string text;
};

// The words of a PDF with their boxes in points, from pdftotext's bounding-box output.
std::vector<Word> pdf_words(const QString& pdf) {
    QProcess process;
    process.start("pdftotext", {"-bbox", pdf, "-"});
    // EXPECT is used because ASSERT cannot return from a function that has a result. A tool that
    // is not installed also fails here, since the wait returns false for a process that did not
    // start.
    EXPECT_TRUE(process.waitForFinished(60000));
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    std::vector<Word> words;
    int page = 0;
    // Matches either the start of a page or a complete word, in document order, so counting page
    // tags gives the page number of the words that follow.
    static const QRegularExpression token(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    for (auto it = token.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith("<page")) {
            ++page;
            continue;
        }
        words.push_back({page, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                         m.captured(4).toDouble(), m.captured(5).toStdString()});
    }
    return words;
}

// Runs a tool and returns its standard output. Only finishing within a minute is checked here;
// callers judge the result by the text or by the file the tool wrote.
QString run(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST(PrintOutput, SampleReportPdfHasThePagesTextsAndLayout) {
    print_sample::ensure_gui_application();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath("sample.pdf");
    {
        const short p = platform::print::open_printer(
            std::make_unique<platform::print::PdfBackend>(pdf.toStdString(), "Sample"));
        print_sample::print(p);
        // Closing comes before the tools run, so that they read a finished file, and its result
        // tells whether the job succeeded.
        ASSERT_TRUE(platform::print::close_printer(p));
    }

    // Pages and their sizes in points.
    const QString info = run("pdfinfo", {"-f", "1", "-l", "3", pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(R"(Pages:\s+3\b)"))) << info.toStdString();
    // A sheet is the printable area plus 250 on each side: 8000 + 500 = 8500 thousandths, times
    // 0.072 is 612 points, and 10500 + 500 gives 792.
    EXPECT_TRUE(info.contains(QRegularExpression(R"(Page\s+1 size:\s+612 x 792 pts)"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(R"(Page\s+2 size:\s+792 x 612 pts)"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(R"(Page\s+3 size:\s+612 x 792 pts)"))) << info.toStdString();

    // The texts, in reading order.
    const QString text = run("pdftotext", {"-layout", pdf, "-"});
    // Each search starts just after the beginning of the previous hit, which enforces the order. A
    // missing text leaves the start where it was, so the later ones are still checked.
    qsizetype from = 0;
    for (const auto& expected : print_sample::texts()) {
        const qsizetype at = text.indexOf(QString::fromStdString(expected), from);
        EXPECT_GE(at, 0) << "missing or out of order: " << expected << "\n" << text.toStdString();
        if (at >= 0) {
            from = at + 1;
        }
    }

    // Each word starts where the printer placed it with the same font-file metrics: x from the
    // margin plus the text position, the baseline inside the band measured from the top of the page.
    std::vector<PrintEvent> events;
    record_sample(std::make_unique<platform::print::FontFileMetrics>(), &events);
    const auto words = pdf_words(pdf);
    int page = 0;
    int placedWords = 0;
    for (const auto& e : events) {
        if (e.kind == PrintEvent::Kind::NewPage) {
            ++page;
            continue;
        }
        if (e.kind != PrintEvent::Kind::Line) {
            continue;
        }
        // Page 2 is the landscape one, with a printable height of 8000. Recorded tops count up
        // from the bottom, so this height is needed to turn them into distances from the top.
        const int printableHeight = page == 2 ? 8000 : 10500;
        for (const auto& f : e.line.fields) {
            // Empty fields leave no word in the PDF. A field that follows another is joined to the
            // word before it, as ")" is to "(120.00", so it has no start of its own to find.
            if (f.field.text.empty() || f.field.format == kFieldFollows) {
                continue;
            }
            // The PDF is split at blanks, so only the first word of a field can be looked up by
            // its start. Without a blank, find returns npos and substr takes the whole text.
            const std::string first = f.field.text.substr(0, f.field.text.find(' '));
            const auto w = std::find_if(words.begin(), words.end(), [&](const Word& word) {
                // A prefix is enough because the field "(120.00" appears in the PDF as the word
                // "(120.00)". The page and the x position tell equal beginnings apart.
                return word.page == page && word.text.rfind(first, 0) == 0 &&
                       std::abs(word.xMin - (250 + f.textX) * 0.072) < 1.5;
            });
            ASSERT_NE(w, words.end())
                << "no word \"" << first << "\" at x=" << (250 + f.textX) * 0.072 << " pt on page " << page;
            // For "Cash" with top 9988 the band starts (250 + 10500 - 9988) * 0.072 = 54.9 points
            // below the edge of the sheet; the ascent moves that down to the baseline.
            const double baseline = (250 + printableHeight - e.line.top + f.ascent) * 0.072;
            EXPECT_LT(w->yMin, baseline) << first;
            EXPECT_GT(w->yMax, baseline - 1) << first;
            EXPECT_NEAR(w->yMin, (250 + printableHeight - e.line.top) * 0.072, 4.0) << first;
            if (w->text == f.field.text) {
                // A one-word field ends where the measured width says: the glyphs advance as measured.
                EXPECT_NEAR(w->xMax, (250 + f.textX + f.textWidth) * 0.072, 0.2) << first;
            }
            ++placedWords;
        }
    }
    // Guards against the loop skipping fields unnoticed: 13 placed fields in the lines above the
    // image, 1 below it, 2 on page 2 and 1 on page 3. Adding a field to the sample changes this
    // number.
    EXPECT_EQ(placedWords, 17);

    // The text is drawn in fonts, not as outlines: every font pdffonts lists is embedded, and the
    // three faces of the sample are there.
    const QStringList fontRows = run("pdffonts", {pdf}).split('\n', Qt::SkipEmptyParts).mid(2);
    EXPECT_GE(fontRows.size(), 3) << "fonts: " << fontRows.join('\n').toStdString();
    for (const QString& row : fontRows) {
        // The first "yes" after the type and encoding columns is the one for embedding. The two
        // heading rows were dropped above.
        EXPECT_TRUE(row.contains(QRegularExpression(R"(\bTrueType\s+\S+\s+yes\b)"))) << row.toStdString();
    }
    EXPECT_TRUE(fontRows.join('\n').contains("LiberationSans")) << fontRows.join('\n').toStdString();

    // The first page as a picture (72 dpi: one pixel per point): the double rule under the totals, the
    // rule over them and the picture's colours at their places.
    run("pdftoppm", {"-png", "-r", "72", "-f", "1", "-l", "1", "-singlefile", pdf, dir.filePath("page1")});
    const QImage png(dir.filePath("page1.png"));
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.size(), QSize(612, 792));
    // Counts dark pixels in one column, both end rows included. The few rows of slack in the calls
    // below allow for rounding when a thin rule is drawn at 72 dpi.
    auto dark_in_column = [&](int x, int yFrom, int yTo) {
        int count = 0;
        for (int y = yFrom; y <= yTo; ++y) {
            count += qGray(png.pixel(x, y)) < 128 ? 1 : 0;
        }
        return count;
    };
    // The total line's band starts 832 thousandths below the top of the printable area (row 5).
    const int bandTop = static_cast<int>((250 + 10500 - 9668) * 0.072);
    // The band covers rows 77 to 89: 1082 * 0.072 = 77.9 and 1242 * 0.072 = 89.4, both cut to
    // whole pixels.
    const int bandBottom = static_cast<int>((250 + 10500 - 9668 + 160) * 0.072);
    const int ruleX =
        static_cast<int>((250 + 3100) * 0.072); // inside the first amount's box, left of its text
    EXPECT_GE(dark_in_column(ruleX, bandTop - 1, bandTop + 2), 1) << "rule over the total";
    // Two dark rows are required, which a single rule one pixel thick would not give.
    EXPECT_GE(dark_in_column(ruleX, bandBottom - 4, bandBottom + 1), 2) << "double rule under the total";
    EXPECT_EQ(dark_in_column(static_cast<int>((250 + 2500) * 0.072), bandTop - 1, bandBottom + 1), 0)
        << "no rule between the boxes";
    // The picture's top is 10500 - 9458 = 1042 below the printable area's top, and it is drawn
    // 2000 x 1000. The blue quarter spans 1000 x 500 of that, so offset (400, 200) lies inside it
    // and (1600, 800) lies in the red.
    const QColor blue =
        png.pixelColor(static_cast<int>((250 + 400) * 0.072), static_cast<int>((250 + 1042 + 200) * 0.072));
    const QColor red =
        png.pixelColor(static_cast<int>((250 + 1600) * 0.072), static_cast<int>((250 + 1042 + 800) * 0.072));
    EXPECT_GT(blue.blue(), 150) << "top-left quarter of the picture";
    EXPECT_GT(red.red(), 150) << "rest of the picture";
    EXPECT_LT(red.blue(), 100);
}

// Compares the backend's counters with a recording made with the same metrics. Only advancing
// lines count, so the empty rule line before the total is left out: 9 of the 10 recorded lines.
TEST(PrintOutput, LayoutOnlyBackendLaysOutAsThePdfDoesAndDrawsNothing) {
    print_sample::ensure_gui_application();
    std::vector<PrintEvent> events;
    record_sample(std::make_unique<platform::print::FontFileMetrics>(), &events);
    auto backend = std::make_unique<platform::print::LayoutOnlyBackend>();
    const platform::print::LayoutOnlyBackend* layout = backend.get();
    const short p = platform::print::open_printer(std::move(backend));
    print_sample::print(p);
    const auto count = [&](auto pred) { return std::count_if(events.begin(), events.end(), pred); };
    EXPECT_EQ(layout->pages(),
              count([](const PrintEvent& e) { return e.kind == PrintEvent::Kind::NewPage; }));
    EXPECT_EQ(layout->lines(),
              count([](const PrintEvent& e) { return e.kind == PrintEvent::Kind::Line && e.line.advance; }));
    EXPECT_EQ(layout->pages(), 3);
    // The same widths as the PDF backend's metrics.
    platform::print::FontFileMetrics metrics;
    const short font = xpf_font_default(p);
    _field_desc* field = xpf_fd_construct("Cash 1,234.00", font, 0, 0, 0, 0);
    EXPECT_EQ(xpf_ptr_print_width(p, field), metrics.textWidth(font, "Cash 1,234.00"));
    xpf_fd_destruct(field);
    EXPECT_TRUE(platform::print::close_printer(p));
    EXPECT_EQ(layout->outputPath(), "");
}

// Checks measured widths against design units of the faces, first directly and then through a
// printer.
TEST(PrintOutput, FontFileWidthsMatchTheMetricTwinsNotTheScreen) {
    print_sample::ensure_gui_application();
    // Advance widths in design units of 2048 per em, as the Windows faces define them (and their
    // Liberation twins copy): H 1479, e 1139, l 455, o 1139 in the sans face; 1229 for every character
    // of the mono face.
    struct Case {
        const char* face;
        std::uint16_t modifiers;
        const char* text;
        int units;
    };
    const Case cases[] = {
        {"Arial", 0, "Hello", 4667},           {"arial", 0, "Hello", 4667}, // face names ignore case
        {"Helvetica", 0, "Hello", 4667},       {"Arial", kFontBold, "Hello", 5007},
        {"Times New Roman", 0, "Hello", 4550}, {"Courier New", 0, "Hello", 5 * 1229},
        {"Arial", 0, "Cash 1,234.00", 13322},
    };
    platform::print::FontFileMetrics metrics;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.face) + " " + c.text);
        xpf_font_spec spec;
        spec.SetFaceName(c.face);
        spec.point_size = 10;
        spec.point_width = 10;
        spec.modifiers = c.modifiers;
        const short font = xpf_fs_font_num(spec);
        // Units become thousandths of an inch through point size / 72 * 1000 / 2048, rounded once
        // for the whole text. "Hello" gives 4667 * 10 * 1000 / 72 / 2048 = 316.501, so 317;
        // rounding each letter would give 100 + 77 + 31 + 31 + 77 = 316.
        const int expected = static_cast<int>(std::lround(c.units * 10 * 1000.0 / 72 / 2048));
        EXPECT_EQ(metrics.textWidth(font, c.text), expected);
        // Among the cases only the mono face starts with 'C', and its line is slightly lower than
        // the 160 of the other faces.
        EXPECT_EQ(metrics.lineHeight(font), c.face[0] == 'C' ? 157 : 160);
    }

    // Through a printer: a 10 pt "Arial" field is as wide as Liberation Sans makes it.
    const short p = platform::print::open_printer(
        std::make_unique<RecordingBackend>(std::make_unique<platform::print::FontFileMetrics>()));
    _field_desc* field = xpf_fd_construct("Hello", xpf_font_default(p), 0, 0, 0, 0);
    // The same 317 as the "Arial" case above, now reached through the printer's default font and
    // the field descriptor.
    EXPECT_EQ(xpf_ptr_print_width(p, field), 317);
    xpf_fd_destruct(field);
    platform::print::close_printer(p);
}

} // namespace

namespace {

TEST(PrintOutput, QtPrinterBackendScalesToThePrinterResolution) {
    print_sample::ensure_gui_application();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("printer.pdf");
    // The printer's own PDF output stands in for a real printer; its resolution differs from 1000 dpi.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setResolution(600);
    {
        const short p =
            platform::print::open_printer(std::make_unique<platform::print::QtPrinterBackend>(printer));
        print_sample::print(p);
        ASSERT_TRUE(platform::print::close_printer(p));
    }
    const QString info = run("pdfinfo", {"-f", "1", "-l", "3", pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(R"(Pages:\s+3\b)"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(R"(Page\s+2 size:\s+792 x 612 pts)"))) << info.toStdString();
    const auto words = pdf_words(pdf);
    const auto cash =
        std::find_if(words.begin(), words.end(), [](const Word& w) { return w.text == "Cash"; });
    ASSERT_NE(cash, words.end());
    // The expected places are the same points as for the PDF backend, 250 * 0.072 = 18 from the
    // left, although the device has 600 dots per inch. A missing or doubled scaling would move the
    // word far beyond the tolerance.
    EXPECT_NEAR(cash->xMin, 250 * 0.072, 1.0);
    EXPECT_NEAR(cash->yMin, (250 + 10500 - 9988) * 0.072, 4.0);
    const auto end = std::find_if(words.begin(), words.end(), [](const Word& w) { return w.text == "End"; });
    ASSERT_NE(end, words.end());
    EXPECT_EQ(end->page, 3);
}

} // namespace

namespace {

// The sample is printed to the end although the file's folder does not exist. The printing calls
// give this test no result, so the failure has to show in what close_printer returns.
TEST(PrintOutput, PdfThatCannotBeWrittenFailsTheJob) {
    print_sample::ensure_gui_application();
    auto backend = std::make_unique<platform::print::PdfBackend>("/nonexistent-folder/for/print.pdf");
    const short p = platform::print::open_printer(std::move(backend));
    print_sample::print(p);
    EXPECT_FALSE(platform::print::close_printer(p));
}

} // namespace
