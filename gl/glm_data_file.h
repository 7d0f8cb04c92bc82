#pragma once

#include "platform/kvio/kvio_data_file.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>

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

    // The description and display width the file defines for field `code`; false when it defines
    // none. Each field is read from the store once and kept until the file closes: a print run looks
    // descriptions up for every expression it checks, two queries a field each time.
    bool FieldDefinition(const std::string& code, std::string& description, short& width) const;
    kvioStatus::Status Close() override;

private:
    struct Definition {
        bool defined = false;
        std::string description;
        short width = 0;
    };

    short m_constructor_status = kOpened;
    mutable std::mutex m_definitionsLock;
    mutable std::map<std::string, Definition, std::less<>> m_definitions;
    // The store the kept definitions were read from: another one (the file opened again) drops them.
    mutable const platform::SqliteDb* m_definitionsStore = nullptr;
};
