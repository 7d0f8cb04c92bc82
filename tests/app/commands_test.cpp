// The program's commands on the interactive start: what the registration makes, the tool bar and the
// prompts, the enabling rules over the states of the design windows, the routing of the design
// commands to the active window, and Print Statement's question about modified designs.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include "app/design_commands.h"
#include "app/design_operations.h"
#include "app/design_windows.h"
#include "app/edit_commands.h"
#include "app/file_commands.h"
#include "app/main_frame.h"
#include "app/zv_action.h"
#include "editor/design_frame.h"
#include "editor/design_window.h"
#include "editor/header_footer_window.h"
#include "editor/instr.h"
#include "editor/text_instr.h"
#include "platform/core/account_key.h"
#include "platform/core/common_commands.h"
#include "platform/core/inq_rpt.h"
#include "platform/core/kv_command.h"
#include "platform/core/kv_task.h"
#include "platform/ui/kv_dialog.h"
#include "platform/ui/qt_text.h"
#include "tests/app/program_commands.h"
#include "tests/support/design_builder.h"
#include "tests/support/interactive_app.h"
#include "tests/support/modal_run.h"
#include "tests/support/recording_log.h"

namespace {

using testsupport::ChunkSpec;
using testsupport::DesignBuilder;

// The id of Open Design File in kRows, handed over when a test opens a design window directly
// instead of through the menu.
constexpr unsigned short kOpenTask = 1020;

// The framework's answer for its own Cut, Copy and Paste, as a test sets it.
class FixedCommonCommands : public platform::CommonCommandHandler {
public:
    // Puts itself in force and keeps the handler it displaced, which the destructor puts back.
    // Such objects must therefore end in the reverse order of their making, as locals in one scope
    // do.
    FixedCommonCommands() : m_previous(platform::setCommonCommandHandler(this)) {}
    ~FixedCommonCommands() override { platform::setCommonCommandHandler(m_previous); }
    // A copy would put the previous handler back a second time when it ended, so copying is ruled
    // out.
    FixedCommonCommands(const FixedCommonCommands&) = delete;
    FixedCommonCommands& operator=(const FixedCommonCommands&) = delete;

    // The id is ignored: one flag answers for Cut, Copy and Paste together.
    bool IsEnabled(unsigned short /*id*/) const override { return enabled; }
    void Invoke(unsigned short id) override { invoked.push_back(id); }

    bool enabled = false;
    std::vector<unsigned short> invoked;

private:
    platform::CommonCommandHandler* m_previous;
};

// The number of prefix levels number_of_prefixes answers while it lives.
class PrefixLevels {
public:
    // Gives the first levels a width of 2 and the rest 0, leaving index 0 of the widths as it was.
    // With levels 2 the widths at 1, 2 and 3 become 2, 2 and 0; with levels 0 all three become 0.
    explicit PrefixLevels(int levels) : m_saved(platform::xk_definition()) {
        platform::AccountKeyDefinition definition = m_saved;
        for (int level = 1; level <= 3; ++level) {
            definition.width[static_cast<std::size_t>(level)] = level <= levels ? 2 : 0;
        }
        platform::xk_use_definition(definition);
    }
    // Puts back the whole saved definition, so a table row that makes one of these leaves nothing
    // behind for the next row.
    ~PrefixLevels() { platform::xk_use_definition(m_saved); }
    PrefixLevels(const PrefixLevels&) = delete;
    PrefixLevels& operator=(const PrefixLevels&) = delete;

private:
    platform::AccountKeyDefinition m_saved;
};

// The design operations that record what the commands asked of which window.
class RecordingOperations : public DesignOperations {
public:
    // Takes the place of the operations in force and gives it back at the end. The commands under
    // test then reach these methods, which change no design and only note what was asked.
    RecordingOperations() : m_previous(set_design_operations(this)) {}
    ~RecordingOperations() override { set_design_operations(m_previous); }
    RecordingOperations(const RecordingOperations&) = delete;
    RecordingOperations& operator=(const RecordingOperations&) = delete;

    void CutSelection(DesignWindow& w, InstrClipboard& c) override { Clip("CutSelection", w, c); }
    void CopySelection(DesignWindow& w, InstrClipboard& c) override { Clip("CopySelection", w, c); }
    void Paste(DesignWindow& w, InstrClipboard& c) override { Clip("Paste", w, c); }
    void ClearSelection(DesignWindow& w) override { Record("ClearSelection", w); }
    void DeleteSelection(DesignWindow& w) override { Record("DeleteSelection", w); }
    void OpenHeader(DesignWindow& w) override { Record("OpenHeader", w); }
    void OpenFooter(DesignWindow& w) override { Record("OpenFooter", w); }
    void ShowDesign(HeaderFooterWindow& w) override { Record("ShowDesign", w); }
    // The kind becomes part of the recorded text, so a single comparison with "InsertInstruction
    // 3" checks both the operation and its argument. ToggleFontChar does the same with the
    // characteristic.
    void InsertInstruction(DesignWindow& w, std::int32_t kind) override {
        Record("InsertInstruction " + std::to_string(kind), w);
    }
    void InsertTextField(DesignWindow& w) override { Record("InsertTextField", w); }
    void SplitText(DesignWindow& w) override { Record("SplitText", w); }
    void DesignOptions(DesignWindow& w) override { Record("DesignOptions", w); }
    void InstructionOptions(DesignWindow& w) override { Record("InstructionOptions", w); }
    void BeginAssignTotal(DesignWindow& w) override { Record("BeginAssignTotal", w); }
    void ToggleEntityComparison(DesignWindow& w) override { Record("ToggleEntityComparison", w); }
    void ToggleFontChar(DesignWindow& w, std::uint16_t characteristic) override {
        Record("ToggleFontChar " + std::to_string(characteristic), w);
    }

