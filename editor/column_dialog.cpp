/*
 * Lets the user edit the columns of a column line, one at a time. LoadColumn copies the shown
 * column into the members and controls, ValidateColumn reads the controls back and checks them,
 * and StoreColumn writes the values to the column, moves the later columns and has the window
 * redrawn. OK, the move buttons, Insert and Append validate before they store, and ReloadColumn
 * then shows the column the user lands on. Changes of field, expression, total or font reach the
 * column at once instead of waiting for OK. m_index names the column that these steps work on.
 */
#include "editor/column_dialog.h"

#include <algorithm>

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "editor/column_field_dlg.h"
#include "editor/column_instr.h"
#include "editor/design_font_dlg.h"
#include "editor/design_fonts.h"
#include "editor/design_units.h"
#include "editor/design_window.h"
#include "gl/account_keys.h"
#include "gl/field_pickers.h"
#include "model/gl_field_codes.h"
#include "model/io_column_def_class.h"
#include "model/io_column_instr_class.h"
#include "model/prefix_grp_collection.h"
#include "platform/core/message_box.h"
#include "platform/core/text.h"
#include "platform/ui/kv_bitmap_button.h"
#include "platform/ui/kv_combo_box.h"
#include "platform/ui/kv_dialog_unit.h"
#include "platform/ui/kv_edit.h"
#include "platform/ui/kv_list_box.h"
#include "platform/ui/qt_text.h"

namespace {

// The sizes down to kListHeight pass through du.X or du.Y before Qt gets them, so they are not
// pixels.
constexpr int kMargin = 7;
constexpr int kGap = 4;
constexpr int kFieldWidth = 150;
constexpr int kHeadingHeight = 34;
constexpr int kDistanceWidth = 36;
constexpr int kListHeight = 52;
constexpr unsigned kFieldHelpId = 1430;

constexpr const char* kNeedsPrefixText =
    "A numeric column on an Entity Comparison statement must have a prefix group.  Select a prefix group.";
// Both distance messages take inches, so the callers divide thousandths by 1000.0 first: 100 is
// shown as 0.10.
constexpr const char* kTooNarrowText = "Column must be at least %2.2f inches wide.";
constexpr const char* kOverlapText =
    "Column must start at greater than %2.2f inches, to avoid overlapping previous column.";
constexpr const char* kInTotalText =
    "This column is included in a horizontal total.  Are you sure you want to change the field?";
constexpr const char* kNoNumericText = "No numeric columns available for horizontal total.";
constexpr const char* kLastColumnText =
    "This is the last column for this instruction. Deleting this column will remove the instruction.  "
    "Are you sure you want to delete this column?";
constexpr const char* kResizeText = "Do you want to resize the column width based on the new font?";

// The captions passed here are plain ASCII, which Latin-1 decodes unchanged.
QString qs(const char* text) {
    return QString::fromLatin1(text);
}

// The heading text cut at every CR LF: the text after the last one is the last line, so an empty
// text is one empty line.
std::vector<std::string> split_heading(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", from)) {
        lines.push_back(text.substr(from, at - from));
        // Skips both characters of the break: in "AB\r\nC" it is found at 2 and the next line
        // starts at 4.
        from = at + 2;
    }
    lines.push_back(text.substr(from));
    return lines;
}

// The inverse of split_heading. The break goes between lines only, so a heading does not gain an
// empty line each time it is shown and stored.
std::string join_heading(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += (i == 0 ? "" : "\r\n") + lines[i];
    }
    return text;
}

// Text with plain line breaks as text with CR LF between its lines, and back.
std::string lines_to_crlf(const std::string& text) {
    std::string converted;
    for (const char c : text) {
        // A CR already present is dropped and each LF brings its own, so text that arrives with CR
        // LF does not end up with CR CR LF.
        if (c == '\n') {
            converted += "\r\n";
        } else if (c != '\r') {
            converted += c;
        }
    }
    return converted;
}

std::string crlf_to_lines(const std::string& text) {
    std::string converted;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // compare looks at no more than the characters left, so a lone CR at the very end is
        // unequal to the pair and is copied as it stands.
        if (text.compare(i, 2, "\r\n") == 0) {
            converted += '\n';
            ++i;
        } else {
            converted += text[i];
        }
    }
    return converted;
}

// The symbol radios in control order and the column symbol type each one stands for.
constexpr short kRadioSymbolTypes[] = {ColumnCurrency, ColumnPercent, ColumnRatio, ColumnUnits};

// Gives the position of the type among the radios, the form in which DDX_Radio exchanges it:
// ColumnRatio gives 2.
int symbol_radio_of(short symbolType) {
    for (int i = 0; i < 4; ++i) {
        if (kRadioSymbolTypes[i] == symbolType) {
            return i;
        }
    }
    return 0; // another type is shown as Currency
}

// The justification value doubles as the row of the alignment box, so the texts in fill_alignments
// have to stay in the order of the Justify constants. A value other than left or center is shown
// as right.
int justification_index(short justification) {
    return justification == JustifyLeft || justification == JustifyCenter ? justification
                                                                          : static_cast<short>(JustifyRight);
}

void fill_alignments(kvComboBox& box) {
    for (const char* text : {"Left", "Center", "Right"}) {
        box.AddString(text);
    }
}

// The budget pickers fill a drop-down of the dialog, each entry carrying its number.
class ComboFiller : public ZVComboBoxAdapter {
public:
    // Keeps a reference to the box and so must not outlive it; OnInitDialog uses the fillers as
    // locals while the lists are filled.
    explicit ComboFiller(kvComboBox& box) : m_box(box) {}
    int AddString(const std::string& text) override { return m_box.AddString(text); }
    // Stored as an int, the type that entry_with_data searches for and that SelectedBudgetType and
    // SelectedYearOffset read back.
    void SetItemData(int index, long data) override { m_box.setItemData(index, static_cast<int>(data)); }
    void SetCurSel(int index) override { m_box.SetCurSel(index); }

private:
    kvComboBox& m_box;
};

// The entry whose number is `data`; -1 when none has it.
int entry_with_data(const kvComboBox& box, int data) {
    return box.findData(data);
}

