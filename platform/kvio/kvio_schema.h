#pragma once
// The framework's tables in company.sqlite: control data, the account-key definition, budget
// sections, the GL master file's field definitions and its header records. The record-security
// switch is not among them: it is kept in the rights store (platform/security).

#include "platform/kvio/sqlite_db.h"

namespace platform {

// The framework's component in the store's schema versions (Database::ensureSchema).
inline constexpr const char* kKvioSchemaComponent = "kvio";
inline constexpr int kKvioSchemaVersion = 2;

// Brings the tables up to kKvioSchemaVersion (creating them in a new store) and records the
// version; false with the reason in db.LastError() on failure. Leaves existing rows alone.
bool kvio_create_schema(SqliteDb& db);

// The shared store of the current company folder: the store of a data file open on that folder, or
// a read-only connection made for the caller. Null (and a log line) when the store cannot be opened.
std::shared_ptr<SqliteDb> kvio_company_store();

} // namespace platform