    // The line is not looked at; both caret answers come from the flags, so a test can set any
    // caret position without placing a real caret.
    bool IsCaretAtElementStart(const TextInstr& /*line*/) override { return caretAtStart; }
    bool IsCaretAtElementEnd(const TextInstr& /*line*/) override { return caretAtEnd; }

    std::vector<std::string> calls;
    std::vector<const DesignWindow*> windows;
    bool caretAtStart = false;
    bool caretAtEnd = false;
    // The clipboard given with the latest cut, copy or paste. Clearing calls and windows does not
    // reset it.
    const InstrClipboard* clipboard = nullptr;

private:
    // Adds to both lists together, so windows[i] is the window that calls[i] was asked of.
    void Record(const std::string& call, const DesignWindow& window) {
        calls.push_back(call);
        windows.push_back(&window);
    }
    void Clip(const std::string& call, const DesignWindow& window, InstrClipboard& c) {
        Record(call, window);
        clipboard = &c;
    }

    DesignOperations* m_previous;
};

// An instruction for the clipboard.
class ClipInstr : public Instr {
public:
    // Has nothing to hand over. The tests need only an entry that makes the clipboard non-empty,
    // and no operation here looks inside it.
    IOInstrClass* DetachIOInstr() override { return nullptr; }
};

// Counts from 0 and steps from the beginning without a bounds check, so the index must lie within
// the lines of the open design.
DesignModel::Lines::iterator lineAt(DesignWindow& window, int index) {
    auto line = window.GetModel()->GetLines().begin();
    std::advance(line, index);
    return line;
}

// Equal indexes select a single line, different ones a range: current kTotalLine with anchor
// kTextLine selects the first two lines.
void select(DesignWindow& window, int current, int anchor) {
    window.SetCurrentLine(lineAt(window, current), lineAt(window, anchor));
}

// The design the window tests open: a text line, a total, an amount and the closing blank line.
constexpr int kTextLine = 0;
// The indexes follow the order in which writeSample adds the lines: text 0, total 1, amount 2,
// blank 3. No test selects the amount, so it has no constant.
constexpr int kTotalLine = 1;
constexpr int kLastLine = 3;

// ASSERT_EQ needs a function returning void, and a failure in it leaves only this helper: the test
// that called it is marked failed but runs on.
void writeSample(const std::string& name) {
    DesignBuilder builder;
    builder.Text({ChunkSpec::Head(), ChunkSpec::Literal("Sales")}).Total().Amount().Blank();
    builder.Header().Text({ChunkSpec::Head(), ChunkSpec::Literal("Title")});
    builder.Footer().Blank();
    ASSERT_EQ(builder.Write(name), 0);
}

class CommandsTest : public testsupport::InteractiveAppTest {
protected:
    // Starts the program and opens the sample design; its window, null when it did not open.
    DesignWindow* StartWithSample(const std::string& name = "Sample") {
        // Start is expected to answer 1. A function that returns a value cannot use ASSERT, so
        // failure is passed on as null, and each caller asserts on the pointer.
        if (Start() != 1) {
            return nullptr;
        }
        writeSample(name);
        return m_app->OpenDesignWindow(kOpenTask, name, false);
    }

