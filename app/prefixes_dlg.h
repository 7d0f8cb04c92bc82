#pragma once

#include <string>
#include <vector>

#include "app/prefix_rows.h"
#include "model/prefix_io_item.h"
#include "platform/ui/kv_dialog.h"

class GlmDataFile;
class PrefixGrp;
class zereGridWnd;

// The Enter Prefixes dialog (1290): the rows of one custom prefix group, with the choice between
// one consolidated statement and separate statements and the Partner statement option.
//
// Here: the dialog's statement mode and Partner statement value, and the operations on a row that
// read them: the row's cells as a record and back, the checks of each cell against the rules of a
// row and against the GL, the order of the rows and the sentence that describes a row. A check that
// refuses gives the grid the focus (when the dialog has one) and shows its reason in an information
// box.
class PrefixesDlg : public kvDialog {
    Q_OBJECT
public:
    enum StatementMode : int { kSingle = 0, kSeparate = 1 };

    // `group` and `file` stay the caller's and must outlive the dialog; either may be null. The mode
    // starts as Single unless the group's rows print as separate statements, and the Partner
    // statement value as the group's partnership flag.
    PrefixesDlg(QWidget* parent, unsigned templateId, PrefixGrp* group, GlmDataFile* file);
    ~PrefixesDlg() override;

    PrefixGrp* GetGroup() const { return m_group; }
    GlmDataFile* GetGlmFile() const { return m_glmFile; }

    int GetStatementMode() const { return m_statementMode; }
    void SetStatementMode(int mode) { m_statementMode = mode; }
    bool GetPartnerStatement() const { return m_partnerStatement != 0; }
    void SetPartnerStatement(bool on) { m_partnerStatement = on ? 1 : 0; }
    // The preference "Sort Prefix Groups", as it read when the dialog was made.
    bool GetSortFlag() const { return m_sortFlag; }
    // The grid a refusal hands the focus to (null: none).
    void SetGrid(zereGridWnd* grid) { m_grid = grid; }

    // The record of a row's cells. B counts with at least two prefix levels and C with three; the
    // partner only while the Partner statement box is checked.
    PrefixIOItem RowToPrefixItem(const std::string& a, const std::string& b, const std::string& c,
                                 const std::string& partner) const;
    // A record's cell texts.
    static PrefixRowTexts PrefixItemToRow(const PrefixIOItem& item);

    // The checks of a cell of a row being entered: true when the cell is refused (its message shown).
    bool ValidatePrefixA(const std::string& a, const std::string& partner) const;
    bool ValidatePrefixB(const std::string& a, const std::string& b) const;
    bool ValidatePrefixC(const std::string& a, const std::string& b, const std::string& c) const;
    // Only while the Partner statement box is checked.
    bool ValidatePartner(const std::string& partner, const std::string& a, const std::string& b,
                         const std::string& c) const;

    // Whether the GL has a level-B prefix under A, or a level-C prefix under A and B (without regard
    // to case; prefixes record security withholds do not count).
    bool HasPrefixesB(const std::string& a) const;
    bool HasPrefixesC(const std::string& a, const std::string& b) const;

    // The rows in key order for the dialog's Partner statement value, without empty rows and later
    // duplicates.
    std::vector<PrefixIOItem> OrderRows(const std::vector<PrefixIOItem>& rows) const;

    // The sentence that tells what statements a row produces, for the mode at the time of the call.
    std::string DescribeRow(const PrefixIOItem& item) const;

private:
    bool IsSingle() const { return m_statementMode == kSingle; }
    // Gives the grid the focus and shows `message`; answers true (refused).
    bool Refuse(const std::string& message) const;
    // Whether the partner belongs to the row's fiscal entity, or to one of the entities of the
    // prefixes the row's keywords stand for.
    bool PartnerInFiscalEntity(std::int32_t partner, const std::string& a, const std::string& b,
                               const std::string& c) const;

    PrefixGrp* m_group;
    GlmDataFile* m_glmFile;
    zereGridWnd* m_grid = nullptr;
    int m_statementMode = kSingle;
    int m_partnerStatement = 0;
    bool m_sortFlag = false;
};
