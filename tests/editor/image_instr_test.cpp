#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include "app/design_operations.h"
#include "editor/design_view.h"
#include "editor/design_window.h"
#include "editor/image_instr.h"
#include "editor/image_options.h"
#include "model/io_image_instr_class.h"
#include "model/io_stmt_des.h"
#include "platform/bitmap/re_varod.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/modal_run.h"
#include "tests/support/scripted_chooser.h"

namespace {

using Dlg = ImageOptions;
using testsupport::DesignBuilder;

constexpr QRgb kRed = 0xFF0000;
constexpr QRgb kBlue = 0x0000FF;

// A design with one image line (and the closing blank line), shown in a view; pictures are written
// as small BMP files into the company's folder.
class ImageLines : public editortest::EditorTest {
protected:
    // Opens a new design (each under a name of its own) whose image line `prepare` sets up.
    DesignWindow* OpenImage(const std::function<void(IOImageInstrClass&)>& prepare) {
        DesignBuilder b;
        b.Image("none.bmp", 0).Blank();
        prepare(static_cast<IOImageInstrClass&>(*b.Design().m_body.front()));
        const std::string name = "Pict" + std::to_string(++m_designs);
        EXPECT_EQ(b.Write(name), IOStmtDes::kDesOk);
        DesignWindow* window = Open(name);
        m_view = std::make_unique<DesignView>();
        window->AddView(m_view.get());
        m_view->resize(QSize(900, 300));
        m_view->show();
        QCoreApplication::processEvents();
        m_view->OnInitialUpdate();
        QCoreApplication::processEvents();
        m_view->UpdateWindow();
        EXPECT_EQ(m_view->PixelsPerInch(), 96);
        return window;
    }
    ImageInstr& Line(DesignWindow* window) {
        return static_cast<ImageInstr&>(*window->GetModel()->GetLines().front());
    }
    // A BMP file of `width` x `height` pixels, red on the left half and blue on the right; its path.
    std::string Picture(const std::string& name, int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        for (int x = 0; x < width; ++x) {
            for (int y = 0; y < height; ++y) {
                image.setPixel(x, y, x < width / 2 ? kRed : kBlue);
            }
        }
        std::string path = m_company.folder() + "/" + name;
        EXPECT_TRUE(image.save(QString::fromStdString(path), "BMP"));
        return path;
    }
    static std::vector<std::uint8_t> FileBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // A record that holds the picture of `path` with that name.
    static void Holds(IOImageInstrClass& record, const std::string& path) {
        auto image = std::make_unique<reVarod>();
        ASSERT_TRUE(image->LoadBitmapFile(path));
        record.SetBitmap(image.release());
        record.SetName(path.c_str());
    }

    std::unique_ptr<DesignView> m_view;
    int m_designs = 0;
};

// The colour of a document pixel on the view's image.
QRgb pixel(const DesignView& view, int x, int y) {
    return view.Image().pixel(x - view.ScrollX(), y - view.ScrollY()) & 0xFFFFFF;
}

// A picture 2 inches wide (192 pixels) on a page of 816: each justification places it, an unknown
// code as left justified; the caret's two stops are its ends and a click goes to the nearer one.
TEST_F(ImageLines, PlacementFollowsTheJustification) {
    struct Case {
        int just;
        int start;
        int end;
    };
    const Case cases[] = {
        {0, 1, 192}, {1, 312, 504}, {2, 624, 816}, {3, 192, 384}, {4, 144, 336}, {7, 1, 192},
    };
    DesignWindow* window = OpenImage([](IOImageInstrClass& r) {
        r.SetSize(CSize{2000, 1000});
        r.SetCenterPos(3000);
        r.SetSpecificPos(1500);
    });
    ASSERT_EQ(window->GetPageWidth(), 816);
    ImageInstr& line = Line(window);
    EXPECT_EQ(line.Height(*window), 96);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.just);
        line.Record()->SetJust(static_cast<IOImageJustification>(c.just));
        EXPECT_EQ(line.StartX(*window), c.start);
        EXPECT_EQ(line.EndX(*window), c.end);
        EXPECT_EQ(line.RightEdgeX(*window), c.end);
        EXPECT_EQ(line.PositionX(*window, 0), c.start);
        EXPECT_EQ(line.PositionX(*window, 1), c.end);
        const int middle = (c.start + c.end) / 2;
        EXPECT_EQ(line.HitTest(*window, c.start + 3), 0);
        EXPECT_EQ(line.HitTest(*window, middle - 1), 0);
        EXPECT_EQ(line.HitTest(*window, middle + 2), 1);
        EXPECT_EQ(line.HitTest(*window, c.end + 50), 1);
        EXPECT_EQ(line.HitTest(*window, 0), 0);
    }
}