// A check box's state as a font characteristic of the column.
void set_characteristic(IOColumnDefClass& column, bool heading, ZVFontChar characteristic, int checked) {
    // A cleared box has to unset the characteristic explicitly; otherwise clearing Bold would
    // leave the column bold.
    if (heading) {
        checked != 0 ? column.SetHeadingFontChar(characteristic)
                     : column.UnsetHeadingFontChar(characteristic);
    } else {
        checked != 0 ? column.SetColumnFontChar(characteristic) : column.UnsetColumnFontChar(characteristic);
    }
}

} // namespace

// The vector gives the row order of the print symbol list. The texts added in OnInitDialog must
// stand in the same order, because LoadColumn turns an option into a row, and
// SelectedPrintSymbolOpt a row into an option, by position alone.
const std::vector<short>& ColumnDialog::PrintSymbolOptions() {
    static const std::vector<short> options = {
        IOColumnDefClass::NoSymbols,          IOColumnDefClass::EveryLine,
        IOColumnDefClass::FirstLineOnly,      IOColumnDefClass::TotalsOnly,
        IOColumnDefClass::FirstLineAndTotals, IOColumnDefClass::FirstLineTotalsAndAfterTotal,
    };
    return options;
}

// Creates and lays out the controls and connects the buttons; the column's values appear only when
// OnInitDialog calls LoadColumn. The line and the window are kept as pointers and must outlive the
// dialog.
ColumnDialog::ColumnDialog(QWidget* parent, ColumnInstr* line, int index, DesignWindow* window)
    : kvDialog(kTemplate, parent), m_line(line), m_window(window) {
    // std::clamp needs a lower bound no greater than the upper one, so the inner max holds the
    // upper bound at 0 for a line without columns.
    m_index = std::clamp(index, 0, std::max(m_line->ColumnCount() - 1, 0));
    SetWindowText("Column Options");

    const kvDialogUnit du(*this);
    auto* main = new QHBoxLayout(this);
    main->setContentsMargins(du.X(kMargin), du.Y(kMargin), du.X(kMargin), du.Y(kMargin));
    main->setSpacing(du.X(kMargin));
    auto* left = new QVBoxLayout;
    left->setSpacing(du.Y(kGap));
    main->addLayout(left, 1);

    // Field, heading and prefix group.
    auto* top = new QGridLayout;
    top->setHorizontalSpacing(du.X(kGap));
    top->setVerticalSpacing(du.Y(kGap));
    top->addWidget(AddControl(kIdFieldLabel, new QLabel(qs("Field:"), this)), 0, 0);
    auto* field = AddControl(kIdField, new QLabel(this));
    field->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    field->setMinimumWidth(du.X(kFieldWidth));
    top->addWidget(field, 0, 1);
    auto* headingLabel = AddControl(kIdHeadingLabel, new QLabel(qs("H&eading:"), this));
    top->addWidget(headingLabel, 1, 0, Qt::AlignTop);
    auto* heading = AddControl(kIdHeading, new QPlainTextEdit(this));
    // Tab moves on to the next control instead of being typed into the heading.
    heading->setTabChangesFocus(true);
    // Without wrapping, each line seen in the edit is one line of the heading, which matters
    // because the number of lines sets the height of the column line.
    heading->setLineWrapMode(QPlainTextEdit::NoWrap);
    heading->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    heading->setFixedHeight(du.Y(kHeadingHeight));
    headingLabel->setBuddy(heading);
    top->addWidget(heading, 1, 1);
    auto* prefixLabel = AddControl(kIdPrefixLabel, new QLabel(qs("&Prefix group:"), this));
    prefixLabel->setEnabled(false);
    m_prefix = AddControl(kIdPrefix, new kvComboBox(kvComboBox::Style::DropDownList, false, this));
    prefixLabel->setBuddy(m_prefix);
    top->addWidget(prefixLabel, 2, 0);
    top->addWidget(m_prefix, 2, 1);
    left->addLayout(top);

    auto* kindRow = new QHBoxLayout;
    kindRow->setSpacing(du.X(kGap));
    kindRow->addWidget(AddButton(kIdGLField, "GL &Field..."));
    kindRow->addWidget(AddButton(kIdExpression, "E&xpression..."));
    kindRow->addWidget(AddButton(kIdTotal, "Tota&l..."));
    kindRow->addStretch(1);
    left->addLayout(kindRow);

    // Budget information.
    auto* budgetBox = AddControl(kIdBudgetGroup, new QGroupBox(qs("Budget information"), this));
    auto* budgetGrid = new QGridLayout(budgetBox);
    budgetGrid->setHorizontalSpacing(du.X(kGap));
    auto* typeLabel = AddControl(kIdBudgetTypeLabel, new QLabel(qs("&Type:"), budgetBox));
    m_budgetType =
        AddControl(kIdBudgetType, new kvComboBox(kvComboBox::Style::DropDownList, false, budgetBox));
    typeLabel->setBuddy(m_budgetType);
    auto* yearLabel = AddControl(kIdYearOffsetLabel, new QLabel(qs("&Year offset:"), budgetBox));
    m_yearOffset =
        AddControl(kIdYearOffset, new kvComboBox(kvComboBox::Style::DropDownList, false, budgetBox));
    yearLabel->setBuddy(m_yearOffset);
    budgetGrid->addWidget(typeLabel, 0, 0);
    budgetGrid->addWidget(m_budgetType, 0, 1);
    budgetGrid->addWidget(yearLabel, 0, 2);
    budgetGrid->addWidget(m_yearOffset, 0, 3);
    budgetGrid->setColumnStretch(1, 1);
    // These start out disabled; UpdateControlStates enables them for a budget or monthly
    // forecasted field.
    for (QWidget* control : {static_cast<QWidget*>(typeLabel), static_cast<QWidget*>(m_budgetType),
                             static_cast<QWidget*>(yearLabel), static_cast<QWidget*>(m_yearOffset)}) {
        control->setEnabled(false);
    }
    left->addWidget(budgetBox);

    auto* rule = new QFrame(this);
    rule->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    left->addWidget(rule);

    // Heading and column: alignment, font and characteristics.
    auto* styleRow = new QHBoxLayout;
    styleRow->setSpacing(du.X(kGap));
    // The heading and column groups share this layout. Only the heading has a Draw line box; in
    // the column group that row stays empty.
    auto styleBox = [&](int groupId, const char* title, int alignId, int fontId, int boldId, bool drawLine) {
        auto* box = AddControl(groupId, new QGroupBox(qs(title), this));
        auto* grid = new QGridLayout(box);
        grid->setHorizontalSpacing(du.X(kGap));
        grid->setVerticalSpacing(du.Y(2));
        grid->addWidget(new QLabel(qs("Alignment:"), box), 0, 0);
        auto* align = AddControl(alignId, new kvComboBox(kvComboBox::Style::DropDownList, false, box));
        fill_alignments(*align);
        grid->addWidget(align, 1, 0);
        if (drawLine) {
            grid->addWidget(AddControl(kIdDrawLine, new QCheckBox(qs("Draw line"), box)), 2, 0);
        }
        auto* font = AddButton(fontId, "Font...");
        // AddButton takes no parent, so the button is put into its group box here.
        font->setParent(box);
        grid->addWidget(font, 3, 0);
        int row = 0;
        for (const char* text : {"Bold", "Italic", "Underline"}) {
            // The three boxes get the ids boldId, boldId + 10 and boldId + 20. DoDataExchange
            // reaches them through their own constants, so those must keep this spacing.
            grid->addWidget(AddControl(boldId + 10 * row, new QCheckBox(qs(text), box)), row, 1);
            ++row;
        }
        styleRow->addWidget(box);
    };
    styleBox(kIdHeadingGroup, "Heading", kIdHeadingAlignment, kIdHeadingFont, kIdHeadingBold, true);
    styleBox(kIdColumnGroup, "Column", kIdColumnAlignment, kIdColumnFont, kIdColumnBold, false);
    left->addLayout(styleRow);

    // Column type, print symbols, start and width.
    auto* symbolRow = new QHBoxLayout;
    symbolRow->setSpacing(du.X(kGap));
    auto* typeBox = AddControl(kIdTypeGroup, new QGroupBox(qs("Column type"), this));
    auto* typeColumn = new QVBoxLayout(typeBox);
    typeColumn->setSpacing(du.Y(2));
    // DDX_Radio is given only the first id and works with a position in the group, so this order
    // must match kRadioSymbolTypes. Swapping two entries in one place alone would store the wrong
    // type.
    const std::pair<int, const char*> radios[] = {
        {kIdCurrency, "Currency"}, {kIdPercent, "Percent"}, {kIdRatio, "Ratio"}, {kIdUnits, "Units"}};
    for (const auto& [id, text] : radios) {
        typeColumn->addWidget(AddControl(id, new QRadioButton(qs(text), typeBox)));
    }
    symbolRow->addWidget(typeBox);
    auto* symbolsColumn = new QVBoxLayout;
    symbolsColumn->setSpacing(du.Y(2));
    symbolsColumn->addWidget(AddControl(kIdPrintSymbolsLabel, new QLabel(qs("Print symbols:"), this)));
    m_printSymbols = AddControl(kIdPrintSymbols, new kvListBox(this));
    m_printSymbols->setFixedHeight(du.Y(kListHeight));
    symbolsColumn->addWidget(m_printSymbols);
    symbolRow->addLayout(symbolsColumn, 1);
    left->addLayout(symbolRow);

    auto* placeRow = new QHBoxLayout;
    placeRow->setSpacing(du.X(kGap));
    // Builds a caption, an edit and the unit behind it. The buddy makes the caption's mnemonic,
    // the W of "&Width:", move the focus to the edit.
    auto distance = [&](int labelId, const char* label, int editId) {
        auto* caption = AddControl(labelId, new QLabel(qs(label), this));
        auto* edit = AddControl(editId, new kvEdit(this));
        edit->setFixedWidth(du.X(kDistanceWidth));
        caption->setBuddy(edit);
        placeRow->addWidget(caption);
        placeRow->addWidget(edit);
        placeRow->addWidget(new QLabel(qs("in."), this));
        placeRow->addSpacing(du.X(kMargin));
    };
    distance(kIdStartLabel, "&Start:", kIdStart);
    distance(kIdWidthLabel, "&Width:", kIdWidth);
    placeRow->addStretch(1);
    left->addLayout(placeRow);

    // The buttons down the right.
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(du.Y(kGap));
    QPushButton* ok = AddButton(IDOK, "&OK");
    ok->setDefault(true);
    buttons->addWidget(ok);
    buttons->addWidget(AddButton(IDCANCEL, "Cancel"));
    auto* moves = new QHBoxLayout;
    moves->setSpacing(du.X(2));
    moves->addWidget(AddControl(kIdPrevious, new kvBitmapButton(this)));
    moves->addWidget(AddControl(kIdNext, new kvBitmapButton(this)));
    buttons->addLayout(moves);
    buttons->addWidget(AddButton(kIdInsert, "&Insert..."));
    buttons->addWidget(AddButton(kIdAppend, "&Append..."));
    buttons->addWidget(AddButton(kIdDelete, "&Delete"));
    buttons->addStretch(1);
    buttons->addWidget(AddButton(IDHELP, "&Help"));
    // In Qt an auto-default button takes over the Enter key while it has the focus. Switching this
    // off leaves OK as the button Enter presses. The loop stands after the last button is made,
    // since findChildren finds only those that exist.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
    }
    main->addLayout(buttons);

    MapClicked(IDOK, [this] { OnOK(); });
    MapClicked(IDCANCEL, [this] { OnCancel(); });
    MapClicked(kIdGLField, [this] { OnGLField(); });
    MapClicked(kIdExpression, [this] { OnExpression(); });
    MapClicked(kIdTotal, [this] { OnTotal(); });
    MapClicked(kIdInsert, [this] { OnInsert(); });
    MapClicked(kIdAppend, [this] { OnAppend(); });
    MapClicked(kIdDelete, [this] { OnDelete(); });
    MapClicked(kIdPrevious, [this] { MoveColumn(false); });
    MapClicked(kIdNext, [this] { MoveColumn(true); });
    MapClicked(kIdHeadingFont, [this] { OnHeadingFont(); });
    MapClicked(kIdColumnFont, [this] { OnColumnFont(); });
}