    // The list is the header or footer inside the parent's own statement description, passed by
    // address and not copied, so the parent must stay open while this window is in use. For the
    // design "Sample" the title passed on is "Sample -- Header" or "Sample -- Footer".
    HeaderFooterWindow* OpenHeaderOrFooter(DesignWindow* parent, bool header) {
        IOStmtDes::InstrList* list =
            header ? &parent->GetStmtDes()->m_header : &parent->GetStmtDes()->m_footer;
        return m_app->OpenHeaderFooterWindow(parent->GetTitle() + (header ? " -- Header" : " -- Footer"),
                                             header, parent, list, parent->GetGlm());
    }
};

// One row of the command table: registered as a task or an action, with its constructor values.
struct Row {
    unsigned short id;
    // Chooses the lookup: findTask when true, findAction when false.
    bool task;
    const char* name;
    unsigned short flags;
    unsigned short image;
};

// Cut, Copy, Paste and the two folder tasks 1100 and 1110 have no row here; the registration test
// checks those by their class instead.
const Row kRows[] = {
    {1010, true, "New Design File", 12, 1010},
    {1011, true, "Create Default Design Files", 4, 0},
    {1020, true, "Open Design File", 12, 1020},
    {1030, false, "Close Design File", 0, 0},
    {1040, false, "Save", 1, 1040},
    {1050, false, "Save As", 0, 0},
    {1101, true, "Delete Design File", 4, 0},
    {1103, true, "Print Statement", 7, 0},
    {1104, true, "Print Statement Design", 7, 0},
    {1105, true, "Print Prefix Groups", 7, 0},
    {1106, true, "Print Statement Group", 7, 0},
    {1107, true, "Print Accumulators", 7, 0},
    {2105, false, "Clear Instruction", 0, 0},
    {2106, false, "Delete Instruction", 0, 0},
    {3001, false, "Header", 0, 0},
    {3002, false, "Footer", 0, 0},
    {3003, false, "Design", 0, 0},
    {3004, false, "Ruler", 0, 0},
    {4020, false, "Amount", 1, 509},
    {4030, false, "Blank", 0, 0},
    {4040, false, "Column", 1, 136},
    {4050, false, "Image", 1, 138},
    {4060, false, "PageBreak", 0, 135},
    {4070, false, "Total", 1, 145},
    {4080, false, "Text Field", 1, 149},
    {4100, false, "Split Text", 0, 0},
    {4110, false, "Design Options", 0, 0},
    {4120, false, "Instruction Options", 0, 0},
    {4130, false, "Assign Total", 1, 510},
    {4140, false, "Entity Comparison", 0, 0},
    {4150, false, "Move Column", 0, 0},
    {4170, false, "Bold", 1, 134},
    {4180, false, "Italic", 1, 139},
    {4190, false, "Underline", 1, 132},
    {7010, true, "Set Up Prefix Groups", 4, 0},
    {7020, true, "Set Up Statement Groups", 4, 0},
    {7030, true, "Set Up Accumulators", 4, 0},
};

// Flags is reached through the two derived classes, so the kind has to be found out first. The
// command must be a task or an action, because the second cast is used without a test; the caller
// has already asserted that it is not null.
unsigned short flagsOf(const kvCommand* command) {
    if (const auto* task = dynamic_cast<const kvTask*>(command)) {
        return task->Flags();
    }
    return dynamic_cast<const kvAction*>(command)->Flags();
}

// Every command once, in the order of the registration, each as its row says; the five the program
// takes over are its own classes; no folder-settings command (record security is off) and no
// Background Tasks.
TEST_F(CommandsTest, TheRegistrationMakesEveryCommandOnceAsItsRowSays) {
    const std::vector<unsigned short> expected = testsupport::registered_after_start();
    ASSERT_EQ(Start(), 1);
    // Compares the whole sequence, so a missing, an additional or a misplaced command fails here
    // even when it has no row in kRows.
    EXPECT_EQ(platform::registeredCommandIds(), expected);
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.id);
        const std::vector<unsigned short> ids = platform::registeredCommandIds();
        EXPECT_EQ(std::count(ids.begin(), ids.end(), row.id), 1);
        // The two lookups return unrelated pointer types; the casts give both branches of the
        // conditional the common base type.
        const kvCommand* command = row.task ? static_cast<const kvCommand*>(platform::findTask(row.id))
                                            : static_cast<const kvCommand*>(platform::findAction(row.id));
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->ID(), row.id);
        EXPECT_EQ(command->Name(), row.name);
        EXPECT_EQ(flagsOf(command), row.flags);
        EXPECT_EQ(command->Image(), row.image);
    }
    // A dynamic_cast of null is null, so each of these checks fails both when the id is not
    // registered and when it is registered with another class.
    EXPECT_NE(dynamic_cast<FileNewFolderTask*>(platform::findTask(1100)), nullptr);
    EXPECT_NE(dynamic_cast<FileOpenFolderTask*>(platform::findTask(1110)), nullptr);
    EXPECT_NE(dynamic_cast<EditCut*>(platform::findAction(2010)), nullptr);
    EXPECT_NE(dynamic_cast<EditCopy*>(platform::findAction(2020)), nullptr);
    EXPECT_NE(dynamic_cast<EditPaste*>(platform::findAction(2030)), nullptr);
    // Each lookup covers one kind of command, so 1160 is asked for in both to show that it is
    // registered as neither.
    EXPECT_EQ(platform::findTask(1160), nullptr);
    EXPECT_EQ(platform::findAction(1160), nullptr);
    EXPECT_EQ(platform::findTask(7100), nullptr);

    // The kinds the insert actions insert and the characteristics the font actions toggle.
    const std::vector<std::pair<unsigned short, int>> kinds = {{4020, 3}, {4030, 7}, {4040, 4},
                                                               {4050, 2}, {4060, 6}, {4070, 5}};
    // These numbers reach the operations unchanged: 4020 holds kind 3 here, and the operations
    // test further down expects "InsertInstruction 3" when it is invoked.
    for (const auto& [id, kind] : kinds) {
        const auto* insert = dynamic_cast<const ZVInsertInstrAction*>(platform::findAction(id));
        ASSERT_NE(insert, nullptr) << id;
        EXPECT_EQ(insert->Kind(), kind) << id;
    }
    // The values do not rise with the ids: Italic has 4 and Underline has 2.
    const std::vector<std::pair<unsigned short, int>> characteristics = {{4170, 1}, {4180, 4}, {4190, 2}};
    for (const auto& [id, characteristic] : characteristics) {
        const auto* font = dynamic_cast<const ZVFontCharAction*>(platform::findAction(id));
        ASSERT_NE(font, nullptr) << id;
        EXPECT_EQ(font->Characteristic(), characteristic) << id;
    }
    const auto* fileNew = dynamic_cast<const FileNew*>(platform::findTask(1010));
    ASSERT_NE(fileNew, nullptr);
    EXPECT_EQ(fileNew->Counter(), 0);

    // The parentheses around the expected value keep the comma inside its braces from being read
    // as a separator of macro arguments.
    EXPECT_EQ(NewInqRptCommands(1, "GL", false, add_gl_inquiry_application, 0, 5000),
              (kvInqRptApplications{{"GL", "General Ledger"}}));
}

