#include "editor/image_options.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "editor/design_units.h"
#include "editor/design_view.h"
#include "editor/design_window.h"
#include "editor/image_instr.h"
#include "platform/bitmap/re_varod.h"
#include "platform/core/message_box.h"
#include "platform/core/text.h"
#include "platform/ui/kv_dialog_unit.h"

namespace {

constexpr int kMargin = 7;
constexpr int kGap = 4;
constexpr int kNameWidth = 150;
constexpr int kDistanceWidth = 40;
constexpr double kMinSize = 0.1;

QString qs(const char* text) {
    return QString::fromLatin1(text);
}

// The thousandths to store for a distance typed in inches: the stored value stays unless the
// distance differs from it by more than 9 thousandths, the two decimals shown of it.
std::int32_t distance_to_store(double inches, std::int32_t stored) {
    return is_distance_changed(inches, stored) ? static_cast<std::int32_t>(inches_to_thousandths(inches))
                                               : stored;
}

QLineEdit* distance_edit(const kvDialogUnit& du, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setFixedWidth(du.X(kDistanceWidth));
    return edit;
}

} // namespace

ImageOptions::ImageOptions(QWidget* parent, ImageInstr* instr, DesignWindow* window)
    : kvDialog(kTemplate, parent), m_instr(instr), m_window(window) {
    SetWindowText("Image Options");
    const IOImageInstrClass& record = *m_instr->Record();
    const IOImageJustification just = record.GetJust();
    // An unknown code is placed as left justified, and shown so.
    m_just = just >= ImageLeft && just <= ImageAtSpecificPosition ? static_cast<int>(just) : 0;
    m_name = record.GetName();
    m_openingName = record.GetName();
    m_centrePos = record.GetCenterPos() / 1000.0;
    m_specificPos = record.GetSpecificPos() / 1000.0;
    m_width = record.GetSize().cx / 1000.0;
    m_height = record.GetSize().cy / 1000.0;
    m_keepAspect = record.GetKeepAspect() ? 1 : 0;
    m_underlay = record.GetIsUnderlay() ? 1 : 0;
    // A copy of the picture with the bytes it was loaded from, so that Cancel gives the record back
    // exactly what it had.
    if (const reVarod* image = record.GetBitmap(); image != nullptr) {
        m_savedImage = std::make_unique<reVarod>(*image);
    }

    const kvDialogUnit du(*this);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(du.X(kMargin), du.Y(kMargin), du.X(kMargin), du.Y(kMargin));
    main->setSpacing(du.Y(kGap));

    auto* fileRow = new QHBoxLayout;
    fileRow->setSpacing(du.X(kGap));
    auto* fileLabel = new QLabel(qs("Image &file:"), this);
    auto* name = AddControl(kIdName, new QLineEdit(this));
    name->setMinimumWidth(du.X(kNameWidth));
    fileLabel->setBuddy(name);
    fileRow->addWidget(fileLabel);
    fileRow->addWidget(name, 1);
    fileRow->addWidget(AddButton(kIdBrowse, "&Browse..."));
    main->addLayout(fileRow);

    auto* justBox = new QGroupBox(qs("Justification"), this);
    auto* justGrid = new QGridLayout(justBox);
    justGrid->setHorizontalSpacing(du.X(kGap));
    justGrid->setVerticalSpacing(du.Y(kGap));
    justGrid->addWidget(AddControl(kIdLeft, new QRadioButton(qs("&Left justified"), justBox)), 0, 0);
    justGrid->addWidget(AddControl(kIdCentred, new QRadioButton(qs("&Centered on page"), justBox)), 1, 0);
    justGrid->addWidget(AddControl(kIdRight, new QRadioButton(qs("&Right justified"), justBox)), 2, 0);
    justGrid->addWidget(AddControl(kIdCentredAt, new QRadioButton(qs("Centered on &position:"), justBox)), 3,
                        0);
    justGrid->addWidget(AddControl(kIdSpecific, new QRadioButton(qs("&Specific position:"), justBox)), 4, 0);
    justGrid->addWidget(AddControl(kIdCentrePos, distance_edit(du, justBox)), 3, 1);
    justGrid->addWidget(new QLabel(qs("in."), justBox), 3, 2);
    justGrid->addWidget(AddControl(kIdSpecificPos, distance_edit(du, justBox)), 4, 1);
    justGrid->addWidget(new QLabel(qs("in."), justBox), 4, 2);
    justGrid->setColumnStretch(3, 1);
    main->addWidget(justBox);

    auto* sizeBox = new QGroupBox(qs("Size"), this);
    auto* sizeGrid = new QGridLayout(sizeBox);
    sizeGrid->setHorizontalSpacing(du.X(kGap));
    sizeGrid->setVerticalSpacing(du.Y(kGap));
    sizeGrid->addWidget(AddControl(kIdKeepAspect, new QCheckBox(qs("&Keep aspect ratio"), sizeBox)), 0, 0, 1,
                        2);
    sizeGrid->addWidget(AddControl(kIdWidth, distance_edit(du, sizeBox)), 1, 0);
    sizeGrid->addWidget(new QLabel(qs("width (in.)"), sizeBox), 1, 1);
    sizeGrid->addWidget(AddControl(kIdHeight, distance_edit(du, sizeBox)), 2, 0);
    sizeGrid->addWidget(new QLabel(qs("height (in.)"), sizeBox), 2, 1);
    sizeGrid->setColumnStretch(2, 1);
    main->addWidget(sizeBox);

    main->addWidget(AddControl(kIdUnderlay, new QCheckBox(qs("Float &text over image"), this)));

    main->addLayout(AddOkCancelHelpRow(du, "&OK", QSize(50, 14), kGap));

    MapClicked(kIdBrowse, [this] { OnBrowse(); });
    for (const int radio : {kIdLeft, kIdCentred, kIdRight}) {
        MapClicked(radio, [this] { UpdateControls(); });
    }
    MapClicked(kIdCentredAt, [this] { OnPositionRadio(kIdCentrePos); });
    MapClicked(kIdSpecific, [this] { OnPositionRadio(kIdSpecificPos); });
    MapEditChange(kIdName, [this] { m_chosenPath.clear(); });
    MapKillFocus(kIdName, [this](int newFocusId) { OnNameKillFocus(newFocusId); });
    MapKillFocus(kIdHeight, [this](int newFocusId) {
        OnSizeKillFocus(newFocusId, kIdHeight, m_height, m_width, "Height");
    });
    MapKillFocus(kIdWidth, [this](int newFocusId) {
        OnSizeKillFocus(newFocusId, kIdWidth, m_width, m_height, "Width");
    });
}