ColumnDialog::~ColumnDialog() = default;

IOColumnDefClass& ColumnDialog::Shown() const {
    // Looked up at each call, so the result follows m_index, which must name an existing column. A
    // reference kept by a caller still means the old column after the index moves.
    return *m_line->Column(m_index);
}

bool ColumnDialog::IsSymbolCapable() const {
    const IOColumnDefClass& column = Shown();
    // Total columns count here but not in NeedsPrefixGroup: they can show a symbol, yet they do
    // not ask for a prefix group.
    return is_currency_field(column.GetGLField()) || column.IsExpressionColumn() || column.IsTotalColumn();
}

bool ColumnDialog::NeedsPrefixGroup() const {
    const IOColumnDefClass& column = Shown();
    // The statement decides too: outside an entity comparison no column needs a prefix group.
    return (is_currency_field(column.GetGLField()) || column.IsExpressionColumn()) &&
           m_window->IsEntityComparison();
}

bool ColumnDialog::OnInitDialog() {
    kvDialog::OnInitDialog();
    // The budget lists have to be filled before LoadColumn runs, because it selects their entries
    // by the number each one carries.
    ComboFiller types(*m_budgetType);
    fill_budget_types_combo(&types);
    ComboFiller years(*m_yearOffset);
    fill_budget_years_combo(&years);

    // Holding back updates while the rows are added spares a repaint for each of them.
    m_printSymbols->setUpdatesEnabled(false);
    for (const char* text : {"No symbols", "Every line", "First line only", "Totals only",
                             "First line and totals only", "First line, totals, first after total"}) {
        m_printSymbols->AddString(text);
    }
    m_printSymbols->setUpdatesEnabled(true);
    m_printSymbols->update();
    m_printSymbols->SetCurSel(0);

    if (number_of_prefixes() > 0) {
        FillPrefixGroups();
    }
    // Distances show with two decimals and are read back from the text.
    for (const int id : {kIdStart, kIdWidth}) {
        // Set before LoadColumn puts the first numbers into the edits.
        GetDlgItemAs<kvEdit>(id)->SetFormatter(std::make_unique<kvNumFormatter>(2, 2, 384));
    }
    LoadColumn();
    GetDlgItemAs<kvBitmapButton>(kIdPrevious)->LoadBitmaps("ZVMOVELEFT", "ZVMOVELEFTD", "ZVMOVELEFTX");
    GetDlgItemAs<kvBitmapButton>(kIdNext)->LoadBitmaps("ZVMOVERIGHT", "ZVMOVERTD", "ZVMOVERTX");
    UpdateControlStates();
    UpdateMoveButtons();
    UpdateFontCaptions();
    // Without any prefixes the list was not filled above, so its controls are hidden rather than
    // shown disabled.
    if (number_of_prefixes() == 0) {
        ShowDlgItem(kIdPrefix, false);
        ShowDlgItem(kIdPrefixLabel, false);
    }
    CenterWindow();
    return true;
}

