/*
 * A document child window that stacks bars above one view. The layout holds the bars in slots 0 to
 * m_barCount - 1 and the view after them, and the bar methods rely on that order. Closing the
 * window and DestroyWindow both detach the views from their documents before the window is
 * deleted.
 */
#include "platform/ui/kv_mdi_child_frame.h"

#include <algorithm>

#include <QEvent>
#include <QMdiArea>
#include <QVBoxLayout>

#include "platform/core/app_context.h"
#include "platform/ui/doc_template.h"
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
    // A frame not yet in an MDI area is first handed to the main window, if there is one, so that
    // it is maximized inside the area.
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
    // Hiding and removing the window sends no close event, so the views are detached here and not
    // through event().
    DetachViews();
    hide();
    if (mdiArea() != nullptr) {
        mdiArea()->removeSubWindow(this);
    }
    // Deletion waits for the event loop, so a handler running in this window can still return into
    // it.
    deleteLater();
}

bool kvMDIChildFrame::event(QEvent* event) {
    // The base class goes first because a close can be refused; the views are detached only once
    // it is accepted.
    const bool handled = QMdiSubWindow::event(event);
    if (event->type() == QEvent::Close && event->isAccepted()) {
        DetachViews();
    }
    return handled;
}

void kvMDIChildFrame::DetachViews() {
    for (CView* view : findChildren<CView*>()) {
        if (CDocument* document = view->GetDocument(); document != nullptr) {
            document->RemoveView(view);
        }
    }
}

void kvMDIChildFrame::AddBar(QWidget* bar) {
    InsertBar(m_barCount, bar);
}

void kvMDIChildFrame::InsertBar(int position, QWidget* bar) {
    // Clamping to the bar count keeps bars above the view: with two bars, position 5 becomes 2.
    m_layout->insertWidget(std::clamp(position, 0, m_barCount), bar);
    ++m_barCount;
}

void kvMDIChildFrame::RemoveBar(QWidget* bar) {
    const int index = m_layout->indexOf(bar);
    // An index at or past m_barCount is the view, which must not be taken out or counted as a bar.
    if (index < 0 || index >= m_barCount) {
        return;
    }
    // Leaving the layout does not delete the bar; it remains a child of the content widget.
    m_layout->removeWidget(bar);
    --m_barCount;
}

void kvMDIChildFrame::RecalcLayout() {
    m_layout->activate();
}

void kvMDIChildFrame::SetView(QWidget* view) {
    if (m_view != nullptr) {
        m_layout->removeWidget(m_view);
        // The frame owns its view, so setting another one, or null, deletes the previous view at
        // once.
        delete m_view;
    }
    m_view = view;
    if (view != nullptr) {
        m_layout->addWidget(view, 1);
    }
}
