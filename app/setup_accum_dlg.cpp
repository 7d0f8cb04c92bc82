/*
 * Edits the accumulators of one file, which are held in memory as a sorted list with a current
 * position. ShowCurrent copies the current accumulator into the controls and the range grid, and
 * SaveAccumulator takes the edits back and writes the whole list. Creating, copying, deleting and
 * moving change the list or the position and then show the result. The run function at the end
 * checks that the account checks are set, opens the GL master file, builds the dialog and runs it
 * if the accumulator file could be read.
 */
#include "app/setup_accum_dlg.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/accum_range_grid.h"
#include "app/copy_accum_dlg.h"
#include "gl/glm_data_file.h"
#include "model/accumulator_collection.h"
#include "platform/core/command_log.h"
#include "platform/core/message_box.h"
#include "platform/core/text.h"
#include "platform/ui/kv_bitmap_button.h"
#include "platform/ui/kv_combo_box.h"
#include "platform/ui/kv_dialog_unit.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/wait_cursor.h"

namespace {

// Layout measures, in dialog units.
constexpr int kMargin = 7;
constexpr int kGap = 4;
constexpr int kLabelWidth = 70;
constexpr int kNameWidth = 150;
constexpr int kDescriptionWidth = 240;
constexpr int kFieldHeight = 12;
constexpr int kArrowWidth = 16;
constexpr int kArrowHeight = 14;
constexpr int kGridWidth = 350;
constexpr int kGridHeight = 120;
constexpr int kButtonWidth = 50;
constexpr int kWideButtonWidth = 60;
constexpr int kButtonHeight = 14;

// The GL master file is opened for reading, shared.
constexpr kvioFile::OpenMode kGlmOpenMode = kvioFile::ReadOnly;
constexpr kvioFile::ShareMode kGlmShareMode = kvioFile::Shared;

// Not owned here. It stays null until it is set, and run_setup_accum_dialog opens no dialog while
// it is null.
AccumRangeAccountChecks* g_checks = nullptr;

bool is_readable_status(short status) {
    // A file that does not exist yet counts as readable: the dialog then starts with an empty
    // list.
    return status == AccumulatorCollection::kAccumOk || status == AccumulatorCollection::kAccumNoFile;
}

// Puts the name in as plain text in place of the first "%s", so a percent sign within a name is
// not taken for a format. A text without "%s" comes back unchanged.
std::string with_name(const char* format, const std::string& name) {
    std::string text(format);
    const std::size_t at = text.find("%s");
    if (at != std::string::npos) {
        text.replace(at, 2, name);
    }
    return text;
}

} // namespace

void set_accum_range_account_checks(AccumRangeAccountChecks* checks) {
    // Just the pointer is kept, so the object must outlive the dialogs that are given it.
    g_checks = checks;
}

AccumRangeAccountChecks* accum_range_account_checks() {
    return g_checks;
}

// The accumulator collection is constructed here, and FileStatus tells how that went. The grid is
// not made before OnInitDialog, which is why other methods test it for null.
SetUpAccumDlg::SetUpAccumDlg(QWidget* parent, unsigned templateId, GlmDataFile* glm,
                             AccumRangeAccountChecks* checks)
    : kvDialog(templateId, parent), m_glm(glm), m_checks(checks),
      m_accums(std::make_unique<AccumulatorCollection>()) {
    SetWindowText("Set Up Accumulators");
    BuildControls();
}

// The grid goes before the collection whose current accumulator it shows.
SetUpAccumDlg::~SetUpAccumDlg() {
    m_grid.reset();
    m_accums.reset();
}

