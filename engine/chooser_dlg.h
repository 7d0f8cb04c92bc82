#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/ui/kv_dialog.h"

class BFitListCtrl;
class QLabel;
class QLayout;
class QPushButton;

// What the two choosers of a print run share: a two-column list ("Name", "Description") with
// type-ahead, a prompt above it and a record-security note above that, OK, Cancel and Help at the
// bottom right, column widths kept in the preferences, and a minimum size of 300 x 150 dialog units.
//
// The layout, in dialog units: 7 from every edge; the note 17 high and 3 above the prompt (only when
// the note shows); the prompt 10 high and 3 above the list; the buttons 47 x 21, 3 apart, in a band
// 7 below the list; the list fills the rest beside an optional band on the right, 3 from the list.
class ChooserDlg : public kvDialog {
    Q_OBJECT
public:
    static constexpr int kMinWidthUnits = 300;
    static constexpr int kMinHeightUnits = 150;

    BFitListCtrl* List() const { return m_list; }

protected:
    // A dialog of `widthUnits` x `heightUnits` with its list, prompt and note under their ids; the
    // column widths are kept under the application's name + `preferenceSection`.
    ChooserDlg(unsigned templateId, QWidget* parent, int widthUnits, int heightUnits, int listId,
               int promptId, int noteId, std::string preferenceSection);

    // Whether record security applies to the run, so some statements may not print.
    static bool RecordSecurityActive();

    QLabel* Prompt() const { return m_prompt; }
    QLabel* Note() const { return m_note; }

    // Lays the dialog out once (later calls do nothing), with `rightBand` (may be null) of
    // `rightBandUnits` beside the list; then the dialog takes its designed size.
    void LayOut(QWidget* rightBand, int rightBandUnits);
    // Sets the columns' titles and their widths from the preferences; a width below 1 falls back to
    // 45 % of the list's client width less 14 (Name) and what is left less 16 (Description).
    void SetUpColumns();
    void SaveColumnWidths() const;
    // Empties the list and adds one row per name and description, row 0 selected, under the wait
    // cursor; the modified flag is cleared.
    void FillList(const std::vector<std::pair<std::string, std::string>>& rows);
    // Selects the row whose name equals `name` without regard to case; false when there is none.
    bool SelectRowNamed(const std::string& name);

private:
    std::string Section() const;

    int m_widthUnits;
    int m_heightUnits;
    std::string m_preferenceSection;
    BFitListCtrl* m_list;
    QLabel* m_prompt;
    QLabel* m_note;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QPushButton* m_help;
    int m_layoutDone = 0;
};
