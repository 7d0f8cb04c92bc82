/*
 * Installs a message box hook that answers from a queue of button ids, first in first out, and
 * puts the previous hook back at the end.
 */
#include "tests/support/scripted_message_box.h"

#include <gtest/gtest.h>

namespace testsupport {

ScriptedMessageBox::ScriptedMessageBox() {
    m_previous =
        platform::setMessageBoxHook([this](const platform::MessageBoxRequest& r) { return respond(r); });
}

ScriptedMessageBox::~ScriptedMessageBox() {
    platform::setMessageBoxHook(std::move(m_previous));
}

ScriptedMessageBox& ScriptedMessageBox::answer(int id) {
    m_script.push_back(id);
    return *this;
}

ScriptedMessageBox& ScriptedMessageBox::allowUnscripted() {
    // Stays on for the object's life. Queued answers are still used first; only boxes after them
    // get the default.
    m_allowUnscripted = true;
    return *this;
}

int ScriptedMessageBox::respond(const platform::MessageBoxRequest& request) {
    m_asked.push_back(request);
    if (m_script.empty()) {
        if (!m_allowUnscripted) {
            ADD_FAILURE() << "unexpected message box \"" << request.caption << "\": " << request.text;
        }
        // Reached after a reported failure as well, since ADD_FAILURE does not end the test.
        return request.defaultAnswer;
    }
    const int id = m_script.front();
    m_script.pop_front();
    return id;
}

} // namespace testsupport
