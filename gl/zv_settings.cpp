/*
 * Reads and writes the print-error settings and tracks which of them differ from the values last
 * read or written. The setters go through SetColumn, and a successful Get or Update clears the
 * marks, so the next change starts from the current values.
 */
#include "gl/zv_settings.h"

#include "gl/glm_data_file.h"

namespace {
constexpr const char* kPrintErrorPageColumn = "PRERRPG";
constexpr const char* kPrintEnhancedErrorInfoColumn = "PRENHNC";
} // namespace

zvSettings::zvSettings(GlmDataFile& file) : kvioHeader(file, kRecordNumber), m_glm(&file) {
    // The base gets the addresses of the members, so they must stay in place while it uses them.
    AttachColumn(kPrintErrorPageColumn, &m_print_error_page);
    AttachColumn(kPrintEnhancedErrorInfoColumn, &m_print_enhanced_error_info);
}

zvSettings::~zvSettings() = default;

kvioStatus::Status zvSettings::Get(bool lock) {
    if (m_glm->getConstructorStatus() != GlmDataFile::kOpened) {
        return kFileNotOpened;
    }
    const kvioStatus::Status status = kvioHeader::Get(lock);
    if (status == kvioStatus::OK) {
        // A failed read keeps the marks, so pending changes are not forgotten.
        m_column_state.Clear();
    }
    return status;
}

kvioStatus::Status zvSettings::Update() {
    if (m_glm->getConstructorStatus() != GlmDataFile::kOpened) {
        return kFileNotOpened;
    }
    const kvioStatus::Status status = kvioHeader::Update();
    if (status == kvioStatus::OK) {
        m_column_state.Clear();
    }
    return status;
}

void zvSettings::SetPrintErrorPage(kvBool value) {
    SetColumn(kPrintErrorPageColumn, m_print_error_page, m_first_print_error_page, value);
}

void zvSettings::SetPrintEnhancedErrorInfo(kvBool value) {
    SetColumn(kPrintEnhancedErrorInfoColumn, m_print_enhanced_error_info, m_first_print_enhanced_error_info,
              value);
}

void zvSettings::SetColumn(const char* column, kvBool& current, kvBool& first_read, kvBool value) {
    // The old value is kept at the first change alone. With false read, setting true marks the
    // column changed, and setting false again marks it original.
    if (!m_column_state.ColumnSaved(column)) {
        m_column_state.SetColumnAsSaved(column);
        first_read = current;
    }
    current = value;
    if (value == first_read) {
        m_column_state.SetColumnAsOriginal(column);
    } else {
        m_column_state.SetColumnAsChanged(column);
    }
}
