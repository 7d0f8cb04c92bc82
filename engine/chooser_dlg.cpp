/*
 * Builds the common frame of a chooser dialog and fills its list. The constructor creates the
 * controls, LayOut arranges them once and sizes the dialog, SetUpColumns sets the column widths
 * from the preferences or from the list's width, and FillList loads the rows. The order matters:
 * the note must be shown or hidden before LayOut, and LayOut has to come before SetUpColumns,
 * which measures the list. SaveColumnWidths writes the widths back under the section and keys
 * SetUpColumns reads.
 */
#include "engine/chooser_dlg.h"

#include <cmath>
#include <utility>

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

#include "engine/bfit_list_ctrl.h"
#include "gl/rls_cache_manager.h"
#include "platform/core/app_context.h"
#include "platform/core/preferences.h"
#include "platform/core/text.h"
#include "platform/ui/kv_dialog_unit.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/wait_cursor.h"

namespace {

constexpr short kUserScope = 1;
constexpr short kNumberKind = 1;
const char* const kNameKey = "Name";
const char* const kDescriptionKey = "Description";

// Layout measures, in dialog units.
constexpr int kMargin = 7;
constexpr int kNoteHeight = 17;
constexpr int kPromptHeight = 10;
constexpr int kGapBelowLabel = 3;
constexpr int kGapAboveButtons = 7;
constexpr int kButtonWidth = 47;
constexpr int kButtonHeight = 21;
constexpr int kButtonGap = 3;
constexpr int kBandGap = 3;

// A failed read (a result other than 0) gives 0, which SetUpColumns takes as no stored width.
// Fractions are cut off, so 120.9 gives 120.
int stored_width(const std::string& section, const char* key) {
    double value = 0;
    if (xpref_get_value(kUserScope, section, key, kNumberKind, value) != 0) {
        return 0;
    }
    return static_cast<int>(std::trunc(value));
}

} // namespace

ChooserDlg::ChooserDlg(unsigned templateId, QWidget* parent, int widthUnits, int heightUnits, int listId,
                       int promptId, int noteId, std::string preferenceSection)
    : kvDialog(templateId, parent), m_widthUnits(widthUnits), m_heightUnits(heightUnits),
      m_preferenceSection(std::move(preferenceSection)) {
    m_note = AddControl(noteId, new QLabel(this));
    m_note->setWordWrap(true);
    m_prompt = AddControl(promptId, new QLabel(this));
    m_list = AddControl(listId, new BFitListCtrl(this));
    m_prompt->setBuddy(m_list);
    m_ok = AddButton(IDOK, "&OK");
    m_ok->setDefault(true);
    m_cancel = AddButton(IDCANCEL, "Cancel");
    // No help is installed with the program; the button stays, disabled, where the layout has it.
    m_help = AddButton(9, "&Help");
    m_help->setEnabled(false);
    connect(m_ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    const kvDialogUnit units(*this);
    setMinimumSize(units.Size(kMinWidthUnits, kMinHeightUnits));
    setSizeGripEnabled(true);
}

bool ChooserDlg::RecordSecurityActive() {
    const RLSCacheManager* manager = GetCacheManager();
    // No cache manager counts as no record security.
    return manager != nullptr && manager->GetRLSPreprocessingNecessary();
}

std::string ChooserDlg::Section() const {
    return KVGetApp()->Name() + "\\" + m_preferenceSection;
}

void ChooserDlg::LayOut(QWidget* rightBand, int rightBandUnits) {
    // Qt takes one top-level layout per widget, so later calls return before making another.
    if (m_layoutDone != 0) {
        return;
    }
    m_layoutDone = 1;
    const kvDialogUnit du(*this);
    auto* main = new QVBoxLayout(this);
    // Keeps the layout from setting size limits of its own, so the constructor's minimum size
    // stands.
    main->setSizeConstraint(QLayout::SetNoConstraint);
    main->setContentsMargins(du.X(kMargin), du.Y(kMargin), du.X(kMargin), du.Y(kMargin));
    main->setSpacing(0);
    if (!m_note->isHidden()) {
        m_note->setFixedHeight(du.Y(kNoteHeight));
        main->addWidget(m_note);
        main->addSpacing(du.Y(kGapBelowLabel));
    }
    m_prompt->setFixedHeight(du.Y(kPromptHeight));
    main->addWidget(m_prompt);
    main->addSpacing(du.Y(kGapBelowLabel));

    auto* middle = new QHBoxLayout;
    middle->setSpacing(0);
    middle->addWidget(m_list, 1);
    if (rightBand != nullptr) {
        middle->addSpacing(du.X(kBandGap));
        rightBand->setFixedWidth(du.X(rightBandUnits));
        middle->addWidget(rightBand);
    }
    main->addLayout(middle, 1);
    main->addSpacing(du.Y(kGapAboveButtons));

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    // The stretch takes the spare width and pushes the buttons to the right edge.
    buttons->addStretch(1);
    bool first = true;
    for (QPushButton* button : {m_ok, m_cancel, m_help}) {
        if (!first) {
            buttons->addSpacing(du.X(kButtonGap));
        }
        first = false;
        button->setFixedSize(du.Size(kButtonWidth, kButtonHeight));
        buttons->addWidget(button);
    }
    main->addLayout(buttons);

    resize(du.Size(m_widthUnits, m_heightUnits));
    // Lays the controls out at once rather than with a later event, so the list has its width when
    // SetUpColumns reads it.
    main->activate();
}

void ChooserDlg::SetUpColumns() {
    const std::string section = Section();
    const int client = m_list->contentsRect().width();
    int name = stored_width(section, kNameKey);
    if (name < 1) {
        // A list 400 wide gives trunc(386 x 0.45) = 173 for the name, then 400 - 173 - 16 = 211
        // for the description.
        name = static_cast<int>(std::trunc((client - 14) * 0.45));
    }
    int description = stored_width(section, kDescriptionKey);
    if (description < 1) {
        // Builds on the name width settled above, stored or worked out, so that one has to come
        // first.
        description = client - name - 16;
    }
    m_list->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Description")});
    m_list->header()->resizeSection(0, name);
    m_list->header()->resizeSection(1, description);
}

void ChooserDlg::SaveColumnWidths() const {
    const std::string section = Section();
    xpref_put_value(kUserScope, section, kNameKey, kNumberKind, static_cast<double>(m_list->columnWidth(0)));
    xpref_put_value(kUserScope, section, kDescriptionKey, kNumberKind,
                    static_cast<double>(m_list->columnWidth(1)));
}

void ChooserDlg::FillList(const std::vector<std::pair<std::string, std::string>>& rows) {
    const kvWaitCursor wait;
    // Holds back repainting while the rows go in; it has to be turned on again below.
    m_list->setUpdatesEnabled(false);
    m_list->clear();
    for (const auto& [name, description] : rows) {
        // Created with the list as parent, which appends the item and makes the list its owner.
        auto* item = new QTreeWidgetItem(m_list);
        item->setText(0, platform::toQt(name));
        item->setText(1, platform::toQt(description));
    }
    // With no rows this just clears the selection.
    m_list->SelectRow(0);
    m_list->setUpdatesEnabled(true);
    SetModified(false);
}

bool ChooserDlg::SelectRowNamed(const std::string& name) {
    // The first match in row order wins; without a match the selection stays as it was.
    for (int row = 0; row < m_list->topLevelItemCount(); ++row) {
        if (platform::equalsNoCase(m_list->RowName(row), name)) {
            m_list->SelectRow(row);
            return true;
        }
    }
    return false;
}