ImageOptions::~ImageOptions() = default;

void ImageOptions::DoDataExchange(kvDataExchange& dx) {
    DDX_Text(dx, kIdName, m_name);
    DDX_Radio(dx, kIdLeft, m_just);
    // The positions are range-checked, so that a picture stays on the page's side of 0 and its
    // position fits the record's thousandths. Each is taken only while its justification is chosen:
    // the other edit is disabled, and a value there could not be mended.
    const bool save = dx.m_bSaveAndValidate;
    if (!save || m_just == ImageCenteredAtPosition) {
        DDX_Text(dx, kIdCentrePos, m_centrePos);
        DDV_MinMaxDouble(dx, m_centrePos, 0.0, kMaxDistance);
    }
    if (!save || m_just == ImageAtSpecificPosition) {
        DDX_Text(dx, kIdSpecificPos, m_specificPos);
        DDV_MinMaxDouble(dx, m_specificPos, 0.0, kMaxDistance);
    }
    DDX_Check(dx, kIdKeepAspect, m_keepAspect);
    DDX_Text(dx, kIdWidth, m_width);
    DDX_Text(dx, kIdHeight, m_height);
    DDX_Check(dx, kIdUnderlay, m_underlay);
}

bool ImageOptions::OnInitDialog() {
    kvDialog::OnInitDialog();
    UpdateControls();
    return true;
}

void ImageOptions::UpdateControls() {
    // Read from the controls themselves: a full exchange here would refuse, with a message, a value
    // the user is still typing elsewhere.
    const bool hasName = !platform::trim(GetDlgItemText(kIdName)).empty();
    EnableDlgItem(IDOK, hasName);
    EnableDlgItem(kIdWidth, hasName);
    EnableDlgItem(kIdHeight, hasName);
    EnableDlgItem(kIdKeepAspect, hasName);
    EnableDlgItem(kIdCentrePos, IsDlgButtonChecked(kIdCentredAt) != 0);
    EnableDlgItem(kIdSpecificPos, IsDlgButtonChecked(kIdSpecific) != 0);
}

void ImageOptions::OnPositionRadio(int editId) {
    UpdateControls();
    TakeFocus(editId);
    if (auto* edit = GetDlgItemAs<QLineEdit>(editId)) {
        edit->selectAll();
    }
}

bool ImageOptions::NameChanged() const {
    const std::string& recordName = m_instr->Record()->GetName();
    return recordName.empty() || (!m_chosenPath.empty() && m_chosenPath != recordName) ||
           m_name != recordName;
}

void ImageOptions::TakeNaturalSize() {
    const reVarod* image = m_instr->Record()->GetBitmap();
    const DesignView* view = m_window != nullptr ? m_window->GetView() : nullptr;
    if (image == nullptr || view == nullptr) {
        m_width = 0.0;
        m_height = 0.0;
        return;
    }
    m_width = view->FromPixels(image->PixelWidth()) / 1000.0;
    m_height = view->FromPixels(image->PixelHeight()) / 1000.0;
}

