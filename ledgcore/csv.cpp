/*
 * Turns CSV text into a CsvTable and a table back into text. parse_csv cuts the text into lines,
 * has split_line cut each into fields and control_byte look through them, then keeps the first
 * line that is not blank as the header and the others as rows. It stops at the first bad line. Row
 * lengths are not compared with the header, so a caller that picks fields by column must check
 * that itself.
 */
#include "ledgcore/csv.h"

namespace ledgcore {

namespace {

// The loop runs one step past the last character, and that step stores the final field: "a," gives
// "a" and an empty field. A quote opens a quoted field only as the first character; in ab"c it is
// plain text.
bool split_line(const std::string& line, std::vector<std::string>& fields, std::string& error) {
    fields.clear();
    std::string field;
    std::size_t i = 0;
    bool startOfField = true;
    while (i <= line.size()) {
        if (startOfField && i < line.size() && line[i] == '"') {
            ++i;
            for (;;) {
                if (i >= line.size()) {
                    error = "a quoted field is not closed";
                    return false;
                }
                if (line[i] == '"') {
                    // A doubled quote stands for one and the field goes on: "a""b" reads as a"b. A
                    // single quote closes the field.
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line[i++];
            }
            // Only a comma or the end of the line may follow the closing quote; even a blank there
            // is refused.
            if (i < line.size() && line[i] != ',') {
                error = "text follows a quoted field";
                return false;
            }
        }
        if (i >= line.size() || line[i] == ',') {
            fields.push_back(field);
            field.clear();
            startOfField = true;
            ++i;
            continue;
        }
        field += line[i++];
        startOfField = false;
    }
    return true;
}

// The first control byte (below 32, or 127) in a field, with its 1-based column; none: column 0.
std::pair<std::size_t, unsigned char> control_byte(const std::vector<std::string>& fields) {
    for (std::size_t column = 0; column < fields.size(); ++column) {
        for (const char c : fields[column]) {
            // Plain char may be signed, and a UTF-8 byte above 127 would then be negative and
            // count as below 32. The cast lets such text pass. A tab inside the second field gives
            // {2, 9}.
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte == 0x7F) {
                return {column + 1, byte};
            }
        }
    }
    return {0, 0};
}

} // namespace

bool parse_csv(const std::string& text, CsvTable& table, int& errorLine, std::string& error) {
    // Rows of an earlier parse are dropped. After a failure the table still holds what was read
    // before the bad line.
    table = CsvTable{};
    int lineNumber = 0;
    std::size_t pos = 0;
    bool haveHeader = false;
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        std::string line = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        ++lineNumber;
        // Without a further newline, the position goes past the end and stops the loop. A text
        // ending in a newline yields one last empty line, which is skipped as blank.
        pos = end == std::string::npos ? text.size() + 1 : end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // The line was counted before this skip, so row and error numbers match the lines of the
        // file.
        if (line.find_first_not_of(" \t") == std::string::npos) {
            continue;
        }
        std::vector<std::string> fields;
        if (!split_line(line, fields, error)) {
            errorLine = lineNumber;
            return false;
        }
        // A NUL would cut the text where the field is stored; other control bytes have no place in
        // a name or an amount either.
        if (const auto [column, byte] = control_byte(fields); column != 0) {
            errorLine = lineNumber;
            error = "column " + std::to_string(column) + " holds the control byte " + std::to_string(byte);
            return false;
        }
        if (!haveHeader) {
            table.header = std::move(fields);
            haveHeader = true;
        } else {
            table.rows.push_back(CsvRow{lineNumber, std::move(fields)});
        }
    }
    if (!haveHeader) {
        errorLine = 1;
        error = "the file has no header row";
        return false;
    }
    return true;
}

namespace {

// Quotes are added only where split_line or a reader would need them, and quotes inside are
// doubled. The field must hold no line break, since parse_csv cuts lines before it looks at
// quotes.
void append_field(std::string& out, const std::string& field) {
    const bool quoted = field.find_first_of(",\"") != std::string::npos ||
                        (!field.empty() && (field.front() == ' ' || field.front() == '\t' ||
                                            field.back() == ' ' || field.back() == '\t'));
    if (!quoted) {
        out += field;
        return;
    }
    out.push_back('"');
    for (char c : field) {
        if (c == '"') {
            out.push_back('"');
        }
        out.push_back(c);
    }
    out.push_back('"');
}

void append_line(std::string& out, const std::vector<std::string>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            out.push_back(',');
        }
        append_field(out, fields[i]);
    }
    out.push_back('\n');
}

} // namespace

std::string format_csv(const CsvTable& table) {
    std::string out;
    append_line(out, table.header);
    for (const CsvRow& row : table.rows) {
        append_line(out, row.fields);
    }
    return out;
}

} // namespace ledgcore
