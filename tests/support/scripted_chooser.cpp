/*
 * Installs a chooser hook that answers from a queue in the order the answers were added, and puts
 * the previous hook back at the end.
 */
#include "tests/support/scripted_chooser.h"

#include <gtest/gtest.h>

namespace testsupport {

ScriptedChooser::ScriptedChooser() {
    m_previous = platform::setChooserHook([this](const platform::ChooserRequest& r) { return respond(r); });
}

ScriptedChooser::~ScriptedChooser() {
    platform::setChooserHook(std::move(m_previous));
}

ScriptedChooser& ScriptedChooser::choose(const std::string& folder, const std::string& name) {
    m_script.push_back({platform::kChooserChosen, folder, name});
    return *this;
}

ScriptedChooser& ScriptedChooser::cancel() {
    m_script.push_back({platform::kChooserCancelled, {}, {}});
    return *this;
}

platform::ChooserAnswer ScriptedChooser::respond(const platform::ChooserRequest& request) {
    // Recorded before the script is checked, so an unexpected chooser shows up in asked() too.
    m_asked.push_back(request);
    if (m_script.empty()) {
        ADD_FAILURE() << "unexpected chooser \"" << request.title << "\"";
        return {};
    }
    // Copied out first, because pop_front destroys the element that front() refers to.
    platform::ChooserAnswer answer = m_script.front();
    m_script.pop_front();
    return answer;
}

} // namespace testsupport
