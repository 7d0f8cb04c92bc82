#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QWidget>

class kvDialog;

namespace platform {
class AskingTabBar;
}

// A tab notebook: a tab bar over a framed page area. Each page is a modeless child dialog of the
// notebook's parent, laid over the page area and shown while its tab is the current one; its
// controls stay registered on the page under their ids. Before the user moves to another tab the
// notebook asks its owner (the selection-changing handler): a non-zero answer keeps the current tab.
// Selecting a tab in code (SetCurSel) asks nobody.
class kvTabNotebook : public QWidget {
    Q_OBJECT
public:
    // The owner's answer before a tab change: non-zero keeps the current tab.
    using SelChanging = std::function<int()>;

    kvTabNotebook(QWidget* parent, int id);
    ~kvTabNotebook() override;

    int GetDlgCtrlID() const { return m_id; }
    void SetSelChanging(SelChanging handler) { m_selChanging = std::move(handler); }

    // Makes `page` a modeless child of the notebook's parent and adds it under a new tab at the end;
    // the first page becomes the current one. Answers the tab's index.
    int AddPage(kvDialog* page, const std::string& tabText);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    kvDialog* GetPage(int index) const;
    // The selected tab's index, -1 without pages.
    int GetCurSel() const;
    kvDialog* GetCurPage() const { return GetPage(GetCurSel()); }
    void SetCurSel(int index);
    std::string GetTabText(int index) const;

    platform::AskingTabBar* TabBar() const { return m_tabs; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Lays the pages over the page area and shows the current one only.
    void PlacePages();

    int m_id;
    platform::AskingTabBar* m_tabs;
    QWidget* m_area;
    std::vector<kvDialog*> m_pages;
    SelChanging m_selChanging;
};
