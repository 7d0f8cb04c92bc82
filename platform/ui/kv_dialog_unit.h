#pragma once

#include <initializer_list>

#include <QSize>

class QFont;
class QHBoxLayout;
class QPushButton;
class QWidget;

// Dialog units: the measure dialog layouts are given in, a quarter of the dialog font's average
// character width across and an eighth of its height down, so a layout grows with the font. With
// an average width of 7 and a height of 16 pixels, 47 x 21 units are 82 x 42 pixels (rounded to
// the nearest pixel, halves away from zero).
class kvDialogUnit {
public:
    // From the font of the dialog (the widget's own font).
    explicit kvDialogUnit(const QWidget& dialog);
    explicit kvDialogUnit(const QFont& font);

    int X(int units) const;
    int Y(int units) const;
    QSize Size(int cx, int cy) const { return {X(cx), Y(cy)}; }

    // The average character width (of the 52 letters, rounded) and the height, in pixels.
    int BaseX() const { return m_baseX; }
    int BaseY() const { return m_baseY; }

private:
    int m_baseX = 0;
    int m_baseY = 0;
};

// A row of push buttons at the right of a dialog, each `buttonSize` dialog units, `gap` units apart.
QHBoxLayout* right_aligned_button_row(const kvDialogUnit& du, std::initializer_list<QPushButton*> buttons,
                                      QSize buttonSize, int gap);
