/*
 * Lets the user choose the text field or accumulator that a text chunk prints, either changing the
 * chunk passed in or making a new one when there is none. OnInitDialog loads the chunk into the
 * members and controls, fills the list for the field kind and only then selects the entry, because
 * filling resets the selection. Clicking a kind refills the list. OnOK finishes its checks before
 * it touches a chunk, notes in m_changed whether anything differs and leaves a new chunk for
 * TakeNewChunk to hand over.
 */
#include "editor/text_field_dlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidgetItem>
#include <QRadioButton>
#include <QVBoxLayout>

#include "editor/best_fit_list_box.h"
#include "gl/account_keys.h"
#include "gl/field_pickers.h"
#include "model/accumulator_collection.h"
#include "model/io_text_chunk_class.h"
#include "model/prefix_grp_collection.h"
#include "platform/core/message_box.h"
#include "platform/ui/kv_combo_box.h"
#include "platform/ui/kv_dialog_unit.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/wait_cursor.h"

namespace {

constexpr int kMargin = 7;
constexpr int kGap = 4;
constexpr int kListWidth = 150;
constexpr int kListHeight = 110;
constexpr int kDecimalsWidth = 16;
constexpr int kComboWidth = 90;

// The accumulator column types the rounding radios stand for.
constexpr short kCurrencyColumn = 1;
constexpr short kUnitsColumn = 0;

constexpr const char* kNoPrefixGroup =
    "An accumulator text field on an Entity Comparison statement must have a "
    "prefix group.  Select a prefix group.";

// The text-field id a list entry carries.
constexpr int kIdRole = Qt::UserRole;

// Both ends are included, so 1 to 6 adds six ids. The last id must stay below the largest unsigned
// short, or the counter would wrap around and the loop would not end.
void append_range(std::vector<unsigned short>& ids, unsigned short first, unsigned short last) {
    for (unsigned short id = first; id <= last; ++id) {
        ids.push_back(id);
    }
}

} // namespace

// Builds the ids in the order in which the list shows them. Outside headers and entity
// comparisons, with two prefix levels and no partners, this gives 6 + 13 + 2 + 2 + 6 + 6 = 35
// fields.
std::vector<unsigned short> offered_text_fields(bool headerFooter, bool entityComparison, int prefixLevels,
                                                bool partners) {
    std::vector<unsigned short> ids;
    append_range(ids, 1, 6);
    append_range(ids, 100, 112);
    if (headerFooter) {
        ids.push_back(113);
    }
    ids.push_back(3002);
    ids.push_back(3003);
    // An entity comparison offers none of the fields tied to prefix levels, however many levels
    // there are.
    if (!entityComparison && prefixLevels >= 1) {
        ids.push_back(3000);
        ids.push_back(3001);
        append_range(ids, 200, 205);
        // The levels build on each other: three levels offer the ranges of the first and second as
        // well.
        if (prefixLevels >= 2) {
            append_range(ids, 300, 305);
        }
        if (prefixLevels >= 3) {
            append_range(ids, 400, 405);
        }
    }
    if (partners) {
        append_range(ids, 499, 506);
    }
    return ids;
}

