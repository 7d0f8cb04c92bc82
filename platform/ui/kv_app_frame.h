#pragma once

#include <string>
#include <vector>

#include <QMainWindow>
#include <QStatusBar>

class QLabel;

// The status bar of the main frame: a row of text panes, pane 0 first and stretching (the message
// pane), the others at the right.
class kvStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit kvStatusBar(int paneCount = 1, QWidget* parent = nullptr);

    int PaneCount() const { return static_cast<int>(m_panes.size()); }
    // A pane beyond the panes there are is ignored (and reads as "").
    virtual void SetPaneText(int pane, const std::string& text);
    std::string GetPaneText(int pane) const;

private:
    std::vector<QLabel*> m_panes;
};

// The program's main frame. The application object knows it (kvApplication::MainWindow); library
// code reaches the status bar through it and parents its dialogs on it. There is none in unattended
// runs, and none before the desktop program makes it.
class kvAppFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit kvAppFrame(QWidget* parent = nullptr);

    // The frame's status bar; null when the frame has none.
    kvStatusBar* StatusBar() const { return m_statusBar; }
    // Installs a status bar, which the frame takes over (null removes it).
    void SetStatusBar(kvStatusBar* bar);

private:
    kvStatusBar* m_statusBar = nullptr;
};