// The picture's pixels appear at StartX, scaled to the size; a line without a picture keeps its
// height and draws nothing.
TEST_F(ImageLines, ThePictureIsDrawnAtItsStartScaledToItsSize) {
    const std::string path = Picture("halves.bmp", 4, 2);
    DesignWindow* window = OpenImage([&](IOImageInstrClass& r) {
        Holds(r, path);
        r.SetJust(ImageAtSpecificPosition);
        r.SetSpecificPos(1000);     // 96 pixels
        r.SetSize(CSize{500, 250}); // 48 x 24 pixels
    });
    ImageInstr& line = Line(window);
    auto next = std::next(window->GetModel()->GetLines().begin());
    window->SetCurrentLine(next, next);
    window->DrawAll(nullptr);
    m_view->UpdateWindow();
    ASSERT_EQ(line.Height(*window), 24);
    for (int y = 0; y < 24; ++y) {
        ASSERT_EQ(pixel(*m_view, 95, y), 0xFFFFFFU) << y;
        ASSERT_EQ(pixel(*m_view, 96, y), kRed & 0xFFFFFF) << y;
        ASSERT_EQ(pixel(*m_view, 119, y), kRed & 0xFFFFFF) << y;
        ASSERT_EQ(pixel(*m_view, 120, y), kBlue & 0xFFFFFF) << y;
        ASSERT_EQ(pixel(*m_view, 143, y), kBlue & 0xFFFFFF) << y;
        ASSERT_EQ(pixel(*m_view, 144, y), 0xFFFFFFU) << y;
    }

    // Without a picture: the same height, no picture drawn.
    line.Record()->SetBitmap(nullptr);
    m_view->SetRecording(true);
    line.Redraw(*window);
    EXPECT_EQ(line.Height(*window), 24);
    for (const DrawnPrimitive& p : m_view->Recorded()) {
        EXPECT_NE(p.primitive, "DrawImage");
    }
    EXPECT_EQ(pixel(*m_view, 100, 5), 0xFFFFFFU);
}

} // namespace

namespace {

// Focus events reach only the active window: the scripts activate the dialog first.
void activate(kvDialog& d) {
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
}

std::string text(kvDialog& d, int id) {
    return d.GetDlgItemText(id);
}

// Types `value` into edit `id` as the user does, then moves the focus to `to`.
void type_and_leave(kvDialog& d, int id, const std::string& value, int to) {
    d.TakeFocus(id);
    auto* edit = d.GetDlgItemAs<QLineEdit>(id);
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromStdString(value));
    d.TakeFocus(to);
}

// A click near the left end of the control, where a check box's box and text are.
void click(kvDialog& d, int id) {
    QWidget* control = d.GetDlgItem(id);
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(6, control->height() / 2));
}

