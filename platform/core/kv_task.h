#pragma once

#include <functional>
#include <string>

#include "platform/core/kv_command.h"

// Statuses a task ends with, as its command's caller reads them.
inline constexpr short kvTaskStatusNone = 0;
inline constexpr short kvTaskStatusCancelled = 2; // the user cancelled it
inline constexpr short kvTaskStatusEnded = 3;     // it ended without doing its work

// A command that runs: started, it does its work and ends once with a status (0 finished, 2
// cancelled by the user, 3 failed). A failure is told by SetStatus(3) then End(0), or by End(3).
// The task is findable under its id (kvApplication::FindTask) from its construction to its
// destruction; when two tasks share an id the newer one is found.
class kvTask : public kvCommand {
public:
    explicit kvTask(unsigned short id);
    // `flags` say how the framework offers the task; the two texts are the framework's.
    kvTask(std::string name, unsigned short flags, unsigned short id, unsigned short image, std::string text1,
           std::string text2);
    ~kvTask() override;

    unsigned short Flags() const { return m_flags; }

    // Begins one run: the status goes back to 0 and the task counts as not ended; the task becomes
    // the running command, under which unattended messages are logged. A task with work of its own
    // does it after this and ends the run.
    virtual void Start();

    virtual void SetStatus(short status) { m_status = status; }
    short GetStatus() const { return m_status; }

    // Ends the run; a code other than 0 becomes the status. Ending a run twice is the task's fault:
    // the count shows it and the log names it.
    virtual void End(int code);
    bool Ended() const { return m_endCount > 0; }
    int EndCode() const { return m_endCode; }
    // Ends of the current run (of the task's life when it was never started).
    int EndCount() const { return m_endCount; }

    // Whether the task may hand its work to a background process. This framework keeps no queue of
    // background work, so no task may.
    virtual bool AllowBackground() const { return false; }

    // Progress of long work: shown in the progress window while one is up; when nobody watches
    // (an unattended run), logged under the task's id each time the text changes, since the
    // percentage alone moves at almost every call.
    virtual void UpdateBackgroundStatus(int percent, const std::string& text);

private:
    unsigned short m_flags = 0;
    std::string m_text1;
    std::string m_text2;
    short m_status = kvTaskStatusNone;
    int m_endCode = 0;
    int m_endCount = 0;
    std::string m_loggedText;
    bool m_logged = false;
};

namespace platform {

// Where an interactive run's progress goes: the progress window installs this while it is up.
using ProgressSink = std::function<void(int percent, const std::string& text)>;
// Installs the sink (an empty one removes it); returns the one it replaces.
ProgressSink setProgressSink(ProgressSink sink);

} // namespace platform