// The tool bar's buttons, their icons, and what hovering them tells: the prompt in the message pane, the text
// after the line feed (or the command's name) as the tip.
TEST_F(CommandsTest, TheToolBarAndThePrompts) {
    ASSERT_EQ(Start(), 1);
    QToolBar* bar = Frame()->ToolBar();
    ASSERT_NE(bar, nullptr);
    std::vector<unsigned> ids;
    // Each button's action carries its command id as data. An action without data, such as a plain
    // separator, would read as 0 and show up in the comparison, so the list proves the order and
    // that nothing else is on the bar.
    for (const QAction* action : bar->actions()) {
        ids.push_back(action->data().toUInt());
    }
    EXPECT_EQ(
        ids, (std::vector<unsigned>{1010, 1020, 1040, 4020, 4040, 4050, 4070, 4080, 4130, 4170, 4180, 4190}));

    // Every button has an icon of its own (no two alike).
    std::vector<QImage> icons;
    for (const QAction* action : bar->actions()) {
        // The icons are drawn at the same requested size and compared as images, so two commands
        // sharing one picture are found even if their icon objects differ.
        const QImage icon = action->icon().pixmap(16, 16).toImage();
        EXPECT_FALSE(icon.isNull()) << action->data().toUInt();
        // The count runs before the icon is added, so each one is compared with those to its left
        // and never with itself.
        EXPECT_EQ(std::count(icons.begin(), icons.end(), icon), 0) << action->data().toUInt();
        icons.push_back(icon);
    }

    QAction* amount = Frame()->ToolBarAction(4020);
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->toolTip(), "Insert Amount");
    EXPECT_EQ(Frame()->ToolBarAction(1040)->toolTip(), "Save");
    EXPECT_EQ(Frame()->ToolBarAction(4170)->toolTip(), "Bold");
    // Hovering concerns the widget and not the action, so the button that stands for the action on
    // the bar has to be fetched first.
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(amount));
    ASSERT_NE(button, nullptr);
    // The three points are the local, the window and the global position. The event is sent
    // directly and handled before sendEvent returns, so no real mouse is needed and the pane can
    // be read on the next line.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(button, &enter);
    EXPECT_EQ(Frame()->StatusBar()->GetPaneText(0), "Inserts an Amount Instruction");

    // A menu entry's prompt, as the menu shows it while the entry is hovered.
    QAction* print = Frame()->MenuAction(1103);
    ASSERT_NE(print, nullptr);
    // Qt's menus announce a hovered entry with this kind of event. The pane still holds the prompt
    // of the Amount button, so the check also shows that the text is replaced.
    QStatusTipEvent tip(print->statusTip());
    QApplication::sendEvent(Frame(), &tip);
    EXPECT_EQ(Frame()->StatusBar()->GetPaneText(0),
              "Prints individual financial statements or groups of statements");
}