// A null chunk means that a new field is being made. A chunk passed in is not owned by the dialog
// and must outlive it, since OnOK writes into it directly.
TextFieldDlg::TextFieldDlg(QWidget* parent, IOTextChunkClass* chunk, bool headerFooter, bool entityComparison,
                           const GlmDataFile* glm)
    : kvDialog(kTemplate, parent), m_chunk(chunk), m_headerFooter(headerFooter),
      m_entityComparison(entityComparison), m_glm(glm) {
    using platform::toQt;
    SetWindowText("Text Field");
    const kvDialogUnit du(*this);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(du.X(kMargin), du.Y(kMargin), du.X(kMargin), du.Y(kMargin));
    main->setSpacing(du.Y(kGap));

    auto* listLabel = AddControl(kIdListLabel, new QLabel(toQt("&Select the text field to be used:"), this));
    main->addWidget(listLabel);
    auto* body = new QHBoxLayout;
    body->setSpacing(du.X(kGap));
    m_list = AddControl(kIdList, new BestFitListBox(this));
    m_list->setMinimumSize(du.Size(kListWidth, kListHeight));
    // The buddy receives the focus when the label's mnemonic is typed.
    listLabel->setBuddy(m_list);
    body->addWidget(m_list, 1);

    auto* side = new QVBoxLayout;
    side->setSpacing(du.Y(kGap));
    auto* kindBox = AddControl(kIdFieldTypeGroup, new QGroupBox(toQt("Field Type"), this));
    auto* kindColumn = new QVBoxLayout(kindBox);
    // The order of the two radios carries meaning: the first stands for field kind 0 and the
    // second for 1. Each pair of radios has its own group box as parent, because Qt makes sibling
    // radio buttons exclusive, and the field type must not disturb the rounding choice.
    kindColumn->addWidget(AddControl(kIdTextFields, new QRadioButton(toQt("&Text fields"), kindBox)));
    kindColumn->addWidget(AddControl(kIdAccumulators, new QRadioButton(toQt("&Accumulators"), kindBox)));
    side->addWidget(kindBox);

    auto* accumBox = AddControl(kIdAccumSettingsGroup, new QGroupBox(toQt("Accumulator Settings"), this));
    auto* accumGrid = new QGridLayout(accumBox);
    accumGrid->addWidget(AddControl(kIdCurrency, new QRadioButton(toQt("&Currency (Round)"), accumBox)), 0, 0,
                         1, 2);
    accumGrid->addWidget(AddControl(kIdUnits, new QRadioButton(toQt("&Units (No round)"), accumBox)), 1, 0, 1,
                         2);
    auto* decimalsLabel = AddControl(kIdDecimalsLabel, new QLabel(toQt("&Decimal Places:"), accumBox));
    auto* decimals = AddControl(kIdDecimals, new QLineEdit(accumBox));
    decimals->setFixedWidth(du.X(kDecimalsWidth));
    decimalsLabel->setBuddy(decimals);
    accumGrid->addWidget(decimalsLabel, 2, 0);
    accumGrid->addWidget(decimals, 2, 1, Qt::AlignLeft);
    side->addWidget(accumBox);

    auto* groupLabel = AddControl(kIdPrefixGroupLabel, new QLabel(toQt("&Prefix group:"), this));
    auto* groups = AddControl(kIdPrefixGroup, new kvComboBox(kvComboBox::Style::DropDownList, false, this));
    groups->setMinimumWidth(du.X(kComboWidth));
    groupLabel->setBuddy(groups);
    side->addWidget(groupLabel);
    side->addWidget(groups);
    side->addStretch();
    body->addLayout(side);
    main->addLayout(body, 1);

    main->addLayout(AddOkCancelHelpRow(du, "OK", QSize(50, 14), kGap));

    // Both radios share one handler, which looks up which of them is checked.
    MapClicked(kIdTextFields, [this] { OnFieldKindClicked(); });
    MapClicked(kIdAccumulators, [this] { OnFieldKindClicked(); });
    // Typing a number of decimals asks for units: currency is rounded to whole amounts.
    MapEditChange(kIdDecimals, [this] {
        CheckDlgButton(kIdUnits, 1);
        CheckDlgButton(kIdCurrency, 0);
    });
    // A double click goes through OnOK and so through the same checks as the button.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { OnOK(); });
}

TextFieldDlg::~TextFieldDlg() = default;

void TextFieldDlg::DoDataExchange(kvDataExchange& dx) {
    // This transfer has to come first: when saving, the condition further down tests the field
    // kind just read from the radios, not the one from before.
    DDX_Radio(dx, kIdTextFields, m_fieldKind);
    DDX_Radio(dx, kIdCurrency, m_rounding);
    // The decimal places count for an accumulator only; with text fields their edit is disabled,
    // and a value there could not be mended.
    if (!dx.m_bSaveAndValidate || m_fieldKind == 1) {
        DDX_Text(dx, kIdDecimals, m_decimals);
        DDV_MinMaxInt(dx, m_decimals, 0, 9);
    }
}

