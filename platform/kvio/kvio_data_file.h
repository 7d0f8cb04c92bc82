#pragma once
// The framework's indexed data files over a company's company.sqlite. A data file is opened under
// a file number (the program uses its command id); the file-number registry lets the GL module and
// the other framework calls find an open file by that number.

#include "platform/kvio/kvio_status.h"
#include "platform/kvio/sqlite_db.h"

#include <memory>
#include <string>

class kvioFile;

namespace platform {
// The company folder that files opened without a path belong to. Set when a company is opened.
void kvio_set_company_folder(const std::string& folder);
const std::string& kvio_company_folder();
// An open data file on that folder, or null.
const ::kvioFile* kvio_find_open_file(const std::string& folder);
} // namespace platform

class kvioFile {
public:
    // The program passes 1 to read and 0 to update.
    enum OpenMode { Update = 0, ReadOnly = 1 };
    enum ShareMode { Shared = 0, Exclusive = 1 };

    kvioFile(OpenMode openMode, ShareMode shareMode, int reserved1, int reserved2);
    virtual ~kvioFile();
    kvioFile(const kvioFile&) = delete;
    kvioFile& operator=(const kvioFile&) = delete;

    // Opens the file named by the last PromptedOpen (or by SetName) again.
    virtual kvioStatus::Status Open();
    virtual kvioStatus::Status Close();
    // Creates company.sqlite in the folder named, then opens it for update.
    virtual kvioStatus::Status Create();
    // Opens the file of `fileType` ("GLM": the GL master file, company.sqlite) under `fileNumber`.
    // An empty `folder` means the current company folder. Never prompts: answers a status.
    virtual kvioStatus::Status PromptedOpen(const std::string& fileType, short fileNumber,
                                            const std::string& folder, int reserved, bool, bool, bool);
    virtual kvioStatus::Status OpenPrenamed();
    virtual kvioStatus::Status OpenGlobalPrenamed();
    virtual kvioStatus::Status OpenPrenamedWithRegistryPath();
    // Files of this layer are parts of the company store and are never removed one by one.
    virtual kvioStatus::Status Remove();

    void SetName(const std::string& fileType, short fileNumber, const std::string& folder);
    short FileNum() const { return m_fileNumber; }
    const std::string& FileType() const { return m_fileType; }
    const std::string& Folder() const { return m_folder; }
    bool IsOpen() const;
    OpenMode GetOpenMode() const { return m_openMode; }

    // The open store (null when not open). Shared with the files that wrap this one by number.
    const std::shared_ptr<platform::SqliteDb>& Store() const { return m_store; }

protected:
    // Wraps the open file registered under `fileNumber` (no open of its own).
    explicit kvioFile(short fileNumber);

private:
    OpenMode m_openMode = ReadOnly;
    ShareMode m_shareMode = Shared;
    short m_fileNumber = 0;
    std::string m_fileType;
    std::string m_folder;
    std::shared_ptr<platform::SqliteDb> m_store;
    bool m_registered = false;
};

class kvioDataFile : public kvioFile {
public:
    kvioDataFile(OpenMode openMode, ShareMode shareMode, int reserved1, int reserved2)
        : kvioFile(openMode, shareMode, reserved1, reserved2) {}
    // Wraps the data file open under `fileNumber`; opens nothing. Not open when there is none.
    kvioDataFile(short fileNumber, int reserved) : kvioFile(fileNumber) { (void)reserved; }
};

// The open data file registered under a number (the last one opened), or null.
const kvioFile* xio_find_file(short fileNumber);
// Whether a data file is open under that number.
bool xio_file_open(short fileNumber);