// The enabling rules over the states of the design windows. The menu state is what the entry shows;
// the ids that the design frame answers itself (3004, 4140, 4170 to 4190) are asked of their commands.
TEST_F(CommandsTest, TheEnablingTable) {
    // The order counts: the header and footer windows come last, so that where >= kHeader means
    // either of them.
    enum Where { kNoFrame, kDesign, kHeader, kFooter };
    struct Case {
        const char* what;
        Where where;
        // 0 stands for an idle window and 1 for one in which totals are being assigned, as the
        // rows show.
        int mode;
        int current;
        int anchor;
        bool clipboard;
        int prefixes;
        bool framework;
        // Ids from menuIds that must be enabled; every other id looked at must be disabled. The
        // same holds for commandsOn and commandIds, so an id left out of a set is an expectation
        // too.
        std::set<unsigned short> menusOn;
        std::set<unsigned short> commandsOn;
    };
    // The menu entries looked at; in a header or footer window only those that do not read its lines.
    const std::vector<unsigned short> menuIds = {1030, 1040, 1050, 1100, 1105, 1110, 2010, 2020, 2030,
                                                 2105, 2106, 3001, 3002, 3003, 4020, 4030, 4040, 4050,
                                                 4060, 4070, 4080, 4110, 4120, 4130, 7010};
    // These depend on the current line of the active window. The rows set a line only in the
    // design window, so for a header or footer window the ids are skipped rather than given an
    // expectation.
    const std::set<unsigned short> readLines = {2105, 2106, 4080, 4120, 4130, 4170, 4180, 4190};
    // Move Column (4150) has no menu entry; it is never enabled.
    const std::vector<unsigned short> commandIds = {3004, 4140, 4150, 4170, 4180, 4190};
    const std::set<unsigned short> file = {1030, 1040, 1050};
    // The first set is taken by value, so the union is built in a copy and the shared base sets
    // stay as they are.
    auto with = [](std::set<unsigned short> a, const std::set<unsigned short>& b) {
        a.insert(b.begin(), b.end());
        return a;
    };
    const std::set<unsigned short> inserts = {4020, 4030, 4040, 4050, 4060, 4070};
    // What an idle design window enables whatever the line: three file commands, six inserts, Cut,
    // Copy, Header, Footer and Design Options. The rows add what depends on the line, the
    // clipboard and the prefixes.
    const std::set<unsigned short> frameIdle = with(with(file, inserts), {2010, 2020, 3001, 3002, 4110});
    const Case cases[] = {
        {"no design frame, the framework's edit commands off",
         kNoFrame,
         0,
         0,
         0,
         false,
         0,
         false,
         {1110},
         {}},
        {"no design frame, the framework's edit commands on",
         kNoFrame,
         0,
         0,
         0,
         true,
         2,
         true,
         {1105, 1110, 2010, 2020, 2030, 7010},
         {}},
        {"idle on a text line",
         kDesign,
         0,
         kTextLine,
         kTextLine,
         false,
         2,
         false,
         with(frameIdle, {1105, 2105, 2106, 4080, 4120, 7010}),
         {4140, 4170, 4180, 4190}},
        {"idle, two lines selected, the clipboard full",
         kDesign,
         0,
         kTotalLine,
         kTextLine,
         true,
         2,
         false,
         with(frameIdle, {1105, 2030, 2105, 2106, 7010}),
         {4140}},
        {"idle on the total line",
         kDesign,
         0,
         kTotalLine,
         kTotalLine,
         false,
         2,
         false,
         with(frameIdle, {1105, 2105, 2106, 4120, 4130, 7010}),
         {4140, 4170, 4180, 4190}},
        {"idle on the closing last line",
         kDesign,
         0,
         kLastLine,
         kLastLine,
         false,
         2,
         false,
         with(frameIdle, {1105, 4080, 4120, 7010}),
         {4140}},
        {"assigning totals, the framework's cut off",
         kDesign,
         1,
         kTotalLine,
         kTotalLine,
         false,
         2,
         false,
         with(file, {1105, 2020, 3001, 3002, 4110, 4120, 7010}),
         {4140, 4170, 4180, 4190}},
        {"assigning totals, the framework's cut on",
         kDesign,
         1,
         kTotalLine,
         kTotalLine,
         true,
         2,
         true,
         with(file, {1105, 2010, 2020, 2030, 3001, 3002, 4110, 4120, 7010}),
         {4140, 4170, 4180, 4190}},
        {"no prefixes",
         kDesign,
         0,
         kTextLine,
         kTextLine,
         false,
         0,
         false,
         with(frameIdle, {2105, 2106, 4080, 4120}),
         {4170, 4180, 4190}},
        {"the header window",
         kHeader,
         0,
         0,
         0,
         false,
         2,
         false,
         with(file, {1105, 2010, 2020, 3002, 3003, 4030, 4050, 4110, 7010}),
         {3004, 4140}},
        {"the footer window",
         kFooter,
         0,
         0,
         0,
         true,
         2,
         false,
         with(file, {1105, 2010, 2020, 2030, 3001, 3003, 4030, 4050, 4110, 7010}),
         {3004, 4140}},
    };
    FixedCommonCommands framework;
    ASSERT_EQ(Start(), 1);
    writeSample("Sample");
    // The rows without a design frame come first, before any design window is open.
    DesignWindow* design = nullptr;
    HeaderFooterWindow* header = nullptr;
    HeaderFooterWindow* footer = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The three windows are opened once, at the first row that needs them, and serve all later
        // rows. Mode, selection, clipboard, prefix levels and active window are therefore set
        // afresh for each row.
        if (c.where != kNoFrame && design == nullptr) {
            design = m_app->OpenDesignWindow(kOpenTask, "Sample", false);
            ASSERT_NE(design, nullptr);
            header = OpenHeaderOrFooter(design, true);
            footer = OpenHeaderOrFooter(design, false);
            ASSERT_TRUE(header != nullptr && footer != nullptr);
        }
        ASSERT_TRUE(c.where != kNoFrame || design == nullptr) << "the rows without a design frame come first";
        // Has to be a named object of the loop body: it holds the widths until the checks of this
        // row are done and then restores them.
        PrefixLevels levels(c.prefixes);
        framework.enabled = c.framework;
        Frame()->Clipboard().clear();
        if (c.clipboard) {
            Frame()->Clipboard().push_back(std::make_unique<ClipInstr>());
        }
        if (design != nullptr) {
            design->SetMode(c.mode);
            select(*design, c.current, c.anchor);
        }
        // The commands answer for the active window, so the activation decides which window a row
        // is about.
        switch (c.where) {
        case kNoFrame:
            break;
        case kDesign:
            design->GetFrame()->MDIActivate();
            break;
        case kHeader:
            header->GetFrame()->MDIActivate();
            break;
        case kFooter:
            footer->GetFrame()->MDIActivate();
            break;
        }
        ASSERT_EQ(is_design_frame_active(), c.where != kNoFrame);
        // The entries are brought up to date after all the inputs are set and before any entry is
        // read.
        Frame()->UpdateCommandStates();
        for (unsigned short id : menuIds) {
            if (c.where >= kHeader && readLines.count(id) != 0) {
                continue;
            }
            QAction* entry = Frame()->MenuAction(id);
            ASSERT_NE(entry, nullptr) << id;
            // Compares in both directions: an entry that is on without being listed fails just
            // like a listed one that is off.
            EXPECT_EQ(entry->isEnabled(), c.menusOn.count(id) != 0) << "menu " << id;
        }
        for (unsigned short id : commandIds) {
            if (c.where >= kHeader && readLines.count(id) != 0) {
                continue;
            }
            EXPECT_EQ(platform::findAction(id)->IsEnabled(), c.commandsOn.count(id) != 0) << "command " << id;
            // With no design frame the menu entries of these commands must be off as well. Move
            // Column is left out because there is no entry to ask.
            if (c.where == kNoFrame && id != 4150) {
                EXPECT_FALSE(Frame()->MenuAction(id)->isEnabled()) << "menu " << id;
            }
        }
    }
}

