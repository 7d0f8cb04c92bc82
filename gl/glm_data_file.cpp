#include "gl/glm_data_file.h"

GlmDataFile::GlmDataFile(short file_number, kvioFile::OpenMode open_mode, kvioFile::ShareMode share_mode)
    : kvioDataFile(open_mode, share_mode, 0, 0) {
    if (PromptedOpen("GLM", file_number, std::string(), 0, false, false, false) != kvioStatus::OK) {
        m_constructor_status = kOpenFailed;
    }
}

GlmDataFile::GlmDataFile(short file_number, bool wrap) : kvioDataFile(file_number, 0) {
    (void)wrap;
}

GlmDataFile::~GlmDataFile() = default;
