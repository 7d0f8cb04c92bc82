/*
 * Turns dialog units into pixels. The font is measured once, on construction, into a base width
 * and height that later conversions scale by, so a later font change does not reach an existing
 * converter.
 */
#include "platform/ui/kv_dialog_unit.h"

#include <QBoxLayout>
#include <QFont>
#include <QFontMetrics>
#include <QPushButton>
#include <QString>
#include <QWidget>

namespace {

// units * base / divisor, rounded to the nearest integer with halves away from zero.
int scaled(int units, int base, int divisor) {
    const long long product = static_cast<long long>(units) * base;
    const long long half = divisor / 2;
    // Integer division truncates towards zero, so a negative product is negated first to round
    // alike: with base 7 and divisor 4, 47 units give (329 + 2) / 4 = 82 and -47 give -82.
    return static_cast<int>(product >= 0 ? (product + half) / divisor : -((-product + half) / divisor));
}

} // namespace

kvDialogUnit::kvDialogUnit(const QWidget& dialog) : kvDialogUnit(dialog.font()) {}

kvDialogUnit::kvDialogUnit(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The average over 52 letters, rounded: (letters / 26 + 1) / 2.
    m_baseX = (letters / 26 + 1) / 2;
    m_baseY = metrics.height();
}

int kvDialogUnit::X(int units) const {
    return scaled(units, m_baseX, 4);
}

int kvDialogUnit::Y(int units) const {
    return scaled(units, m_baseY, 8);
}

QHBoxLayout* right_aligned_button_row(const kvDialogUnit& du, std::initializer_list<QPushButton*> buttons,
                                      QSize buttonSize, int gap) {
    auto* row = new QHBoxLayout;
    row->setSpacing(du.X(gap));
    // The stretch comes before the buttons and takes the spare width, which pushes them to the
    // right.
    row->addStretch(1);
    for (QPushButton* button : buttons) {
        button->setFixedSize(du.Size(buttonSize.width(), buttonSize.height()));
        row->addWidget(button);
    }
    return row;
}
