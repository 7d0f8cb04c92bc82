#pragma once

#include <functional>
#include <string>

// Statuses a task ends with, as its command's caller reads them.
inline constexpr short kvTaskStatusNone = 0;
inline constexpr short kvTaskStatusCancelled = 2; // the user cancelled it
inline constexpr short kvTaskStatusEnded = 3;     // it ended without doing its work

// A running command of the framework: its id, the status it ends with, and the progress it shows.
// A task is findable under its id (kvApplication::FindTask) from its construction to its
// destruction; when two tasks share an id the newer one is found.
class kvTask {
public:
    explicit kvTask(unsigned short id);
    virtual ~kvTask();
    kvTask(const kvTask&) = delete;
    kvTask& operator=(const kvTask&) = delete;

    unsigned short ID() const { return m_id; }

    virtual void SetStatus(short status) { m_status = status; }
    short GetStatus() const { return m_status; }

    // Ends the task with `code`. Ending twice is the caller's fault; the count shows it.
    virtual void End(int code);
    bool Ended() const { return m_endCount > 0; }
    int EndCode() const { return m_endCode; }
    int EndCount() const { return m_endCount; }

    // Whether the task may hand its work to a background process. This framework keeps no queue of
    // background work, so no task may.
    virtual bool AllowBackground() const { return false; }

    // Progress of long work: shown in the progress window while one is up; when nobody watches
    // (an unattended run), logged under the task's id each time the text changes, since the
    // percentage alone moves at almost every call.
    virtual void UpdateBackgroundStatus(int percent, const std::string& text);

private:
    unsigned short m_id;
    short m_status = kvTaskStatusNone;
    int m_endCode = 0;
    int m_endCount = 0;
    std::string m_loggedText;
    bool m_logged = false;
};

namespace platform {

// The task registered under `id`, newest first; null when none is.
kvTask* findTask(unsigned short id);

// Where an interactive run's progress goes: the progress window installs this while it is up.
using ProgressSink = std::function<void(int percent, const std::string& text)>;
// Installs the sink (an empty one removes it); returns the one it replaces.
ProgressSink setProgressSink(ProgressSink sink);

} // namespace platform