bool TextFieldDlg::OnInitDialog() {
    kvDialog::OnInitDialog();
    m_hasPrefixes = number_of_prefixes() > 0;
    m_rounding = 0;
    if (!m_hasPrefixes) {
        // Without prefixes in use there is no group to choose, so the label and the drop-down are
        // hidden altogether.
        ShowDlgItem(kIdPrefixGroupLabel, false);
        ShowDlgItem(kIdPrefixGroup, false);
    } else if (m_entityComparison) {
        // The drop-down is filled only for an entity comparison; elsewhere it stays empty, and
        // UpdateControls disables it.
        FillPrefixGroups();
    }

    unsigned short id = 0;
    std::string accumName;
    if (m_chunk != nullptr) {
        id = m_chunk->GetTextFieldID();
        // This one id stands for accumulators as a whole; which of them is meant is told by the
        // stored name, so the name is what gets selected later.
        if (id == kAccumulatorTextField) {
            m_fieldKind = 1;
            accumName = m_chunk->GetAccumName();
            auto* groups = GetDlgItemAs<kvComboBox>(kIdPrefixGroup);
            const std::string& group = m_chunk->GetECPrefixGrpName();
            if (m_entityComparison && groups != nullptr && !group.empty()) {
                int found = -1;
                // The loop ends at the first match, as found then leaves its negative start value.
                for (int i = 0; i < groups->GetCount() && found < 0; ++i) {
                    if (groups->GetLBText(i) == group) {
                        found = i;
                    }
                }
                if (found >= 0) {
                    groups->SetCurSel(found);
                } else {
                    // The stored group no longer exists in the drop-down. The first one is
                    // selected in its place and the user is told, so that the replacement does not
                    // go unnoticed.
                    groups->SetCurSel(0);
                    AfxMessageBox("Prefix group " + group +
                                      " was not found.  Please select a new prefix group.",
                                  MB_OK | MB_ICONINFORMATION);
                }
            }
            if (m_chunk->GetAccumColumnType() == kCurrencyColumn) {
                m_rounding = 0;
            } else {
                // Units are the second rounding radio. The decimal places are loaded in this case
                // only; for currency the member keeps the value it had.
                m_rounding = 1;
                m_decimals = static_cast<std::int16_t>(m_chunk->GetUnitsDecimalPlaces());
            }
        } else {
            m_fieldKind = 0;
        }
    }
    // Must run before UpdateControls, which reads the checked radio and not the member.
    UpdateData(false);
    FillList();
    // For a new field the first entry, selected by FillList, stays selected. For an existing one
    // an id or name that is not in the list clears the selection, which OnOK takes as keeping the
    // stored field.
    if (m_chunk != nullptr) {
        SelectField(id, accumName);
    }
    UpdateControls();
    // One character is enough for the permitted range of 0 to 9.
    LimitText(kIdDecimals, 1);
    SetModified(false);
    return true;
}

void TextFieldDlg::FillPrefixGroups() {
    auto* groups = GetDlgItemAs<kvComboBox>(kIdPrefixGroup);
    if (groups == nullptr) {
        return;
    }
    // An unreadable file leaves the drop-down empty: OK then asks for the group an accumulator
    // field needs here.
    std::unique_ptr<PrefixGrpCollection> collection =
        PrefixGrpCollection::ReadPrefixGrpCollection("PREFIXES", nullptr);
    if (collection) {
        for (const PrefixGrp& group : collection->m_prefixGrps) {
            groups->AddString(group.GetPrefixGrpName());
        }
    }
    // No group is preselected, so for an accumulator OK insists on a deliberate choice unless
    // OnInitDialog restores a stored group.
    groups->SetCurSel(-1);
}

