/*
 * Looks up where SQLite keeps the table's root page, then overwrites just that page through a
 * plain file stream.
 */
#include "tests/support/damaged_store.h"

#include <fstream>
#include <stdexcept>
#include <vector>

#include "platform/core/database.h"

namespace testsupport {

void damage_table_page(const std::string& path, const std::string& table) {
    std::int64_t page = 0;
    std::int64_t pageSize = 0;
    {
        // The inner block drops the statements and the database handle before the file is written
        // directly.
        auto db = platform::Database::open(path, platform::Database::Mode::ReadOnly);
        platform::Statement root =
            db->prepare("SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = ?1");
        root.bind(1, table);
        if (!root.step()) {
            throw std::runtime_error("no table " + table + " in " + path);
        }
        page = root.columnInt(0);
        platform::Statement size = db->prepare("PRAGMA page_size");
        size.step();
        pageSize = size.columnInt(0);
    }
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    // SQLite numbers pages from 1, so root page 3 with 4096-byte pages starts at byte 8192.
    file.seekp((page - 1) * pageSize);
    const std::vector<char> junk(static_cast<std::size_t>(pageSize), '\x5A');
    file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    // A failed open or seek also ends here, because the stream keeps its error state.
    if (!file) {
        throw std::runtime_error("cannot damage " + path);
    }
}

} // namespace testsupport
