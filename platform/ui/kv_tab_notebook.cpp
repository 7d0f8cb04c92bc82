/*
 * Keeps a row of tabs in step with a set of dialogs laid over a framed area. When the notebook has
 * a parent, the pages are that parent's children and so the notebook's siblings: Qt does not move,
 * show or hide them along with it. The event handlers make up for this, nearly all through
 * PlacePages, which sets position and visibility for the whole set.
 */
#include "platform/ui/kv_tab_notebook.h"

#include <QFrame>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QShowEvent>
#include <QVBoxLayout>

#include "platform/ui/asking_tab_bar.h"
#include "platform/ui/kv_dialog.h"
#include "platform/ui/qt_text.h"

kvTabNotebook::kvTabNotebook(QWidget* parent, int id) : QWidget(parent), m_id(id) {
    setObjectName(QString::number(id));
    setFocusPolicy(Qt::TabFocus);
    m_tabs = new platform::AskingTabBar(this);
    m_tabs->setDrawBase(false);
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    m_area = frame;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tabs);
    layout->addWidget(m_area, 1);
    // Without a handler every change is allowed; otherwise only the answer 0 lets it through.
    m_tabs->setMayChange([this](int /*from*/, int /*to*/) { return !m_selChanging || m_selChanging() == 0; });
    connect(m_tabs, &QTabBar::currentChanged, this, [this] { PlacePages(); });
}

kvTabNotebook::~kvTabNotebook() = default;

int kvTabNotebook::AddPage(kvDialog* page, const std::string& tabText) {
    if (parentWidget() != nullptr && page->parentWidget() != parentWidget()) {
        page->setParent(parentWidget());
    }
    // A child window, not a dialog window of its own.
    page->setWindowFlags(Qt::Widget);
    // The page goes into the list before its tab exists, because the first addTab makes that tab
    // current and the signal runs PlacePages at once.
    m_pages.push_back(page);
    const int index = m_tabs->addTab(platform::toQt(tabText));
    // Later tabs do not change the current index and send no signal, so the new page is placed and
    // hidden here.
    PlacePages();
    return index;
}

kvDialog* kvTabNotebook::GetPage(int index) const {
    if (index < 0 || index >= GetPageCount()) {
        return nullptr;
    }
    return m_pages[static_cast<std::size_t>(index)];
}

int kvTabNotebook::GetCurSel() const {
    return m_pages.empty() ? -1 : m_tabs->currentIndex();
}

void kvTabNotebook::SetCurSel(int index) {
    if (index >= 0 && index < GetPageCount()) {
        m_tabs->setCurrentIndex(index);
        PlacePages();
    }
}

std::string kvTabNotebook::GetTabText(int index) const {
    return platform::fromQt(m_tabs->tabText(index));
}

void kvTabNotebook::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlacePages();
}

void kvTabNotebook::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    PlacePages();
}

void kvTabNotebook::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    PlacePages();
}

void kvTabNotebook::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    for (kvDialog* page : m_pages) {
        page->hide();
    }
}

void kvTabNotebook::PlacePages() {
    // Applies a pending layout first, as the geometry of m_area could otherwise be out of date.
    layout()->activate();
    const int current = GetCurSel();
    QRect area = m_area->geometry().adjusted(2, 2, -2, -2);
    if (parentWidget() != nullptr) {
        // Page positions are in the parent's coordinates. With the notebook at (10, 10) and the
        // area at (0, 24), the inset gives (2, 26) and the page goes to (12, 36).
        area.moveTopLeft(mapTo(parentWidget(), area.topLeft()));
    }
    for (int i = 0; i < GetPageCount(); ++i) {
        kvDialog* page = m_pages[static_cast<std::size_t>(i)];
        page->setGeometry(area);
        // Asks whether the notebook would show once its parent does, so the current page is
        // already marked visible while the parent is still hidden.
        const bool shown = i == current && isVisibleTo(parentWidget() ? parentWidget() : this);
        page->setVisible(shown);
        if (shown) {
            // As a sibling the page could lie beneath the notebook, whose frame would cover it.
            page->raise();
        }
    }
}