// A picture of 192 x 96 pixels, 2 x 1 inches, shown at that size.
class ImageOptionsRun : public ImageLines {
protected:
    DesignWindow* OpenSized(bool keepAspect) {
        m_first = Picture("first.bmp", 192, 96);
        return OpenImage([&](IOImageInstrClass& r) {
            Holds(r, m_first);
            r.SetSize(CSize{2000, 1000});
            r.SetKeepAspect(keepAspect);
        });
    }
    // Runs the line's options with `script`; the answer of ImageInstr::Options.
    int RunOptions(DesignWindow* window, const std::function<void(kvDialog&)>& script) {
        testsupport::ModalRun run([&](kvDialog& d) {
            activate(d);
            script(d);
        });
        return Line(window).Options(m_view.get());
    }

    std::string m_first;
};

// Leaving a size edit checks the size and, with the aspect ratio kept, scales the other side; a
// refused size is put back. OK stores the sizes in thousandths.
TEST_F(ImageOptionsRun, SizesKeepTheAspectRatioAndRefuseWhatIsOutOfRange) {
    struct Case {
        bool keepAspect;
        int edit;
        const char* typed;
        const char* box; // "" for none
        const char* width;
        const char* height; // the edits after leaving
        CSize stored;
    };
    const Case cases[] = {
        {true, Dlg::kIdHeight, "0.5", "", "1.00", "0.50", {1000, 500}},
        {true, Dlg::kIdHeight, "0.04", "Height must be greater than 0.05", "2.00", "1.00", {2000, 1000}},
        {true, Dlg::kIdHeight, "100", "Height must be less than 100.", "2.00", "1.00", {2000, 1000}},
        {true, Dlg::kIdHeight, "-1", "Height must be greater than 0.05", "2.00", "1.00", {2000, 1000}},
        {true, Dlg::kIdWidth, "1", "", "1.00", "0.50", {1000, 500}},
        {true, Dlg::kIdWidth, "0.15", "Width must be greater than 0.20", "2.00", "1.00", {2000, 1000}},
        {true, Dlg::kIdWidth, "99.995", "Width must be less than 100.", "2.00", "1.00", {2000, 1000}},
        {false, Dlg::kIdHeight, "0.1", "Height must be greater than 0.1", "2.00", "1.00", {2000, 1000}},
        {false, Dlg::kIdHeight, "3", "", "2.00", "3.00", {2000, 3000}},
        {false, Dlg::kIdWidth, "2.01", "", "2.01", "1.00", {2010, 1000}},
        {false, Dlg::kIdWidth, "0.05", "Width must be greater than 0.1", "2.00", "1.00", {2000, 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        DesignWindow* window = OpenSized(c.keepAspect);
        testsupport::ScriptedMessageBox boxes;
        if (*c.box != '\0') {
            boxes.answer(IDOK);
        }
        const int other = c.edit == Dlg::kIdHeight ? Dlg::kIdWidth : Dlg::kIdHeight;
        const int answer = RunOptions(window, [&](kvDialog& d) {
            EXPECT_EQ(text(d, Dlg::kIdWidth), "2.00");
            EXPECT_EQ(text(d, Dlg::kIdHeight), "1.00");
            type_and_leave(d, c.edit, c.typed, other);
            EXPECT_EQ(boxes.lastText(), c.box);
            EXPECT_EQ(text(d, Dlg::kIdWidth), c.width);
            EXPECT_EQ(text(d, Dlg::kIdHeight), c.height);
            if (*c.box != '\0' && std::string(c.box).find("less") == std::string::npos) {
                EXPECT_EQ(d.focusWidget(), d.GetDlgItem(c.edit)) << "the focus goes back to the edit";
            }
            click(d, IDOK);
            EXPECT_FALSE(d.IsRunning());
        });
        EXPECT_EQ(answer, 0);
        EXPECT_EQ(boxes.asked().size(), *c.box != '\0' ? 1U : 0U);
        EXPECT_EQ(Line(window).Record()->GetSize(), c.stored);
        EXPECT_EQ(Line(window).Height(*window), c.stored.cy * 96 / 1000);
    }
}

// The centre and specific positions take 0 to 99.99 inches: outside it OK refuses with the range
// message and the focus in the edit; a typed 2.01 is stored as 2010 thousandths. A picture placed
// past the page widens the page to its right end.
TEST_F(ImageOptionsRun, PositionsAreRangeCheckedAndWidenThePage) {
    struct Case {
        int radio;
        int edit;
        IOImageJustification just;
    };
    const Case cases[] = {{Dlg::kIdCentredAt, Dlg::kIdCentrePos, ImageCenteredAtPosition},
                          {Dlg::kIdSpecific, Dlg::kIdSpecificPos, ImageAtSpecificPosition}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        DesignWindow* window = OpenSized(true);
        testsupport::ScriptedMessageBox boxes;
        boxes.answer(IDOK).answer(IDOK);
        const int answer = RunOptions(window, [&](kvDialog& d) {
            EXPECT_FALSE(d.GetDlgItem(c.edit)->isEnabled());
            click(d, c.radio);
            EXPECT_TRUE(d.GetDlgItem(c.edit)->isEnabled());
            EXPECT_EQ(d.focusWidget(), d.GetDlgItem(c.edit));
            for (const char* refused : {"-1", "100"}) {
                type_and_leave(d, c.edit, refused, Dlg::kIdUnderlay);
                click(d, IDOK);
                EXPECT_TRUE(d.IsRunning()) << refused;
                EXPECT_EQ(boxes.lastText(), "Enter a number between 0.00 and 99.99.");
                EXPECT_EQ(d.focusWidget(), d.GetDlgItem(c.edit));
            }
            type_and_leave(d, c.edit, "2.01", Dlg::kIdUnderlay);
            click(d, IDOK);
            EXPECT_FALSE(d.IsRunning());
        });
        EXPECT_EQ(answer, 0);
        EXPECT_EQ(boxes.asked().size(), 2U);
        const IOImageInstrClass& record = *Line(window).Record();
        EXPECT_EQ(record.GetJust(), c.just);
        EXPECT_EQ(c.just == ImageCenteredAtPosition ? record.GetCenterPos() : record.GetSpecificPos(), 2010);
        EXPECT_EQ(window->GetPageWidth(), 816);
    }

    // At 9 inches a picture 2 inches wide ends at 11 inches: the page is widened to 1056 pixels.
    DesignWindow* window = OpenSized(true);
    const int answer = RunOptions(window, [&](kvDialog& d) {
        click(d, Dlg::kIdSpecific);
        type_and_leave(d, Dlg::kIdSpecificPos, "9", Dlg::kIdUnderlay);
        click(d, IDOK);
    });
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(Line(window).Record()->GetSpecificPos(), 9000);
    EXPECT_EQ(window->GetPageWidth(), 1056);
    EXPECT_EQ(Line(window).RightEdgeX(*window), 1056);
    EXPECT_EQ(window->GetTitle().back(), '*');
}

} // namespace

namespace {

// Browse loads the chosen picture at once, with its natural size; Cancel gives the line back the
// picture and name it had, byte for byte. The chooser starts in the folder of the last path chosen
// and offers BMP, PNG and DIB files.
TEST_F(ImageOptionsRun, BrowseThenCancelRestoresThePictureAndName) {
    DesignWindow* window = OpenSized(true);
    const std::string second = Picture("second.bmp", 96, 48);
    const std::vector<std::uint8_t> firstBytes = FileBytes(m_first);
    testsupport::ScriptedChooser chooser;
    chooser.choose(m_company.folder(), "second.bmp").choose(m_company.folder(), "second.bmp");
    const int answer = RunOptions(window, [&](kvDialog& d) {
        EXPECT_EQ(text(d, Dlg::kIdName), "first.bmp");
        click(d, Dlg::kIdBrowse);
        EXPECT_EQ(text(d, Dlg::kIdName), "second.bmp");
        EXPECT_EQ(text(d, Dlg::kIdWidth), "1.00");
        EXPECT_EQ(text(d, Dlg::kIdHeight), "0.50");
        EXPECT_EQ(Line(window).Record()->GetBitmap()->PixelWidth(), 96) << "loaded at once";
        click(d, Dlg::kIdBrowse);
        click(d, IDCANCEL);
    });
    EXPECT_EQ(answer, 1);
    ASSERT_EQ(chooser.asked().size(), 2U);
    EXPECT_EQ(chooser.asked()[0].kind, platform::ChooserKind::OpenFile);
    EXPECT_EQ(chooser.asked()[0].extension, "BMP;PNG;DIB");
    EXPECT_EQ(chooser.asked()[0].folder, "") << "a bare name starts in the working folder";
    EXPECT_EQ(chooser.asked()[1].folder, m_company.folder());
    const IOImageInstrClass& record = *Line(window).Record();
    EXPECT_EQ(record.GetName(), "first.bmp");
    ASSERT_NE(record.GetBitmap(), nullptr);
    EXPECT_EQ(record.GetBitmap()->StoredData(), firstBytes);
    EXPECT_EQ(record.GetSize(), (CSize{2000, 1000}));
    EXPECT_EQ(window->GetTitle().find('*'), std::string::npos);
}

// A file that is not a picture, browsed to or typed, is refused with a stop box and changes nothing;
// a name typed and taken straight to OK is loaded then. A picture below 0.1 inch on a side is stored
// with size (0, 0), and the line takes its natural size.
TEST_F(ImageOptionsRun, FilesThatAreNoPicturesAndPicturesTooSmallToSize) {
    const std::string notPicture = m_company.folder() + "/notes.bmp";
    std::ofstream(notPicture) << "not a picture";
    const std::string tiny = Picture("tiny.bmp", 5, 5); // 52 thousandths a side
    const char* const error = "An error occurred while reading the image.";
    {
        DesignWindow* window = OpenSized(true);
        const std::vector<std::uint8_t> firstBytes = FileBytes(m_first);
        testsupport::ScriptedChooser chooser;
        chooser.choose(m_company.folder(), "notes.bmp");
        testsupport::ScriptedMessageBox boxes;
        boxes.answer(IDOK).answer(IDOK);
        const int answer = RunOptions(window, [&](kvDialog& d) {
            click(d, Dlg::kIdBrowse);
            EXPECT_EQ(boxes.lastText(), error);
            EXPECT_EQ(text(d, Dlg::kIdName), "first.bmp");
            type_and_leave(d, Dlg::kIdName, notPicture, Dlg::kIdUnderlay);
            EXPECT_EQ(boxes.asked().size(), 2U);
            EXPECT_EQ(d.focusWidget(), d.GetDlgItem(Dlg::kIdName));
            EXPECT_EQ(text(d, Dlg::kIdWidth), "0.00");
            click(d, IDCANCEL);
        });
        EXPECT_EQ(answer, 1);
        ASSERT_EQ(boxes.asked().size(), 2U);
        EXPECT_EQ(boxes.asked()[0].style, MB_OK | MB_ICONSTOP);
        const IOImageInstrClass& record = *Line(window).Record();
        EXPECT_EQ(record.GetName(), "first.bmp");
        EXPECT_EQ(record.GetBitmap()->StoredData(), firstBytes);
    }
    {
        // Typed and taken to OK without leaving the name first.
        DesignWindow* window = OpenSized(true);
        const int answer = RunOptions(window, [&](kvDialog& d) {
            d.TakeFocus(Dlg::kIdName);
            auto* edit = d.GetDlgItemAs<QLineEdit>(Dlg::kIdName);
            edit->selectAll();
            QTest::keyClicks(edit, QString::fromStdString(tiny));
            click(d, IDOK);
            EXPECT_FALSE(d.IsRunning());
        });
        EXPECT_EQ(answer, 0);
        const IOImageInstrClass& record = *Line(window).Record();
        EXPECT_EQ(record.GetName(), "tiny.bmp");
        EXPECT_EQ(record.GetBitmap()->StoredData(), FileBytes(tiny));
        EXPECT_EQ(record.GetSize(), (CSize{52, 52})) << "too small to size: the natural size";
        EXPECT_EQ(Line(window).Height(*window), 4);
    }
    {
        // Browsed to, shown at 0.05 x 0.05 inches, and stored as the natural size.
        DesignWindow* window = OpenSized(true);
        testsupport::ScriptedChooser chooser;
        chooser.choose(m_company.folder(), "tiny.bmp");
        const int answer = RunOptions(window, [&](kvDialog& d) {
            click(d, Dlg::kIdBrowse);
            EXPECT_EQ(text(d, Dlg::kIdWidth), "0.05");
            auto& dialog = static_cast<Dlg&>(d);
            click(d, IDOK);
            EXPECT_EQ(Line(window).Record()->GetSize(), (CSize{0, 0})) << "as the dialog stored it";
            EXPECT_TRUE(dialog.PictureChanged());
        });
        EXPECT_EQ(answer, 0);
        EXPECT_EQ(Line(window).Record()->GetSize(), (CSize{52, 52}));
    }
}

// An image placed and sized in the dialog is saved and read back with the model's reader: the
// record's values and the bytes of the picture as it was loaded.
TEST_F(ImageOptionsRun, APlacedAndSizedPictureSurvivesASave) {
    DesignWindow* window = OpenImage([](IOImageInstrClass&) {});
    const std::string path = Picture("logo.bmp", 144, 48);
    testsupport::ScriptedChooser chooser;
    chooser.choose(m_company.folder(), "logo.bmp");
    const int answer = RunOptions(window, [&](kvDialog& d) {
        click(d, Dlg::kIdBrowse);
        EXPECT_EQ(text(d, Dlg::kIdWidth), "1.50");
        type_and_leave(d, Dlg::kIdWidth, "3", Dlg::kIdHeight);
        EXPECT_EQ(text(d, Dlg::kIdHeight), "1.00");
        click(d, Dlg::kIdSpecific);
        type_and_leave(d, Dlg::kIdSpecificPos, "1.25", Dlg::kIdUnderlay);
        click(d, Dlg::kIdUnderlay);
        click(d, IDOK);
    });
    ASSERT_EQ(answer, 0);
    ASSERT_EQ(window->WriteDesign("Back"), 0);
    std::unique_ptr<IOStmtDes> back = IOStmtDes::ReadStmtDes("Back", false, nullptr, false);
    ASSERT_NE(back, nullptr);
    ASSERT_FALSE(back->m_body.empty());
    const auto* record = dynamic_cast<const IOImageInstrClass*>(back->m_body.front().get());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetName(), "logo.bmp");
    EXPECT_EQ(record->GetJust(), ImageAtSpecificPosition);
    EXPECT_EQ(record->GetSpecificPos(), 1250);
    EXPECT_EQ(record->GetSize(), (CSize{3000, 1000}));
    EXPECT_TRUE(record->GetKeepAspect());
    EXPECT_TRUE(record->GetIsUnderlay());
    ASSERT_NE(record->GetBitmap(), nullptr);
    EXPECT_EQ(record->GetBitmap()->StoredData(), FileBytes(path));
}

// Design > Instruction Options on an image line opens Image Options on it.
TEST_F(ImageOptionsRun, InstructionOptionsOpensImageOptionsOnTheCurrentLine) {
    DesignWindow* window = OpenSized(true);
    ASSERT_EQ(window->CurrentLine(), &Line(window));
    testsupport::ModalRun run([&](kvDialog& d) {
        EXPECT_EQ(d.GetWindowText(), "Image Options");
        click(d, Dlg::kIdRight);
        click(d, IDOK);
    });
    design_operations().InstructionOptions(*window);
    EXPECT_EQ(run.runs(), 1);
    EXPECT_EQ(Line(window).Record()->GetJust(), ImageRight);
    EXPECT_EQ(Line(window).StartX(*window), 816 - 192);
    EXPECT_TRUE(window->IsModified());
}

} // namespace
