#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/kv_dialog.h"

class QStackedWidget;
class kvPropertySheet;

namespace platform {
class AskingTabBar;
}

// One page of a property sheet: a dialog shown inside the sheet under its tab, with its controls,
// members and data exchange like any dialog. The sheet sets a page up (OnInitDialog) the first time
// it is shown, so a page the user never opens keeps the members it was built with; leaving the page
// exchanges its controls into its members (OnKillActive), and the page stays when that fails.
class kvPropertyPage : public kvDialog {
    Q_OBJECT
public:
    explicit kvPropertyPage(unsigned templateId);

    // Each time the page becomes the current one, after OnInitDialog the first time.
    virtual bool OnSetActive();
    // Before the page is left, or OK takes it: controls to members; false keeps the page current.
    virtual bool OnKillActive();

    // The sheet the page was added to; null before.
    kvPropertySheet* GetSheet() const { return m_sheet; }
    // Whether the sheet has set the page up in this run.
    bool IsSetUp() const { return m_setUp; }

protected:
    // Enter and Escape belong to the sheet (its OK and Cancel).
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class kvPropertySheet;
    kvPropertySheet* m_sheet = nullptr;
    bool m_setUp = false;
};

// A property sheet: pages under a tab bar, with OK, Cancel and Help (shown disabled: no help topics
// are installed). It runs like a dialog (DoModal through the modal-run hook). The tab of a page
// shows the page's window text. The user changes pages by the tabs (click, arrow keys, mnemonic) and
// by Ctrl+Tab and Ctrl+Shift+Tab; each change asks the page being left first. OK reaches OnOK, which
// a derived sheet overrides; the sheet's own takes the active page's data and ends with IDOK.
class kvPropertySheet : public kvDialog {
    Q_OBJECT
public:
    // `selectPage` is the page shown first (an index beyond the pages shows the first); `helpId` is
    // the sheet's context help id, kept.
    kvPropertySheet(const std::string& caption, QWidget* parent, unsigned selectPage = 0,
                    std::uint16_t helpId = 0);

    // Adds a page at the end; the sheet takes it into its widgets (and ownership, as its Qt parent).
    void AddPage(kvPropertyPage* page);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    kvPropertyPage* GetPage(int index) const;
    kvPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    // Moves to page `index` as the user would: the page being left is asked first. True when the
    // page is active afterwards.
    bool SetActivePage(int index);

    std::uint16_t GetHelpId() const { return m_helpId; }
    platform::AskingTabBar* GetTabBar() const { return m_tabs; }

    // Sets up and shows the first page.
    bool OnInitDialog() override;
    // The active page's OnKillActive; when it passes, ends with IDOK.
    void OnOK() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool MayChangePage(int from, int to);
    void ShowPage(int index);

    std::vector<kvPropertyPage*> m_pages;
    platform::AskingTabBar* m_tabs;
    QStackedWidget* m_stack;
    unsigned m_selectPage;
    std::uint16_t m_helpId;
    bool m_started = false;
};
