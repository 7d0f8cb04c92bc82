#pragma once

#include <functional>

#include <QTabBar>

namespace platform {

// A tab bar that asks its owner before the user moves it to another tab (a click on a tab, the
// arrow keys, a tab's mnemonic) and stays where it is when the owner refuses, which QTabBar cannot
// do: it changes first and tells afterwards. The mouse wheel does not change tabs. Setting the
// current index in code (setCurrentIndex) asks nobody; requestIndex asks like the user.
class AskingTabBar : public QTabBar {
    Q_OBJECT
public:
    // Whether the bar may move from tab `from` to tab `to`.
    using MayChange = std::function<bool(int from, int to)>;

    explicit AskingTabBar(QWidget* parent);

    void setMayChange(MayChange mayChange) { m_mayChange = std::move(mayChange); }

    // Moves to tab `index` when the owner agrees; true when the bar is at `index` afterwards.
    bool requestIndex(int index);
    // The next enabled tab from the current one, `step` 1 or -1, wrapping round at the ends or not;
    // the current one when there is none.
    int nextEnabledIndex(int step, bool wrap) const;

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    MayChange m_mayChange;
};

} // namespace platform
