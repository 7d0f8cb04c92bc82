#pragma once

#include <string>

#include "platform/ui/kv_dialog.h"

class BFitListCtrl;
class GlmDataFile;
class QLabel;
class QPushButton;

// The "Select Prefix" dialog (1300): the GL's prefixes of one level, or its partners, in a two-column
// list from which the user picks one value. Levels B and C can be narrowed to the prefixes under a
// level-A value (and a level-B value).
class PrefixListDlg : public kvDialog {
    Q_OBJECT
public:
    enum ControlId : int {
        kIdLabel = 1000,
        kIdList = 1380,
        kIdHelp = 9,
    };
    static constexpr int kWidthUnits = 257;
    static constexpr int kHeightUnits = 165;

    // `level`: 0 partners, 1 level-A prefixes, 2 level-B prefixes, 3 level-C prefixes. An empty
    // filter is none; the B filter "consol" or "one each" is none as well. `file` stays the caller's.
    PrefixListDlg(QWidget* parent, unsigned templateId, short level, std::string aFilter, std::string bFilter,
                  GlmDataFile* file);

    // After OK: the prefix of the list's level alone (or the partner number); empty until then.
    const std::string& GetValue() const { return m_value; }
    BFitListCtrl* List() const { return m_list; }

    bool OnInitDialog() override;
    void OnOK() override;

    // Fills the list from the GL.
    void FillList();

private:
    void OnDblclkList();
    void SetUpColumns();

    short m_level;
    std::string m_aFilter;
    std::string m_bFilter;
    GlmDataFile* m_glmFile;
    QLabel* m_label;
    BFitListCtrl* m_list;
    QPushButton* m_ok;
    std::string m_value;
};
