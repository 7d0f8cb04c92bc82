/*
 * Opens and creates company folders and keeps the one current company that the path, file-control
 * and data-folder functions consult. Opening checks for the database file, brings its core tables
 * up to date and makes the file-type folders named in file_control. Making a company current also
 * replaces process-wide state outside it: the term texts, the date format and the folder of the
 * indexed data files. Callers get shared ownership, so a replaced company stays usable for those
 * still holding it.
 */
#include "platform/core/company.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <mutex>
#include <unistd.h>

#include "platform/core/date.h"
#include "platform/core/terminology.h"
#include "platform/core/text.h"
#include "platform/kvio/kvio_data_file.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

struct FileType {
    const char* code;
    const char* folder;
};

// The file types whose files live in folders of their own inside the company folder.
constexpr std::array<FileType, 4> kFileTypes{{
    {"ZVD", "designs"},
    {"ZVN", "groups"},
    {"ZVA", "accumulators"},
    {"ZVP", "prefixes"},
}};

void createCoreTables(Database& db, int from) {
    // Nothing is done when `from` is 1 or more, so existing tables and changed file_control rows
    // are kept.
    if (from < 1) {
        db.exec(
            "CREATE TABLE file_control (type_code TEXT PRIMARY KEY, folder TEXT NOT NULL);"
            "CREATE TABLE setting (key TEXT PRIMARY KEY, value TEXT NOT NULL);"
            "CREATE TABLE terminology (code TEXT PRIMARY KEY, text TEXT NOT NULL);"
            "CREATE TABLE command_option (command_id INTEGER NOT NULL, option_no INTEGER NOT NULL,"
            " flag INTEGER NOT NULL, bytes BLOB NOT NULL, PRIMARY KEY (command_id, option_no));"
            "CREATE TABLE command_option_desc (command_id INTEGER PRIMARY KEY, description TEXT NOT NULL);");
        Statement insert = db.prepare("INSERT INTO file_control (type_code, folder) VALUES (?1, ?2)");
        for (const FileType& t : kFileTypes) {
            // One prepared statement serves all rows; the reset makes it ready for the next
            // binding.
            insert.bind(1, t.code).bind(2, t.folder).run();
            insert.reset();
        }
    }
}

std::string absoluteFolder(const std::string& folder) {
    // The path is normalised as text only, so the folder need not exist and symbolic links stay
    // unresolved. "/data/x/../demo/" becomes "/data/demo"; the size test below keeps the root "/"
    // from being emptied.
    std::string out = fs::absolute(fs::path(folder)).lexically_normal().string();
    while (out.size() > 1 && out.back() == '/') {
        out.pop_back();
    }
    return out;
}

// The names the GL's key definition gives prefix levels A, B and C (sections 1 to 3). Loaded before
// the terminology table, whose own names win.
void loadLevelNames(Database& db) {
    static const char* const kTokens[] = {"<9.1>", "<9.9>", "<9.10>"};
    // A database may lack the GL's table, and preparing a query on a missing table would fail, so
    // the schema is asked first.
    if (!db.prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'gl_key_section'").step()) {
        return;
    }
    Statement q = db.prepare("SELECT section, description FROM gl_key_section WHERE section BETWEEN 1 AND 3");
    while (q.step()) {
        // Section 2, for example, takes index 1 and so names "<9.9>"; the BETWEEN in the query
        // keeps the index within the three tokens.
        const std::string token = kTokens[q.columnInt(0) - 1];
        const std::string name = trim(q.columnText(1));
        // A blank description sets nothing, so it cannot replace a level's name with an empty
        // text.
        if (!name.empty()) {
            setTermText(token, name);
        }
    }
}

// Guards the two variables below, not the company's database or the term texts.
std::mutex g_mutex;
std::shared_ptr<Company> g_current;
std::string g_miscellaneous;

} // namespace

std::shared_ptr<Company> Company::open(const std::string& folder, std::string* why) {
    const std::string where = absoluteFolder(folder);
    std::error_code ec;
    if (!fs::is_regular_file(fs::path(where) / kDatabaseName, ec)) {
        if (why) {
            *why = where + " is not a company folder (it holds no " + kDatabaseName + ")";
        }
        return nullptr;
    }
    try {
        auto db = Database::open(where + "/" + kDatabaseName, Database::Mode::ReadWrite);
        // The tables must exist before the loop below, because fileTypeFolder reads file_control.
        db->ensureSchema("core", 1, createCoreTables);
        std::shared_ptr<Company> company(new Company(where, std::move(db)));
        // The folders are made where file_control says, which may be outside the company folder. A
        // failure to make one does not stop the company from opening.
        for (const FileType& t : kFileTypes) {
            fs::create_directories(company->fileTypeFolder(t.code), ec);
        }
        return company;
    } catch (const SqlError& e) {
        if (why) {
            *why = e.what();
        }
        return nullptr;
    }
}

