#pragma once
// Reads a company's ledger and rights back as the data tool's CSV tables: one kind at a time, in
// exactly the columns its import reads, so that importing the tables of every kind into a new company
// gives the same ledger. The text is as stored (Windows-1252).

#include "ledgcore/csv.h"
#include "ledgcore/ledger_writer.h"
#include "ledgcore/result.h"
#include "platform/kvio/sqlite_db.h"

#include <string>

namespace ledgcore {

// The kinds in an order in which a new company takes their imports.
const std::vector<ImportKind>& import_order();

// The rows of one kind of the ledger in `db`, whose account-key definition is in use (operators and
// grants come from the folder's rights store: export_rights).
Result export_ledger(platform::SqliteDb& db, ImportKind kind, CsvTable& table);
// The operators or grants of the folder's rights store.
Result export_rights(const std::string& folder, ImportKind kind, CsvTable& table);

// Imports a file of operators or grants into the folder's rights store: all of it or, on a refused
// line, nothing. `replace` as for LedgerWriter::Import (the grants of the logins a file names replace
// theirs).
bool import_rights(const std::string& folder, ImportKind kind, const CsvTable& table,
                   const std::string& fileName, bool replace, ImportError& error);

// Hundredths as the importer reads an amount: "-1234.56".
std::string format_amount(std::int64_t hundredths);

} // namespace ledgcore
