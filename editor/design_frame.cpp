/*
 * Manages the frame around a design window: the states of its commands, the ruler, the tool bar
 * for assigning totals, and the question about unsaved changes on closing. The add and percent
 * switches live here as two flags; clicks and keys change the flags, and UpdateSwitchStates then
 * copies them to the tool bar through the same update handlers that serve the commands. InitFrame
 * supplies the design window, and until then the methods that use it test for null. The ruler and
 * the tool bar can also be absent, so their users test for them too.
 */
#include "editor/design_frame.h"

#include <string>

#include <QAction>
#include <QCloseEvent>

#include "app/design_files.h"
#include "editor/design_window.h"
#include "editor/header_footer_window.h"
#include "editor/instr.h"
#include "editor/ruler_bar.h"
#include "editor/total_tool_bar.h"
#include "gl/account_keys.h"
#include "platform/core/message_box.h"
#include "platform/ui/kv_button.h"

namespace {

constexpr unsigned kPlus = '+';
constexpr unsigned kMinus = '-';
constexpr unsigned kPercentSign = '%';

} // namespace

DesignFrame::DesignFrame(QWidget* parent) : kvMDIChildFrame(parent) {
    RegisterHandlers();
}

DesignFrame::~DesignFrame() = default;

void DesignFrame::RegisterHandlers() {
    // Add and Subtract show one flag from opposite sides, so exactly one of them is checked at a
    // time.
    UpdateHandlers().Add(TotalToolBar::kAddId, [this](kvCommandState& state) { state.checked = m_add; });
    UpdateHandlers().Add(TotalToolBar::kSubtractId,
                         [this](kvCommandState& state) { state.checked = !m_add; });
    UpdateHandlers().Add(TotalToolBar::kPercentId,
                         [this](kvCommandState& state) { state.checked = m_percent; });
    UpdateHandlers().Add(TotalToolBar::kCloseId, [](kvCommandState& state) { state.enabled = true; });
    UpdateHandlers().Add(kRulerId, [this](kvCommandState& state) {
        state.enabled = true;
        state.checked = m_rulerVisible;
    });
    UpdateHandlers().Add(kEntityComparisonId, [this](kvCommandState& state) {
        // Comparing entities needs at least one account prefix; the check mark is set
        // independently of that.
        state.enabled = number_of_prefixes() >= 1;
        state.checked = m_designWindow != nullptr && m_designWindow->IsEntityComparison();
    });
    for (unsigned short id : {kBoldId, kItalicId, kUnderlineId}) {
        UpdateHandlers().Add(id, [this, id](kvCommandState& state) { OnUpdateFontChar(id, state); });
    }
    CommandHandlers().Add(kRulerId, [this] { OnViewRuler(); });
}

// Whether the command is enabled comes from the window, but its check mark comes from the current
// line. Without a line it is unchecked.
void DesignFrame::OnUpdateFontChar(unsigned short id, kvCommandState& state) const {
    const Instr* line = m_designWindow != nullptr ? m_designWindow->CurrentLine() : nullptr;
    state.enabled = m_designWindow != nullptr && m_designWindow->CanToggleFontChar();
    state.checked = false;
    if (line != nullptr) {
        state.checked = id == kBoldId ? line->IsBold(*m_designWindow)
                                      : (id == kItalicId ? line->IsItalic(*m_designWindow)
                                                         : line->IsUnderline(*m_designWindow));
    }
}

void DesignFrame::InitFrame(DesignWindow* document, bool rulerVisible) {
    m_designWindow = document;
    m_rulerVisible = rulerVisible;
    // A second call replaces the window and the flag but keeps the existing ruler. If Create
    // fails, the ruler is deleted and m_ruler stays null, which the other ruler methods accept.
    if (m_ruler == nullptr) {
        auto* ruler = new RulerBar(this);
        if (ruler->Create(this, rulerVisible, kRulerId)) {
            m_ruler = ruler;
        } else {
            delete ruler;
        }
    }
}

void DesignFrame::SetRulerVisible(bool visible) {
    m_rulerVisible = visible;
    if (m_ruler != nullptr) {
        m_ruler->setVisible(visible);
        RecalcLayout();
    }
}

void DesignFrame::OnViewRuler() {
    SetRulerVisible(!m_rulerVisible);
}

// True means that the frame must stay open: the user cancelled, or the save did not succeed. No
// changes, or the answer No, give false.
bool DesignFrame::QuerySaveChanges() {
    if (m_designWindow == nullptr || !m_designWindow->IsModified()) {
        return false;
    }
    std::string name = m_designWindow->GetDesignName();
    if (name.empty()) {
        name = GetWindowText();
        // An unnamed design is called by its window title without the trailing asterisk. A title
        // that is just an asterisk is kept, so that the question still names something.
        if (name.size() > 1 && name.back() == '*') {
            name.pop_back();
        }
    }
    const int answer =
        AfxMessageBox("Do you want to save changes to " + name + "?", MB_YESNOCANCEL | MB_ICONEXCLAMATION);
    if (answer == IDCANCEL) {
        return true;
    }
    if (answer != IDYES) {
        return false;
    }
    // Yes saves the design as File > Save does, for this frame. A save that fails or that the user
    // cancels counts as Cancel, so that the frame stays open with its changes.
    return !save_design_frame(this);
}