std::shared_ptr<Company> Company::create(const std::string& folder, std::string* why) {
    const std::string where = absoluteFolder(folder);
    std::error_code ec;
    fs::create_directories(where, ec);
    if (ec) {
        if (why) {
            *why = "cannot make " + where + ": " + ec.message();
        }
        return nullptr;
    }
    try {
        // The database returned here is dropped at once; this call only makes the file, and open()
        // below adds the tables and the file-type folders.
        Database::open(where + "/" + kDatabaseName, Database::Mode::Create);
    } catch (const SqlError& e) {
        if (why) {
            *why = e.what();
        }
        return nullptr;
    }
    return open(where, why);
}

std::string Company::fileTypeFolder(std::string_view typeCode) const {
    // "GLM" is answered without a query, so a file_control row for it has no effect.
    if (equalsNoCase(typeCode, "GLM")) {
        return m_folder;
    }
    Statement q = m_db->prepare("SELECT folder FROM file_control WHERE type_code = ?1 COLLATE NOCASE");
    q.bind(1, typeCode);
    if (!q.step()) {
        return std::string();
    }
    // A folder written with '\' separators (as control data carried over from elsewhere may hold)
    // means the same folder with '/'.
    std::string folder = q.columnText(0);
    std::replace(folder.begin(), folder.end(), '\\', '/');
    // In company "/data/demo", "designs" gives "/data/demo/designs", "..\shared" gives
    // "/data/shared", and an empty stored folder gives the company folder itself. A path beginning
    // with '/' is taken as it stands.
    return absoluteFolder(folder.empty() || folder.front() != '/' ? m_folder + "/" + folder : folder);
}

std::string Company::setting(std::string_view key, std::string_view fallback) const {
    Statement q = m_db->prepare("SELECT value FROM setting WHERE key = ?1");
    q.bind(1, key);
    // The fallback stands in only for a missing row; a value stored as empty text is returned
    // empty.
    return q.step() ? q.columnText(0) : std::string(fallback);
}

void Company::setSetting(std::string_view key, std::string_view value) {
    // The key is the table's primary key, so setting it again updates the one row instead of
    // failing.
    Statement w = m_db->prepare("INSERT INTO setting (key, value) VALUES (?1, ?2) "
                                "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    w.bind(1, key).bind(2, value).run();
}

std::shared_ptr<Company> currentCompany() {
    std::lock_guard lock(g_mutex);
    return g_current;
}

void setCurrentCompany(std::shared_ptr<Company> company) {
    // Cleared even for a null company, so that no names of the previous company remain.
    clearTermTexts();
    short dateFormat = 1;
    if (company) {
        loadLevelNames(company->database());
        Statement q = company->database().prepare("SELECT code, text FROM terminology");
        while (q.step()) {
            setTermText(q.columnText(0), q.columnText(1));
        }
        const std::string stored = company->setting("date_format", "1");
        // Just a single digit from 1 to 6 is accepted: "4" selects 4, while "7" or "12" leaves the
        // default 1.
        if (stored.size() == 1 && stored[0] >= '1' && stored[0] <= '6') {
            dateFormat = static_cast<short>(stored[0] - '0');
        }
    }
    setDateFormatSetting(dateFormat);
    // The indexed data files open "GLM" in the current company's folder.
    kvio_set_company_folder(company ? company->folder() : std::string());
    // The pointer is replaced last, so until the settings above are in place currentCompany()
    // still answers the previous company. The lock is not held during the database work.
    std::lock_guard lock(g_mutex);
    g_current = std::move(company);
}

void setMiscellaneousFolder(std::string folder) {
    std::lock_guard lock(g_mutex);
    g_miscellaneous = std::move(folder);
}

std::string programFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // If the link cannot be read, the working folder stands in for the program's.
    if (ec) {
        return absoluteFolder(".");
    }
    return exe.parent_path().string();
}

} // namespace platform

short xc_get_file_control_def(xc_file_def& def, bool /*lock*/) {
    // Cleared first so that a reused definition does not keep an earlier folder when no company is
    // current. Result 1 means no company, 2 a type without a folder.
    def.folder.clear();
    const std::shared_ptr<platform::Company> company = platform::currentCompany();
    if (!company) {
        return 1;
    }
    def.folder = company->fileTypeFolder(def.type_code);
    return def.folder.empty() ? 2 : 0;
}

std::string kvPath::Miscellaneous() {
    {
        std::lock_guard lock(platform::g_mutex);
        if (!platform::g_miscellaneous.empty()) {
            return platform::g_miscellaneous;
        }
    }
    // A program in "/opt/app/bin" gets "/opt/app/share/zv".
    return (std::filesystem::path(platform::programFolder()) / ".." / "share" / "zv")
        .lexically_normal()
        .string();
}

std::string kvPath::DataFolder() {
    const std::shared_ptr<platform::Company> company = platform::currentCompany();
    return company ? company->folder() : std::string();
}

std::string xdf_get_global_data_folder() {
    std::string folder = kvPath::DataFolder();
    if (folder.empty()) {
        return folder;
    }
    // This relies on the company folder having no trailing '/': the parent of "/data/demo" is
    // "/data", but that of "/data/demo/" would be "/data/demo".
    return std::filesystem::path(folder).parent_path().string();
}
