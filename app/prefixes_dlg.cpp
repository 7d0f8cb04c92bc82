/*
 * Edits the rows of a prefix group in a grid with the columns Partner, A, B and C, as far as the
 * prefix levels go. The constructor takes the statement mode and the partner flag from the group;
 * OnInitDialog finds out whether there are partners, then builds the grid and shows the columns
 * that apply. The cells live in m_source, where the column callbacks check them and the keyword
 * and list buttons write to them. Handlers that judge the rows call WriteAndValidate first, so a
 * cell still being edited counts too. The group is written back in SaveRows, which OnOK reaches
 * after its own checks.
 */
#include "app/prefixes_dlg.h"

#include <algorithm>
#include <functional>
#include <utility>

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "app/prefix_list_dlg.h"
#include "editor/design_window.h"
#include "gl/account_keys.h"
#include "model/prefix_grp.h"
#include "platform/core/message_box.h"
#include "platform/core/text.h"
#include "platform/core/values.h"
#include "platform/grid/zere_callback.h"
#include "platform/grid/zere_grid_wnd.h"
#include "platform/grid/zere_string_mem_data_source.h"
#include "platform/ui/kv_dialog_unit.h"

namespace {

// Layout measures, in dialog units.
constexpr int kMargin = 7;
constexpr int kGap = 4;
constexpr int kGroupHeight = 40;
constexpr int kRadioHeight = 10;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kGridWidth = 250;

// The width all columns share, in dialog units, and the narrowest a column may be made.
constexpr int kColumnsWidth = 244;
constexpr int kMinimumColumnWidth = 50;
constexpr int kPrefixListTemplate = 1300;
constexpr int kMajorHelpId = 1290;
// Indexed by column position: Partner, A, B, C.
constexpr unsigned kMinorHelpIds[] = {1110, 1080, 1090, 1100};

const char* const kSingleQuestion =
    "Choosing \"single\" will change all \"one each\" entries to \"consol\".  Are "
    "you sure you want to change the consolidation option?";

void inform(const std::string& text) {
    platform::messageBox(text, std::string(), MB_OK | MB_ICONINFORMATION);
}

// Not empty and not a keyword.
bool is_value(const std::string& text) {
    return !text.empty() && !is_keyword_text(text);
}

} // namespace

