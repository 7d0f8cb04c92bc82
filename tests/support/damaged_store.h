#pragma once

#include <string>

namespace testsupport {

// Overwrites the root page of `table` in the SQLite file at `path` with bytes that are no b-tree
// page, as a failing disk would leave it: the file still opens and its schema still reads, but a
// query of the table fails as corrupt.
void damage_table_page(const std::string& path, const std::string& table);

} // namespace testsupport
