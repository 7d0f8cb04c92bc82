#pragma once

#include <string>
#include <vector>

#include "engine/best_fit_search.h"
#include "gl/field_pickers.h"
#include "platform/ui/kv_list_box.h"

// The choosers' list box with type-ahead: typed characters select the entry whose text fits them
// best (BestFitSearch), a character that would make the fit worse is refused with a beep, and the
// status bar's first pane shows "Find: " and what was typed. Qt's own keyboard search is off: the
// typed characters go to the search alone.
class BestFitListBox : public kvListBox {
    Q_OBJECT
public:
    explicit BestFitListBox(QWidget* parent);

    const BestFitSearch& Search() const { return m_search; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Apply(const BestFitSearch::Outcome& outcome);
    std::vector<std::string> Items() const;
    static void ShowStatus(const std::string& text);

    BestFitSearch m_search;
};

// A list box as the field pickers fill it.
class ListBoxFiller : public ZVListBoxAdapter {
public:
    explicit ListBoxFiller(kvListBox* list) : m_list(list) {}
    void SetRedraw(bool redraw) override;
    int AddString(const std::string& text) override { return m_list->AddString(text); }
    void SetCurSel(int index) override { m_list->SetCurSel(index); }
    void Invalidate() override;

private:
    kvListBox* m_list;
};