// The column names fetched here are also the keys by which callbacks and cells are found, so their
// order must match the column positions. A null group is accepted: the options are then not taken
// from it, the grid starts without rows and SaveRows writes nothing.
PrefixesDlg::PrefixesDlg(QWidget* parent, unsigned templateId, PrefixGrp* group, GlmDataFile* file)
    : kvDialog(templateId, parent), m_group(group), m_glmFile(file),
      m_sortFlag(sort_prefix_groups_pref()), m_columnNames{kPartnerColumn,
                                                           kvString::ReplaceCustomDescriptions("<9.1>"),
                                                           kvString::ReplaceCustomDescriptions("<9.9>"),
                                                           kvString::ReplaceCustomDescriptions("<9.10>")} {
    if (group != nullptr) {
        m_statementMode = group->GetConsolidationOpt() == PrefixGrp::SeparateStatements ? kSeparate : kSingle;
        m_partnerStatement = group->GetPartnershipFlag() ? 1 : 0;
    }
    SetWindowText("Enter Prefixes");

    auto* groupBox =
        AddControl(kIdGroupBox, new QGroupBox(QStringLiteral("Single/Separate statements"), this));
    auto* single = AddControl(
        kIdSingle,
        new QRadioButton(QStringLiteral("S&ingle statement consolidating specified prefixes"), groupBox));
    auto* separate = AddControl(
        kIdSeparate,
        new QRadioButton(QStringLiteral("S&eparate statement for each specified prefix"), groupBox));
    auto* partnerBox = AddControl(kIdPartnerBox, new QCheckBox(QStringLiteral("&Partner statement"), this));
    // A plain widget holds the grid's place in the layout; BuildGrid later creates the grid under
    // the same id.
    QWidget* placeholder = AddControl(kIdGrid, new QWidget(this));
    QPushButton* ok = AddButton(IDOK, "&OK");
    ok->setDefault(true);
    QPushButton* cancel = AddButton(IDCANCEL, "Cancel");
    QPushButton* help = AddButton(IDHELP, "&Help");
    QPushButton* list = AddButton(kIdList, "&List...");
    QPushButton* consolidate = AddButton(kIdConsolidate, "&Consolidate");
    QPushButton* oneEach = AddButton(kIdOneEach, "O&ne each");
    QPushButton* notApplicable = AddButton(kIdNotApplicable, "N/&A");
    QPushButton* remove = AddButton(kIdDelete, "&Delete");

    MapClicked(IDOK, [this] { OnOK(); });
    MapClicked(IDCANCEL, [this] { OnCancel(); });
    MapClicked(kIdConsolidate, [this] { OnKeyword(kConsolText); });
    MapClicked(kIdOneEach, [this] { OnKeyword(kOneEachText); });
    MapClicked(kIdNotApplicable, [this] { OnKeyword(kNotApplicableText); });
    MapClicked(kIdList, [this] { OnList(); });
    MapClicked(kIdDelete, [this] { OnDelete(); });
    MapClicked(kIdSingle, [this] { OnSingle(); });
    MapClicked(kIdSeparate, [this] { OnSeparate(); });
    MapClicked(kIdPartnerBox, [this] { OnPartnerStatement(); });

    const kvDialogUnit du(*this);
    auto* radios = new QVBoxLayout(groupBox);
    for (QRadioButton* radio : {single, separate}) {
        radio->setFixedHeight(du.Y(kRadioHeight));
        radios->addWidget(radio);
    }
    groupBox->setFixedHeight(du.Y(kGroupHeight));

    auto* left = new QVBoxLayout;
    left->setSpacing(du.Y(kGap));
    auto* top = new QHBoxLayout;
    top->setSpacing(du.X(kGap));
    top->addWidget(groupBox, 1);
    top->addWidget(partnerBox, 0, Qt::AlignBottom);
    left->addLayout(top);
    placeholder->setMinimumWidth(du.X(kGridWidth));
    left->addWidget(placeholder, 1);

    auto* right = new QVBoxLayout;
    right->setSpacing(du.Y(kGap));
    for (QPushButton* button : {ok, cancel, help}) {
        button->setFixedSize(du.Size(kButtonWidth, kButtonHeight));
        right->addWidget(button);
    }
    // The stretch parts the buttons for the whole dialog, at the top, from those that work on the
    // grid's current cell or row.
    right->addStretch(1);
    for (QPushButton* button : {list, consolidate, oneEach, notApplicable, remove}) {
        button->setFixedSize(du.Size(kButtonWidth, kButtonHeight));
        right->addWidget(button);
    }

    auto* main = new QHBoxLayout(this);
    main->setContentsMargins(du.X(kMargin), du.Y(kMargin), du.X(kMargin), du.Y(kMargin));
    main->setSpacing(du.X(kMargin));
    main->addLayout(left, 1);
    main->addLayout(right);
    resize(du.Size(kWidthUnits, kHeightUnits));
    main->activate();
}

PrefixesDlg::~PrefixesDlg() {
    // Removes the row description that UpdateStatusLine may have left behind.
    show_status_message("");
    // The callbacks go first, then the grid with its control manager, then the rows it showed.
    if (m_source != nullptr) {
        // The source holds a pointer to the callback manager, which is destroyed just below, so it
        // must let go of it first. The source itself is null if the dialog was never initialized.
        m_source->SetCallbacks(nullptr);
    }
    m_grid = nullptr;
    m_callbacks.reset();
    m_controls.reset();
    m_source.reset();
}

int PrefixesDlg::Levels() {
    return number_of_prefixes();
}

