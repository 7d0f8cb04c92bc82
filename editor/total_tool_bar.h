#pragma once

#include <string>

#include <QToolBar>

class QAction;
class QLabel;
class kvButton;

// The tool bar of assign-totals mode, "Assign Total": the Add, Subtract and Percent switches as
// three checkable entries, the 47-pixel "Close" button and the label (100 pixels, or wider when
// the application font needs it) that says whether clicks go to one cell of the total or to the
// whole total. The buttons stand for the frame's own
// handlers, which the frame connects; the bar sits at the top of its frame and does not move.
class TotalToolBar : public QToolBar {
    Q_OBJECT
public:
    static constexpr unsigned short kAddId = 146;
    static constexpr unsigned short kPercentId = 147;
    static constexpr unsigned short kSubtractId = 148;
    static constexpr unsigned short kLabelId = 149;
    static constexpr unsigned short kCloseId = 530;
    static constexpr int kCloseWidth = 47;
    static constexpr int kLabelWidth = 100;

    explicit TotalToolBar(QWidget* parent = nullptr);

    // The entry of a switch (146, 147, 148); null for another id.
    QAction* SwitchAction(unsigned short id) const;
    kvButton* CloseButton() const { return m_close; }
    QLabel* Label() const { return m_label; }
    std::string LabelText() const;
    void SetLabelText(const std::string& text);

private:
    QAction* AddSwitch(unsigned short id, const QString& glyph, const std::string& prompt);

    QAction* m_add = nullptr;
    QAction* m_subtract = nullptr;
    QAction* m_percent = nullptr;
    kvButton* m_close = nullptr;
    QLabel* m_label = nullptr;
};