void DesignFrame::closeEvent(QCloseEvent* event) {
    if (QuerySaveChanges()) {
        event->ignore();
        return;
    }
    // The base class can still refuse the close, which is why the event is tested again before the
    // lines are handed back.
    kvMDIChildFrame::closeEvent(event);
    // A header or footer hands its lines back now, before anything else can close its design.
    if (event->isAccepted()) {
        if (auto* child = dynamic_cast<HeaderFooterWindow*>(m_designWindow)) {
            child->HandBack();
        }
    }
}

void DesignFrame::SetAssignTotalMode(bool on) {
    if (on) {
        // Each entry into the mode starts with adding and no percentage, even when the tool bar is
        // already there.
        m_add = true;
        m_percent = false;
        if (m_toolBar == nullptr) {
            m_toolBar = new TotalToolBar(this);
            for (unsigned short id :
                 {TotalToolBar::kAddId, TotalToolBar::kSubtractId, TotalToolBar::kPercentId}) {
                QAction* action = m_toolBar->SwitchAction(id);
                // Qt emits triggered for a user's action but not for setChecked, so
                // UpdateSwitchStates can set the checks without coming back here and flipping the
                // flags again.
                connect(action, &QAction::triggered, this, [this, id] {
                    if (id == TotalToolBar::kPercentId) {
                        OnPercent();
                    } else if (id == TotalToolBar::kAddId) {
                        OnAdd();
                    } else {
                        OnSubtract();
                    }
                });
            }
            connect(m_toolBar->CloseButton(), &QPushButton::clicked, this, &DesignFrame::OnCloseAssign);
            // The tool bar sits at the top of the frame, above the ruler.
            InsertBar(0, m_toolBar);
            m_toolBar->show();
        }
        UpdateSwitchStates();
    } else if (m_toolBar != nullptr) {
        // The bar may be going from its own Close button's click: it is deleted once that is over.
        RemoveBar(m_toolBar);
        m_toolBar->hide();
        m_toolBar->deleteLater();
        // Cleared at once, although the deletion is still pending, so that UpdateSwitchStates and
        // SetAssignLabel skip the old bar and a new entry into the mode builds another.
        m_toolBar = nullptr;
    }
    RecalcLayout();
}

void DesignFrame::SetAssignLabel(bool cell) {
    if (m_toolBar != nullptr) {
        m_toolBar->SetLabelText(cell ? "Assign to total cell" : "Assign to entire total");
    }
}

// Plus and minus both flip the same flag instead of choosing a side: either key pressed while
// adding switches to subtracting, and pressed again switches back. Other characters leave the
// switches alone.
void DesignFrame::OnAssignKey(unsigned character) {
    if (character == kPlus || character == kMinus) {
        m_add = !m_add;
    } else if (character == kPercentSign) {
        m_percent = !m_percent;
    } else {
        return;
    }
    UpdateSwitchStates();
}

void DesignFrame::OnAdd() {
    // A click changes the check of the clicked action alone; the update that follows brings Add
    // and Subtract back into step with the flag.
    m_add = !m_add;
    UpdateSwitchStates();
}

void DesignFrame::OnSubtract() {
    OnAdd();
}

void DesignFrame::OnPercent() {
    m_percent = !m_percent;
    UpdateSwitchStates();
}

void DesignFrame::OnCloseAssign() {
    // The request goes to the window, which runs the assignment; the frame's own flags and tool
    // bar are not touched here.
    if (m_designWindow != nullptr) {
        m_designWindow->ExitAssignTotal();
    }
}

void DesignFrame::UpdateSwitchStates() {
    if (m_toolBar == nullptr) {
        return;
    }
    for (unsigned short id : {TotalToolBar::kAddId, TotalToolBar::kSubtractId, TotalToolBar::kPercentId}) {
        kvCommandState state;
        // Running the registered handlers keeps the tool bar and the command states on one source,
        // the flags.
        UpdateCommand(id, state);
        m_toolBar->SwitchAction(id)->setChecked(state.checked);
    }
}

void DesignFrame::SyncRuler() {
    if (m_ruler != nullptr) {
        m_ruler->SyncScroll();
    }
}

void DesignFrame::InvalidateRuler() {
    if (m_ruler != nullptr) {
        m_ruler->update();
    }
}

void DesignFrame::OnIdleUpdate() {
    if (m_ruler != nullptr) {
        m_ruler->OnUpdateCmdUI();
    }
    // Does nothing while no totals are being assigned, because there is no tool bar then.
    UpdateSwitchStates();
}