// Each design command calls its operation on the active window (the clipboard commands with the main
// frame's clipboard); with no design frame none calls anything, and Paste with an empty clipboard
// calls nothing either.
TEST_F(CommandsTest, TheDesignCommandsCallTheirOperationsOnTheActiveWindow) {
    enum Where { kDesign, kHeader };
    struct Case {
        unsigned short id;
        Where where;
        int current;
        bool clipboard;
        // The exact calls expected; an empty list means the command must call nothing.
        std::vector<std::string> calls;
    };
    // The commands are invoked directly, past the state of their menu entries, so the empty rows
    // show that a command checks for itself: 4080 and 4100 do nothing on the total line, 4130
    // nothing on the text line. The Ruler, 3004, is enabled in a header window but has no
    // counterpart among the recorded operations, so its list is empty too.
    const Case cases[] = {
        {4020, kDesign, kTextLine, false, {"InsertInstruction 3"}},
        {4030, kDesign, kTextLine, false, {"InsertInstruction 7"}},
        {4040, kDesign, kTextLine, false, {"InsertInstruction 4"}},
        {4050, kDesign, kTextLine, false, {"InsertInstruction 2"}},
        {4060, kDesign, kTextLine, false, {"InsertInstruction 6"}},
        {4070, kDesign, kTextLine, false, {"InsertInstruction 5"}},
        {4170, kDesign, kTextLine, false, {"ToggleFontChar 1"}},
        {4180, kDesign, kTextLine, false, {"ToggleFontChar 4"}},
        {4190, kDesign, kTextLine, false, {"ToggleFontChar 2"}},
        {2010, kDesign, kTextLine, false, {"CutSelection"}},
        {2020, kDesign, kTextLine, false, {"CopySelection"}},
        {2030, kDesign, kTextLine, false, {}},
        {2030, kDesign, kTextLine, true, {"Paste"}},
        {2105, kDesign, kTextLine, false, {"ClearSelection"}},
        {2106, kDesign, kTextLine, false, {"DeleteSelection"}},
        {3001, kDesign, kTextLine, false, {"OpenHeader"}},
        {3002, kHeader, kTextLine, false, {"OpenFooter"}},
        {3003, kHeader, kTextLine, false, {"ShowDesign"}},
        {3004, kHeader, kTextLine, false, {}},
        {4080, kDesign, kTextLine, false, {"InsertTextField"}},
        {4080, kDesign, kTotalLine, false, {}},
        {4100, kDesign, kTextLine, false, {"SplitText"}},
        {4100, kDesign, kTotalLine, false, {}},
        {4110, kDesign, kTextLine, false, {"DesignOptions"}},
        {4120, kDesign, kTextLine, false, {"InstructionOptions"}},
        {4130, kDesign, kTotalLine, false, {"BeginAssignTotal"}},
        {4130, kDesign, kTextLine, false, {}},
        {4140, kDesign, kTextLine, false, {"ToggleEntityComparison"}},
        {4150, kDesign, kTextLine, false, {}},
    };
    FixedCommonCommands framework;
    ASSERT_EQ(Start(), 1);
    // Made after Start, so that the recorder is in force when the commands run, whatever the start
    // has set.
    RecordingOperations operations;
    // Without a design frame the design commands do nothing; Cut, Copy and Paste are the framework's.
    ASSERT_FALSE(is_design_frame_active());
    for (unsigned short id : {2010, 2020, 2030, 2105, 2106, 3001, 3002, 3003, 3004, 4020, 4030, 4040, 4050,
                              4060, 4070, 4080, 4100, 4110, 4120, 4130, 4140, 4150, 4170, 4180, 4190}) {
        // Invoked without asking whether the command is enabled: each must cope by itself with
        // there being no design window.
        platform::findAction(id)->Invoke();
    }
    EXPECT_TRUE(operations.calls.empty());
    EXPECT_EQ(framework.invoked, (std::vector<unsigned short>{2010, 2020, 2030}));

    writeSample("Sample");
    DesignWindow* design = m_app->OpenDesignWindow(kOpenTask, "Sample", false);
    ASSERT_NE(design, nullptr);
    HeaderFooterWindow* header = OpenHeaderOrFooter(design, true);
    ASSERT_NE(header, nullptr);
    // Forgets the three calls from above, so the last check of the test speaks only of the rows
    // run with a design window open.
    framework.invoked.clear();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.id << " on line " << c.current << (c.clipboard ? " with a clip" : ""));
        operations.calls.clear();
        operations.windows.clear();
        Frame()->Clipboard().clear();
        if (c.clipboard) {
            Frame()->Clipboard().push_back(std::make_unique<ClipInstr>());
        }
        select(*design, c.current, c.current);
        DesignWindow* active = c.where == kDesign ? design : header;
        active->GetFrame()->MDIActivate();
        ASSERT_EQ(active_design_window(), active);
        platform::findAction(c.id)->Invoke();
        // Comparing the whole list also catches a second or an unexpected call. The loop below
        // alone would pass when nothing was recorded.
        EXPECT_EQ(operations.calls, c.calls);
        for (const DesignWindow* window : operations.windows) {
            EXPECT_EQ(window, active);
        }
    }
    // Compares addresses: the operations must get the main frame's own clipboard and not a copy.
    // The pointer dates from the last clipboard row, the Paste with a clip.
    EXPECT_EQ(operations.clipboard, &Frame()->Clipboard());
    // With a design window active, Cut, Copy and Paste go to the design operations and no longer
    // reach the framework.
    EXPECT_TRUE(framework.invoked.empty());
}