void ColumnDialog::FillPrefixGroups() {
    const auto groups = PrefixGrpCollection::ReadPrefixGrpCollection("PREFIXES", nullptr);
    // Without a collection the list stays empty and nothing is selected.
    if (!groups) {
        return;
    }
    for (const PrefixGrp& group : groups->m_prefixGrps) {
        m_prefix->AddString(group.GetPrefixGrpName());
    }
    m_prefix->SetCurSel(0);
}

void ColumnDialog::DoDataExchange(kvDataExchange& dx) {
    DDX_Text(dx, kIdField, m_fieldText);
    // The heading edit shows plain line breaks; the heading text has CR LF between its lines.
    if (auto* heading = qobject_cast<QPlainTextEdit*>(dx.PrepareCtrl(kIdHeading))) {
        // True when the controls are read into the members, false when the members are shown in
        // the controls.
        if (dx.m_bSaveAndValidate) {
            dx.Keep(m_headingText);
            m_headingText = lines_to_crlf(platform::fromQt(heading->toPlainText()));
        } else {
            heading->setPlainText(platform::toQt(crlf_to_lines(m_headingText)));
        }
    }
    DDX_CBIndex(dx, kIdHeadingAlignment, m_headingJustification);
    DDX_CBIndex(dx, kIdColumnAlignment, m_columnJustification);
    DDX_Check(dx, kIdHeadingBold, m_headingBold);
    DDX_Check(dx, kIdHeadingItalic, m_headingItalic);
    DDX_Check(dx, kIdHeadingUnderline, m_headingUnderline);
    DDX_Check(dx, kIdDrawLine, m_drawLine);
    DDX_Check(dx, kIdColumnBold, m_columnBold);
    DDX_Check(dx, kIdColumnItalic, m_columnItalic);
    DDX_Check(dx, kIdColumnUnderline, m_columnUnderline);
    DDX_Radio(dx, kIdCurrency, m_symbolRadio);
    // Starts and widths are unsigned 16-bit thousandths of an inch: at most 65.535 inches.
    DDX_Number(dx, kIdStart, m_start);
    // The range check follows directly on its own exchange, because it judges the value just read.
    DDV_MinMaxDouble(dx, m_start, 0.0, kMax16BitDistanceInches);
    DDX_Number(dx, kIdWidth, m_width);
    DDV_MinMaxDouble(dx, m_width, 0.0, kMax16BitDistanceInches);
}

