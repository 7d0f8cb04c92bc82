#pragma once

#include <string>

#include "platform/print/report_hub.h"
#include "platform/ui/kv_dialog.h"

class QLineEdit;
class QPushButton;

// Print Setup: where the report hub sends the jobs of interactive runs: the print preview (what a
// user who never chose gets), PDF files in a chosen folder, or the printer. The choice is the
// user's own preference, not the company's; unattended runs never read it (their output comes from
// the command line).
class kvPrintSetupDlg : public kvDialog {
    Q_OBJECT
public:
    static constexpr unsigned kTemplateId = 1230;
    static constexpr int kIdPreview = 1001; // first of the radio group
    static constexpr int kIdPdf = 1002;
    static constexpr int kIdPrinter = 1003;
    static constexpr int kIdFolder = 1004;
    static constexpr int kIdBrowse = 1005;

    explicit kvPrintSetupDlg(QWidget* parent);

    platform::print::HubOutput Output() const;
    const std::string& Folder() const { return m_folder; }
    void SetChoice(platform::print::HubOutput output, const std::string& folder);

    bool OnInitDialog() override;
    // Refuses PDF output without a folder that exists.
    void OnOK() override;

protected:
    void DoDataExchange(kvDataExchange& dx) override;

private:
    void EnableFolder();
    void OnBrowse();

    int m_output = 0; // index in the radio group: preview, PDF, printer
    std::string m_folder;
    QLineEdit* m_folderEdit = nullptr;
    QPushButton* m_browse = nullptr;
};

namespace platform::print {

// The hub's current settings with the output and folder of the user's stored choice (preview and no
// folder when nothing is stored).
HubSettings storedPrintSetup();
// Hands the stored choice to the hub (the interactive start does this).
void applyStoredPrintSetup();
// Stores the choice as the user's preference; false when it could not be stored.
bool storePrintSetup(HubOutput output, const std::string& folder);
// Runs Print Setup over the stored choice; OK stores the new choice and hands it to the hub.
// Answers the dialog's result.
int runPrintSetup(QWidget* parent);

} // namespace platform::print
