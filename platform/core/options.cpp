/*
 * Keeps each command's option records and their description in two tables of the current company's
 * database. The functions that touch the store go through withStore, which finds the company, runs
 * the given work and turns the outcome into 1 or 0. Records are matched by command id and record
 * number, descriptions by command id alone. Since the company is looked up at each call, options
 * written under one company are not looked for in another's store.
 */
#include "platform/core/options.h"

#include <cstring>

#include "platform/core/command_log.h"
#include "platform/core/company.h"

namespace {

// Runs `work` on the current company's store; 0 when there is none or the store fails.
template <typename Work> short withStore(unsigned short commandId, const char* what, Work work) {
    // Holding the shared pointer keeps the company, and with it the database, alive until the work
    // is done, even if another company becomes current meanwhile.
    const std::shared_ptr<platform::Company> company = platform::currentCompany();
    if (!company) {
        return 0;
    }
    try {
        // The work answers false for "nothing usable found", which gives 0 without a log line;
        // only an SqlError is logged. Other exceptions pass through to the caller.
        return work(company->database()) ? 1 : 0;
    } catch (const platform::SqlError& e) {
        x_log(commandId, std::string(what) + ": " + e.what());
        return 0;
    }
}

} // namespace

short xm_put_options(unsigned short commandId, const void* data, short size, short optionNumber, short flag) {
    // The size is signed, so it is checked before the cast below: -1 would become a huge
    // std::size_t.
    if (data == nullptr || size <= 0) {
        return 0;
    }
    return withStore(commandId, "storing options", [&](platform::Database& db) {
        // The upsert relies on command_id and option_no being unique together; storing the same
        // record again replaces its flag and bytes instead of adding a row.
        db.prepare(
              "INSERT INTO command_option (command_id, option_no, flag, bytes) VALUES (?1, ?2, ?3, ?4) "
              "ON CONFLICT(command_id, option_no) DO UPDATE SET flag = excluded.flag, bytes = excluded.bytes")
            .bind(1, static_cast<int>(commandId))
            .bind(2, static_cast<int>(optionNumber))
            .bind(3, static_cast<int>(flag))
            .bindBlob(4, data, static_cast<std::size_t>(size))
            .run();
        return true;
    });
}

short xm_get_options(unsigned short commandId, void* buffer, short size, short optionNumber, short /*flag*/,
                     short /*flag2*/) {
    if (buffer == nullptr || size <= 0) {
        return 0;
    }
    // Cleared before the store is looked at, so each later failure, including no current company,
    // leaves zeros and not the caller's old bytes.
    std::memset(buffer, 0, static_cast<std::size_t>(size));
    return withStore(commandId, "reading options", [&](platform::Database& db) {
        platform::Statement q =
            db.prepare("SELECT bytes FROM command_option WHERE command_id = ?1 AND option_no = ?2");
        q.bind(1, static_cast<int>(commandId)).bind(2, static_cast<int>(optionNumber));
        if (!q.step()) {
            return false;
        }
        const std::string bytes = q.columnBlob(0);
        // A record stored with 10 bytes and asked for with 12 is refused whole. This check also
        // keeps the copy below within the buffer.
        if (bytes.size() != static_cast<std::size_t>(size)) {
            return false;
        }
        std::memcpy(buffer, bytes.data(), bytes.size());
        return true;
    });
}

short xm_put_option_desc(unsigned short commandId, const std::string& text) {
    return withStore(commandId, "storing the options' description", [&](platform::Database& db) {
        db.prepare("INSERT INTO command_option_desc (command_id, description) VALUES (?1, ?2) "
                   "ON CONFLICT(command_id) DO UPDATE SET description = excluded.description")
            .bind(1, static_cast<int>(commandId))
            .bind(2, text)
            .run();
        return true;
    });
}

// The status of withStore is dropped here: no company, a failed read and a missing description all
// answer an empty string.
std::string xm_get_option_desc(unsigned short commandId) {
    std::string out;
    withStore(commandId, "reading the options' description", [&](platform::Database& db) {
        platform::Statement q =
            db.prepare("SELECT description FROM command_option_desc WHERE command_id = ?1");
        q.bind(1, static_cast<int>(commandId));
        if (q.step()) {
            out = q.columnText(0);
        }
        return true;
    });
    return out;
}

short xm_delete_options(unsigned short commandId) {
    return withStore(commandId, "removing options", [&](platform::Database& db) {
        // One transaction covers both tables, and the commit comes last, so an error in the second
        // delete never reaches it. Finding nothing to delete still counts as success.
        platform::Transaction tx(db);
        db.prepare("DELETE FROM command_option WHERE command_id = ?1")
            .bind(1, static_cast<int>(commandId))
            .run();
        db.prepare("DELETE FROM command_option_desc WHERE command_id = ?1")
            .bind(1, static_cast<int>(commandId))
            .run();
        tx.commit();
        return true;
    });
}
