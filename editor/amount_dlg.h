#pragma once

#include <memory>
#include <string>

#include "platform/ui/kv_dialog.h"

class AcctRangeGrid;
class AmountInstr;
class DesignView;
class DesignWindow;
class IOAmountInstrClass;
class kvBitmapButton;
class kvComboBox;

// "Amount Options": the account ranges, summarizing or itemizing, title, indent, print test, reverse
// sign and font of an amount line. Opened on an amount line it edits that line and steps to the
// amount lines next to it. Opened without one (new mode) it makes amount lines one after another:
// every Save puts the edited line into the design before the window's current line (the
// placeholder) and starts a fresh one. The fresh line is the dialog's own until it is put into the
// design; one never put there goes with the dialog.
//
// The dialog ends with 1 after a close that saved, 2 otherwise.
class AmountDlg : public kvDialog {
    Q_OBJECT
public:
    enum ControlId : int {
        kIdList = 1000,
        kIdDeleteRange = 1010,
        kIdTitle = 1020,
        kIdIndent = 1030,
        kIdPrintTest = 1040,
        kIdReverseSign = 1050,
        kIdAddBeforeTest = 1060,
        kIdItemize = 1070,
        kIdSummarize = 1080,
        kIdFont = 1086,
        kIdByBase = 1090,
        kIdBySuffix = 1100,
        kIdSave = 1110,
        kIdPrevious = 1120,
        kIdNext = 1130,
        kIdClose = 1140,
        kIdLevelGroup = 1150,
        kIdCellOverrides = 1160,
        kIdGrid = 1350,
    };
    static constexpr unsigned kTemplate = 1040;
    static constexpr int kSavedClose = 1;
    static constexpr int kUnsavedClose = 2;

    // The print tests in the order of the combo box; the index is the record's code.
    static const char* const kPrintTests[7];

    // `instr` null: new mode, on a fresh amount line bound to the governing column of the window's
    // current line.
    AmountDlg(DesignView* view, DesignWindow* window, AmountInstr* instr);
    ~AmountDlg() override;

    bool OnInitDialog() override;
    // Enter has no button of its own here: the grid and the edits take it.
    void OnOK() override;
    // Escape and the window's close box.
    void OnCancel() override;

    // The handlers of the buttons.
    void SaveInstruction();
    void OnPrevious();
    void OnNext();
    void OnCloseButton();
    void OnClose();
    void OnItemize();
    void OnSummarize();
    void OnCellOverrides();
    void OnFont();

    // Whether the controls differ from the edited line's record; reads the controls first (false
    // when they cannot be read: the user has been told).
    bool IsModified();
    // Whether the line needs account ranges of its own: not when it is summarized and every cell
    // that prints a number takes it from an override of its own or an accumulator.
    bool UsesAccountRanges() const;

    bool IsNewMode() const { return m_newMode; }
    AmountInstr* Instruction() const { return m_instr; }
    AcctRangeGrid* Grid() const { return m_grid.get(); }

    std::string m_title;
    double m_indent = 0.0;
    int m_reverseSign = 0;
    int m_addBeforeTest = 0;
    int m_printTest = 0;
    int m_itemize = 1;
    int m_level = 0;

protected:
    void DoDataExchange(kvDataExchange& dx) override;
    // Runs the Cell Override dialog on the edited line; its answer.
    virtual int RunCellOverrides(bool summarized);

private:
    IOAmountInstrClass& Record() const;
    // Controls to members and the radios to itemize and level; false when a value is refused.
    bool ReadControls();
    // The change test on members already read.
    bool Changed();
    void LoadFields();
    void ShowRadios();
    void Reload();
    void UpdateCaption();
    void UpdateButtonTexts();
    void EnablePrevNext();
    void EnableLevel(bool enable);
    void SaveFields();
    // Puts the fresh line into the design before the current line; the dialog no longer owns it.
    void PutFreshLine();
    void InsertNew();
    void StartNew();
    // The checks before stepping to another line; false after telling the user.
    bool CheckBeforeStep();
    void StepTo(bool next);
    // Whether the dialog may close, and with which answer.
    bool QuerySave(int& result);

    DesignView* m_view;                   // not owned
    DesignWindow* m_window;               // not owned
    AmountInstr* m_instr;                 // the edited line
    std::unique_ptr<AmountInstr> m_fresh; // new mode: the line not yet in the design
    std::unique_ptr<AcctRangeGrid> m_grid;
    kvComboBox* m_printTestBox = nullptr;
    kvBitmapButton* m_previous = nullptr;
    kvBitmapButton* m_next = nullptr;
    bool m_newMode;
    bool m_hasSuffixes = false;
};
