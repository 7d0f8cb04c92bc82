#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "platform/ui/kv_dialog.h"

namespace testsupport {

// Runs modal dialogs through scripts while it lives: DoModal initialises and shows the dialog, then
// calls its script, which drives the dialog's handlers and ends it through them (OnOK, OnCancel, a
// click on its buttons). A script that leaves the dialog running fails the test (the dialog is then
// cancelled).
//
// Given one script, every dialog runs through it. Given a list, each dialog that opens takes the next
// script, a dialog opened from a handler of another (nested) included: a script for dialog A that
// clicks A's button that opens B is followed by B's script, and A's script goes on once B has ended.
// A dialog that opens when no script is left fails the test and is cancelled.
class ModalRun {
public:
    using Script = std::function<void(kvDialog&)>;

    explicit ModalRun(Script script);
    explicit ModalRun(std::vector<Script> scripts);
    ~ModalRun();
    ModalRun(const ModalRun&) = delete;
    ModalRun& operator=(const ModalRun&) = delete;

    // How many dialogs ran.
    int runs() const { return m_runs; }
    // How many of the listed scripts no dialog has taken.
    std::size_t scriptsLeft() const { return m_queue.size(); }

private:
    void run(kvDialog& dialog);

    Script m_every;
    std::deque<Script> m_queue;
    int m_runs = 0;
    platform::ModalRunHook m_previous;
};

} // namespace testsupport
