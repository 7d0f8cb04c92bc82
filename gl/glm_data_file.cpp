#include "gl/glm_data_file.h"

GlmDataFile::GlmDataFile(short fileNumber, bool) : GlmDataFile(StatusTag{}, fileNumber, kOpened) {}

GlmDataFile::GlmDataFile(StatusTag, short fileNumber, short constructorStatus)
    : m_fileNumber(fileNumber), m_constructorStatus(constructorStatus) {}

GlmDataFile GlmDataFile::FailedOpen(short fileNumber) {
    return GlmDataFile(StatusTag{}, fileNumber, kOpenFailed);
}

bool GlmDataFile::GetHeaderValue(short record, const std::string& column, std::string& value) const {
    auto found = m_headerValues.find({record, column});
    if (found == m_headerValues.end()) {
        return false;
    }
    value = found->second;
    return true;
}

void GlmDataFile::SetHeaderValue(short record, const std::string& column, const std::string& value) {
    m_headerValues[{record, column}] = value;
}
