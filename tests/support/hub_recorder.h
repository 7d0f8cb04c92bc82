#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/print/recording_backend.h"
#include "platform/print/report_hub.h"

namespace testsupport {

// Records every job the report hub runs while it lives, into recordings the test keeps after the hub
// has closed the job's printer; the hub's own choice of output comes back at the end.
class HubRecorder {
public:
    HubRecorder();
    ~HubRecorder();
    HubRecorder(const HubRecorder&) = delete;
    HubRecorder& operator=(const HubRecorder&) = delete;

    // What the hub told of each job, in order.
    const std::vector<platform::print::HubJobInfo>& jobs() const { return m_jobs; }
    const platform::print::RecordingBackend& recording(std::size_t job) const {
        return *m_recordings.at(job);
    }

    // The lines of a job, one text per printed line: each field as "position:text", joined by " | ";
    // a page's start as "page N".
    std::vector<std::string> lines(std::size_t job) const;

private:
    std::vector<platform::print::HubJobInfo> m_jobs;
    std::vector<std::unique_ptr<platform::print::RecordingBackend>> m_recordings;
};

} // namespace testsupport