// Replaces whatever stands in the controls by the values of the stored column, so edits that are
// to be kept must go through StoreColumn first.
void ColumnDialog::LoadColumn() {
    IOColumnDefClass& column = Shown();
    SetWindowText(platform::format("Column Options -- Column %d", m_index + 1));
    m_fieldText = column.GetPrettyName(m_window->GetGlm());
    m_headingText = join_heading(column.m_headingLines);

    // Begins with no group selected. A column that needs a group but has no name stored stays that
    // way, and ValidateColumn then asks for a choice.
    m_prefix->SetCurSel(-1);
    if (NeedsPrefixGroup() && !column.GetPrefixGroup().empty()) {
        const std::string& name = column.GetPrefixGroup();
        int found = -1;
        for (int i = 0; i < m_prefix->GetCount() && found < 0; ++i) {
            if (m_prefix->GetLBText(i) == name) { // case counts
                found = i;
            }
        }
        if (found >= 0) {
            m_prefix->SetCurSel(found);
        } else {
            // The first entry stands in for a name that is no longer listed, and StoreColumn will
            // write it unless the user picks another.
            m_prefix->SetCurSel(0);
            AfxMessageBox("Prefix group " + name + " was not found.  Please select a new prefix group.",
                          MB_OK | MB_ICONINFORMATION);
        }
    }

    // The entries carry their budget type and year offset: a type the list does not hold shows the
    // first entry, an offset beyond the list its nearest end.
    const int type = entry_with_data(*m_budgetType, column.GetBudgetType());
    m_budgetType->SetCurSel(type >= 0 ? type : 0);
    // An offset of 120 is looked up as 99 and one of -150 as -99.
    m_yearOffset->SetCurSel(
        entry_with_data(*m_yearOffset, std::clamp<int>(column.GetBudgetYearOffset(), -99, 99)));

    const auto& options = PrintSymbolOptions();
    const auto row = std::find(options.begin(), options.end(), column.GetPrintSymbolOpt());
    if (row != options.end()) {
        m_printSymbols->SetCurSel(static_cast<int>(row - options.begin()));
    }

    m_headingJustification = justification_index(column.GetColumnHeadingJustification());
    m_columnJustification = justification_index(column.GetColumnJustification());
    m_headingBold = column.HdgIsBold() ? 1 : 0;
    m_headingItalic = column.HdgIsItalic() ? 1 : 0;
    m_headingUnderline = column.HdgIsUnderline() ? 1 : 0;
    m_drawLine = column.GetDrawLine() ? 1 : 0;
    m_columnBold = column.ColIsBold() ? 1 : 0;
    m_columnItalic = column.ColIsItalic() ? 1 : 0;
    m_columnUnderline = column.ColIsUnderline() ? 1 : 0;
    m_symbolRadio = symbol_radio_of(column.GetColumnType());
    // A stored 1250 becomes 1.25 inches. The divisor is a double because integer division would
    // drop the fraction.
    m_start = column.GetStartingPos() / 1000.0;
    m_width = column.GetWidth() / 1000.0;
    UpdateData(false);
    // Cleared only after the controls are filled, so that a freshly shown column starts out
    // unmodified.
    SetModified(false);
}

// For use after the shown column, or the kind of its field, has changed: the enabled controls, the
// move buttons and the font captions depend on the column as much as the values do.
void ColumnDialog::ReloadColumn() {
    LoadColumn();
    UpdateData(false);
    UpdateControlStates();
    UpdateMoveButtons();
    UpdateFontCaptions();
    activateWindow();
}

void ColumnDialog::UpdateControlStates() {
    // The states follow from the stored column, not from what is typed in the controls, so they
    // have to be worked out again after a change of field.
    const bool symbols = IsSymbolCapable();
    for (const int id : {kIdCurrency, kIdPercent, kIdRatio, kIdUnits, kIdPrintSymbols}) {
        EnableDlgItem(id, symbols);
    }
    const std::string& field = Shown().GetGLField();
    // Monthly forecasted fields take a budget type and a year offset just as budget fields do.
    const bool budget = is_budget_field(field) || is_monthly_forecasted_field(field);
    for (const int id : {kIdBudgetType, kIdBudgetTypeLabel, kIdYearOffset, kIdYearOffsetLabel}) {
        EnableDlgItem(id, budget);
    }
    const bool prefix = NeedsPrefixGroup();
    EnableDlgItem(kIdPrefix, prefix);
    EnableDlgItem(kIdPrefixLabel, prefix);
}

void ColumnDialog::UpdateMoveButtons() {
    // On a line with a single column both conditions are false and neither button can be pressed.
    EnableDlgItem(kIdPrevious, m_index != 0);
    EnableDlgItem(kIdNext, m_index < m_line->ColumnCount() - 1);
}

void ColumnDialog::UpdateFontCaptions() {
    const IOColumnDefClass& column = Shown();
    // The asterisks mark a font of the column's own; number 0 means it has none.
    SetDlgItemText(kIdHeadingFont, column.GetHeadingFontNum() != 0 ? "* Font... *" : "Font...");
    SetDlgItemText(kIdColumnFont, column.GetColumnFontNum() != 0 ? "* Font... *" : "Font...");
}

// Reads the controls into the members and checks them without writing to the column. The prefix
// group and the width are both checked even if the first fails, so two messages can follow each
// other, and the focus ends on the field named last.
bool ColumnDialog::ValidateColumn() {
    if (!UpdateData(true)) {
        return false;
    }
    bool valid = true;
    if (NeedsPrefixGroup() && m_prefix->GetCurSel() < 0) {
        AfxMessageBox(kNeedsPrefixText, MB_OK | MB_ICONINFORMATION);
        TakeFocus(kIdPrefix);
        valid = false;
    }
    const int gap = ColumnInstr::ColumnGap(*m_window);
    // Compared in whole thousandths: 0.05 inches is 50 and fails against a gap of 100.
    if (inches_to_thousandths(m_width) < gap) {
        AfxMessageBox(platform::format(kTooNarrowText, gap / 1000.0), MB_OK | MB_ICONINFORMATION);
        TakeFocus(kIdWidth);
        valid = false;
    }
    // The first column has no left neighbour to overlap. For the others the start is tested only
    // when the checks above have passed.
    if (valid && m_index > 0) {
        // The earliest start allowed is one past the previous column's end: with an end of 1999, a
        // start of 2.00 inches passes and 1.99 does not.
        const int previousEnd = m_line->ColumnEnd(m_index - 1) + 1;
        if (inches_to_thousandths(m_start) < previousEnd) {
            AfxMessageBox(platform::format(kOverlapText, previousEnd / 1000.0), MB_OK | MB_ICONINFORMATION);
            TakeFocus(kIdStart);
            valid = false;
        }
    }
    return valid;
}

// Compares the member text, not the edit itself, so UpdateData(true) must have run for the latest
// typing to count.
bool ColumnDialog::HeadingChanged() const {
    return split_heading(m_headingText) != Shown().m_headingLines;
}

short ColumnDialog::SelectedSymbolType() const {
    // An index outside the four radios, such as -1 for none, falls back to Currency, the same
    // choice symbol_radio_of makes for an unknown type.
    return m_symbolRadio >= 0 && m_symbolRadio < 4 ? kRadioSymbolTypes[m_symbolRadio]
                                                   : static_cast<short>(ColumnCurrency);
}

short ColumnDialog::SelectedPrintSymbolOpt() const {
    const int row = m_printSymbols->GetCurSel();
    const auto& options = PrintSymbolOptions();
    // The row is checked before it is used as an index; no selection gives option 0.
    return row >= 0 && row < static_cast<int>(options.size()) ? options[static_cast<std::size_t>(row)] : 0;
}

