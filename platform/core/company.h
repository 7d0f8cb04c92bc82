#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/database.h"

// One folder holds one company: company.sqlite (the GL master file and the other indexed data,
// control data, stored options) and a folder for each of the system's file types. The program works
// on one current company at a time.
namespace platform {

class Company {
public:
    static constexpr const char* kDatabaseName = "company.sqlite";

    // Opens a company folder that holds company.sqlite; nothing when it does not, with the reason in
    // `why` (when given).
    static std::shared_ptr<Company> open(const std::string& folder, std::string* why = nullptr);
    // Makes the folder, company.sqlite and the file-type folders where they are missing, then opens.
    static std::shared_ptr<Company> create(const std::string& folder, std::string* why = nullptr);

    // The company folder, absolute, without a trailing '/'.
    const std::string& folder() const { return m_folder; }
    std::string databasePath() const { return m_folder + "/" + kDatabaseName; }
    Database& database() const { return *m_db; }

    // The absolute folder of a file-type code ("ZVD", "ZVN", "ZVA", "ZVP"; "GLM" is the company
    // folder itself), compared ignoring case; the empty text for a code the company does not know.
    // A stored folder may use '\' for '/'; one that does not begin with a separator lies in the
    // company folder.
    std::string fileTypeFolder(std::string_view typeCode) const;

    // A value of the company's settings table, or `fallback` when it holds none.
    std::string setting(std::string_view key, std::string_view fallback = {}) const;
    void setSetting(std::string_view key, std::string_view value);

private:
    Company(std::string folder, std::unique_ptr<Database> db)
        : m_folder(std::move(folder)), m_db(std::move(db)) {}
    std::string m_folder;
    std::unique_ptr<Database> m_db;
};

// The current company: what the control-data, option, data-folder and indexed-file functions work
// on. Setting a company also takes its terminology (the level names of its account key, then its
// terminology table) and its date-format setting; null leaves no company current.
std::shared_ptr<Company> currentCompany();
void setCurrentCompany(std::shared_ptr<Company> company);

// Where kvPath::Miscellaneous() looks; an empty text goes back to the folder beside the program.
void setMiscellaneousFolder(std::string folder);

// The folder of the running program (resolved from /proc/self/exe).
std::string programFolder();

} // namespace platform

// A file-control definition: set the type code, ask xc_get_file_control_def, read the folder.
struct xc_file_def {
    std::string type_code;
    std::string folder;
};

// Fills in the absolute folder of the definition's file type for the current company. Returns 0
// when the company knows the type; otherwise the folder is left empty and the result is non-zero.
short xc_get_file_control_def(xc_file_def& def, bool lock);

// The framework's global data folder: the folder that holds the company folders (the parent of the
// current company's folder); the empty text when no company is current.
std::string xdf_get_global_data_folder();

class kvPath {
public:
    // The install's folder of templates: share/zv beside the program's bin/ folder, in the build
    // tree as after install.
    static std::string Miscellaneous();
    // The current company's folder; the empty text when no company is current.
    static std::string DataFolder();
};
