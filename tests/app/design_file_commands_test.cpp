// The design file commands on the interactive start: File > New, Open, Close, Save, Save As and
// Delete Design, the folder checks of their choosers, the close question's Yes, and the chooser the
// listings get. Choosers and boxes are answered by the test hooks; designs are written and read back
// through the model's own reader and writer.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>

#include "app/design_files.h"
#include "app/design_windows.h"
#include "app/file_commands.h"
#include "app/main_frame.h"
#include "editor/design_frame.h"
#include "editor/design_window.h"
#include "editor/header_footer_window.h"
#include "model/io_stmt_des.h"
#include "platform/core/chooser.h"
#include "platform/core/file_names.h"
#include "platform/core/kv_command.h"
#include "platform/core/kv_task.h"
#include "platform/core/shared_file.h"
#include "platform/ui/file_chooser_qt.h"
#include "platform/ui/qt_text.h"
#include "tests/support/design_builder.h"
#include "tests/support/interactive_app.h"
#include "tests/support/scripted_chooser.h"

namespace {

namespace fs = std::filesystem;

constexpr unsigned short kOpenTask = 1020;
constexpr unsigned short kDesignListing = 1104;

const std::string kBeingEdited = " because the file is currently being edited.";

// Writes a one-line design with `description` to the designs folder.
void writeDesign(const std::string& name, const std::string& description) {
    testsupport::DesignBuilder builder;
    builder.Blank();
    builder.Design().SetStmtDesDesc(description);
    ASSERT_EQ(builder.Write(name), 0);
}

// The description of the design `name` as its file holds it; "(none)" when it cannot be read.
std::string storedDescription(const std::string& name) {
    short status = 0;
    std::unique_ptr<IOStmtDes> design = IOStmtDes::ReadStmtDes(name, false, &status);
    return design ? design->GetStmtDesDesc() : "(none)";
}

// A folder made for one test and removed with what it holds.
class MadeFolder {
public:
    explicit MadeFolder(std::string path) : m_path(std::move(path)) { fs::create_directories(m_path); }
    ~MadeFolder() {
        std::error_code error;
        fs::remove_all(m_path, error);
    }
    MadeFolder(const MadeFolder&) = delete;
    MadeFolder& operator=(const MadeFolder&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// The folder beside `folder` whose name differs from it in letter case only.
std::string caseSibling(const std::string& folder) {
    const fs::path path(folder);
    std::string name = path.filename().string();
    for (char& c : name) {
        c = std::isupper(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c))
                                                        : static_cast<char>(std::toupper(c));
    }
    return (path.parent_path() / name).string();
}

class DesignFileCommands : public testsupport::InteractiveAppTest {
protected:
    std::string Designs() const { return m_company.typeFolder("ZVD"); }
    std::string DesignPath(const std::string& fileName) const { return m_company.typeFile("ZVD", fileName); }

    kvTask& RunTask(unsigned short id) {
        kvTask* task = platform::findTask(id);
        EXPECT_NE(task, nullptr) << id;
        task->Start();
        return *task;
    }
    void Invoke(unsigned short id) { platform::findAction(id)->Invoke(); }

    DesignWindow* Open(const std::string& name) { return m_app->OpenDesignWindow(kOpenTask, name, false); }
    DesignWindow* Active() const { return active_design_window(); }

    // Makes the data folder the designs folder (or gives the designs their own folder back).
    void DesignsInDataFolder(bool inDataFolder) {
        const std::string folder = inDataFolder ? m_company.folder() : m_ownDesigns;
        m_company.database()
            .prepare("UPDATE file_control SET folder = ?1 WHERE type_code = 'ZVD'")
            .bind(1, folder)
            .run();
    }

    void SetUp() override {
        ASSERT_EQ(Start(), 1);
        m_ownDesigns = Designs();
    }