// Split Text is offered on a text line whose caret stands inside a text element, as the text line's
// caret tests tell.
TEST_F(CommandsTest, SplitTextNeedsTheCaretInsideATextElement) {
    struct Case {
        int line;
        bool atStart;
        bool atEnd;
        bool enabled;
    };
    // The second and third rows each change one caret answer of the first, so either end of an
    // element is enough to disable the command. The last row keeps both answers false, so there
    // only the kind of line can disable it.
    const Case cases[] = {
        {kTextLine, false, false, true},
        {kTextLine, true, false, false},
        {kTextLine, false, true, false},
        {kTotalLine, false, false, false},
    };
    DesignWindow* design = StartWithSample();
    ASSERT_NE(design, nullptr);
    RecordingOperations operations;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "line " << c.line << ", at start " << c.atStart << ", at end " << c.atEnd);
        operations.caretAtStart = c.atStart;
        operations.caretAtEnd = c.atEnd;
        select(*design, c.line, c.line);
        Frame()->UpdateCommandStates();
        EXPECT_EQ(Frame()->MenuAction(4100)->isEnabled(), c.enabled);
    }
}

// Print Statement asks first when an open design was modified: No ends the task cancelled without
// the chooser, Yes goes on to it; with nothing modified it goes on without asking.
TEST_F(CommandsTest, PrintStatementAsksAboutAModifiedDesign) {
    const std::string question = "There is an open design that has been modified. If you print a modified "
                                 "design, you will first need to save it to disk so that your changes will "
                                 "be reflected in the printed statement. Do you wish to continue?";
    struct Case {
        const char* what;
        bool modified;
        int answer;
        bool asked;
        bool chooser;
        // Cancelled in every row, for two reasons: after No the task gives up by itself, otherwise
        // the handler below cancels the chooser.
        short status;
    };
    const Case cases[] = {
        {"modified, answered No", true, IDNO, true, false, kvTaskStatusCancelled},
        {"modified, answered Yes", true, IDYES, true, true, kvTaskStatusCancelled},
        {"nothing modified", false, 0, false, true, kvTaskStatusCancelled},
    };
    DesignWindow* design = StartWithSample();
    ASSERT_NE(design, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        design->SetModifiedFlag(c.modified);
        // An answer is supplied only where a question is expected; the 0 in the last row is never
        // used.
        if (c.asked) {
            m_boxes.answer(c.answer);
        }
        // The record of boxes grows over the rows, so each row compares with the size it found.
        const std::size_t before = m_boxes.asked().size();
        std::vector<unsigned> dialogs;
        // Handles each modal dialog opened while this object lives: it notes the template id and
        // cancels, since nobody is there to close the dialog. It must exist before the menu entry
        // is triggered.
        testsupport::ModalRun run([&dialogs](kvDialog& d) {
            dialogs.push_back(d.GetTemplateId());
            d.OnCancel();
        });
        Frame()->MenuAction(1103)->trigger();
        ASSERT_EQ(m_boxes.asked().size(), before + (c.asked ? 1 : 0));
        if (c.asked) {
            EXPECT_EQ(m_boxes.lastText(), question);
            EXPECT_EQ(m_boxes.asked().back().style, MB_YESNO | MB_ICONEXCLAMATION);
        }
        // Dialog 2000 is the chooser. After No the list must be empty, which shows that the task
        // ended before opening it.
        EXPECT_EQ(dialogs, c.chooser ? std::vector<unsigned>{2000} : std::vector<unsigned>{});
        const kvTask* task = platform::findTask(1103);
        // Expected to be 1 in each of the three rows and not 1, 2, 3, so the count has to concern
        // the latest run alone.
        EXPECT_EQ(task->EndCount(), 1);
        EXPECT_EQ(task->GetStatus(), c.status);
    }
}

