#include "tests/support/modal_run.h"

#include <gtest/gtest.h>

namespace testsupport {

ModalRun::ModalRun(std::function<void(kvDialog&)> script) : m_script(std::move(script)) {
    m_previous = platform::setModalRunHook([this](kvDialog& dialog) {
        ++m_runs;
        m_script(dialog);
        if (dialog.IsRunning()) {
            ADD_FAILURE() << "the script left dialog " << dialog.GetTemplateId() << " running";
        }
    });
}

ModalRun::~ModalRun() {
    platform::setModalRunHook(std::move(m_previous));
}

} // namespace testsupport
