#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/core/message_box.h"

namespace testsupport {

// Answers message boxes from a script while it lives, and records every box it was shown. A box
// asked for when the script is empty takes its default answer and fails the test, unless
// allowUnscripted() was called; either way it is recorded.
class ScriptedMessageBox {
public:
    ScriptedMessageBox();
    ~ScriptedMessageBox();
    ScriptedMessageBox(const ScriptedMessageBox&) = delete;
    ScriptedMessageBox& operator=(const ScriptedMessageBox&) = delete;

    // Queues the answer of the next box (IDYES, IDNO, IDCANCEL, IDOK...).
    ScriptedMessageBox& answer(int id);
    ScriptedMessageBox& allowUnscripted();

    const std::vector<platform::MessageBoxRequest>& asked() const { return m_asked; }
    // The text of the last box; empty when none was shown.
    std::string lastText() const { return m_asked.empty() ? std::string() : m_asked.back().text; }
    std::size_t unansweredCount() const { return m_script.size(); }

private:
    int respond(const platform::MessageBoxRequest& request);

    std::deque<int> m_script;
    std::vector<platform::MessageBoxRequest> m_asked;
    bool m_allowUnscripted = false;
    platform::MessageBoxAnswerer m_previous;
};

} // namespace testsupport
