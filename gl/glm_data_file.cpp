/*
 * Opens or wraps the GL master file and answers questions about its field definitions from a map
 * that fills on demand. The map and the store pointer it belongs to change together under one
 * mutex, because the const lookup writes to both.
 */
#include "gl/glm_data_file.h"

#include "platform/kvio/kvio_control.h"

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

bool GlmDataFile::FieldDefinition(const std::string& code, std::string& description, short& width) const {
    const std::lock_guard<std::mutex> lock(m_definitionsLock);
    if (m_definitionsStore != Store().get()) {
        m_definitions.clear();
        m_definitionsStore = Store().get();
    }
    auto it = m_definitions.find(code);
    if (it == m_definitions.end()) {
        Definition definition;
        const short file = GetFileNumber();
        const short field = xio_num(file, 0, 0, code);
        kvioFieldDef def;
        if (field >= 0 && xio_get_fld_def(file, field, &def, 1, true) == 0) {
            // A code without a definition is kept too, with `defined` false, so asking for it
            // again reads nothing.
            definition = Definition{true, def.description, def.width};
        }
        it = m_definitions.emplace(code, std::move(definition)).first;
    }
    if (!it->second.defined) {
        return false;
    }
    description = it->second.description;
    width = it->second.width;
    return true;
}

kvioStatus::Status GlmDataFile::Close() {
    {
        // A store opened later may get the same address, which the pointer test in FieldDefinition
        // could not tell apart, so the map is emptied here.
        const std::lock_guard<std::mutex> lock(m_definitionsLock);
        m_definitions.clear();
        m_definitionsStore = nullptr;
    }
    return kvioDataFile::Close();
}