short ColumnDialog::SelectedBudgetType() const {
    const int entry = m_budgetType->GetCurSel();
    // With nothing selected the stored value comes back, so ColumnChanged sees no difference and
    // StoreColumn writes the same value again. SelectedYearOffset works the same way.
    return entry >= 0 ? static_cast<short>(m_budgetType->itemData(entry).toInt()) : Shown().GetBudgetType();
}

short ColumnDialog::SelectedYearOffset() const {
    const int entry = m_yearOffset->GetCurSel();
    return entry >= 0 ? static_cast<short>(m_yearOffset->itemData(entry).toInt())
                      : Shown().GetBudgetYearOffset();
}

std::string ColumnDialog::SelectedPrefixGroup() const {
    const int entry = m_prefix->GetCurSel();
    // The empty name means no selection. StoreColumn tests for a selection itself, so it does not
    // store this result.
    return entry >= 0 ? m_prefix->GetLBText(entry) : std::string();
}

bool ColumnDialog::ColumnChanged() {
    // Brings the members up to date before they are compared. If the controls cannot be read, the
    // answer is false.
    if (!UpdateData(true)) {
        return false;
    }
    const IOColumnDefClass& column = Shown();
    // The prefix group is compared only where the column needs one, and there a missing choice
    // counts as a change as well.
    return HeadingChanged() ||
           (NeedsPrefixGroup() &&
            (m_prefix->GetCurSel() < 0 || SelectedPrefixGroup() != column.GetPrefixGroup())) ||
           SelectedBudgetType() != column.GetBudgetType() ||
           SelectedYearOffset() != column.GetBudgetYearOffset() ||
           m_headingJustification != column.GetColumnHeadingJustification() ||
           (m_drawLine != 0) != column.GetDrawLine() || (m_headingBold != 0) != column.HdgIsBold() ||
           (m_headingItalic != 0) != column.HdgIsItalic() ||
           (m_headingUnderline != 0) != column.HdgIsUnderline() ||
           m_columnJustification != column.GetColumnJustification() ||
           (m_columnBold != 0) != column.ColIsBold() || (m_columnItalic != 0) != column.ColIsItalic() ||
           (m_columnUnderline != 0) != column.ColIsUnderline() ||
           SelectedSymbolType() != column.GetColumnType() ||
           SelectedPrintSymbolOpt() != column.GetPrintSymbolOpt() ||
           is_distance_changed(m_start, column.GetStartingPos()) ||
           is_distance_changed(m_width, column.GetWidth());
}

// Writes the members and selections to the column, and expects values that ValidateColumn has
// accepted.
void ColumnDialog::StoreColumn() {
    // Has to be asked before anything is written: it compares the controls with the stored column,
    // and after the writes below the two would agree.
    bool changed = ColumnChanged();
    // Set for a change of alignment, symbol type, width or start, which calls for
    // RedrawColumnBlock besides the redraw of the line. Other changes, such as a new heading or
    // bold type, redraw the line only.
    bool block = false;
    IOColumnDefClass& column = Shown();
    if (HeadingChanged()) {
        WriteHeadingLines();
    }
    if (NeedsPrefixGroup() && m_prefix->GetCurSel() >= 0) {
        column.SetPrefixGroup(SelectedPrefixGroup());
    }
    column.SetBudgetType(SelectedBudgetType());
    column.SetBudgetYearOffset(SelectedYearOffset());
    // A box with nothing selected gives -1, which must not be stored as a justification, so it
    // becomes 0.
    column.SetColumnHeadingJustification(static_cast<short>(std::max(m_headingJustification, 0)));
    column.SetDrawLine(m_drawLine != 0);
    set_characteristic(column, true, ZVFontBold, m_headingBold);
    set_characteristic(column, true, ZVFontItalic, m_headingItalic);
    set_characteristic(column, true, ZVFontUnderline, m_headingUnderline);
    const auto justification = static_cast<short>(std::max(m_columnJustification, 0));
    if (justification != column.GetColumnJustification()) {
        column.SetColumnJustification(justification);
        block = true;
    }
    set_characteristic(column, false, ZVFontBold, m_columnBold);
    set_characteristic(column, false, ZVFontItalic, m_columnItalic);
    set_characteristic(column, false, ZVFontUnderline, m_columnUnderline);
    if (SelectedSymbolType() != column.GetColumnType()) {
        column.SetColumnType(SelectedSymbolType());
        block = true;
    }
    column.SetPrintSymbolOpt(SelectedPrintSymbolOpt());
    // A distance is stored as typed (to the nearest thousandth); the later columns keep their
    // distance from this one.
    if (is_distance_changed(m_width, column.GetWidth())) {
        const int width = clamp_to_u16(static_cast<double>(inches_to_thousandths(m_width)));
        // The column still holds its old width here, and the shift needs it: going from 1000 to
        // 1250 moves each later start by 250.
        ShiftFollowingColumns(column.GetWidth(), width);
        column.SetWidth(static_cast<unsigned short>(width));
        // The shift above may have widened the page already, but with the old width still stored.
        // The growth of this column itself, which matters most when it is the last, counts only
        // from here on.
        WidenPageToLine();
        changed = true;
        block = true;
    }
    // The two shifts add up: with 100 more width and a start 200 further right, the later columns
    // move by 300, exactly as far as this column's end.
    if (is_distance_changed(m_start, column.GetStartingPos())) {
        const int start = clamp_to_u16(static_cast<double>(inches_to_thousandths(m_start)));
        ShiftFollowingColumns(column.GetStartingPos(), start);
        column.SetStartingPos(static_cast<unsigned short>(start));
        WidenPageToLine();
        changed = true;
        block = true;
    }
    if (changed) {
        m_window->SetModified();
        m_line->Redraw(*m_window);
        if (block) {
            m_window->RedrawColumnBlock();
        }
    }
}

