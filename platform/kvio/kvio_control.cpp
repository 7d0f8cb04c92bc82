/*
 * Answers lookups of control data, budget sections and field definitions with one prepared query
 * each, and splits column headings without touching a store. The control and section calls read
 * the current company's store, while the field calls reach theirs through the open file registered
 * under a number. The lookups that fill a structure reset it first, so a failed call leaves
 * defaults, not the caller's old values. A missing row and a failed read both yield no row, so
 * Failed() is asked afterwards to tell them apart.
 */
#include "platform/kvio/kvio_control.h"

#include "platform/kvio/kvio_data_file.h"
#include "platform/kvio/kvio_log.h"
#include "platform/kvio/kvio_schema.h"

#include <algorithm>

namespace {

// Returns the status so that a caller can log and leave in one statement; xio_num, which answers a
// number, ignores it.
kvioStatus::Status read_failed(const platform::SqliteDb& db, const char* what) {
    platform::kvio_log(std::string("company store ") + db.Path() + ": " + what +
                       " cannot be read: " + db.LastError());
    return kvioStatus::IO_ERROR;
}

// The returned pointer shares ownership, so the store outlives the caller's query even if the file
// lets go of it. Null covers an unknown number and a closed file alike.
std::shared_ptr<platform::SqliteDb> store_of_file(short fileNumber) {
    const kvioFile* file = xio_find_file(fileNumber);
    return file && file->IsOpen() ? file->Store() : nullptr;
}

} // namespace

// On any status but OK, `out` holds accounting method 3 and fiscal level 1 with an empty name.
kvioStatus::Status xc_get_control_def(xcControlDef& out) {
    out = xcControlDef{};
    auto db = platform::kvio_company_store();
    if (!db) {
        return kvioStatus::NOT_OPEN;
    }
    auto stmt =
        db->Prepare("SELECT company_name, accounting_method, fiscal_level FROM gl_control WHERE id = 1");
    if (!stmt.Valid()) {
        return read_failed(*db, "control data");
    }
    if (stmt.Row()) {
        out.company_name = stmt.Text(0);
        out.accounting_method = static_cast<short>(stmt.Int(1));
        out.fiscal_level = static_cast<short>(stmt.Int(2));
        return kvioStatus::OK;
    }
    return stmt.Failed() ? read_failed(*db, "control data") : kvioStatus::NOT_FOUND;
}

kvioStatus::Status xc_get_section_def(short section, xcSectionDef& out) {
    out = xcSectionDef{};
    auto db = platform::kvio_company_store();
    if (!db) {
        return kvioStatus::NOT_OPEN;
    }
    auto stmt = db->Prepare("SELECT description FROM gl_budget_section WHERE section = ?");
    if (!stmt.Valid()) {
        return read_failed(*db, "budget sections");
    }
    stmt.Bind(1, section);
    if (stmt.Row()) {
        out.defined = 1;
        out.description = stmt.Text(0);
        return kvioStatus::OK;
    }
    // An undefined section is no error: the status is OK and `defined` stays 0, so callers must
    // test that field.
    return stmt.Failed() ? read_failed(*db, "budget sections") : kvioStatus::OK;
}

kvioStatus::Status xk_description(short section, int, std::string& out, bool) {
    xcSectionDef def;
    kvioStatus::Status status = xc_get_section_def(section, def);
    out = def.description;
    return status;
}

// Unknown code, no open file and a failed read all give -1; only the failed read is logged.
short xio_num(short fileNumber, int, int, const std::string& code) {
    auto db = store_of_file(fileNumber);
    if (!db) {
        return -1;
    }
    auto stmt = db->Prepare("SELECT field_no FROM gl_field_def WHERE code = ?");
    if (!stmt.Valid()) {
        read_failed(*db, "field definitions");
        return -1;
    }
    stmt.Bind(1, code);
    if (stmt.Row()) {
        return static_cast<short>(stmt.Int(0));
    }
    if (stmt.Failed()) {
        read_failed(*db, "field definitions");
    }
    return -1;
}

kvioStatus::Status xio_get_fld_def(short fileNumber, short fieldNumber, kvioFieldDef* def, int, bool) {
    if (!def) {
        return kvioStatus::NOT_FOUND;
    }
    *def = kvioFieldDef{};
    auto db = store_of_file(fileNumber);
    if (!db) {
        return kvioStatus::NOT_OPEN;
    }
    auto stmt = db->Prepare("SELECT code, description, width FROM gl_field_def WHERE field_no = ?");
    if (!stmt.Valid()) {
        return read_failed(*db, "field definitions");
    }
    stmt.Bind(1, fieldNumber);
    if (stmt.Row()) {
        def->code = stmt.Text(0);
        def->description = stmt.Text(1);
        def->width = static_cast<short>(stmt.Int(2));
        return kvioStatus::OK;
    }
    return stmt.Failed() ? read_failed(*db, "field definitions") : kvioStatus::NOT_FOUND;
}

// Blanks at both ends are dropped before measuring, so padding alone never forces a second line.
void x_get_headings(const std::string& text, int width, std::string& line1, int size1, std::string& line2,
                    int size2) {
    line1.clear();
    line2.clear();
    std::string trimmed = text;
    while (!trimmed.empty() && trimmed.back() == ' ') {
        trimmed.pop_back();
    }
    while (!trimmed.empty() && trimmed.front() == ' ') {
        trimmed.erase(trimmed.begin());
    }
    if (width <= 0 || static_cast<int>(trimmed.size()) <= width) {
        line2 = trimmed;
    } else {
        // Break at the last blank that leaves the first line within the width; without one, cut.
        std::size_t cut = trimmed.rfind(' ', static_cast<std::size_t>(width));
        // The search starts at index `width` itself, since a blank there still leaves `width`
        // characters before it: "Cash Flow" at width 4 gives "Cash" and "Flow". Without a blank,
        // "Receivables" at width 6 gives "Receiv" and "ables".
        if (cut == std::string::npos || cut == 0) {
            line1 = trimmed.substr(0, static_cast<std::size_t>(width));
            line2 = trimmed.substr(static_cast<std::size_t>(width));
        } else {
            line1 = trimmed.substr(0, cut);
            line2 = trimmed.substr(cut + 1);
        }
        // Only one blank was skipped at the break; a run of them would otherwise indent the second
        // line.
        while (!line2.empty() && line2.front() == ' ') {
            line2.erase(line2.begin());
        }
        // There is no third line, so text beyond the second is lost.
        if (static_cast<int>(line2.size()) > width) {
            line2.resize(static_cast<std::size_t>(width));
        }
    }
    // A negative size means no limit; zero empties the line.
    if (size1 >= 0 && static_cast<int>(line1.size()) > size1) {
        line1.resize(static_cast<std::size_t>(size1));
    }
    if (size2 >= 0 && static_cast<int>(line2.size()) > size2) {
        line2.resize(static_cast<std::size_t>(size2));
    }
}
