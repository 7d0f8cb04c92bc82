#pragma once

#include <QFont>
#include <QSize>
#include <QWidget>

class DesignFrame;
class DesignWindow;
class QPainter;

// number × numerator / denominator with a 64-bit product, rounded half away from zero; -1 when the
// denominator is 0 or the result does not fit an int. MulDiv(816, 1440, 96) = 12240, MulDiv(5, 1, 2) = 3,
// MulDiv(-5, 1, 2) = -3.
int MulDiv(int number, int numerator, int denominator);

// The inch ruler above a design frame's view. Ruler x 0 is the left edge of the page in the view
// and follows the view's horizontal scroll position. It works in twips (1440 to the inch): short
// ticks every 180 twips, long ticks every 720, and the inch number at every whole inch, each
// strictly inside the page width (none at 0). Its colours are palette roles of the bar, read at
// every paint, so a palette change repaints it in the new colours.
class RulerBar : public QWidget {
    Q_OBJECT
public:
    // The height of the scale, without the bar's border insets.
    static constexpr int kScaleHeight = 17;
    static constexpr int kLeftInset = 1;
    static constexpr int kTopInset = 1;
    static constexpr int kBottomInset = 1;

    explicit RulerBar(QWidget* parent = nullptr);

    // Puts the bar above `frame`'s view as the frame's bar `id`, shown when `visible`; the ruler font
    // is the application font at a pixel size of 8. False when there is no frame to hold it.
    bool Create(DesignFrame* frame, bool visible, unsigned short id);
    // Takes the horizontal scroll position of the frame's view; a changed one repaints the ruler.
    // Without a view the ruler keeps the last position it saw.
    void SyncScroll();
    // The idle pass: the same as SyncScroll, which catches scrolling that did not pass through the
    // view's handler.
    void OnUpdateCmdUI();
    // The bar's size: the width it is given, the scale's height plus the top and bottom insets.
    QSize CalcFixedLayout(bool stretch, bool horizontal) const;
    // Paints the bar: the button-face background, then the page face and the scale with ruler x 0
    // at bar x = left inset - scroll position.
    void DoPaint(QPainter& painter);
    // The design window of the frame, whose page width the ruler shows; none without one.
    DesignWindow* GetDesignWindow() const;

    unsigned short Id() const { return m_id; }
    // The scroll position last seen and the screen's pixels per inch (0 until the first paint).
    int ScrollPosition() const { return m_scrollPosition; }
    int PixelsPerInch() const { return m_pixelsPerInch; }
    const QFont& RulerFont() const { return m_font; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void DrawFace(QPainter& painter, int pageWidth) const;
    void DrawScale(QPainter& painter, int pageWidth) const;

    DesignFrame* m_frame = nullptr; // the parent frame
    QFont m_font;
    unsigned short m_id = 0;
    int m_pixelsPerInch = 0;
    int m_scrollPosition = 0;
};
