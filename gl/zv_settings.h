#pragma once

#include "model/zv_column_state.h"
#include "platform/core/values.h"
#include "platform/kvio/kvio_header.h"

class GlmDataFile;

// The folder's settings record, header record 2 of the GL master file: whether a print run ends with
// the record-security error page ("PRERRPG") and whether that page gives detailed lists ("PRENHNC").
// Made on an open GL master file for one read and, in the settings dialog, one update.
class zvSettings : public kvioHeader {
public:
    static constexpr short kRecordNumber = 2;
    // The status of Get and Update when the GL master file could not be opened.
    static constexpr kvioStatus::Status kFileNotOpened = kvioStatus::NOT_OPEN;

    explicit zvSettings(GlmDataFile& file);
    ~zvSettings() override;

    // A successful read or write (status 0) forgets all change marks.
    kvioStatus::Status Get(bool lock);
    kvioStatus::Status Update();

    kvBool GetPrintErrorPage() const { return m_print_error_page; }
    kvBool GetPrintEnhancedErrorInfo() const { return m_print_enhanced_error_info; }
    void SetPrintErrorPage(kvBool value);
    void SetPrintEnhancedErrorInfo(kvBool value);

    const zvColumnState& ColumnState() const { return m_column_state; }

private:
    void SetColumn(const char* column, kvBool& current, kvBool& first_read, kvBool value);

    zvColumnState m_column_state;
    GlmDataFile* m_glm;
    kvBool m_print_error_page{false};
    kvBool m_first_print_error_page{false};
    kvBool m_print_enhanced_error_info{false};
    kvBool m_first_print_enhanced_error_info{false};
};