void SetUpAccumDlg::BuildControls() {
    auto* nameLabel = new QLabel(QStringLiteral("&Accumulator Name:"), this);
    m_name = AddControl(kIdName, new kvComboBox(kvComboBox::Style::DropDown, true, this));
    nameLabel->setBuddy(m_name);
    m_previous = AddControl(kIdPrevious, new kvBitmapButton(this));
    m_next = AddControl(kIdNext, new kvBitmapButton(this));
    auto* descriptionLabel =
        AddControl(kIdDescriptionLabel, new QLabel(QStringLiteral("&Description:"), this));
    m_description = AddControl(kIdDescription, new QLineEdit(this));
    descriptionLabel->setBuddy(m_description);
    // The range grid's window takes this placeholder's place when the grid is made.
    QWidget* placeholder = AddControl(kIdGrid, new QWidget(this));
    QPushButton* list = AddButton(kIdList, "&List");
    QPushButton* deleteRange = AddButton(kIdDeleteRange, "Delete &Range");
    QPushButton* save = AddButton(kIdSave, "&Save");
    // Enter in the dialog presses Save.
    save->setDefault(true);
    QPushButton* close = AddButton(kIdClose, "&Close");
    QPushButton* copy = AddButton(kIdCopy, "Co&py");
    QPushButton* remove = AddButton(kIdDelete, "Dele&te");
    QPushButton* help = AddButton(IDHELP, "&Help");

    // Leaving the name box settles a typed name: it selects the accumulator of that name or adds a
    // new one.
    MapKillFocus(kIdName, [this](int newFocusId) { NewAccumulator(newFocusId); });
    MapSelChange(kIdName, [this] { OnNameSelected(); });
    MapClicked(kIdList, [this] { OnList(); });
    MapClicked(kIdDeleteRange, [this] { OnDeleteRange(); });
    MapClicked(kIdPrevious, [this] { OnPrevious(); });
    MapClicked(kIdNext, [this] { OnNext(); });
    MapClicked(kIdSave, [this] { OnSave(); });
    MapClicked(kIdClose, [this] { OnCloseButton(); });
    MapClicked(kIdCopy, [this] { CopyAccumulator(); });
    MapClicked(kIdDelete, [this] { DeleteAccumulator(); });

    const kvDialogUnit du(*this);
    auto* main = new QHBoxLayout(this);
    main->setContentsMargins(du.X(kMargin), du.Y(kMargin), du.X(kMargin), du.Y(kMargin));
    main->setSpacing(du.X(kMargin));

    auto* left = new QVBoxLayout;
    left->setSpacing(du.Y(kGap));
    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(du.X(kGap));
    fields->setVerticalSpacing(du.Y(kGap));
    nameLabel->setFixedWidth(du.X(kLabelWidth));
    fields->addWidget(nameLabel, 0, 0);
    m_name->setFixedSize(du.Size(kNameWidth, kFieldHeight));
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(du.X(kGap));
    nameRow->addWidget(m_name);
    for (kvBitmapButton* arrow : {m_previous, m_next}) {
        arrow->setFixedSize(du.Size(kArrowWidth, kArrowHeight));
        nameRow->addWidget(arrow);
    }
    nameRow->addStretch(1);
    fields->addLayout(nameRow, 0, 1);
    fields->addWidget(descriptionLabel, 1, 0);
    m_description->setFixedSize(du.Size(kDescriptionWidth, kFieldHeight));
    fields->addWidget(m_description, 1, 1, Qt::AlignLeft);
    left->addLayout(fields);
    placeholder->setMinimumSize(du.Size(kGridWidth, kGridHeight));
    left->addWidget(placeholder, 1);
    auto* gridButtons = new QHBoxLayout;
    gridButtons->setSpacing(du.X(kGap));
    list->setFixedSize(du.Size(kButtonWidth, kButtonHeight));
    deleteRange->setFixedSize(du.Size(kWideButtonWidth, kButtonHeight));
    gridButtons->addWidget(list);
    gridButtons->addWidget(deleteRange);
    gridButtons->addStretch(1);
    left->addLayout(gridButtons);
    main->addLayout(left, 1);

    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(du.Y(kGap));
    for (QPushButton* button : {save, close, copy, remove, help}) {
        button->setFixedSize(du.Size(kButtonWidth, kButtonHeight));
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    main->addLayout(buttons);
    main->activate();

    // The tab order follows the layout: name, arrows, description, grid, the grid's buttons, then
    // the dialog's.
    QWidget::setTabOrder(m_name, m_previous);
    // Qt orders just the two widgets of a call, so each call starts with the widget the last one
    // ended with. A new control has to be put into this chain at its place.
    QWidget::setTabOrder(m_previous, m_next);
    QWidget::setTabOrder(m_next, m_description);
    QWidget::setTabOrder(m_description, placeholder);
    QWidget::setTabOrder(placeholder, list);
    QWidget::setTabOrder(list, deleteRange);
    QWidget::setTabOrder(deleteRange, save);
    QWidget::setTabOrder(save, close);
    QWidget::setTabOrder(close, copy);
    QWidget::setTabOrder(copy, remove);
    QWidget::setTabOrder(remove, help);
}

short SetUpAccumDlg::FileStatus() const {
    return m_accums->GetConstructorStatus();
}

bool SetUpAccumDlg::OnInitDialog() {
    kvDialog::OnInitDialog();
    FillNameList();
    // The grid gets plain pointers to the GL file and the collection, so both must outlive it. It
    // has to exist before ShowCurrent, which loads the ranges into it.
    m_grid = std::make_unique<AccumRangeGrid>(this, m_glm, m_accums.get(), m_checks);
    m_previous->LoadBitmaps("ZVMOVELEFT", "ZVMOVELEFTD", "ZVMOVELEFTX");
    m_next->LoadBitmaps("ZVMOVERIGHT", "ZVMOVERTD", "ZVMOVERTX");
    ShowCurrent();
    CenterWindow();
    m_name->setFocus(Qt::OtherFocusReason);
    // By the convention of MFC's OnInitDialog, false says that the focus has been set here and is
    // to be left alone.
    return false;
}

bool SetUpAccumDlg::HasAccumulators() const {
    return !m_accums->m_accumulators.empty();
}

Accumulator& SetUpAccumDlg::Current() const {
    // The position is followed without a test, so callers must have made sure with HasAccumulators
    // that the list is not empty.
    return **m_accums->GetCurrentAccumIter();
}

std::string SetUpAccumDlg::DescriptionText() const {
    return platform::fromQt(m_description->text());
}

void SetUpAccumDlg::FillNameList() {
    // After a failed read there is no list to show, and the combo box is left as it is.
    if (!is_readable_status(FileStatus())) {
        return;
    }
    m_name->ResetContent();
    for (const auto& accum : m_accums->m_accumulators) {
        m_name->AddString(accum->GetAccumName());
    }
    if (!HasAccumulators()) {
        m_name->SetCurSel(-1);
        m_currentName.clear();
        return;
    }
    // NewAccumulator compares against this name to tell whether the user typed a different one.
    m_currentName = Current().GetAccumName();
    // The entry is found by its text, so the order of the combo box need not match that of the
    // list.
    m_name->SetCurSel(m_name->FindStringExact(-1, m_currentName));
}

void SetUpAccumDlg::EnableEditing(bool enable) {
    // The name box, Close and Help are left out: with an empty list the user must still be able to
    // type the first name or leave.
    for (const int id :
         {kIdDelete, kIdCopy, kIdSave, kIdList, kIdDeleteRange, kIdDescriptionLabel, kIdDescription}) {
        EnableDlgItem(id, enable);
    }
    // The grid may not have been made yet.
    if (m_grid != nullptr) {
        if (enable) {
            m_grid->Enable();
        } else {
            m_grid->Disable();
        }
    }
}

void SetUpAccumDlg::ShowCurrent() {
    const bool any = HasAccumulators();
    // An empty list is shown as an empty name and description, and its current position is not
    // touched.
    const std::string name = any ? Current().GetAccumName() : std::string();
    m_name->SetCurSel(m_name->FindStringExact(-1, name));
    m_currentName = name;
    EnableEditing(any);
    // The test for an empty list comes first, so the position is asked about only when there is
    // one.
    m_previous->setEnabled(any && !m_accums->CurrentIsFirst());
    m_next->setEnabled(any && !m_accums->CurrentIsLast());
    m_description->setText(platform::toQt(any ? Current().GetAccumDesc() : std::string()));
    if (m_grid != nullptr) {
        // The grid reads the ranges of the current accumulator anew, so the position must be set
        // before this method is called.
        m_grid->Reload();
    }
    SetModified(false);
}

// Places the accumulator before the first one that is not less than it: B goes between A and C,
// and index 1 is returned. The insertion can invalidate the collection's current position, which
// must be set again afterwards.
std::size_t SetUpAccumDlg::InsertSorted(std::unique_ptr<Accumulator> accum) {
    auto& list = m_accums->m_accumulators;
    const auto at =
        std::find_if(list.begin(), list.end(),
                     [&accum](const std::unique_ptr<Accumulator>& each) { return !(*each < *accum); });
    return static_cast<std::size_t>(std::distance(list.begin(), list.insert(at, std::move(accum))));
}

void SetUpAccumDlg::SelectAccumulator(const std::string& name) {
    auto& list = m_accums->m_accumulators;
    // The probe carries just a name, so that the list's own ordering can be used for the search.
    // This relies on the list being sorted.
    const Accumulator probe(name, "");
    auto at = std::find_if(list.begin(), list.end(),
                           [&probe](const std::unique_ptr<Accumulator>& each) { return !(*each < probe); });
    // A name that is not there lands on its successor, or on the last accumulator when it would
    // come after them all: with A and C, both B and D select C. An empty list leaves the position
    // alone.
    if (at == list.end() && !list.empty()) {
        at = std::prev(list.end());
    }
    if (at != list.end()) {
        m_accums->SetCurrentAccumIter(at);
    }
}

void SetUpAccumDlg::NewAccumulator(int newFocusId) {
    // Opening the combo's own list is no loss of the focus.
    if (m_name->view() != nullptr && m_name->view()->isVisible()) {
        return;
    }
    // Going to Close drops a typed name if there are accumulators. The second test stops the
    // message boxes below, which take the focus from the combo box, from starting this handler
    // again.
    if ((HasAccumulators() && newFocusId == kIdClose) || m_prompting) {
        return;
    }
    std::string text = m_name->GetWindowText();
    if (text.empty()) {
        // An empty name is a mistake only when there are accumulators. ShowCurrent then puts the
        // current name back into the box.
        if (HasAccumulators()) {
            m_prompting = true;
            AfxMessageBox("Enter an accumulator name.", MB_OK | MB_ICONEXCLAMATION);
            m_prompting = false;
            m_name->setFocus(Qt::OtherFocusReason);
        }
        ShowCurrent();
        return;
    }
    strip_char(text, 2, ' ');
    // Nothing to do for an unchanged name. Showing the accumulator again would overwrite edits not
    // yet saved.
    if (text == m_currentName) {
        return;
    }
    if (m_name->FindStringExact(-1, text) == CB_ERR) {
        // A name of blanks passes the first test for empty text and is caught here after the
        // stripping. With no accumulators it has returned above already, since m_currentName is
        // empty too.
        if (text.empty()) {
            // A box takes the focus from the combo: its loss must not ask again.
            m_prompting = true;
            AfxMessageBox("An accumulator must have a non-blank name.  Enter an accumulator name.");
            m_prompting = false;
            m_name->setFocus(Qt::OtherFocusReason);
            return;
        }
        m_name->AddString(text);
        // The new accumulator exists in memory only; it reaches the file with the next write of
        // the list.
        InsertSorted(std::make_unique<Accumulator>(text, ""));
    }
    // Needed for a found name and a new one alike: the first has to become current, and the second
    // may have shifted the list under the old position.
    SelectAccumulator(text);
    ShowCurrent();
    m_description->setEnabled(true);
    m_description->setFocus(Qt::OtherFocusReason);
}

void SetUpAccumDlg::OnNameSelected() {
    const int index = m_name->GetCurSel();
    // Without a selected entry there is no name to look up.
    if (index == CB_ERR) {
        return;
    }
    SelectAccumulator(m_name->GetLBText(index));
    ShowCurrent();
}

// Callers make sure that there is a current accumulator and have the rows validated first. The
// result is also true when the user chose to delete an empty accumulator instead of saving it.
bool SetUpAccumDlg::SaveAccumulator() {
    const kvWaitCursor wait;
    if (m_grid->IsEmpty()) {
        const int answer =
            AfxMessageBox(std::string("Accumulators must have at least one account range. ") +
                              "Instead of saving an empty accumulator, would you rather delete it?",
                          MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
        // After a No the accumulator stays current and unsaved, and false keeps the caller from
        // moving on or closing.
        if (answer != IDYES) {
            return false;
        }
        RemoveCurrent();
        return true;
    }
    // The description and the ranges go into the accumulator in memory first, because the write
    // below takes the whole collection from there.
    Current().SetAccumDesc(DescriptionText());
    m_grid->CommitRanges();
    const short status = m_accums->WriteOutAccums();
    if (status != AccumulatorCollection::kAccumOk) {
        accum_file_error(status);
        return false;
    }
    return true;
}

void SetUpAccumDlg::OnSave() {
    // Taking the focus from the name box settles a typed name before anything is saved.
    TakeFocus(kIdSave);
    if (!HasAccumulators() || m_grid == nullptr) {
        return;
    }
    // Rows that fail the check must not be committed, so the validation comes first and stops the
    // save.
    if (m_grid->ValidateRows() && SaveAccumulator()) {
        ShowCurrent();
    }
}

void SetUpAccumDlg::Move(int step) {
    if (!HasAccumulators() || m_grid == nullptr || !m_grid->ValidateRows()) {
        return;
    }
    auto& list = m_accums->m_accumulators;
    // Remembered as a number because the save may erase the current accumulator, after which the
    // old position cannot be used.
    const std::ptrdiff_t from = m_accums->GetCurrentAccumIter() - list.begin();
    // Cleared first, since an earlier deletion may have left it set.
    m_removed = false;
    if (HasChanges() && !SaveAccumulator()) {
        return;
    }
    if (m_removed) {
        // The save deleted the empty accumulator instead: Previous goes to the one before it, Next
        // to the one that followed it (a plain step from the new position would pass one over).
        if (!list.empty()) {
            // With A, B, C and D, a removed C has from = 2 and leaves A, B and D. Previous goes to
            // 1, which is B, and Next to 2, which is D. If A was removed, Previous gives -1 and is
            // held at 0.
            const std::ptrdiff_t last = static_cast<std::ptrdiff_t>(list.size()) - 1;
            m_accums->SetCurrentAccumIter(list.begin() +
                                          std::clamp<std::ptrdiff_t>(step < 0 ? from - 1 : from, 0, last));
        }
    } else if (step < 0 && !m_accums->CurrentIsFirst()) {
        // At either end the position stays where it is, and ShowCurrent simply shows the saved
        // accumulator again.
        m_accums->DecCurrentAccumIter();
    } else if (step > 0 && !m_accums->CurrentIsLast()) {
        m_accums->IncCurrentAccumIter();
    }
    ShowCurrent();
}

void SetUpAccumDlg::OnPrevious() {
    Move(-1);
}

void SetUpAccumDlg::OnNext() {
    Move(+1);
}

void SetUpAccumDlg::OnList() {
    if (m_grid != nullptr) {
        m_grid->OnList();
    }
}

void SetUpAccumDlg::OnDeleteRange() {
    if (m_grid != nullptr) {
        m_grid->DeleteRange();
    }
}

bool SetUpAccumDlg::HasChanges() {
    if (!HasAccumulators() || m_grid == nullptr) {
        return false;
    }
    return !platform::equalsNoCase(DescriptionText(), Current().GetAccumDesc()) || m_grid->IsChanged();
}

bool SetUpAccumDlg::IsModified() {
    if (!HasAccumulators() || m_grid == nullptr) {
        return false;
    }
    // The description is compared with case, so changing "cash" to "Cash" counts as a modification
    // when copying or closing.
    return DescriptionText() != Current().GetAccumDesc() || !RangesUnchanged();
}

bool SetUpAccumDlg::RangesUnchanged() {
    return !m_grid->IsChanged();
}

void SetUpAccumDlg::DeleteAccumulator() {
    TakeFocus(kIdDelete);
    if (!HasAccumulators()) {
        return;
    }
    const int answer =
        AfxMessageBox(with_name("Are you sure you want to delete accumulator %s?", m_name->GetWindowText()),
                      MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2);
    if (answer != IDYES) {
        return;
    }
    RemoveCurrent();
    // ShowCurrent disables the Delete button, which has the focus, once the list is empty. The
    // focus goes to the name box first, where the next accumulator can be typed.
    if (!HasAccumulators()) {
        m_name->setFocus(Qt::OtherFocusReason);
    }
    ShowCurrent();
}

void SetUpAccumDlg::RemoveCurrent() {
    auto& list = m_accums->m_accumulators;
    const auto at = m_accums->GetCurrentAccumIter();
    // Asked before the erase, while the position is still valid.
    const bool wasLast = m_accums->CurrentIsLast();
    const auto next = list.erase(at);
    if (!list.empty()) {
        // After B is erased from A, B and C, C becomes current. After C is erased there is no
        // successor, so the position steps back to the last one left.
        m_accums->SetCurrentAccumIter(wasLast ? std::prev(list.end()) : next);
    } else {
        // The position now is the end of an empty list, so Current must not be called until an
        // accumulator is added.
        m_accums->SetCurrentAccumIter(list.begin());
    }
    // Tells Move that the save turned into a removal, so that it does not step once more from the
    // new position.
    m_removed = true;
    // A removal is written to the file at once, without waiting for Save.
    const short status = m_accums->WriteOutAccums();
    if (status != AccumulatorCollection::kAccumOk) {
        accum_file_error(status);
    }
    if (list.empty()) {
        m_name->ResetContent();
    } else {
        FillNameList();
    }
}

void SetUpAccumDlg::CopyAccumulator() {
    TakeFocus(kIdCopy);
    if (!HasAccumulators()) {
        return;
    }
    // The copy is made from the accumulator in memory, which does not have the edits still in the
    // controls.
    if (IsModified()) {
        AfxMessageBox("Save changes to this accumulator before copying it.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CopyAccumDlg dialog(this, CopyAccumDlg::kTemplateId);
    // An empty new name is treated like a cancelled dialog.
    if (dialog.DoModal() != IDOK || dialog.NewName().empty()) {
        return;
    }
    const std::string& name = dialog.NewName();
    auto copy = std::make_unique<Accumulator>(Current());
    copy->SetAccumName(name);
    auto& list = m_accums->m_accumulators;
    const auto existing =
        std::find_if(list.begin(), list.end(), [&name](const std::unique_ptr<Accumulator>& each) {
            // Names are matched without case, so copying to "cash" offers to replace "Cash", and
            // after a Yes the entry carries the new spelling.
            return platform::equalsNoCase(each->GetAccumName(), name);
        });
    if (existing != list.end()) {
        const int answer =
            AfxMessageBox(with_name("The accumulator %s already exists.  Do you want to replace it?", name),
                          MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2);
        if (answer != IDYES) {
            return;
        }
        // The copy was taken first, so replacing the current accumulator itself loses nothing.
        *existing = std::move(copy);
        // Replacing the element moves nothing in the list, so the found position still holds.
        m_accums->SetCurrentAccumIter(existing);
    } else {
        m_accums->SetCurrentAccumIter(list.begin() +
                                      static_cast<std::ptrdiff_t>(InsertSorted(std::move(copy))));
    }
    const short status = m_accums->WriteOutAccums();
    if (status != AccumulatorCollection::kAccumOk) {
        accum_file_error(status);
    }
    // The names have changed, so the combo box is filled again before the current accumulator is
    // shown.
    FillNameList();
    ShowCurrent();
}

// Returns whether the dialog may close. Yes needs valid rows and a successful save, No gives the
// edits up, and Cancel keeps the dialog open.
bool SetUpAccumDlg::QueryClose() {
    if (!HasAccumulators() || !IsModified()) {
        return true;
    }
    const int answer = AfxMessageBox("Do you want to save changes to this Accumulator?",
                                     MB_YESNOCANCEL | MB_ICONEXCLAMATION);
    if (answer == IDYES) {
        return m_grid->ValidateRows() && SaveAccumulator();
    }
    return answer == IDNO;
}

void SetUpAccumDlg::OnCloseButton() {
    // Moves the focus to Close first; NewAccumulator ignores that change when there are
    // accumulators, so no name is asked for on the way out.
    TakeFocus(kIdClose);
    // A failed save has cancelled the dialog already.
    if (QueryClose() && IsRunning()) {
        EndDialog(IDOK);
    }
}

void SetUpAccumDlg::OnClose() {
    // QueryClose can return true for a dialog that has already ended: an empty accumulator deleted
    // instead of saved counts as done even if its write failed and closed the dialog. Ending it a
    // second time is avoided here.
    if (QueryClose() && IsRunning()) {
        EndDialog(IDCANCEL);
    }
}

void SetUpAccumDlg::OnCancel() {
    // A cancel by the user asks about unsaved changes like closing the window. accum_file_error
    // calls the base class directly to get past this question.
    OnClose();
}

void SetUpAccumDlg::accum_file_error(short status) {
    const char* text = nullptr;
    switch (status) {
    case AccumulatorCollection::kAccumNoFile:
        // A missing file is no failure, so there is no message and the dialog stays open.
        return;
    case AccumulatorCollection::kAccumCannotOpenForWrite:
    case AccumulatorCollection::kAccumCannotWrite:
        text = "Unable to write the accumulator file.";
        break;
    case AccumulatorCollection::kAccumCannotOpenForRead:
    case AccumulatorCollection::kAccumCannotRead:
        text = "Unable to read the accumulator file.";
        break;
    case AccumulatorCollection::kAccumInUse:
        text = "Unable to write because the accumulator file is in use by another process.";
        break;
    case AccumulatorCollection::kAccumLevelChanged:
        text =
            "Another process has modified the accumulator file while you were making changes to it. In order "
            "not to lose information, you will have to redo your changes.";
        break;
    default:
        text = "An unknown error occurred while reading or writing the accumulator file.";
        break;
    }
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    // The failure closes the dialog: this is no close by the user, so nothing is asked.
    kvDialog::OnCancel();
}

void run_setup_accum_dialog(QWidget* parent, unsigned dialogId, unsigned short commandId) {
    AccumRangeAccountChecks* checks = accum_range_account_checks();
    if (checks == nullptr) {
        x_log(
            commandId,
            "Set Up Accumulators is not available yet: the account checks of its range grid are not built.");
        return;
    }
    // Declared in this order so that an early return, too, destroys the dialog before the GL file
    // it points to.
    std::unique_ptr<GlmDataFile> glm;
    std::unique_ptr<SetUpAccumDlg> dialog;
    {
        // Only the reading waits: the dialog itself shows the ordinary cursor.
        const kvWaitCursor wait;
        glm = std::make_unique<GlmDataFile>(static_cast<short>(commandId), kGlmOpenMode, kGlmShareMode);
        // Returns without a message of its own when the GL master file did not open.
        if (glm->getConstructorStatus() != GlmDataFile::kOpened) {
            return;
        }
        // Built inside this block because its constructor creates the accumulator collection,
        // which belongs to the wait.
        dialog = std::make_unique<SetUpAccumDlg>(parent, dialogId, glm.get(), checks);
    }
    // The dialog runs only when the list was read or there is no file yet. In the other cases a
    // message is shown, so that an unread list cannot be edited and written back.
    switch (dialog->FileStatus()) {
    case AccumulatorCollection::kAccumOk:
    case AccumulatorCollection::kAccumNoFile:
        dialog->DoModal();
        break;
    case AccumulatorCollection::kAccumCannotOpenForRead:
    case AccumulatorCollection::kAccumCannotRead:
        AfxMessageBox("Unable to read the accumulator file.", MB_OK | MB_ICONEXCLAMATION);
        break;
    case AccumulatorCollection::kAccumInUse:
        AfxMessageBox("Accumulator file is in use.", MB_OK | MB_ICONEXCLAMATION);
        break;
    default:
        AfxMessageBox("An unexpected error occurred while creating the Set Up Accumulators dialog.",
                      MB_OK | MB_ICONEXCLAMATION);
        break;
    }
    // The dialog goes before the GL master file it reads.
    dialog.reset();
    glm.reset();
}