// Shares 244 units among the columns shown and leaves one unit of each share free: three levels
// with partners give 244 / 4 - 1 = 60, one level alone gives 243. The lower bound of 1 keeps the
// division from failing at zero columns. m_partners must be set before this is called.
int PrefixesDlg::ColumnWidth() const {
    const int columns = Levels() + (m_partners ? 1 : 0);
    return kColumnsWidth / std::max(columns, 1) - 1;
}

// The two radios travel as one index that starts at kIdSingle. OnOK uses the exchange to read the
// controls into the members, OnSingle to push the members back.
void PrefixesDlg::DoDataExchange(kvDataExchange& dx) {
    DDX_Radio(dx, kIdSingle, m_statementMode);
    DDX_Check(dx, kIdPartnerBox, m_partnerStatement);
}

bool PrefixesDlg::OnInitDialog() {
    kvDialog::OnInitDialog();
    SetWindowText("Enter Prefixes for Prefix Group " +
                  (m_group != nullptr ? m_group->GetPrefixGrpName() : ""));
    // Has to come before BuildGrid, whose column width depends on it.
    m_partners = partners_available(m_glmFile);
    if (m_partners) {
        // "n/a" is a partner's keyword, so its button waits until a Partner cell has the focus;
        // without partners both the button and the box are hidden.
        EnableDlgItem(kIdNotApplicable, false);
    } else {
        ShowDlgItem(kIdPartnerBox, false);
        ShowDlgItem(kIdNotApplicable, false);
    }
    BuildGrid();
    ShowColumns();
    // With A as the single column, and no partners, no cell may take a keyword, so the two buttons
    // would never be of use.
    if (Levels() == 1 && !m_partners) {
        ShowDlgItem(kIdConsolidate, false);
        ShowDlgItem(kIdOneEach, false);
    }
    // Both start disabled; OnCellFocus sets them anew for each cell that gets the focus.
    EnableDlgItem(kIdConsolidate, false);
    EnableDlgItem(kIdOneEach, false);
    CheckDlgButton(kIdPartnerBox, m_partnerStatement);
    CenterWindow();
    return true;
}

// The two managers refer to each other: the callback manager is made from the control manager and
// then registered with it. Both must exist before the grid's columns and callbacks are set up.
void PrefixesDlg::BuildGrid() {
    m_controls = std::make_unique<zereControlMgr>(0);
    m_callbacks = std::make_unique<zereCallbackMgr>(m_controls.get());
    m_controls->SetCallbackMgr(m_callbacks.get());
    m_controls->SetMajorHelpID(kMajorHelpId);

    // One level gives 2 columns, Partner and A; three or more give 4. The Partner column exists
    // even when it is not shown, so a position means the same column throughout.
    const int columns = 2 + std::clamp(Levels() - 1, 0, 2);
    const std::vector<std::string> names(m_columnNames.begin(), m_columnNames.begin() + columns);
    m_source = std::make_unique<zereStringMemDataSource>(zereRows{}, names,
                                                         std::vector<std::string>(names.size()), "", true);
    if (m_group != nullptr) {
        for (const PrefixIOItem& item : m_group->m_prefixes) {
            const PrefixRowTexts texts = PrefixItemToRow(item);
            zereRow row = {texts.partner, texts.a, texts.b, texts.c};
            // The row starts with all four texts and is cut to the columns in use; with one level,
            // B and C drop out here.
            row.resize(names.size());
            m_source->AppendNewRow(std::move(row));
        }
    }
    m_source->MoveToTop(nullptr, true, false);

    m_grid = new zereGridWnd(
        this, kIdGrid,
        zereGridAttribs(STD_GRID_STYLE | GRID_DISTWHITESPACE, STD_GRIDCOL_STYLE, STD_GRIDROW_STYLE),
        m_source.get());
    SetCallbacks();
    const int width = ColumnWidth();
    for (int position = 0; position < columns; ++position) {
        zereControlAttribs control;
        control.MinorHelpID(kMinorHelpIds[position]);
        m_grid->AddColumn(control,
                          zereGridColAttribs(names[static_cast<std::size_t>(position)], kMinimumColumnWidth,
                                             width, Qt::IBeamCursor, 0, QBrush(Qt::white)),
                          std::make_unique<zereEditLine>(m_grid->ImplWindow(), 1000 + position,
                                                         zereDEXProxy(m_source.get(), position)));
    }
    // The source gets the callbacks after the columns are in place, so its checks do not run
    // against a grid that is still being built.
    m_source->SetCallbacks(m_callbacks.get());
    m_controls->SaveControl(m_grid);
    m_grid->RefreshData();
    m_source->SetFocus(0, 0);
}

