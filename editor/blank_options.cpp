/*
 * Lets the user choose a point size for one blank line and writes it into that line's record.
 * Opening shows the stored size, OK parses the text and closes only if it is accepted, and the
 * default button stores 0 whatever the text says. Measuring and redrawing are left to the caller,
 * which compares the sizes after IDOK.
 */
#include "editor/blank_options.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/blank_instr.h"
#include "platform/core/message_box.h"
#include "platform/core/text.h"
#include "platform/ui/kv_combo_box.h"
#include "platform/ui/kv_dialog_unit.h"

namespace {

// These are dialog units, which kvDialogUnit converts to pixels.
constexpr int kMargin = 7;
constexpr int kGap = 4;
constexpr int kComboWidth = 60;

} // namespace

std::optional<short> parse_point_size(const std::string& text) {
    // Checked before the digits, as its parentheses and letters would be refused there.
    if (text == BlankOptions::kDefaultEntry) {
        return 0;
    }
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
    }
    const std::size_t first = text.find_first_not_of('0');
    if (first == std::string::npos) {
        return 0; // empty, or all zeros
    }
    const std::string digits = text.substr(first);
    // "0012" has become "12" and passes, while "1000" still has four digits and is refused. At
    // most 999 is left, so neither stoi nor the cast to short can overflow.
    if (digits.size() > 3) {
        return std::nullopt;
    }
    return static_cast<short>(std::stoi(digits));
}

BlankOptions::BlankOptions(QWidget* parent, BlankInstr* instr, DesignWindow* window)
    : kvDialog(kTemplate, parent), m_instr(instr), m_window(window) {
    SetWindowText("Blank Options");
    const kvDialogUnit du(*this);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(du.X(kMargin), du.Y(kMargin), du.X(kMargin), du.Y(kMargin));
    main->setSpacing(du.Y(kGap));
    auto* label =
        new QLabel(QString::fromLatin1("Select the point &size to use for this instruction:"), this);
    auto* combo = AddControl(kIdSize, new kvComboBox(kvComboBox::Style::DropDown, false, this));
    combo->setFixedWidth(du.X(kComboWidth));
    // Makes the label's &size shortcut move the focus to the combo box.
    label->setBuddy(combo);
    main->addWidget(label);
    main->addWidget(combo);

    QPushButton* ok = AddButton(IDOK, "&OK");
    ok->setDefault(true);
    QPushButton* cancel = AddButton(IDCANCEL, "Cancel");
    QPushButton* defaultSize = AddButton(kIdDefaultSize, "&Default size");
    QPushButton* help = AddButton(IDHELP, "&Help");
    main->addLayout(right_aligned_button_row(du, {ok, cancel, defaultSize, help}, QSize(50, 14), kGap));

    MapClicked(IDOK, [this] { OnOK(); });
    MapClicked(IDCANCEL, [this] { OnCancel(); });
    MapClicked(kIdDefaultSize, [this] { OnDefaultSize(); });
}

BlankOptions::~BlankOptions() = default;

bool BlankOptions::OnInitDialog() {
    kvDialog::OnInitDialog();
    auto* combo = GetDlgItemAs<kvComboBox>(kIdSize);
    combo->AddString(kDefaultEntry);
    for (const int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72}) {
        combo->AddString(std::to_string(size));
    }
    const short size = m_instr->Record() ? m_instr->Record()->GetFontSize() : 0;
    // Set as text, so that a size missing from the list, such as 13, is still shown. The other
    // branch relies on the default entry having been added first.
    if (size != 0) {
        combo->SetWindowText(platform::format("%d", size));
    } else {
        combo->SetCurSel(0);
    }
    return true;
}

void BlankOptions::OnOK() {
    TakeFocus(IDOK);
    const std::optional<short> size = parse_point_size(GetDlgItemAs<kvComboBox>(kIdSize)->GetWindowText());
    // Tests whether there is a size, not its value, because 0 is a valid answer.
    if (!size) {
        AfxMessageBox(kRangeMessage, MB_OK);
        TakeFocus(kIdSize);
        return;
    }
    if (m_instr->Record()) {
        m_instr->Record()->SetFontSize(*size);
    }
    EndDialog(IDOK);
}

void BlankOptions::OnDefaultSize() {
    if (m_instr->Record()) {
        m_instr->Record()->SetFontSize(0);
    }
    // Ends with IDOK so that the caller goes on to check for a changed size.
    EndDialog(IDOK);
}
