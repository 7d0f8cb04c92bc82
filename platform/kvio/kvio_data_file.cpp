/*
 * Opens a company's database as a numbered data file and keeps a registry through which other
 * calls find it. A file is named first, then opened; Open checks the type, folder and path, loads
 * the account-key definition, and only then publishes the store and registers the file. Wrappers
 * made from a number share the registered file's store without registering themselves. The
 * registry holds plain pointers and owns no file.
 */
#include "platform/kvio/kvio_data_file.h"

#include "platform/core/account_key.h"
#include "platform/core/company.h"
#include "platform/kvio/kvio_log.h"
#include "platform/kvio/kvio_schema.h"

#include <algorithm>
#include <map>
#include <sys/stat.h>
#include <vector>

namespace platform {

namespace {
// A local static is built on first use, so it is ready even for calls made during static
// initialisation.
std::string& company_folder() {
    static std::string folder;
    return folder;
}

// Open files by number, most recent last.
std::map<short, std::vector<kvioFile*>>& registry() {
    static std::map<short, std::vector<kvioFile*>> files;
    return files;
}

bool is_regular_file(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
} // namespace

void kvio_set_company_folder(const std::string& folder) {
    company_folder() = folder;
}

const std::string& kvio_company_folder() {
    return company_folder();
}

// Goes by ascending file number and compares folders as text, so two spellings of one folder do
// not match.
const kvioFile* kvio_find_open_file(const std::string& folder) {
    for (const auto& [number, files] : registry()) {
        for (const kvioFile* file : files) {
            if (file->IsOpen() && file->Folder() == folder) {
                return file;
            }
        }
    }
    return nullptr;
}

} // namespace platform

kvioFile::kvioFile(OpenMode openMode, ShareMode shareMode, int, int)
    : m_openMode(openMode), m_shareMode(shareMode) {}

// Copying the shared pointer keeps the store open for this wrapper even after the registered file
// closes. With no file under the number, the store stays null and IsOpen is false.
kvioFile::kvioFile(short fileNumber) : m_fileNumber(fileNumber) {
    if (const kvioFile* open = xio_find_file(fileNumber)) {
        m_openMode = open->m_openMode;
        m_shareMode = open->m_shareMode;
        m_fileType = open->m_fileType;
        m_folder = open->m_folder;
        m_store = open->m_store;
    }
}

// Inside a destructor this runs kvioFile's own Close, not an override in a derived class.
kvioFile::~kvioFile() {
    Close();
}

void kvioFile::SetName(const std::string& fileType, short fileNumber, const std::string& folder) {
    m_fileType = fileType;
    m_fileNumber = fileNumber;
    // An empty folder is resolved now, so a later change of the company folder does not move this
    // file.
    m_folder = folder.empty() ? platform::kvio_company_folder() : folder;
}

bool kvioFile::IsOpen() const {
    return m_store && m_store->IsOpen();
}

// Closing first means a failed reopen leaves the file closed, not on its old store.
kvioStatus::Status kvioFile::Open() {
    Close();
    if (m_fileType != "GLM") {
        return kvioStatus::OPEN_FAILED;
    }
    if (m_folder.empty()) {
        return kvioStatus::OPEN_FAILED;
    }
    const std::string path = m_folder + "/" + platform::Company::kDatabaseName;
    // A missing database answers OPEN_FAILED without a log entry; one that exists but cannot be
    // read is logged as IO_ERROR.
    if (!platform::is_regular_file(path)) {
        return kvioStatus::OPEN_FAILED;
    }
    auto store = std::make_shared<platform::SqliteDb>();
    auto mode =
        m_openMode == ReadOnly ? platform::SqliteDb::Mode::ReadOnly : platform::SqliteDb::Mode::ReadWrite;
    if (!store->Open(path, mode)) {
        platform::kvio_log("GL master file " + path + " cannot be read: " + store->LastError());
        return kvioStatus::IO_ERROR;
    }
    // Until this succeeds the store is held only by the local pointer, so returning early releases
    // it and registers nothing.
    if (!platform::xk_load_definition(*store)) {
        platform::kvio_log("GL master file " + path +
                           " has no readable account-key definition: " + store->LastError());
        return kvioStatus::IO_ERROR;
    }
    m_store = std::move(store);
    platform::registry()[m_fileNumber].push_back(this);
    m_registered = true;
    return kvioStatus::OK;
}

kvioStatus::Status kvioFile::Close() {
    // Wrappers and files never opened have no entry to remove; they only drop their share of the
    // store. This also makes a repeated Close harmless.
    if (m_registered) {
        auto& list = platform::registry()[m_fileNumber];
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        if (list.empty()) {
            platform::registry().erase(m_fileNumber);
        }
        m_registered = false;
    }
    m_store.reset();
    return kvioStatus::OK;
}

kvioStatus::Status kvioFile::Create() {
    if (m_folder.empty()) {
        return kvioStatus::OPEN_FAILED;
    }
    platform::SqliteDb db;
    if (!db.Open(m_folder + "/" + platform::Company::kDatabaseName, platform::SqliteDb::Mode::Create) ||
        !platform::kvio_create_schema(db)) {
        platform::kvio_log("GL master file in " + m_folder + " cannot be made: " + db.LastError());
        return kvioStatus::IO_ERROR;
    }
    // The creating connection is closed before Open makes its own. The mode set next also holds
    // for later calls of Open.
    db.Close();
    m_openMode = Update;
    return Open();
}

kvioStatus::Status kvioFile::PromptedOpen(const std::string& fileType, short fileNumber,
                                          const std::string& folder, int, bool, bool, bool) {
    SetName(fileType, fileNumber, folder);
    return Open();
}

kvioStatus::Status kvioFile::OpenPrenamed() {
    return Open();
}

kvioStatus::Status kvioFile::OpenGlobalPrenamed() {
    return Open();
}

kvioStatus::Status kvioFile::OpenPrenamedWithRegistryPath() {
    return Open();
}

kvioStatus::Status kvioFile::Remove() {
    return kvioStatus::OPEN_FAILED;
}

// With two files opened under 12, the second answers; once it closes, the first answers again.
const kvioFile* xio_find_file(short fileNumber) {
    auto it = platform::registry().find(fileNumber);
    if (it == platform::registry().end() || it->second.empty()) {
        return nullptr;
    }
    return it->second.back();
}

bool xio_file_open(short fileNumber) {
    const kvioFile* file = xio_find_file(fileNumber);
    return file && file->IsOpen();
}