// The callbacks run long after this method has returned, so they capture the column names and the
// helper by value. B and C get checks as far as there are levels for them.
void PrefixesDlg::SetCallbacks() {
    const int levels = Levels();
    const std::string partner = ColumnName(kPartnerPos);
    const std::string a = ColumnName(kAPos);
    const std::string b = ColumnName(kBPos);
    const std::string c = ColumnName(kCPos);
    // The same check accepts a changed value and passes the row as complete: non-zero refuses.
    const auto both = [this](const std::string& column,
                             const std::function<bool(zereCallbackInfo&)>& refuses) {
        // The check keeps its own copy of the test, since the reference passed in is gone once the
        // registration is done.
        const zereCallback check = [refuses](zereCallbackInfo& info) { return refuses(info) ? 1 : 0; };
        m_callbacks->SetColCallback(column, kZereAccepting, check);
        m_callbacks->SetColCallback(column, kZereRowComplete, check);
    };
    // Reads the value about to be stored, not the saved one, so a check judges the row as it would
    // become.
    const auto value = [](zereCallbackInfo& info, const std::string& column) {
        return info[column].NewValueAsString();
    };

    // With the box off the test stops at once, so a Partner column that is not shown cannot refuse
    // a row.
    both(partner, [=, this](zereCallbackInfo& info) {
        return GetPartnerStatement() &&
               ValidatePartner(value(info, partner), value(info, a), value(info, b), value(info, c));
    });
    both(a, [=, this](zereCallbackInfo& info) {
        // With the box off, level A is checked as if no partner had been entered, whatever the
        // hidden cell holds.
        return ValidatePrefixA(value(info, a), GetPartnerStatement() ? value(info, partner) : std::string());
    });
    if (levels >= 2) {
        both(b,
             [=, this](zereCallbackInfo& info) { return ValidatePrefixB(value(info, a), value(info, b)); });
    }
    if (levels >= 3) {
        both(c, [=, this](zereCallbackInfo& info) {
            return ValidatePrefixC(value(info, a), value(info, b), value(info, c));
        });
    }
    // One level registers Partner and A; three levels reach C. The position is captured by value,
    // so each callback keeps its own column.
    for (int position = kPartnerPos; position <= std::min<int>(kCPos, levels); ++position) {
        m_callbacks->SetColCallback(
            ColumnName(position), kZereCellFocus,
            [this, position](zereCallbackInfo& info) { return OnCellFocus(position, info); });
    }
}

// Decides which keyword buttons suit the cell that gets the focus. The flag starts as true and
// stays so for a Partner cell; the other columns may clear it, depending on the values to their
// left.
int PrefixesDlg::OnCellFocus(int position, zereCallbackInfo& info) {
    bool keywords = true;
    const std::string a = platform::trim(info[ColumnName(kAPos)].NewValueAsString());
    const std::string b = platform::trim(info[ColumnName(kBPos)].NewValueAsString());
    switch (position) {
    case kAPos:
        // A may hold a keyword while partners are used; OnPartnerStatement keeps the same rule
        // when the box is cleared.
        keywords = GetPartnerStatement();
        break;
    case kBPos:
        // A keyword in B makes no sense under one particular A prefix that has no B prefixes. An
        // empty A, or a keyword there, leaves the buttons available.
        keywords = !(is_value(a) && !HasPrefixesB(a));
        break;
    case kCPos:
        // The same rule one level down: both A and B must be particular values before a lack of C
        // prefixes counts.
        keywords = !(is_value(a) && is_value(b) && !HasPrefixesC(a, b));
        break;
    default:
        break;
    }
    EnableDlgItem(kIdConsolidate, keywords);
    // "one each" asks for a statement per prefix, so it also needs the separate mode.
    EnableDlgItem(kIdOneEach, keywords && !IsSingle());
    EnableDlgItem(kIdNotApplicable, position == kPartnerPos);
    UpdateStatusLine();
    return 0;
}

