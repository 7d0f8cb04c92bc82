/*
 * Installs a hook that hands each modal dialog to a test's script and reports a dialog without a
 * script, or one left running, as a test failure.
 */
#include "tests/support/modal_run.h"

#include <gtest/gtest.h>

namespace testsupport {

ModalRun::ModalRun(Script script) : m_every(std::move(script)) {
    m_previous = platform::setModalRunHook([this](kvDialog& dialog) { run(dialog); });
}

ModalRun::ModalRun(std::vector<Script> scripts) : m_queue(scripts.begin(), scripts.end()) {
    m_previous = platform::setModalRunHook([this](kvDialog& dialog) { run(dialog); });
}

// The hook captures this, so it must be replaced before the object goes. Nested ModalRuns have to
// end in reverse order.
ModalRun::~ModalRun() {
    platform::setModalRunHook(std::move(m_previous));
}

void ModalRun::run(kvDialog& dialog) {
    ++m_runs;
    // m_every is empty when a list was given, which leads to the queue.
    Script script = m_every;
    if (!script) {
        if (m_queue.empty()) {
            ADD_FAILURE() << "dialog " << dialog.GetTemplateId() << " opened with no script left";
            return;
        }
        // Taken off the list before it runs, so a dialog it opens gets the next one.
        script = std::move(m_queue.front());
        m_queue.pop_front();
    }
    script(dialog);
    if (dialog.IsRunning()) {
        ADD_FAILURE() << "the script left dialog " << dialog.GetTemplateId() << " running";
    }
}

} // namespace testsupport
