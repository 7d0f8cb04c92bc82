#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/core/chooser.h"

namespace testsupport {

// Answers file and folder choosers from a script while it lives, and records every request. A
// chooser asked for when the script is empty is cancelled and fails the test.
class ScriptedChooser {
public:
    ScriptedChooser();
    ~ScriptedChooser();
    ScriptedChooser(const ScriptedChooser&) = delete;
    ScriptedChooser& operator=(const ScriptedChooser&) = delete;

    // Queues a chosen folder (and file name, for a file chooser).
    ScriptedChooser& choose(const std::string& folder, const std::string& name = {});
    ScriptedChooser& cancel();

    const std::vector<platform::ChooserRequest>& asked() const { return m_asked; }
    std::size_t unansweredCount() const { return m_script.size(); }

private:
    platform::ChooserAnswer respond(const platform::ChooserRequest& request);

    std::deque<platform::ChooserAnswer> m_script;
    std::vector<platform::ChooserRequest> m_asked;
    platform::ChooserAnswerer m_previous;
};

} // namespace testsupport
