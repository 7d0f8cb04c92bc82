#pragma once

#include <memory>

#include "platform/ui/kv_dialog.h"

class kvTabNotebook;
class kvTask;

// The folder's record-security printing settings as the dialog edits them: 0 or 1 each.
struct ZVSettingsRecord {
    int printErrorPage = 0;
    int enableEnhancedProcessing = 0;
};

// The "Record Security" page (102): whether a print run ends with the record-security error page,
// and whether that page gives the enhanced information, which it can only while the page is printed.
class zvSettingsRLSTabDlg : public kvDialog {
    Q_OBJECT
public:
    enum ControlId : int {
        kIdPrintErrorPage = 1146,
        kIdEnableEnhanced = 1147,
    };
    static constexpr unsigned kTemplateId = 102;

    // A modeless child of the notebook's parent over `record`, which outlives the page.
    zvSettingsRLSTabDlg(kvTabNotebook* notebook, ZVSettingsRecord* record);

    bool OnInitDialog() override;
    // A click on Print Error Page: Enable Enhanced Processing is cleared without it and enabled
    // exactly with it.
    void OnPrintErrorPage();

protected:
    void DoDataExchange(kvDataExchange& dx) override;
    // Enter and Escape belong to the dialog that holds the page.
    void keyPressEvent(QKeyEvent* event) override;

private:
    ZVSettingsRecord* m_record;
};

// "ZV Settings" (184): the folder's settings under a tab notebook. The caller loads the settings
// (LoadSettings) before running it; OK saves them and ends the dialog with IDOK, or tells the user
// the save failed and stays open.
class ZVSettingsDialog : public kvDialog {
    Q_OBJECT
public:
    static constexpr unsigned kTemplateId = 184;
    static constexpr int kIdNotebook = 1111;

    ZVSettingsDialog(QWidget* parent, unsigned templateId, kvTask* task);
    ~ZVSettingsDialog() override;

    // Reads the settings from the GL master file into the record; throws ZVException when they
    // cannot be read.
    virtual void LoadSettings();
    // Writes the record to the GL master file under a lock; false when it cannot be locked or written.
    virtual bool SaveSettings();
    // Before the notebook leaves the current page: non-zero (keep the page) when its controls do
    // not go into the record.
    virtual int ValidatePage();

    bool OnInitDialog() override;
    void OnOK() override;

    const ZVSettingsRecord& Record() const { return m_record; }
    kvTabNotebook* Notebook() const { return m_notebook; }
    zvSettingsRLSTabDlg* Page() const { return m_page; }

private:
    kvTask* m_task;
    kvTabNotebook* m_notebook = nullptr;
    zvSettingsRLSTabDlg* m_page = nullptr;
    ZVSettingsRecord m_record;
};