void ColumnDialog::WriteHeadingLines() {
    // Taken before the heading changes, because the total height is corrected by the difference at
    // the end.
    const int before = m_line->Height(*m_window);
    IOColumnDefClass& column = Shown();
    column.m_headingLines = split_heading(m_headingText);
    IOColumnInstrClass& record = *m_line->Record();
    const int maximum = record.GetMaxNumHeadingLines();
    int lines = static_cast<int>(column.m_headingLines.size());
    // A heading longer than the maximum is itself the tallest and needs no search. Otherwise the
    // other columns count too: cutting this heading from 3 lines to 1 beside one of 2 lines gives
    // 2.
    if (lines <= maximum) {
        // The line is as tall as its tallest heading: it also shrinks.
        lines = 0;
        for (int i = 0; i < m_line->ColumnCount(); ++i) {
            lines = std::max(lines, static_cast<int>(m_line->Column(i)->m_headingLines.size()));
        }
    }
    if (lines != maximum) {
        record.SetMaxNumHeadingLines(static_cast<unsigned short>(lines));
        // The line's height is asked for again now that the new maximum is set: going from 60 to
        // 45 takes 15 off the total. The total is corrected before the layout is renewed.
        m_window->SetTotalHeight(m_window->GetTotalHeight() + m_line->Height(*m_window) - before);
        m_window->RelayoutFromCurrent();
        m_window->InvalidateFromCurrent();
    }
}

// Moves each column after the shown one by newValue - oldValue. Callers pass a pair of widths or a
// pair of starts and set the shown column's own value themselves.
void ColumnDialog::ShiftFollowingColumns(int oldValue, int newValue) {
    if (oldValue == newValue) {
        return;
    }
    for (int i = m_index + 1; i < m_line->ColumnCount(); ++i) {
        IOColumnDefClass& later = *m_line->Column(i);
        // Starts are unsigned 16-bit values, so the sum is clamped before it is stored; a plain
        // conversion would wrap round.
        later.SetStartingPos(clamp_to_u16(later.GetStartingPos() + static_cast<double>(newValue - oldValue)));
    }
    WidenPageToLine();
}

void ColumnDialog::WidenPageToLine() {
    const int edge = m_line->RightEdgeX(*m_window);
    // The page only grows here. A line that has become narrower leaves the page width alone.
    if (edge > m_window->GetPageWidth()) {
        m_window->SetPageWidth(edge);
    }
}

void ColumnDialog::OnOK() {
    // A rejected value keeps the dialog open with nothing stored.
    if (!ValidateColumn()) {
        return;
    }
    StoreColumn();
    EndDialog(IDOK);
}

void ColumnDialog::MoveColumn(bool forward) {
    if (!ValidateColumn()) {
        return;
    }
    // Must come before the index moves, since StoreColumn writes to whichever column m_index
    // names.
    StoreColumn();
    m_index += forward ? 1 : -1;
    // At either end of the line the index stays where it is.
    m_index = std::clamp(m_index, 0, m_line->ColumnCount() - 1);
    m_window->SetCaretPosition(m_index);
    ReloadColumn();
    // The thick frame follows the shown column.
    m_line->Redraw(*m_window);
}

void ColumnDialog::OnGLField() {
    ChangeColumnFieldDlg chooser(this, m_window->GetGlm(), false, kFieldHelpId);
    if (chooser.DoModal() != IDOK) {
        return;
    }
    const std::string field = chooser.GetFieldCode();
    // Asked before anything is changed, so answering No leaves the column and the totals as they
    // were. A currency field can stay in a total and raises no question.
    if (!is_currency_field(field) && m_line->IsInHorizontalTotal(m_index)) {
        if (AfxMessageBox(kInTotalText, MB_YESNO | MB_DEFBUTTON2 | MB_ICONINFORMATION) != IDYES) {
            return;
        }
        m_line->RemoveHorizontalTotalRefs(m_index);
    }
    IOColumnDefClass& column = Shown();
    // Width and number of heading lines are noted now because SetColumnField may change both, and
    // the steps below depend on the difference.
    const int oldWidth = column.GetWidth();
    const auto oldLines = column.m_headingLines.size();
    m_line->SetColumnField(column, field, *m_window, false, false);
    ShiftFollowingColumns(oldWidth, column.GetWidth());
    // A shorter heading lowers the line only if no other column has one as tall as the maximum,
    // hence the search over the whole line. With headings of 3 and 2 lines, cutting the first to 1
    // lowers the maximum to 2.
    if (column.m_headingLines.size() < oldLines) {
        std::size_t tallest = 0;
        for (int i = 0; i < m_line->ColumnCount(); ++i) {
            tallest = std::max(tallest, m_line->Column(i)->m_headingLines.size());
        }
        IOColumnInstrClass& record = *m_line->Record();
        if (tallest < record.GetMaxNumHeadingLines()) {
            record.SetMaxNumHeadingLines(static_cast<unsigned short>(tallest));
            m_window->RelayoutFromCurrent();
        }
    } else if (column.m_headingLines.size() > oldLines) {
        m_window->RelayoutFromCurrent();
    }
    column.m_horzTotals.clear();
    m_window->InvalidateFromCurrent();
    m_window->SetModified();
    ReloadColumn();
}

void ColumnDialog::OnExpression() {
    IOColumnDefClass& column = Shown();
    // The setup works on these copies, so the column is written only after it ends with OK.
    std::string expression = column.GetExpression(m_window->GetGlm());
    std::string name = column.GetExpressionName();
    short option = column.GetCalculationOpt();
    if (run_expression_setup(this, *m_window, expression, name, option) != IDOK) {
        return;
    }
    // Noted before ApplyExpression, after which the column's earlier kind could no longer be told.
    const bool wasExpression = column.IsExpressionColumn();
    m_line->ApplyExpression(*m_window, column, expression, name, option);
    // A column that was an expression already needs only its new name shown, and edits not yet
    // stored stay in the other controls. Any other column is reloaded, because different controls
    // become available to it.
    if (wasExpression) {
        m_fieldText = column.GetPrettyName(m_window->GetGlm());
        SetDlgItemText(kIdField, m_fieldText);
    } else {
        ReloadColumn();
        column.m_horzTotals.clear();
    }
    m_line->Redraw(*m_window);
}

