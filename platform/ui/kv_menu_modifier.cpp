/*
 * Finds popups in a menu bar by a backslash path and adds or removes entries in them. Both Append
 * overloads end in Insert, which places the entry and records the started group's name for it in
 * m_groupOf; Delete reads that map to decide whether a separator goes too. The map is keyed by
 * action pointers, so Delete takes an action out of it before deleting the action.
 */
#include "platform/ui/kv_menu_modifier.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "platform/ui/qt_text.h"

namespace {

// An entry's text as a path names it: without the "&" of its mnemonic and the accelerator text.
QString plainText(const QString& text) {
    QString plain = text.left(text.indexOf('\t') < 0 ? text.size() : text.indexOf('\t'));
    QString out;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        // A "&" is dropped and the character after it kept, so "Save &As" gives "Save As" and "A
        // && B" gives "A & B". A "&" at the very end has nothing to mark and stays.
        if (plain[i] == '&' && i + 1 < plain.size()) {
            ++i;
        }
        out += plain[i];
    }
    return out;
}

QMenu* findPopup(const QList<QAction*>& actions, const QString& name) {
    for (QAction* action : actions) {
        if (action->menu() != nullptr && plainText(action->text()) == name) {
            return action->menu();
        }
    }
    return nullptr;
}

QAction* findEntry(const QMenu* menu, unsigned short id) {
    for (QAction* action : menu->actions()) {
        // Entries without data are passed over, since toUInt would read them as 0 and match id 0.
        if (!action->isSeparator() && action->menu() == nullptr && action->data().isValid() &&
            action->data().toUInt() == id) {
            return action;
        }
    }
    return nullptr;
}

} // namespace

kvMenuModifier::kvMenuModifier(QMenuBar* bar) : m_bar(bar) {}

QMenu* kvMenuModifier::FindMenu(const std::string& path) const {
    if (m_bar == nullptr) {
        return nullptr;
    }
    const QStringList names = platform::toQt(path).split('\\');
    QMenu* menu = nullptr;
    for (const QString& name : names) {
        // The first name is looked up in the bar, each later one in the popup found before it.
        menu = findPopup(menu == nullptr ? m_bar->actions() : menu->actions(), name);
        if (menu == nullptr) {
            return nullptr;
        }
    }
    return menu;
}

bool kvMenuModifier::Delete(const std::string& path, unsigned short id) {
    QMenu* menu = FindMenu(path);
    if (menu == nullptr) {
        return false;
    }
    QAction* entry = findEntry(menu, id);
    if (entry == nullptr) {
        return false;
    }
    const QList<QAction*> actions = menu->actions();
    const qsizetype at = actions.indexOf(entry);
    const auto group = m_groupOf.find(entry);
    // The separator goes only when it stands directly before the entry and carries the same group
    // name. Separators the menu was built with are not in the map unless added to a group, so they
    // stay.
    if (group != m_groupOf.end() && at > 0) {
        QAction* before = actions[at - 1];
        const auto beforeGroup = m_groupOf.find(before);
        if (before->isSeparator() && beforeGroup != m_groupOf.end() && beforeGroup->second == group->second) {
            m_groupOf.erase(beforeGroup);
            menu->removeAction(before);
            delete before;
        }
    }
    if (group != m_groupOf.end()) {
        m_groupOf.erase(group);
    }
    menu->removeAction(entry);
    delete entry;
    return true;
}

bool kvMenuModifier::Insert(QMenu* menu, int order, QAction* action) {
    const QList<QAction*> actions = menu->actions();
    // Separators count towards `order`. A negative value means the top, one beyond the end means
    // the end.
    qsizetype at = std::min<qsizetype>(std::max(order, 0), actions.size());
    // Past the entries this group appended there already, so a group's entries keep their order.
    while (at < actions.size()) {
        const auto group = m_groupOf.find(actions[at]);
        if (group == m_groupOf.end() || group->second != m_group) {
            break;
        }
        ++at;
    }
    // With order 2, a group's first entry lands at index 2; for its second the loop steps over
    // that one and inserts at 3. A null position makes Qt append at the end.
    menu->insertAction(at < actions.size() ? actions[at] : nullptr, action);
    m_groupOf[action] = m_group;
    return true;
}

bool kvMenuModifier::Append(const std::string& path, int order, bool separator) {
    QMenu* menu = FindMenu(path);
    if (menu == nullptr) {
        return false;
    }
    // Without a separator the call only tells whether the popup exists.
    if (!separator) {
        return true;
    }
    auto* action = new QAction(menu);
    action->setSeparator(true);
    return Insert(menu, order, action);
}

bool kvMenuModifier::Append(const std::string& path, int order, unsigned short id, const std::string& text) {
    QMenu* menu = FindMenu(path);
    if (menu == nullptr) {
        return false;
    }
    if (findEntry(menu, id) != nullptr) {
        return true;
    }
    auto* action = new QAction(platform::toQt(text), menu);
    action->setData(static_cast<unsigned>(id));
    // The hook runs after the id is stored, so it can read it from the action's data, and before
    // the action is in the menu.
    if (m_made) {
        m_made(action);
    }
    return Insert(menu, order, action);
}
