#pragma once

#include <functional>

#include "platform/ui/kv_dialog.h"

namespace testsupport {

// Runs every modal dialog through `script` while it lives: DoModal initialises and shows the
// dialog, then calls the script, which drives the dialog's handlers and ends it (OnOK, OnCancel).
// A script that leaves the dialog running fails the test (the dialog is then cancelled).
class ModalRun {
public:
    explicit ModalRun(std::function<void(kvDialog&)> script);
    ~ModalRun();
    ModalRun(const ModalRun&) = delete;
    ModalRun& operator=(const ModalRun&) = delete;

    // How many dialogs ran.
    int runs() const { return m_runs; }

private:
    std::function<void(kvDialog&)> m_script;
    int m_runs = 0;
    platform::ModalRunHook m_previous;
};

} // namespace testsupport