// Leaving Partner out of the live columns hides it without moving the others, so positions and
// stored cells stay as they are.
void PrefixesDlg::ShowColumns() {
    std::vector<std::string> live;
    if (GetPartnerStatement()) {
        live.push_back(ColumnName(kPartnerPos));
    }
    for (int position = kAPos; position < m_source->ColumnCount(); ++position) {
        live.push_back(ColumnName(position));
    }
    m_grid->SetColsLive(live);
}

void PrefixesDlg::UpdateStatusLine() {
    if (m_source == nullptr) {
        return;
    }
    // With the box off, an empty Partner cell must not count as a gap in the row.
    const int first = GetPartnerStatement() ? kPartnerPos : kAPos;
    for (int position = first; position < m_source->ColumnCount(); ++position) {
        // One empty cell is enough to clear the line; a description appears once the row is filled
        // in every column that counts.
        if (m_source->ColValue(position).empty()) {
            show_status_message("");
            return;
        }
    }
    const auto saved = [this](int position) { return m_source->CellSavedValue(position); };
    show_status_message(
        DescribeRow(RowToPrefixItem(saved(kAPos), saved(kBPos), saved(kCPos), saved(kPartnerPos))));
}

// The write comes first because it moves the text being edited into the rows; if that fails, the
// row is not validated. Callers stop or undo their change on false.
bool PrefixesDlg::WriteAndValidate() {
    return m_grid->Write() && m_grid->ValidateRow(nullptr, true);
}

// Puts the keyword into the active cell through the source, or beeps and changes nothing if no
// cell is active. The focus then returns to the grid, so the user can go on typing there.
void PrefixesDlg::OnKeyword(const char* text) {
    std::string column;
    if (m_grid->GetActiveColumn(column)) {
        m_source->ObserverSetNewValue(m_source->ColumnIndex(column), text, nullptr, true);
    } else {
        MessageBeep(0);
    }
    UpdateStatusLine();
    m_grid->SetFocus();
}

void PrefixesDlg::OnList() {
    std::string column;
    // The column position doubles as the level that PrefixListDlg expects: Partner 0, A 1, B 2, C
    // 3. With no active column the list offers level A.
    int position = kAPos;
    if (m_grid->GetActiveColumn(column)) {
        position = m_source->ColumnIndex(column);
    }
    std::string aFilter;
    std::string bFilter;
    // Each level is narrowed by the cells to its left. From a C cell with A "10" and B "consol",
    // both texts are passed on, and PrefixListDlg takes the B keyword as no filter, listing the C
    // prefixes under "10".
    if (position >= kBPos) {
        aFilter = m_source->ColValue(kAPos);
    }
    if (position >= kCPos) {
        bFilter = m_source->ColValue(kBPos);
    }
    PrefixListDlg chooser(this, kPrefixListTemplate, static_cast<short>(position), aFilter, bFilter,
                          m_glmFile);
    if (chooser.DoModal() == IDOK) {
        // Writes to the position worked out before the chooser opened; after Cancel the cell keeps
        // its value.
        m_source->ObserverSetNewValue(position, chooser.GetValue(), nullptr, true);
    }
    UpdateStatusLine();
    m_grid->SetFocus();
}

void PrefixesDlg::OnDelete() {
    TakeFocus(kIdDelete);
    m_source->DeleteRow(nullptr, true);
    UpdateStatusLine();
}