void ColumnDialog::OnTotal() {
    // Tested first, so that the setup does not open with nothing to add up.
    if (!m_line->HasNumericColumn(m_index)) {
        AfxMessageBox(kNoNumericText, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (run_horizontal_total_setup(this, *m_window, *m_line, m_index) != IDOK) {
        return;
    }
    IOColumnDefClass& column = Shown();
    // A column that is already a total keeps its field and width. Any other is turned into one
    // here, and the later columns follow its change of width.
    if (!column.IsTotalColumn()) {
        const int oldWidth = column.GetWidth();
        m_line->SetColumnField(column, "", *m_window, false, true);
        ShiftFollowingColumns(oldWidth, column.GetWidth());
        ReloadColumn();
        m_window->SetModified();
        m_line->Redraw(*m_window);
    }
}

void ColumnDialog::OnInsert() {
    if (!ValidateColumn()) {
        return;
    }
    // Stored first, so that the start handed to AddColumnsDlg below is the one just typed and not
    // the earlier one.
    StoreColumn();
    AddColumnsDlg adding(this, *m_window, m_line->Record(), Shown().GetStartingPos(), m_index);
    adding.DoModal();
    // The index stays: it shows the first column inserted, or this one when none was.
    ReloadColumn();
}

void ColumnDialog::OnAppend() {
    if (!ValidateColumn()) {
        return;
    }
    StoreColumn();
    const IOColumnDefClass& column = Shown();
    // The new columns begin one gap after the end of this one: start 1000, width 800 and gap 100
    // give 1900.
    const int start = column.GetStartingPos() + column.GetWidth() + ColumnInstr::ColumnGap(*m_window);
    AddColumnsDlg adding(this, *m_window, m_line->Record(), start, m_index + 1);
    adding.DoModal();
    // Moves on to the column that follows, which is the first one appended. If the shown column is
    // still the last, the index stays on it.
    if (m_index < m_line->ColumnCount() - 1) {
        ++m_index;
        m_window->SetCaretPosition(m_index);
        m_line->Redraw(*m_window);
    }
    ReloadColumn();
}

void ColumnDialog::OnDelete() {
    if (m_line->ColumnCount() == 1) {
        // Removing the only column takes the whole line with it, so the user is asked, with No as
        // the default button.
        if (AfxMessageBox(kLastColumnText, MB_YESNO | MB_DEFBUTTON2 | MB_ICONEXCLAMATION) != IDYES) {
            return;
        }
        // The line goes as a whole once the dialog has ended, its column with it: the caller puts a
        // blank line in its place. Removing it here would delete the line its caller still runs on.
        m_lineRemoved = true;
        EndDialog(IDOK);
        return;
    }
    // The typed values are neither validated nor stored, since the column they belong to goes
    // away.
    m_line->DeleteColumn(*m_window, m_index);
    m_window->SetCaretPosition(m_index);
    ReloadColumn();
}

void ColumnDialog::OnHeadingFont() {
    IOColumnDefClass& column = Shown();
    DesignFontDlg chooser(column.GetHeadingFontNum(), m_window->DesignFontNumber(), "Column Heading Font");
    // Read from the check boxes and not from the members, so that boxes ticked since the last
    // UpdateData reach the font dialog too.
    chooser.SetFontEffects(IsDlgButtonChecked(kIdHeadingBold) != 0, IsDlgButtonChecked(kIdHeadingItalic) != 0,
                           IsDlgButtonChecked(kIdHeadingUnderline) != 0);
    if (chooser.DoModal() != IDCANCEL && chooser.IsChanged()) {
        column.SetHeadingFont(chooser.GetFontNumber());
        m_window->SetModified();
        m_window->RelayoutFromCurrent();
        m_window->InvalidateFromCurrent();
        // The column's characteristics are read back after the font is set and go into both
        // members and boxes. A box left in its old state would be written over the column by the
        // next StoreColumn.
        m_headingBold = column.HdgIsBold() ? 1 : 0;
        m_headingItalic = column.HdgIsItalic() ? 1 : 0;
        m_headingUnderline = column.HdgIsUnderline() ? 1 : 0;
        CheckDlgButton(kIdHeadingBold, m_headingBold);
        CheckDlgButton(kIdHeadingItalic, m_headingItalic);
        CheckDlgButton(kIdHeadingUnderline, m_headingUnderline);
    }
    UpdateFontCaptions();
}

void ColumnDialog::OnColumnFont() {
    IOColumnDefClass& column = Shown();
    DesignFontDlg chooser(column.GetColumnFontNum(), m_window->DesignFontNumber(), "Column Contents Font");
    chooser.SetFontEffects(IsDlgButtonChecked(kIdColumnBold) != 0, IsDlgButtonChecked(kIdColumnItalic) != 0,
                           IsDlgButtonChecked(kIdColumnUnderline) != 0);
    if (chooser.DoModal() != IDCANCEL && chooser.IsChanged()) {
        const short font = chooser.GetFontNumber();
        const int answer = AfxMessageBox(kResizeText, MB_YESNOCANCEL);
        // Yes adjusts the width and sets the font, No sets the font alone, and Cancel drops the
        // font just chosen.
        if (answer != IDCANCEL) {
            if (answer == IDYES) {
                // Has to come before SetColumnFont: the ratio is worked out from the font number
                // the column still holds.
                ResizeForColumnFont(font);
            }
            column.SetColumnFont(font);
            // The row metrics are measured again with the new font before the window is laid out
            // anew.
            m_line->MeasureRowMetrics(*m_window);
            m_window->SetModified();
            m_window->RelayoutFromCurrent();
            m_window->InvalidateFromCurrent();
            m_columnBold = column.ColIsBold() ? 1 : 0;
            m_columnItalic = column.ColIsItalic() ? 1 : 0;
            m_columnUnderline = column.ColIsUnderline() ? 1 : 0;
            CheckDlgButton(kIdColumnBold, m_columnBold);
            CheckDlgButton(kIdColumnItalic, m_columnItalic);
            CheckDlgButton(kIdColumnUnderline, m_columnUnderline);
        }
    }
    UpdateFontCaptions();
}

void ColumnDialog::ResizeForColumnFont(short newFont) {
    IOColumnDefClass& column = Shown();
    const double ratio = font_width_ratio(newFont, column.GetColumnFontNum(), m_window->DesignFontNumber());
    // A ratio of 1.2 turns a width of 1000 into 1200, and the later columns then move by 200.
    const int width = clamp_to_u16(ratio * column.GetWidth());
    ShiftFollowingColumns(column.GetWidth(), width);
    column.SetWidth(static_cast<unsigned short>(width));
    WidenPageToLine();
    // Shows the new width in the edit. The old number left there would look like a typed change,
    // and StoreColumn would set the width back.
    LoadColumn();
}