bool ImageOptions::LoadImage() {
    auto image = std::make_unique<reVarod>();
    const std::string& path = m_chosenPath.empty() ? m_name : m_chosenPath;
    if (!image->LoadBitmapFile(path)) {
        AfxMessageBox("An error occurred while reading the image.", MB_OK | MB_ICONSTOP);
        return false;
    }
    IOImageInstrClass& record = *m_instr->Record();
    record.SetBitmap(image.release());
    record.SetName(path.c_str());
    m_loadedPath = path;
    m_pictureChanged = true;
    return true;
}

void ImageOptions::OnNameKillFocus(int newFocusId) {
    if (m_busy || IsEnding() || !UpdateData(true)) {
        return;
    }
    m_busy = true;
    if (newFocusId != IDOK && newFocusId != IDCANCEL && NameChanged() && !m_name.empty()) {
        if (LoadImage()) {
            TakeNaturalSize();
        } else {
            TakeFocus(kIdName);
            m_width = 0.0;
            m_height = 0.0;
        }
    }
    UpdateData(false);
    UpdateControls();
    m_busy = false;
}

void ImageOptions::OnBrowse() {
    // The values typed so far are kept: the controls are shown again from the members below.
    if (!UpdateData(true)) {
        return;
    }
    const std::string name = m_name;
    const std::string chosen = m_chosenPath;
    std::string path = m_chosenPath.empty() ? m_name : m_chosenPath;
    if (reVarod::DlgFileOpen(this, path)) {
        m_chosenPath = path;
        if (LoadImage()) {
            m_name = m_instr->Record()->GetName();
            TakeNaturalSize();
            UpdateData(false);
        } else {
            m_name = name;
            m_chosenPath = chosen;
        }
    }
    UpdateControls();
}

void ImageOptions::OnSizeKillFocus(int newFocusId, int id, double& size, double& other, const char* side) {
    // Cancel drops the typed size: no need to refuse it first.
    if (m_busy || IsEnding() || newFocusId == IDCANCEL) {
        return;
    }
    const double previous = size;
    if (!UpdateData(true)) {
        return;
    }
    m_busy = true;
    bool refused = false;
    if (size > kMaxDistance) {
        AfxMessageBox(platform::format("%s must be less than 100.", side), MB_OK | MB_ICONINFORMATION);
        size = previous;
    } else if (m_keepAspect == 0 || previous <= 0.0 || other <= 0.0) {
        // Without a ratio to keep (the aspect flag off, or a side of 0 to scale by) only the
        // smallest size holds.
        if (size <= kMinSize) {
            size = previous;
            AfxMessageBox(platform::format("%s must be greater than 0.1", side), MB_OK);
            refused = true;
        }
    } else {
        const double ratio = size / previous;
        const double scaled = ratio * other;
        if (ratio > 0.0 && scaled > kMinSize) {
            other = scaled;
        } else {
            // The smallest size that keeps the other side above its own smallest.
            AfxMessageBox(
                platform::format("%s must be greater than %2.2f", side, previous * kMinSize / other), MB_OK);
            size = previous;
            refused = true;
        }
    }
    if (refused) {
        TakeFocus(id);
    }
    UpdateData(false);
    m_busy = false;
}

void ImageOptions::OnOK() {
    // The size checks run as the focus leaves their edits; a refused size is back at its previous
    // value by the time the exchange reads it.
    TakeFocus(IDOK);
    if (!UpdateData(true)) {
        return;
    }
    IOImageInstrClass& record = *m_instr->Record();
    // A name typed and not left before OK (the name check does not load on the way to OK) is
    // loaded now, so that the typed picture is not dropped without a word; the line then takes its
    // natural size.
    if (!m_name.empty() && m_chosenPath.empty() && m_name != record.GetName() && m_name != m_loadedPath) {
        if (!LoadImage()) {
            TakeFocus(kIdName);
            return;
        }
        TakeNaturalSize();
    }
    record.SetJust(static_cast<IOImageJustification>(m_just < 0 ? 0 : m_just));
    record.SetCenterPos(distance_to_store(m_centrePos, record.GetCenterPos()));
    record.SetSpecificPos(distance_to_store(m_specificPos, record.GetSpecificPos()));
    record.SetKeepAspect(m_keepAspect != 0);
    record.SetIsUnderlay(m_underlay != 0);
    if (m_width >= kMinSize && m_height >= kMinSize) {
        const CSize stored = record.GetSize();
        record.SetSize(CSize{distance_to_store(m_width, stored.cx), distance_to_store(m_height, stored.cy)});
    } else {
        record.SetSize(CSize{0, 0});
    }
    m_savedImage.reset();
    EndDialog(IDOK);
}

void ImageOptions::OnCancel() {
    TakeFocus(IDCANCEL);
    m_busy = true;
    EndDialog(IDCANCEL);
    IOImageInstrClass& record = *m_instr->Record();
    record.SetBitmap(m_savedImage.release());
    record.SetName(m_openingName.c_str());
    m_pictureChanged = false;
    m_busy = false;
}
