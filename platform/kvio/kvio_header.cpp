/*
 * Reads and writes one numbered record of gl_header, stored as one row per named column.
 * AttachColumn has to come first, since it fills the list that Get and Update walk. Values pass
 * directly between the rows and the attached variables, which the header does not own and which
 * must outlive its use.
 */
#include "platform/kvio/kvio_header.h"

#include "platform/kvio/kvio_data_file.h"
#include "platform/kvio/kvio_log.h"

// The pointer left null tells Get and Update which kind of value the column has.
void kvioHeader::AttachColumn(const std::string& name, kvBool* value) {
    m_columns.push_back(Column{name, value, nullptr});
}

void kvioHeader::AttachColumn(const std::string& name, kvAlpha* value) {
    m_columns.push_back(Column{name, nullptr, value});
}

kvioStatus::Status kvioHeader::Get(bool) {
    if (!m_file->IsOpen()) {
        return kvioStatus::NOT_OPEN;
    }
    platform::SqliteDb& db = *m_file->Store();
    auto stmt = db.Prepare("SELECT value FROM gl_header WHERE record_no = ? AND column_name = ?");
    if (!stmt.Valid()) {
        platform::kvio_log("header record cannot be read from " + db.Path() + ": " + db.LastError());
        return kvioStatus::IO_ERROR;
    }
    for (const Column& column : m_columns) {
        // Reset also clears the failure flags, so the previous column's outcome cannot be taken
        // for this one's.
        stmt.Reset();
        stmt.Bind(1, m_record).Bind(2, column.name);
        if (stmt.Row()) {
            const std::string value = stmt.Text(0);
            if (column.flag) {
                *column.flag = kvBool(value == "1");
            }
            if (column.text) {
                *column.text = kvAlpha(value);
            }
        } else if (stmt.Failed()) {
            platform::kvio_log("header record cannot be read from " + db.Path() + ": " + db.LastError());
            return kvioStatus::IO_ERROR;
        }
    }
    return kvioStatus::OK;
}

kvioStatus::Status kvioHeader::Update() {
    if (!m_file->IsOpen()) {
        return kvioStatus::NOT_OPEN;
    }
    platform::SqliteDb& db = *m_file->Store();
    // The reason is logged before the rollback, because a failing ROLLBACK would replace the text
    // in LastError.
    auto fail = [&]() {
        platform::kvio_log("header record cannot be written to " + db.Path() + ": " + db.LastError());
        db.Exec("ROLLBACK");
        return kvioStatus::IO_ERROR;
    };
    if (!db.Exec("BEGIN IMMEDIATE")) {
        return fail();
    }
    auto stmt = db.Prepare("INSERT INTO gl_header(record_no, column_name, value) VALUES (?, ?, ?) "
                           "ON CONFLICT(record_no, column_name) DO UPDATE SET value = excluded.value");
    if (!stmt.Valid()) {
        return fail();
    }
    // All columns share one transaction: if the third of five fails, the first two are rolled back
    // as well.
    for (const Column& column : m_columns) {
        stmt.Reset();
        stmt.Bind(1, m_record).Bind(2, column.name);
        if (column.flag) {
            stmt.Bind(3, *column.flag ? "1" : "0");
        } else {
            stmt.Bind(3, column.text->Text());
        }
        if (!stmt.Run()) {
            return fail();
        }
    }
    if (!db.Exec("COMMIT")) {
        return fail();
    }
    return kvioStatus::OK;
}
