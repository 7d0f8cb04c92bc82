/*
 * Gives tests a temporary folder, a current company inside it, and raw file reading and writing.
 * TempCompany saves the process-wide current company, installs its own, and undoes that on
 * destruction before its TempDir removes the files.
 */
#include "tests/support/temp_company.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "platform/core/preferences.h"

namespace testsupport {

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "zvtest-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable buffer ending in a null character.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    m_path = buffer.data();
}

TempDir::~TempDir() {
    // With an error code remove_all does not throw on a failed removal, which in a destructor
    // would end the process.
    std::error_code ec;
    fs::remove_all(m_path, ec);
}

std::string TempDir::file(const std::string& name) const {
    return m_path + "/" + name;
}

TempCompany::TempCompany() : m_previous(platform::currentCompany()) {
    std::string why;
    m_company = platform::Company::create(m_dir.file("company"), &why);
    // The destructor does not run after a throw here, but m_dir is already built and still removes
    // its folder.
    if (!m_company) {
        throw std::runtime_error("cannot make a company: " + why);
    }
    platform::setCurrentCompany(m_company);
    platform::setPreferencesFile(m_dir.file("preferences.ini"));
}

TempCompany::~TempCompany() {
    platform::setPreferencesFile(std::string());
    platform::setCurrentCompany(m_previous);
}

std::string TempCompany::typeFile(const std::string& typeCode, const std::string& name) const {
    return typeFolder(typeCode) + "/" + name;
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // One check covers a failed open as well, since writing to an unopened stream leaves it
    // failed.
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace testsupport