// Tools > Statement Groups and Tools > Prefix Groups chosen from their menus open their dialogs.
TEST_F(CommandsTest, ToolsMenuEntriesOpenTheirDialogs) {
    // The enabling table has 7010 off when there are no prefix levels, so this ledger, built
    // before the start, must leave that entry enabled for the check in the loop to hold.
    BuildLedger({2, 0, 0});
    ASSERT_EQ(Start(), 1);
    std::vector<unsigned> dialogs;
    testsupport::ModalRun run([&dialogs](kvDialog& d) {
        dialogs.push_back(d.GetTemplateId());
        d.OnCancel();
    });
    // The order fixes the checks at the end: the dialog of 7020 is dialogs[0] and that of 7010 is
    // dialogs[1].
    for (unsigned short id : {7020, 7010}) {
        QAction* entry = Frame()->MenuAction(id);
        ASSERT_NE(entry, nullptr);
        Frame()->UpdateCommandStates();
        // A disabled QAction ignores trigger(), so without this check a disabled entry would be
        // noticed only as a missing dialog.
        ASSERT_TRUE(entry->isEnabled()) << id;
        entry->trigger();
        EXPECT_EQ(platform::findTask(id)->EndCount(), 1) << id;
    }
    // Must be fatal, because the next lines index both entries.
    ASSERT_EQ(dialogs.size(), 2U);
    EXPECT_EQ(dialogs[0], 1000U);
    // Either template is accepted for the prefix groups; the message prints the one that came.
    EXPECT_TRUE(dialogs[1] == 180U || dialogs[1] == 1280U) << dialogs[1];
}

// The open designs are found by name whatever the activation: also while another window of the
// application is the active one and the MDI area has no active child.
TEST_F(CommandsTest, OpenDesignsAreFoundWhateverTheActivation) {
    ASSERT_EQ(Start(), 1);
    // Asked before any design is open: the search must answer null and the check for modified
    // designs false, not fail on an empty frame.
    EXPECT_EQ(find_open_design_window("incs"), nullptr);
    EXPECT_FALSE(any_open_design_modified());
    ASSERT_EQ(DesignBuilder().Blank().Write("IncS"), 0);
    DesignWindow* incs = m_app->OpenDesignWindow(kOpenTask, "IncS", false);
    // No file is written for "Other"; unlike the other windows opened here, it is opened with true
    // as the last argument. Being opened second, it also keeps the search from succeeding just by
    // taking the latest window.
    DesignWindow* other = m_app->OpenDesignWindow(kOpenTask, "Other", true);
    ASSERT_TRUE(incs != nullptr && other != nullptr);

    // A separate top-level window draws the activation away from the main frame; the events must
    // be processed for that to take effect before the MDI area is told to have no active child.
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    ProcessEvents();
    Frame()->MdiArea()->setActiveSubWindow(nullptr);
    // Both conditions are asserted because the test depends on them: with a design still active, a
    // search that looked only at the active window could pass.
    ASSERT_EQ(Frame()->MdiArea()->activeSubWindow(), nullptr);
    ASSERT_NE(QApplication::activeWindow(), Frame());

    // The design was opened as "IncS" and is asked for as "incs", so capitals must not matter to
    // the search.
    DesignFrame* found = find_open_design_window("incs");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetDesignWindow(), incs);
    EXPECT_EQ(find_open_design_window("BalS"), nullptr);
    EXPECT_FALSE(any_open_design_modified());
    // Modifies the design that was not searched for, while none is active, so the answer can come
    // only from looking through all the open designs.
    other->SetModified();
    EXPECT_TRUE(any_open_design_modified());
}

} // namespace
