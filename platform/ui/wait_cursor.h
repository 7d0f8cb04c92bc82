#pragma once

// Shows the wait cursor over the whole application while it lives, for work the user has to wait
// for (filling a list from files). Scopes nest; each restores what was there before it. Without a
// GUI application it does nothing.
class kvWaitCursor {
public:
    kvWaitCursor();
    ~kvWaitCursor();
    kvWaitCursor(const kvWaitCursor&) = delete;
    kvWaitCursor& operator=(const kvWaitCursor&) = delete;

private:
    bool m_set = false;
};
