#pragma once

#include <memory>
#include <string>

#include "platform/core/company.h"

namespace testsupport {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    // path() + "/" + name
    std::string file(const std::string& name) const;

private:
    std::string m_path;
};

// Writes a file's bytes as they are, bypassing the platform's file rules (for fixtures made by hand).
void writeBytes(const std::string& path, const std::string& bytes);
// A file's bytes; the empty text when it cannot be read.
std::string readBytes(const std::string& path);

// A temporary company folder, initialised and made the current company for as long as it lives.
// Preferences are kept in a file beside it meanwhile. The company that was current before comes
// back at the end.
class TempCompany {
public:
    TempCompany();
    ~TempCompany();
    TempCompany(const TempCompany&) = delete;
    TempCompany& operator=(const TempCompany&) = delete;

    const std::string& folder() const { return m_company->folder(); }
    platform::Company& company() const { return *m_company; }
    platform::Database& database() const { return m_company->database(); }
    // The absolute folder of a file type ("ZVD", "ZVN", "ZVA", "ZVP").
    std::string typeFolder(const std::string& typeCode) const { return m_company->fileTypeFolder(typeCode); }
    // The path of a file in a file type's folder.
    std::string typeFile(const std::string& typeCode, const std::string& name) const;

private:
    TempDir m_dir;
    std::shared_ptr<platform::Company> m_company;
    std::shared_ptr<platform::Company> m_previous;
};

} // namespace testsupport
