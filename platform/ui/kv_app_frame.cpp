#include "platform/ui/kv_app_frame.h"

#include <QLabel>

#include "platform/ui/qt_text.h"

kvStatusBar::kvStatusBar(int paneCount, QWidget* parent) : QStatusBar(parent) {
    for (int i = 0; i < paneCount; ++i) {
        auto* pane = new QLabel(this);
        if (i == 0) {
            addWidget(pane, 1);
        } else {
            addPermanentWidget(pane);
        }
        m_panes.push_back(pane);
    }
}

void kvStatusBar::SetPaneText(int pane, const std::string& text) {
    if (pane >= 0 && pane < PaneCount()) {
        m_panes[static_cast<std::size_t>(pane)]->setText(platform::toQt(text));
    }
}

std::string kvStatusBar::GetPaneText(int pane) const {
    if (pane < 0 || pane >= PaneCount()) {
        return {};
    }
    return platform::fromQt(m_panes[static_cast<std::size_t>(pane)]->text());
}

kvAppFrame::kvAppFrame(QWidget* parent) : QMainWindow(parent) {}

void kvAppFrame::SetStatusBar(kvStatusBar* bar) {
    m_statusBar = bar;
    setStatusBar(bar);
}