    testsupport::ScriptedChooser m_chooser;
    std::string m_ownDesigns;
};

// File > New opens "Statement 1", "Statement 2", "Statement 3": new designs without a name, each
// in a window of its own, the task ending with status 0 each time.
TEST_F(DesignFileCommands, NewNumbersTheDesignsOfTheProcess) {
    for (int n = 1; n <= 3; ++n) {
        kvTask& task = RunTask(FileNew::kId);
        EXPECT_EQ(task.GetStatus(), 0);
        EXPECT_EQ(task.EndCount(), 1);
    }
    std::vector<std::string> titles;
    for (const DesignWindow* window : m_app->OpenDesignWindows()) {
        titles.push_back(window->GetTitle());
        EXPECT_TRUE(window->GetDesignName().empty());
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Statement 1", "Statement 2", "Statement 3"}));
    EXPECT_EQ(Active()->GetTitle(), "Statement 3");
    EXPECT_TRUE(m_chooser.asked().empty());
}

// Open: the chooser of designs in the designs folder; the chosen design opens in a window of its
// own; a design already open (whatever the case of the chosen name) is brought to the front and no
// second window opens; a cancelled chooser opens nothing.
TEST_F(DesignFileCommands, OpenOpensADesignOnceAndActivatesAnOpenOne) {
    writeDesign("Alpha", "first");
    writeDesign("Beta", "second");
    m_chooser.choose(Designs(), "Alpha.ZVD");
    RunTask(FileOpen::kId);
    ASSERT_EQ(m_chooser.asked().size(), 1U);
    const platform::ChooserRequest& request = m_chooser.asked()[0];
    EXPECT_EQ(request.kind, platform::ChooserKind::OpenFile);
    EXPECT_EQ(request.title, "Open Statement Design");
    EXPECT_EQ(request.extension, "ZVD");
    EXPECT_EQ(request.description, "Statement design");
    EXPECT_TRUE(platform::sameFolder(request.folder, Designs()));
    ASSERT_NE(Active(), nullptr);
    DesignWindow* alpha = Active();
    EXPECT_EQ(alpha->GetDesignName(), "Alpha");
    EXPECT_EQ(alpha->GetStmtDes()->GetStmtDesDesc(), "first");

    m_chooser.choose(Designs(), "Beta.ZVD");
    RunTask(FileOpen::kId);
    EXPECT_EQ(Active()->GetDesignName(), "Beta");

    for (const char* chosen : {"Alpha.ZVD", "alpha.zvd"}) {
        SCOPED_TRACE(chosen);
        find_open_design_window("Beta")->MDIActivate();
        m_chooser.choose(Designs(), chosen);
        kvTask& task = RunTask(FileOpen::kId);
        EXPECT_EQ(task.GetStatus(), 0);
        EXPECT_EQ(Active(), alpha);
        EXPECT_EQ(m_app->OpenDesignWindows().size(), 2U);
    }

    m_chooser.cancel();
    kvTask& task = RunTask(FileOpen::kId);
    EXPECT_EQ(task.GetStatus(), 0);
    EXPECT_EQ(task.EndCount(), 1);
    EXPECT_EQ(m_app->OpenDesignWindows().size(), 2U);
    EXPECT_TRUE(m_boxes.asked().empty());
}

// Save on a new design asks for a name with an empty initial name; a cancelled chooser writes
// nothing and the design stays modified; a chosen name writes it and the window takes the name.
TEST_F(DesignFileCommands, SaveOnANewDesignGoesToSaveAs) {
    RunTask(FileNew::kId);
    DesignWindow* window = Active();
    ASSERT_NE(window, nullptr);
    window->GetStmtDes()->SetStmtDesDesc("fresh");
    window->SetModified();

    m_chooser.cancel();
    Invoke(FileSave::kId);
    ASSERT_EQ(m_chooser.asked().size(), 1U);
    const platform::ChooserRequest& request = m_chooser.asked()[0];
    EXPECT_EQ(request.kind, platform::ChooserKind::SaveFile);
    EXPECT_EQ(request.title, "Save As");
    EXPECT_EQ(request.name, "");
    EXPECT_EQ(request.extension, "ZVD");
    EXPECT_EQ(request.description, "Statement design");
    EXPECT_TRUE(platform::sameFolder(request.folder, Designs()));
    EXPECT_TRUE(window->IsModified());
    EXPECT_EQ(window->GetTitle(), "Statement 1*");
    EXPECT_TRUE(platform::listFiles(Designs(), "*").empty());

    m_chooser.choose(Designs(), "Fresh.ZVD");
    Invoke(FileSave::kId);
    EXPECT_EQ(storedDescription("Fresh"), "fresh");
    EXPECT_EQ(window->GetDesignName(), "Fresh");
    EXPECT_EQ(window->GetTitle(), "Fresh");
    EXPECT_FALSE(window->IsModified());
    EXPECT_TRUE(m_boxes.asked().empty());
}

// Save on a design read from disk writes it under its name without a chooser, from the design's
// own frame and from its header window's frame (which saves its parent design).
TEST_F(DesignFileCommands, SaveWritesADesignReadFromDiskUnderItsName) {
    writeDesign("Sample", "old");
    DesignWindow* design = Open("Sample");
    ASSERT_NE(design, nullptr);
    HeaderFooterWindow* header = m_app->OpenHeaderFooterWindow(
        "Sample -- Header", true, design, &design->GetStmtDes()->m_header, design->GetGlm());
    ASSERT_NE(header, nullptr);
    for (DesignWindow* from : {static_cast<DesignWindow*>(design), static_cast<DesignWindow*>(header)}) {
        const std::string description = from == design ? "from the design" : "from the header";
        SCOPED_TRACE(description);
        from->GetFrame()->MDIActivate();
        ASSERT_EQ(Active(), from);
        design->GetStmtDes()->SetStmtDesDesc(description);
        design->SetModified();
        EXPECT_EQ(design->GetTitle(), "Sample*");
        Invoke(FileSave::kId);
        EXPECT_EQ(storedDescription("Sample"), description);
        EXPECT_EQ(design->GetTitle(), "Sample");
        EXPECT_FALSE(design->IsModified());
    }
    EXPECT_TRUE(m_chooser.asked().empty());
    EXPECT_TRUE(m_boxes.asked().empty());
}

// A write that fails (the file held by another writer) shows the design-file message of its status;
// the window stays open, modified and marked; once the file is free, Save writes.
TEST_F(DesignFileCommands, AFailedWriteKeepsTheDesignModified) {
    writeDesign("Sample", "old");
    DesignWindow* design = Open("Sample");
    ASSERT_NE(design, nullptr);
    design->GetStmtDes()->SetStmtDesDesc("new");
    design->SetModified();
    {
        std::optional<platform::SharedFile> writer =
            platform::SharedFile::openUpdate(DesignPath("Sample.ZVD"), false);
        ASSERT_TRUE(writer);
        m_boxes.answer(IDOK);
        Invoke(FileSave::kId);
    }
    ASSERT_EQ(m_boxes.asked().size(), 1U);
    EXPECT_EQ(m_boxes.asked()[0].text,
              "Unable to write because another process is using the statement design file Sample.");
    EXPECT_EQ(m_boxes.asked()[0].style, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_TRUE(design->IsModified());
    EXPECT_EQ(design->GetTitle(), "Sample*");
    EXPECT_EQ(Active(), design);
    EXPECT_EQ(storedDescription("Sample"), "old");

    Invoke(FileSave::kId);
    EXPECT_EQ(storedDescription("Sample"), "new");
    EXPECT_FALSE(design->IsModified());
}

// Save As offers the design's name with its extension. Its own name in the same case writes it; a
// new name writes a copy the window takes; the name of another open design, and its own name in
// other letter case, are refused as being edited and write nothing.
TEST_F(DesignFileCommands, SaveAsRefusesTheNamesOfOpenDesigns) {
    struct Case {
        const char* chosen;
        bool written;
    };
    const Case cases[] = {
        {"Sample.ZVD", true},  {"Other.ZVD", false}, {"SAMPLE.ZVD", false},
        {"sample.ZVD", false}, {"Copy.ZVD", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        writeDesign("Sample", "sample");
        writeDesign("Other", "other");
        DesignWindow* other = Open("Other");
        DesignWindow* sample = Open("Sample");
        ASSERT_TRUE(other != nullptr && sample != nullptr);
        sample->GetStmtDes()->SetStmtDesDesc("changed");
        sample->SetModified();
        const std::size_t boxes = m_boxes.asked().size();
        const std::string name = platform::fileNameWithoutExtension(c.chosen);

        m_chooser.choose(Designs(), c.chosen);
        if (!c.written) {
            m_boxes.answer(IDOK);
        }
        Invoke(FileSaveAs::kId);
        EXPECT_EQ(m_chooser.asked().back().name, "Sample.ZVD");
        if (c.written) {
            EXPECT_EQ(m_boxes.asked().size(), boxes);
            EXPECT_EQ(storedDescription(name), "changed");
            EXPECT_EQ(sample->GetDesignName(), name);
            EXPECT_EQ(sample->GetTitle(), name);
            EXPECT_FALSE(sample->IsModified());
        } else {
            ASSERT_EQ(m_boxes.asked().size(), boxes + 1);
            EXPECT_EQ(m_boxes.lastText(), "Unable to overwrite the statement design file " +
                                              std::string(c.chosen) + kBeingEdited);
            EXPECT_EQ(m_boxes.asked().back().style, MB_OK | MB_ICONINFORMATION);
            EXPECT_TRUE(sample->IsModified());
            EXPECT_EQ(sample->GetDesignName(), "Sample");
        }
        const bool sampleWritten = c.written && name == "Sample";
        EXPECT_EQ(storedDescription("Sample"), sampleWritten ? "changed" : "sample");
        EXPECT_EQ(storedDescription("Other"), "other");
        m_app->CloseDesignWindow(sample);
        m_app->CloseDesignWindow(other);
        platform::deleteFile(DesignPath("Copy.ZVD"));
    }
    EXPECT_EQ(platform::listFiles(Designs(), "*"), (std::vector<std::string>{"Other.ZVD", "Sample.ZVD"}));
}

// The folder checks of Open, Save As and Delete Design: a file chosen in the designs folder is acted
// on; one chosen in another folder, or in the folder beside the designs folder whose name differs
// only in letter case, is refused with the text of whether the designs folder is the data folder,
// and nothing is opened, written or deleted, there or in the designs folder.
TEST_F(DesignFileCommands, TheChoosersRefuseFilesOutsideTheDesignsFolder) {
    enum Command { kOpen, kSaveAs, kDelete };
    enum Where { kDesigns, kElsewhere, kCaseSibling };
    testsupport::TempDir elsewhere;
    for (const bool inDataFolder : {false, true}) {
        DesignsInDataFolder(inDataFolder);
        const std::string designs = Designs();
        ASSERT_TRUE(platform::sameFolder(designs, inDataFolder ? m_company.folder() : m_ownDesigns));
        const std::string siblingPath = caseSibling(designs);
        ASSERT_NE(siblingPath, designs);
        MadeFolder sibling(siblingPath);
        for (const Command command : {kOpen, kSaveAs, kDelete}) {
            for (const Where where : {kDesigns, kElsewhere, kCaseSibling}) {
                SCOPED_TRACE(testing::Message()
                             << (inDataFolder ? "designs in the data folder, " : "designs apart, ")
                             << "command " << command << ", chosen in folder " << where);
                writeDesign("Target", "designs");
                const std::string folder = where == kDesigns     ? designs
                                           : where == kElsewhere ? elsewhere.path()
                                                                 : sibling.path();
                if (where != kDesigns) {
                    fs::copy_file(DesignPath("Target.ZVD"), folder + "/Target.ZVD",
                                  fs::copy_options::overwrite_existing);
                }
                const std::string there = testsupport::readBytes(folder + "/Target.ZVD");
                DesignWindow* work = nullptr;
                if (command == kSaveAs) {
                    RunTask(FileNew::kId);
                    work = Active();
                    ASSERT_NE(work, nullptr);
                    work->GetStmtDes()->SetStmtDesDesc("work");
                    work->SetModified();
                }
                const std::size_t boxes = m_boxes.asked().size();
                m_chooser.choose(folder, "Target.ZVD");
                if (where != kDesigns) {
                    m_boxes.answer(IDOK);
                } else if (command == kDelete) {
                    m_boxes.answer(IDYES);
                }
                if (command == kSaveAs) {
                    Invoke(FileSaveAs::kId);
                } else {
                    RunTask(command == kOpen ? FileOpen::kId : FileDeleteDesignTask::kId);
                }

                if (where == kDesigns) {
                    switch (command) {
                    case kOpen:
                        ASSERT_NE(find_open_design_window("Target"), nullptr);
                        EXPECT_EQ(Active()->GetStmtDes()->GetStmtDesDesc(), "designs");
                        break;
                    case kSaveAs:
                        EXPECT_EQ(storedDescription("Target"), "work");
                        EXPECT_FALSE(work->IsModified());
                        break;
                    case kDelete:
                        EXPECT_FALSE(platform::fileExists(DesignPath("Target.ZVD")));
                        break;
                    }
                } else {
                    ASSERT_EQ(m_boxes.asked().size(), boxes + 1);
                    const std::string expected =
                        command == kSaveAs
                            ? (inDataFolder
                                   ? "The file must be saved in the current folder."
                                   : "The file must be saved in the directory specified in File Locations.")
                            : (inDataFolder ? "The selected file must be in the current folder."
                                            : "The selected file must be in the directory specified in File "
                                              "Locations.");
                    EXPECT_EQ(m_boxes.lastText(), expected);
                    EXPECT_EQ(m_boxes.asked().back().style,
                              MB_OK | (command == kDelete ? MB_ICONEXCLAMATION : MB_ICONINFORMATION));
                    EXPECT_EQ(find_open_design_window("Target"), nullptr);
                    EXPECT_EQ(storedDescription("Target"), "designs");
                    EXPECT_EQ(testsupport::readBytes(folder + "/Target.ZVD"), there);
                    if (work != nullptr) {
                        EXPECT_TRUE(work->IsModified());
                    }
                }
                for (DesignWindow* window : m_app->OpenDesignWindows()) {
                    m_app->CloseDesignWindow(window);
                }
                std::error_code error;
                fs::remove(folder + "/Target.ZVD", error);
            }
        }
    }
    DesignsInDataFolder(false);
}

// Delete Design: the chooser and its texts; an open design is refused and its file stays; No keeps
// the file; Yes deletes it; a file that cannot be deleted says so. Every box has the exclamation
// icon and the task always ends with status 0.
TEST_F(DesignFileCommands, DeleteDesignAsksAndRefusesOpenDesigns) {
    writeDesign("Sample", "sample");
    writeDesign("Keep", "keep");
    writeDesign("a.b", "dotted");
    ASSERT_NE(Open("Sample"), nullptr);
    ASSERT_NE(Open("a.b"), nullptr);
    struct Case {
        const char* chosen;
        int answer; // 0: no question
        const char* text;
        bool fileStays;
    };
    const Case cases[] = {
        {"Sample.ZVD", 0,
         "Sample.ZVD is currently being edited. The file needs to be closed before it can be deleted.", true},
        {"a.b.ZVD", 0,
         "a.b.ZVD is currently being edited. The file needs to be closed before it can be deleted.", true},
        {"Keep.ZVD", IDNO, "Are you sure you want to delete the statement design file Keep.ZVD?", true},
        {"Keep.ZVD", IDYES, "Are you sure you want to delete the statement design file Keep.ZVD?", false},
        {"Keep.ZVD", IDYES, "Unable to delete the statement design file Keep.ZVD", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chosen << " answered " << c.answer);
        const std::size_t boxes = m_boxes.asked().size();
        m_chooser.choose(Designs(), c.chosen);
        m_boxes.answer(c.answer != 0 ? c.answer : IDOK);
        if (std::string(c.text).starts_with("Unable")) {
            m_boxes.answer(IDOK);
        }
        kvTask& task = RunTask(FileDeleteDesignTask::kId);
        EXPECT_EQ(task.GetStatus(), 0);
        EXPECT_EQ(task.EndCount(), 1);
        ASSERT_GT(m_boxes.asked().size(), boxes);
        EXPECT_EQ(m_boxes.lastText(), c.text);
        for (std::size_t i = boxes; i < m_boxes.asked().size(); ++i) {
            EXPECT_EQ(m_boxes.asked()[i].style & MB_ICONMASK, MB_ICONEXCLAMATION);
        }
        if (c.answer != 0) {
            EXPECT_EQ(m_boxes.asked()[boxes].style & MB_TYPEMASK, MB_YESNO);
        }
        EXPECT_EQ(platform::fileExists(DesignPath(c.chosen)), c.fileStays);
    }
    EXPECT_TRUE(platform::fileExists(DesignPath("Sample.ZVD")));
    const platform::ChooserRequest& request = m_chooser.asked()[0];
    EXPECT_EQ(request.kind, platform::ChooserKind::OpenFile);
    EXPECT_EQ(request.title, "Delete Statement Design");
    EXPECT_EQ(request.extension, "ZVD");
    EXPECT_EQ(request.description, "Statement design");
    EXPECT_TRUE(platform::sameFolder(request.folder, Designs()));
    EXPECT_EQ(m_boxes.unansweredCount(), 0U);

    m_chooser.cancel();
    const std::size_t boxes = m_boxes.asked().size();
    kvTask& task = RunTask(FileDeleteDesignTask::kId);
    EXPECT_EQ(task.GetStatus(), 0);
    EXPECT_EQ(m_boxes.asked().size(), boxes);
}

// The delete chooser's window, shown for real: the accept button reads "&Delete", the folder box and
// the file-type box are disabled, and the designs folder's designs are listed.
TEST_F(DesignFileCommands, TheDeleteChoosersWindow) {
    writeDesign("Sample", "sample");
    m_chooser.cancel();
    RunTask(FileDeleteDesignTask::kId);
    ASSERT_EQ(m_chooser.asked().size(), 1U);
    std::unique_ptr<QFileDialog> dialog = platform::makeChooserDialog(m_chooser.asked()[0]);
    auto* lookIn = dialog->findChild<QComboBox*>(QStringLiteral("lookInCombo"));
    auto* fileType = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_TRUE(lookIn != nullptr && fileType != nullptr && buttons != nullptr);
    EXPECT_TRUE(lookIn->isEnabled());
    dialog->show();
    ProcessEvents();
    EXPECT_EQ(buttons->button(QDialogButtonBox::Open)->text(), QStringLiteral("&Delete"));
    EXPECT_FALSE(lookIn->isEnabled());
    EXPECT_FALSE(fileType->isEnabled());
    EXPECT_EQ(fileType->currentText(), QStringLiteral("Statement design (*.[Zz][Vv][Dd])"));
    EXPECT_TRUE(platform::sameFolder(platform::fromQt(dialog->directory().absolutePath()), Designs()));
    dialog->reject();
}

// File > Close: Cancel keeps the window; No closes it without writing; Yes writes and closes; a Yes
// whose write fails keeps the window open and modified.
TEST_F(DesignFileCommands, CloseAsksAndKeepsTheWindowWhenTheSaveFails) {
    struct Case {
        const char* what;
        int answer;
        bool held;
        bool closed;
        const char* stored;
    };
    const Case cases[] = {
        {"Cancel", IDCANCEL, false, false, "old"},
        {"Yes, the write failing", IDYES, true, false, "old"},
        {"No", IDNO, false, true, "old"},
        {"Yes", IDYES, false, true, "new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeDesign("Sample", "old");
        DesignWindow* design = Open("Sample");
        ASSERT_NE(design, nullptr);
        design->GetStmtDes()->SetStmtDesDesc("new");
        design->SetModified();
        m_boxes.answer(c.answer);
        std::optional<platform::SharedFile> writer;
        if (c.held) {
            writer = platform::SharedFile::openUpdate(DesignPath("Sample.ZVD"), false);
            ASSERT_TRUE(writer);
            m_boxes.answer(IDOK);
        }
        Invoke(FileClose::kId);
        writer.reset();
        ProcessEvents();
        EXPECT_EQ(m_boxes.unansweredCount(), 0U);
        EXPECT_EQ(m_app->OpenDesignWindows().empty(), c.closed);
        EXPECT_EQ(storedDescription("Sample"), c.stored);
        if (!c.closed) {
            EXPECT_EQ(Active(), design);
            EXPECT_TRUE(design->IsModified());
            EXPECT_EQ(design->GetTitle(), "Sample*");
            m_app->CloseDesignWindow(design);
        }
    }
}

// Closing the main frame with two modified designs answered Yes and Yes writes both. When the
// second write fails, the first is written and the program keeps running with the second window
// open and modified.
TEST_F(DesignFileCommands, ClosingTheMainFrameSavesOnYes) {
    for (const bool secondFails : {true, false}) {
        SCOPED_TRACE(secondFails ? "the second write fails" : "both written");
        writeDesign("First", "first");
        writeDesign("Second", "second");
        DesignWindow* first = m_app->OpenDesignWindow(kOpenTask, "First", false);
        DesignWindow* second = m_app->OpenDesignWindow(kOpenTask, "Second", false);
        ASSERT_TRUE(first != nullptr && second != nullptr);
        first->GetStmtDes()->SetStmtDesDesc("first changed");
        first->SetModified();
        second->GetStmtDes()->SetStmtDesDesc("second changed");
        second->SetModified();
        m_boxes.answer(IDYES).answer(IDYES);
        std::optional<platform::SharedFile> writer;
        if (secondFails) {
            writer = platform::SharedFile::openUpdate(DesignPath("Second.ZVD"), false);
            ASSERT_TRUE(writer);
            m_boxes.answer(IDOK);
        }
        EXPECT_EQ(Frame()->close(), !secondFails);
        writer.reset();
        EXPECT_EQ(m_boxes.unansweredCount(), 0U);
        EXPECT_EQ(storedDescription("First"), "first changed");
        EXPECT_EQ(storedDescription("Second"), secondFails ? "second" : "second changed");
        if (secondFails) {
            EXPECT_TRUE(Frame()->isVisible());
            EXPECT_EQ(m_app->OpenDesignWindows(), (std::vector<DesignWindow*>{first, second}));
            EXPECT_FALSE(first->IsModified());
            EXPECT_TRUE(second->IsModified());
            EXPECT_EQ(second->GetTitle(), "Second*");
            m_app->CloseDesignWindow(first);
            m_app->CloseDesignWindow(second);
        } else {
            EXPECT_FALSE(Frame()->isVisible());
        }
    }
}

// A Save As cancelled from the close question keeps the new design's window.
TEST_F(DesignFileCommands, ACancelledSaveAsKeepsANewDesignOpen) {
    RunTask(FileNew::kId);
    DesignWindow* window = Active();
    ASSERT_NE(window, nullptr);
    window->SetModified();
    m_boxes.answer(IDYES);
    m_chooser.cancel();
    Invoke(FileClose::kId);
    ProcessEvents();
    EXPECT_EQ(m_chooser.asked().size(), 1U);
    EXPECT_EQ(m_app->OpenDesignWindows(), (std::vector<DesignWindow*>{window}));
    EXPECT_TRUE(window->IsModified());
}

// The listings choose their design with the restrictive chooser the program installs: the design
// listing asks it, and a cancel ends the task as cancelled.
TEST_F(DesignFileCommands, TheListingsGetTheirChooser) {
    m_chooser.cancel();
    kvTask& task = RunTask(kDesignListing);
    ASSERT_EQ(m_chooser.asked().size(), 1U);
    EXPECT_EQ(m_chooser.asked()[0].title, "Print Statement Design Data");
    EXPECT_EQ(m_chooser.asked()[0].extension, "ZVD");
    EXPECT_TRUE(platform::sameFolder(m_chooser.asked()[0].folder, Designs()));
    EXPECT_EQ(task.GetStatus(), kvTaskStatusCancelled);
}

} // namespace