void TextFieldDlg::FillList() {
    m_list->ResetContent();
    if (m_fieldKind == 1) {
        // The collection is made when accumulators are first shown and then kept, so switching
        // between the kinds does not build it again.
        if (!m_accums) {
            const kvWaitCursor wait;
            m_accums = std::make_unique<AccumulatorCollection>();
        }
        ListBoxFiller filler(m_list);
        fill_accumulator_list_box(&filler, m_accums.get());
    } else {
        const std::vector<unsigned short> ids = offered_text_fields(
            m_headerFooter, m_entityComparison, number_of_prefixes(), partners_available(m_glm));
        // Repainting is held back while the entries are added and switched on again after the last
        // one.
        m_list->setUpdatesEnabled(false);
        for (const unsigned short id : ids) {
            const int index = m_list->AddString(translate_text_field(static_cast<short>(id)));
            // The id is attached at the index AddString returned, not at a separate count, so it
            // belongs to the right entry wherever the box has placed it.
            m_list->item(index)->setData(kIdRole, static_cast<int>(id));
        }
        m_list->setUpdatesEnabled(true);
    }
    // Selects the first entry, or nothing in an empty list; a caller that wants another entry has
    // to select it afterwards.
    m_list->SetCurSel(m_list->GetCount() > 0 ? 0 : -1);
}

void TextFieldDlg::SelectField(unsigned short id, const std::string& accumName) {
    int found = -1;
    for (int i = 0; i < m_list->GetCount() && found < 0; ++i) {
        // Text fields by the id each entry carries: two entries can read alike when two prefix
        // levels share a name.
        if (m_fieldKind == 1 ? m_list->GetText(i) == accumName
                             : m_list->item(i)->data(kIdRole).toInt() == static_cast<int>(id)) {
            found = i;
        }
    }
    // When nothing matched, this passes -1 and removes the selection FillList had made.
    m_list->SetCurSel(found);
    if (found >= 0) {
        m_list->scrollToItem(m_list->item(found));
    }
}

void TextFieldDlg::UpdateControls() {
    // Asks the radio itself, so the controls follow what is on screen; the radios must be up to
    // date before this runs.
    const bool accums = IsDlgButtonChecked(kIdAccumulators) != 0;
    for (const int id : {kIdDecimalsLabel, kIdDecimals, kIdCurrency, kIdUnits}) {
        EnableDlgItem(id, accums);
    }
    // A prefix group matters for an accumulator on an entity comparison only; in the other three
    // combinations the label and the drop-down are disabled.
    EnableDlgItem(kIdPrefixGroupLabel, accums && m_entityComparison);
    EnableDlgItem(kIdPrefixGroup, accums && m_entityComparison);
}

void TextFieldDlg::OnFieldKindClicked() {
    // The member is set before the refill because FillList decides by it. The refill drops the
    // previous selection and starts again at the first entry.
    m_fieldKind = IsDlgButtonChecked(kIdAccumulators) != 0 ? 1 : 0;
    FillList();
    UpdateControls();
}

std::vector<unsigned short> TextFieldDlg::OfferedIds() const {
    std::vector<unsigned short> ids;
    // Accumulator entries are known by name and carry no id, so the answer is empty for them.
    if (m_fieldKind == 1) {
        return ids;
    }
    ids.reserve(static_cast<std::size_t>(m_list->GetCount()));
    for (int i = 0; i < m_list->GetCount(); ++i) {
        ids.push_back(static_cast<unsigned short>(m_list->item(i)->data(kIdRole).toInt()));
    }
    return ids;
}

std::unique_ptr<IOTextChunkClass> TextFieldDlg::TakeNewChunk() {
    // Gives up ownership, so a second call returns null. The result is also null before OK and
    // after an existing chunk was edited.
    return std::move(m_newChunk);
}

