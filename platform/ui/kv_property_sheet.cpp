/*
 * Runs a set of dialog pages under one tab bar, where a tab's index is also its page's index in
 * m_pages. A user's tab change goes first to MayChangePage, which lets the page being left refuse,
 * and then through currentChanged to ShowPage, which sets the page up on its first showing. Pages
 * are added before the run; until OnInitDialog sets m_started, no page counts as active, is asked
 * or is shown.
 */
#include "platform/ui/kv_property_sheet.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QStackedWidget>

#include "platform/ui/asking_tab_bar.h"
#include "platform/ui/kv_dialog_unit.h"
#include "platform/ui/qt_text.h"

namespace {

// Button size and gaps in dialog units.
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kMargin = 7;
constexpr int kGap = 4;

} // namespace

kvPropertyPage::kvPropertyPage(unsigned templateId) : kvDialog(templateId, nullptr) {}

bool kvPropertyPage::OnSetActive() {
    return true;
}

bool kvPropertyPage::OnKillActive() {
    return UpdateData(true);
}

void kvPropertyPage::keyPressEvent(QKeyEvent* event) {
    // QWidget's ignores it, so it goes on to the sheet.
    QWidget::keyPressEvent(event); // NOLINT(bugprone-parent-virtual-call)
}

kvPropertySheet::kvPropertySheet(const std::string& caption, QWidget* parent, unsigned selectPage,
                                 std::uint16_t helpId)
    : kvDialog(0, parent), m_tabs(new platform::AskingTabBar(this)), m_stack(new QStackedWidget(this)),
      m_selectPage(selectPage), m_helpId(helpId) {
    SetWindowText(caption);
    m_tabs->setDrawBase(false);
    m_tabs->setMayChange([this](int from, int to) { return MayChangePage(from, to); });
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) { ShowPage(index); });

    auto* ok = AddControl(IDOK, new QPushButton(QStringLiteral("OK"), this));
    auto* cancel = AddControl(IDCANCEL, new QPushButton(QStringLiteral("Cancel"), this));
    auto* help = AddControl(IDHELP, new QPushButton(QStringLiteral("&Help"), this));
    ok->setDefault(true);
    MapClicked(IDOK, [this] { OnOK(); });
    MapClicked(IDCANCEL, [this] { OnCancel(); });

    const kvDialogUnit du(*this);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(du.X(kMargin), du.Y(kMargin), du.X(kMargin), du.Y(kMargin));
    main->setSpacing(0);
    main->addWidget(m_tabs);
    main->addWidget(m_stack, 1);
    main->addSpacing(du.Y(kMargin));
    main->addLayout(
        right_aligned_button_row(du, {ok, cancel, help}, QSize(kButtonWidth, kButtonHeight), kGap));
}

void kvPropertySheet::AddPage(kvPropertyPage* page) {
    // The Qt::Widget flag makes the page an embedded child instead of a window of its own.
    page->setParent(m_stack, Qt::Widget);
    page->m_sheet = this;
    m_pages.push_back(page);
    m_stack->addWidget(page);
    // Adding the first tab makes it current; pages are shown only once the sheet runs.
    const QSignalBlocker quiet(m_tabs);
    // The tab takes the page's window text as it is now, so the page needs its text before it is
    // added.
    m_tabs->addTab(platform::toQt(page->GetWindowText()));
}

kvPropertyPage* kvPropertySheet::GetPage(int index) const {
    // The range check comes before the cast, so -1 gives null instead of wrapping to a huge index.
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<std::size_t>(index)] : nullptr;
}

kvPropertyPage* kvPropertySheet::GetActivePage() const {
    return m_started ? GetPage(m_tabs->currentIndex()) : nullptr;
}

int kvPropertySheet::GetActiveIndex() const {
    return m_started ? m_tabs->currentIndex() : -1;
}

bool kvPropertySheet::SetActivePage(int index) {
    return m_tabs->requestIndex(index);
}

bool kvPropertySheet::OnInitDialog() {
    kvDialog::OnInitDialog();
    // Every run sets its pages up anew, as each run of a dialog does.
    for (kvPropertyPage* page : m_pages) {
        page->m_setUp = false;
    }
    // This must be set before ShowPage below, which does nothing while it is false.
    m_started = true;
    const int first = m_selectPage < m_pages.size() ? static_cast<int>(m_selectPage) : 0;
    {
        // The tab bar signals only a real change of index. Blocking the signal and calling
        // ShowPage directly shows the first page exactly once, whether or not its tab was already
        // current.
        const QSignalBlocker quiet(m_tabs);
        m_tabs->setCurrentIndex(first);
    }
    ShowPage(first);
    return true;
}

void kvPropertySheet::OnOK() {
    // Only the active page is asked here, as the others were asked when the user left them. A
    // sheet without pages ends at once.
    if (kvPropertyPage* page = GetActivePage(); page != nullptr && !page->OnKillActive()) {
        return;
    }
    EndDialog(IDOK);
}

void kvPropertySheet::keyPressEvent(QKeyEvent* event) {
    const bool control = (event->modifiers() & Qt::ControlModifier) != 0;
    if (control && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)) {
        // Qt can report Shift+Tab as Key_Backtab, so either that key or the Shift modifier means
        // backwards.
        const bool back = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier) != 0;
        event->accept();
        m_tabs->requestIndex(m_tabs->nextEnabledIndex(back ? -1 : 1, true));
        return;
    }
    kvDialog::keyPressEvent(event);
}

bool kvPropertySheet::MayChangePage(int from, int /*to*/) {
    kvPropertyPage* page = GetPage(from);
    // A change with no valid page to leave, such as from index -1, is allowed.
    return !m_started || page == nullptr || page->OnKillActive();
}

void kvPropertySheet::ShowPage(int index) {
    kvPropertyPage* page = GetPage(index);
    if (!m_started || page == nullptr) {
        return;
    }
    m_stack->setCurrentWidget(page);
    if (!page->m_setUp) {
        // The flag is set before OnInitDialog runs, so a page change made from inside that call
        // does not set the page up a second time.
        page->m_setUp = true;
        page->OnInitDialog();
    }
    page->OnSetActive();
}
