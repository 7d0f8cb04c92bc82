#pragma once

#include <memory>
#include <string>

#include "platform/ui/kv_dialog.h"

class Accumulator;
class AccumRangeAccountChecks;
class AccumRangeGrid;
class AccumulatorCollection;
class GlmDataFile;
class QLineEdit;
class QWidget;
class kvBitmapButton;
class kvComboBox;

// Set Up Accumulators: the accumulators of the company's accumulators file one at a time (name,
// description and account ranges), created by typing a new name, saved, copied and deleted. The
// file is read when the dialog is made and written whole after every save, copy and delete.
//
// The handlers are public so that the dialog's rules can be driven as the controls drive them.
class SetUpAccumDlg : public kvDialog {
    Q_OBJECT
public:
    static constexpr unsigned kTemplateId = 1070;
    enum ControlId : int {
        kIdName = 1010,
        kIdDescriptionLabel = 1020,
        kIdDescription = 1030,
        kIdCopy = 1040,
        kIdList = 1050,
        kIdDeleteRange = 1060,
        kIdDelete = 1070,
        kIdSave = 1080,
        kIdClose = 1090,
        kIdGrid = 1360,
        kIdPrevious = 5,
        kIdNext = 4,
    };

    // Reads the accumulators file. `glm` and `checks` stay the caller's; `checks` are the range
    // grid's account checks and choosers.
    SetUpAccumDlg(QWidget* parent, unsigned templateId, GlmDataFile* glm, AccumRangeAccountChecks* checks);
    ~SetUpAccumDlg() override;

    // The status of the read of the accumulators file (AccumulatorCollection's statuses).
    short FileStatus() const;

    bool OnInitDialog() override;
    // Escape and the window's close box: closed only when QueryClose agrees.
    void OnCancel() override;

    // The name combo lost the focus to the control `newFocusId`: a new name typed there makes a new
    // accumulator (not written until saved); a name of the list selects that accumulator.
    void NewAccumulator(int newFocusId);
    // An entry chosen in the name combo's list becomes current; unsaved edits are dropped.
    void OnNameSelected();
    void OnSave();
    void OnPrevious();
    void OnNext();
    void OnList();
    void OnDeleteRange();
    void DeleteAccumulator();
    void CopyAccumulator();
    void OnCloseButton();
    // The window's close box.
    void OnClose();
    // Whether the dialog may close: asks whether to save changes, and saves them on Yes.
    bool QueryClose();

    // Changes that a move to another accumulator saves: the description ignoring case, or the
    // ranges place by place.
    bool HasChanges();
    // Changes that closing and copying ask about: the description exactly, or the ranges.
    bool IsModified();
    bool RangesUnchanged();

    AccumulatorCollection& Accumulators() const { return *m_accums; }
    // Null before OnInitDialog.
    AccumRangeGrid* Grid() const { return m_grid.get(); }
    const std::string& CurrentName() const { return m_currentName; }

private:
    void BuildControls();
    void FillNameList();
    void ShowCurrent();
    void EnableEditing(bool enable);
    // Puts `accum` before the first accumulator not ordered before it; answers its place.
    std::size_t InsertSorted(std::unique_ptr<Accumulator> accum);
    // The accumulator named `name` (ignoring case), or the first one ordered after it, becomes
    // current.
    void SelectAccumulator(const std::string& name);
    // Saves the current accumulator into the file; an accumulator without ranges is deleted
    // instead when the user agrees. False when nothing was saved or deleted.
    bool SaveAccumulator();
    void RemoveCurrent();
    bool HasAccumulators() const;
    Accumulator& Current() const;
    std::string DescriptionText() const;
    // Moves to the previous (-1) or next (+1) accumulator after saving changes.
    void Move(int step);
    // Tells the user why the file could not be read or written and cancels the dialog, without
    // the close question (status 33, no file yet, tells nothing and keeps it open).
    void accum_file_error(short status);

    GlmDataFile* m_glm;
    AccumRangeAccountChecks* m_checks;
    std::unique_ptr<AccumulatorCollection> m_accums;
    std::unique_ptr<AccumRangeGrid> m_grid;
    std::string m_currentName;
    bool m_prompting = false;
    // Set by RemoveCurrent: the current position has left the accumulator that was current.
    bool m_removed = false;

    kvComboBox* m_name = nullptr;
    QLineEdit* m_description = nullptr;
    kvBitmapButton* m_previous = nullptr;
    kvBitmapButton* m_next = nullptr;
};

// Runs Set Up Accumulators over `parent` for the command `commandId`: opens the GL master file
// under the command id (nothing more happens when it cannot be opened), reads the accumulators
// file and runs the dialog, or tells the user why the file could not be read. The GL master file is
// closed again at the end.
void run_setup_accum_dialog(QWidget* parent, unsigned dialogId, unsigned short commandId);

// The account checks and choosers of the range grid (the account check of a cell, the row check,
// the account lister and the field chooser) belong to the design editor's range table, which
// installs them here when the program starts. Until they are installed the dialog cannot check a
// range, and run_setup_accum_dialog logs that and opens nothing. Not owned; null removes them.
void set_accum_range_account_checks(AccumRangeAccountChecks* checks);
AccumRangeAccountChecks* accum_range_account_checks();