void TextFieldDlg::OnOK() {
    // Reads the radios and decimal places into the members; on failure the dialog stays open and
    // no chunk is touched.
    if (!UpdateData(true)) {
        return;
    }
    const int selected = m_list->GetCurSel();
    if (selected < 0 && m_chunk == nullptr) {
        // A new field cannot be made of nothing; an existing one keeps what it prints.
        MessageBeep(0);
        return;
    }
    const bool accumulator = m_fieldKind == 1;
    std::string group;
    if (accumulator && m_entityComparison) {
        const auto* groups = GetDlgItemAs<kvComboBox>(kIdPrefixGroup);
        const int index = groups != nullptr ? groups->GetCurSel() : -1;
        // Leaves the dialog open for another try. This comes before any change to the chunk, so a
        // missing group cannot leave it half updated.
        if (index < 0) {
            AfxMessageBox(kNoPrefixGroup, MB_OK);
            return;
        }
        group = groups->GetLBText(index);
    }

    // Every check has passed: only now is the chunk made or changed.
    IOTextChunkClass* chunk = m_chunk;
    bool changed = false;
    std::unique_ptr<IOTextChunkClass> made;
    if (chunk == nullptr) {
        // The new chunk is owned by this local until the end of the method; the plain pointer
        // beside it lets the code below treat new and existing chunks alike.
        made = std::make_unique<IOTextChunkClass>();
        made->SetTextChunkType(IOTextChunkClass::TextField);
        made->SetAlignment(IOTextChunkClass::LeftJustified);
        chunk = made.get();
        changed = true;
    }
    // Has to be read before the id is overwritten below, since both may refer to the same chunk.
    const bool wasAccumulator = m_chunk != nullptr && m_chunk->GetTextFieldID() == kAccumulatorTextField;
    if (!accumulator) {
        // Without a selection (the field is no longer offered here) the field keeps its id.
        const unsigned short id =
            selected >= 0 ? static_cast<unsigned short>(m_list->item(selected)->data(kIdRole).toInt())
                          : chunk->GetTextFieldID();
        if (id != chunk->GetTextFieldID() || wasAccumulator) {
            changed = true;
        }
        // Only the id is written here; an accumulator name, column type or group stored earlier is
        // left in the chunk.
        chunk->SetTextFieldID(id);
    } else {
        if (chunk->GetTextFieldID() != kAccumulatorTextField) {
            changed = true;
            chunk->SetTextFieldID(kAccumulatorTextField);
        }
        // Without a selection the stored accumulator name is kept, while the rounding, decimals
        // and group below are still taken from the controls.
        if (selected >= 0) {
            const std::string name = m_list->GetText(selected);
            if (name != chunk->GetAccumName()) {
                chunk->SetAccumName(name);
                changed = true;
            }
        }
        // Radio index and column type run in opposite directions: index 0 is currency, stored as
        // 1, and index 1 is units, stored as 0.
        const short columnType = m_rounding == 1 ? kUnitsColumn : kCurrencyColumn;
        if (columnType != chunk->GetAccumColumnType()) {
            chunk->SetAccumColumnType(columnType);
            changed = true;
        }
        // The exchange has limited the value to 0 to 9 for accumulators, so the conversion to
        // unsigned cannot meet a negative number.
        const auto places = static_cast<unsigned short>(m_decimals);
        if (places != chunk->GetUnitsDecimalPlaces()) {
            chunk->SetUnitsDecimalPlaces(places);
            changed = true;
        }
        // Outside an entity comparison the local group is never filled in, so the stored name is
        // neither compared nor overwritten.
        if (m_entityComparison && group != chunk->GetECPrefixGrpName()) {
            chunk->SetECPrefixGrpName(group);
            changed = true;
        }
    }
    m_changed = changed;
    // Null when an existing chunk was edited, so a caller can tell the two cases apart.
    m_newChunk = std::move(made);
    EndDialog(IDOK);
}

void TextFieldDlg::OnCancel() {
    if (m_chunk == nullptr) {
        // With no chunk to edit, the modified mark is cleared before the base class handles the
        // cancel; for an existing chunk it is left as it stands.
        SetModified(false);
    }
    kvDialog::OnCancel();
}
