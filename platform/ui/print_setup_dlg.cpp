/*
 * Lets the user choose where interactive printouts go and keeps that choice in the preferences.
 * runPrintSetup reads the stored choice, hands it to the dialog with SetChoice, and after OK takes
 * Output and Folder back, stores them and passes them to the report hub. Inside the dialog the
 * choice is a radio index and a folder string, which DoDataExchange moves between members and
 * controls. SetChoice therefore has to come before DoModal, and Output and Folder are read after
 * it.
 */
#include "platform/ui/print_setup_dlg.h"

#include <QBoxLayout>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/core/app_context.h"
#include "platform/core/chooser.h"
#include "platform/core/preferences.h"
#include "platform/ui/kv_dialog_unit.h"
#include "platform/ui/qt_text.h"

namespace {

constexpr int kMargin = 7;
constexpr int kFolderWidth = 160;
constexpr int kButtonWidth = 50;

constexpr const char* kKeyOutput = "Output";
constexpr const char* kKeyFolder = "Folder";
constexpr const char* kPreview = "preview";
constexpr const char* kPdf = "pdf";
constexpr const char* kPrinter = "printer";

std::string section() {
    return KVGetApp()->Name() + "\\Print Setup";
}

// Index 0 and any unexpected index, a negative one included, read as Preview, so a valid output
// always comes back.
platform::print::HubOutput outputOfIndex(int index) {
    switch (index) {
    case 1:
        return platform::print::HubOutput::Pdf;
    case 2:
        return platform::print::HubOutput::Printer;
    default:
        return platform::print::HubOutput::Preview;
    }
}

int indexOfOutput(platform::print::HubOutput output) {
    switch (output) {
    case platform::print::HubOutput::Pdf:
        return 1;
    case platform::print::HubOutput::Printer:
        return 2;
    default:
        return 0;
    }
}

} // namespace

kvPrintSetupDlg::kvPrintSetupDlg(QWidget* parent) : kvDialog(kTemplateId, parent) {
    SetWindowText("Print Setup");
    auto* group = new QGroupBox(QStringLiteral("Send interactive printouts to"), this);
    // The radio ids run in the order of the indexes 0 to 2 that outputOfIndex and indexOfOutput
    // use: PDF is 1001 + 1 = 1002. A new output needs its place in the ids and in both switches.
    auto* preview = AddControl(kIdPreview, new QRadioButton(QStringLiteral("Print pre&view"), group));
    auto* pdf = AddControl(kIdPdf, new QRadioButton(QStringLiteral("&PDF files in the folder:"), group));
    auto* printer = AddControl(kIdPrinter, new QRadioButton(QStringLiteral("P&rinter"), group));
    m_folderEdit = AddControl(kIdFolder, new QLineEdit(group));
    m_browse = AddButton(kIdBrowse, "&Browse...");
    auto* ok = AddButton(IDOK, "OK");
    ok->setDefault(true);
    auto* cancel = AddButton(IDCANCEL, "Cancel");
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    // All three buttons need the handler, because PDF is also switched off by clicking one of the
    // others.
    for (int id : {kIdPreview, kIdPdf, kIdPrinter}) {
        MapClicked(id, [this] { EnableFolder(); });
    }
    MapClicked(kIdBrowse, [this] { OnBrowse(); });

    const kvDialogUnit du(*this);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(du.X(kMargin), du.Y(kMargin), du.X(kMargin), du.Y(kMargin));
    auto* inGroup = new QVBoxLayout(group);
    inGroup->addWidget(preview);
    inGroup->addWidget(pdf);
    auto* folderRow = new QHBoxLayout;
    m_folderEdit->setMinimumWidth(du.X(kFolderWidth));
    folderRow->addSpacing(du.X(kMargin * 2));
    folderRow->addWidget(m_folderEdit, 1);
    folderRow->addWidget(m_browse);
    inGroup->addLayout(folderRow);
    inGroup->addWidget(printer);
    main->addWidget(group);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* button : {ok, cancel}) {
        button->setMinimumWidth(du.X(kButtonWidth));
        buttons->addWidget(button);
    }
    main->addLayout(buttons);
}

platform::print::HubOutput kvPrintSetupDlg::Output() const {
    return outputOfIndex(m_output);
}

void kvPrintSetupDlg::SetChoice(platform::print::HubOutput output, const std::string& folder) {
    m_output = indexOfOutput(output);
    m_folder = folder;
}

