#pragma once

#include <functional>
#include <map>
#include <string>

class QAction;
class QMenu;
class QMenuBar;

// Changes to the main frame's menus made after they are built. A path names popups by their texts
// without the "&", separated by a backslash ("File\Company Settings"). Entries appended while a
// group is started belong to it; deleting an entry also removes the separator its group appended
// just before it.
class kvMenuModifier {
public:
    explicit kvMenuModifier(QMenuBar* bar);

    void SetMenuBar(QMenuBar* bar) { m_bar = bar; }
    void StartGroup(const std::string& name) { m_group = name; }
    // Counts an entry the menus were built with as one of `group`'s, as if the group had appended it.
    void AddToGroup(QAction* entry, const std::string& group) { m_groupOf[entry] = group; }

    // Removes the entry of `id` from the popup at `path`; false when either is not there.
    bool Delete(const std::string& path, unsigned short id);
    // Appends a separator (when `separator`) after the first `order` entries of the popup and the
    // entries the current group has appended there since; false when there is no such popup.
    bool Append(const std::string& path, int order, bool separator);
    // Appends the command entry `id` with `text` the same way; an entry of that id already in the
    // popup is left as it is.
    bool Append(const std::string& path, int order, unsigned short id, const std::string& text);

    // The popup at `path`, null when none.
    QMenu* FindMenu(const std::string& path) const;

    // Called for each command entry the modifier makes, so the frame can wire it.
    void SetEntryMade(std::function<void(QAction*)> made) { m_made = std::move(made); }

private:
    bool Insert(QMenu* menu, int order, QAction* action);

    QMenuBar* m_bar;
    std::string m_group;
    std::map<QAction*, std::string> m_groupOf;
    std::function<void(QAction*)> m_made;
};
