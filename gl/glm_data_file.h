#pragma once

#include "platform/kvio/kvio_data_file.h"

// The opened GL master file ("GLM") of a company folder, handed to every cursor and to everything that
// reads GL data, field descriptions or the header records kept in it. Its owner is whoever constructed
// it; a failed open shows only in the constructor status, which the owner tests before going on.
class GlmDataFile : public kvioDataFile {
public:
    static constexpr short kOpened = 0;
    static constexpr short kOpenFailed = 50;

    // Opens the GL master file of the current company under `file_number`.
    GlmDataFile(short file_number, kvioFile::OpenMode open_mode, kvioFile::ShareMode share_mode);
    // Wraps the data file already open under `file_number` without opening anything; the flag has
    // no effect.
    GlmDataFile(short file_number, bool wrap);
    ~GlmDataFile() override;

    short getConstructorStatus() const { return m_constructor_status; }
    short GetFileNumber() const { return FileNum(); }

private:
    short m_constructor_status = kOpened;
};