bool kvPrintSetupDlg::OnInitDialog() {
    kvDialog::OnInitDialog();
    // Clicks keep the folder controls in step later, but their first state is set here, after the
    // base class's initialisation, since EnableFolder reads the radio buttons and not m_output.
    EnableFolder();
    CenterWindow();
    return true;
}

void kvPrintSetupDlg::DoDataExchange(kvDataExchange& dx) {
    DDX_Radio(dx, kIdPreview, m_output);
    DDX_Text(dx, kIdFolder, m_folder);
}

void kvPrintSetupDlg::EnableFolder() {
    const bool pdf = IsDlgButtonChecked(kIdPdf) == 1;
    EnableDlgItem(kIdFolder, pdf);
    EnableDlgItem(kIdBrowse, pdf);
}

void kvPrintSetupDlg::OnBrowse() {
    platform::ChooserRequest request;
    request.kind = platform::ChooserKind::Folder;
    request.title = "PDF Folder";
    request.folder = GetDlgItemText(kIdFolder);
    const platform::ChooserAnswer answer = platform::runChooser(request);
    if (answer.chosen()) {
        SetDlgItemText(kIdFolder, answer.folder);
    }
}

void kvPrintSetupDlg::OnOK() {
    // Checks the controls, because m_output and m_folder change only in SetChoice and the data
    // exchange. Returning early skips kvDialog::OnOK and puts the focus on the field to correct.
    // With preview or printer chosen, the folder is not checked.
    if (IsDlgButtonChecked(kIdPdf) == 1) {
        const std::string folder = GetDlgItemText(kIdFolder);
        if (folder.empty() || !QDir(platform::toQt(folder)).exists()) {
            AfxMessageBox(folder.empty() ? std::string("Choose the folder the PDF files go to.")
                                         : "The folder " + folder + " does not exist.",
                          MB_ICONEXCLAMATION);
            GetDlgItem(kIdFolder)->setFocus();
            return;
        }
    }
    kvDialog::OnOK();
}

namespace platform::print {

HubSettings storedPrintSetup() {
    HubSettings settings = hub_settings();
    std::string output;
    std::string folder;
    xpref_get_value(1, section(), kKeyOutput, 0, output);
    xpref_get_value(1, section(), kKeyFolder, 0, folder);
    // PDF counts only together with a folder: an empty folder, an unknown word or nothing stored
    // ends as Preview. Outside the PDF case settings.folder keeps the hub's own value.
    if (output == kPdf && !folder.empty()) {
        settings.output = HubOutput::Pdf;
        settings.folder = folder;
    } else if (output == kPrinter) {
        settings.output = HubOutput::Printer;
    } else {
        settings.output = HubOutput::Preview;
    }
    return settings;
}

void applyStoredPrintSetup() {
    set_hub_settings(storedPrintSetup());
}

bool storePrintSetup(HubOutput output, const std::string& folder) {
    const char* word = kPreview;
    if (output == HubOutput::Pdf) {
        word = kPdf;
    } else if (output == HubOutput::Printer) {
        word = kPrinter;
    }
    // The folder is written only if the output was, and both calls must return 0. For preview and
    // printer an empty text replaces the stored folder, so an earlier PDF folder is not
    // remembered.
    return xpref_put_value(1, section(), kKeyOutput, 0, std::string(word)) == 0 &&
           xpref_put_value(1, section(), kKeyFolder, 0, output == HubOutput::Pdf ? folder : std::string()) ==
               0;
}

int runPrintSetup(QWidget* parent) {
    const HubSettings stored = storedPrintSetup();
    kvPrintSetupDlg dialog(parent);
    // Without PDF, stored.folder is the hub's folder and not the user's choice, so the field
    // starts empty.
    dialog.SetChoice(stored.output, stored.output == HubOutput::Pdf ? stored.folder : std::string());
    const int result = dialog.DoModal();
    if (result != IDOK) {
        return result;
    }
    if (!storePrintSetup(dialog.Output(), dialog.Folder())) {
        AfxMessageBox("The print setup could not be stored; it holds for this session only.",
                      MB_ICONEXCLAMATION);
    }
    // Reached even when storing failed. Starting from the hub's current settings keeps the fields
    // other than output and folder.
    HubSettings settings = hub_settings();
    settings.output = dialog.Output();
    if (settings.output == HubOutput::Pdf) {
        settings.folder = dialog.Folder();
    }
    set_hub_settings(settings);
    return result;
}

} // namespace platform::print