// Sets the member and both radios together, so the mode and the display agree whatever the click
// has already done to the buttons.
void PrefixesDlg::SelectMode(int mode) {
    m_statementMode = mode;
    CheckDlgButton(kIdSingle, mode == kSingle ? 1 : 0);
    CheckDlgButton(kIdSeparate, mode == kSeparate ? 1 : 0);
}

// Switching to a single statement is allowed at once if no cell that counts holds "one each".
// Otherwise the user must agree to have those entries turned into "consol", or the mode goes back
// to separate.
void PrefixesDlg::OnSingle() {
    TakeFocus(kIdSingle);
    if (!WriteAndValidate()) {
        // The click checked the radio; the mode stays as it was, and so do the radios.
        SelectMode(m_statementMode);
        return;
    }
    // Works on a copy: answering No leaves the grid's rows as they were, and answering Yes puts
    // all changes in with one ReplaceAllRows.
    zereRows rows = m_grid->GetRawDS();
    m_partnerStatement = IsDlgButtonChecked(kIdPartnerBox) != 0 ? 1 : 0;
    const int levels = Levels();
    const bool box = GetPartnerStatement();
    // The cells that may hold "one each": Partner and A with the box checked, B and C as far as the
    // levels go.
    const auto searched = [&](int position) { return position <= kAPos ? box : position <= levels; };
    bool oneEach = false;
    // One level without partners has no cell that may hold a keyword, so the search is skipped.
    if (!(levels == 1 && !box) && !rows.empty()) {
        for (const zereRow& row : rows) {
            for (int position = kPartnerPos; position < static_cast<int>(row.size()); ++position) {
                oneEach = oneEach ||
                          (searched(position) && is_one_each_text(row[static_cast<std::size_t>(position)]));
            }
        }
    }
    if (!oneEach) {
        SelectMode(kSingle);
    } else {
        TakeFocus(kIdSeparate);
        // No is the default button, since Yes rewrites the user's entries.
        if (platform::messageBox(kSingleQuestion, std::string(),
                                 MB_YESNO | MB_ICONINFORMATION | MB_DEFBUTTON2) == IDYES) {
            // Replaces the keyword in every cell, also in columns the search passed over.
            for (zereRow& row : rows) {
                for (std::string& cell : row) {
                    if (is_one_each_text(cell)) {
                        cell = kConsolText;
                    }
                }
            }
            // The blank line for a new row is the grid's own.
            if (!rows.empty()) {
                // The blank test begins at A, so a last row that holds nothing but a partner is
                // taken off as well.
                const zereRow& last = rows.back();
                bool empty = true;
                for (int position = kAPos; position < static_cast<int>(last.size()); ++position) {
                    empty = empty && last[static_cast<std::size_t>(position)].empty();
                }
                if (empty) {
                    rows.pop_back();
                }
            }
            m_source->ReplaceAllRows(std::move(rows), nullptr, true);
            TakeFocus(kIdSingle);
            SelectMode(kSingle);
        } else {
            SelectMode(kSeparate);
            // Pushes the members to the controls again, so the radio clicked by the user does not
            // stay checked.
            UpdateData(false);
            TakeFocus(kIdSeparate);
        }
    }
    show_status_message("");
}

// Unlike OnSingle this needs no look at the rows, because separate statements allow both keywords.
void PrefixesDlg::OnSeparate() {
    TakeFocus(kIdSeparate);
    SelectMode(kSeparate);
    show_status_message("");
}

