#include "platform/ui/kv_mdi_child_frame.h"

#include <QMdiArea>
#include <QVBoxLayout>

#include "platform/core/app_context.h"
#include "platform/ui/qt_text.h"

kvMDIChildFrame::kvMDIChildFrame(QWidget* parent) : QMdiSubWindow(parent) {
    m_content = new QWidget(this);
    m_layout = new QVBoxLayout(m_content);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    setWidget(m_content);
    setAttribute(Qt::WA_DeleteOnClose);
}

void kvMDIChildFrame::SetWindowText(const std::string& text) {
    setWindowTitle(platform::toQt(text));
}

std::string kvMDIChildFrame::GetWindowText() const {
    return platform::fromQt(windowTitle());
}

void kvMDIChildFrame::ShowMaximized() {
    if (mdiArea() == nullptr) {
        kvAppFrame* frame = KVGetApp()->MainWindow();
        if (frame != nullptr) {
            frame->AddChild(this);
        }
    }
    showMaximized();
}

void kvMDIChildFrame::MDIActivate() {
    if (mdiArea() != nullptr) {
        mdiArea()->setActiveSubWindow(this);
    }
}

void kvMDIChildFrame::DestroyWindow() {
    close();
}

void kvMDIChildFrame::AddBar(QWidget* bar) {
    m_layout->insertWidget(m_barCount, bar);
    ++m_barCount;
}

void kvMDIChildFrame::SetView(QWidget* view) {
    if (m_view != nullptr) {
        m_layout->removeWidget(m_view);
        delete m_view;
    }
    m_view = view;
    if (view != nullptr) {
        m_layout->addWidget(view, 1);
    }
}