void PrefixesDlg::OnPartnerStatement() {
    const bool checked = IsDlgButtonChecked(kIdPartnerBox) != 0;
    // The checks of the row see the box as it was before the click.
    bool keep = WriteAndValidate();
    // Clearing the box takes away what permits a keyword in A, so the first row that has one stops
    // the change with a message. Checking the box needs no such search.
    if (keep && !checked) {
        for (const zereRow& row : m_grid->GetRawDS()) {
            if (is_keyword_text(row[kAPos])) {
                inform(kvString::ReplaceCustomDescriptions("<9.1> may not be ") +
                       "\"consol\" or \"one each\" unless "
                       "Partners are used.");
                keep = false;
                break;
            }
        }
    }
    if (keep) {
        m_partnerStatement = checked ? 1 : 0;
    }
    // Sets the box from the member: after a refusal this undoes the click, otherwise it changes
    // nothing.
    CheckDlgButton(kIdPartnerBox, m_partnerStatement);
    ShowColumns();
}

// Each check that fails returns with the dialog still open and the group untouched. The controls
// are read into the members after the rows have passed validation, and the checks below rely on
// those values.
void PrefixesDlg::OnOK() {
    if (!WriteAndValidate()) {
        return;
    }
    UpdateData(true);
    const int levels = Levels();
    const zereRows& rows = m_grid->GetRawDS();
    // A row is only as long as there are columns, so a position past its end counts as empty.
    const auto filled = [&](const zereRow& row, int position) {
        return position < static_cast<int>(row.size()) && !row[static_cast<std::size_t>(position)].empty();
    };
    const auto anyPrefix = [&](const zereRow& row) {
        return filled(row, kAPos) || (levels >= 2 && filled(row, kBPos)) ||
               (levels >= 3 && filled(row, kCPos));
    };
    // A single row without a prefix may be just the grid's blank line, so it counts as no entry at
    // all.
    if (rows.empty() || (rows.size() <= 1 && !anyPrefix(rows.front()))) {
        inform("There must be at least one prefix.");
        return;
    }
    if (GetPartnerStatement()) {
        for (const zereRow& row : rows) {
            // Rows without any prefix are let through, because SaveRows leaves them out.
            if (!filled(row, kPartnerPos) && anyPrefix(row)) {
                inform("Partner information must be entered on each row when Partner statement is checked.");
                return;
            }
        }
    }
    SaveRows();
    EndDialog(IDOK);
}

// Sets each option only where it differs from the group's, so m_changed is raised by a real
// difference and not by pressing OK alone.
void PrefixesDlg::SaveRows() {
    if (m_group == nullptr) {
        return;
    }
    const short consolidation = IsSingle() ? PrefixGrp::ConsolidateStatements : PrefixGrp::SeparateStatements;
    if (m_group->GetConsolidationOpt() != consolidation) {
        m_group->SetConsolidationOpt(consolidation);
        m_changed = true;
    }
    if (m_group->GetPartnershipFlag() != GetPartnerStatement()) {
        m_group->SetPartnershipFlag(GetPartnerStatement());
        m_changed = true;
    }
    m_grid->Write();
    m_grid->ValidateRow(nullptr, true);
    const zereRows& rows = m_grid->GetRawDS();
    std::vector<PrefixIOItem> items;
    for (std::size_t at = 0; at < rows.size(); ++at) {
        // The grid's own line for a new row is not an entry.
        if (m_source->IsBlankLastRow(static_cast<long>(at))) {
            continue;
        }
        zereRow row = rows[at];
        // Pads a copy of the row to all four columns, so B and C can be read even with one level
        // and the grid's row keeps its length.
        row.resize(kCPos + 1);
        // A partner alone does not make an entry; at least one prefix is needed.
        if (row[kAPos].empty() && row[kBPos].empty() && row[kCPos].empty()) {
            continue;
        }
        // The arguments run A, B, C, Partner, not in the order of the columns.
        items.push_back(RowToPrefixItem(row[kAPos], row[kBPos], row[kCPos], row[kPartnerPos]));
    }
    // The ordering comes before the comparison below, so rows whose sorted order differs from the
    // stored one count as a change.
    if (m_sortFlag) {
        items = OrderRows(items);
    }
    // The comparison covers the order as well as the content, so swapping two rows is a change
    // too.
    if (items != m_group->m_prefixes) {
        m_group->m_prefixes = std::move(items);
        m_changed = true;
    }
}
