#pragma once
// Comma-separated files as the data tool reads them: a header row of column names, then one record
// per line. Fields may be quoted ("..."), with "" for a quote inside; quoted fields may not span
// lines. Blank lines are skipped.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ledgcore {

struct CsvRow {
    int line = 0; // 1-based line of the file
    std::vector<std::string> fields;
};

class CsvTable {
public:
    std::vector<std::string> header;
    std::vector<CsvRow> rows;

    // Builds a table in code (the test fixtures and the demo write through the importer too).
    CsvTable(std::vector<std::string> columns = {}) : header(std::move(columns)) {}
    CsvTable& Add(std::vector<std::string> fields) {
        rows.push_back(CsvRow{static_cast<int>(rows.size()) + 2, std::move(fields)});
        return *this;
    }
};

// Parses the text; on a malformed line answers false with its number and the reason.
bool parse_csv(const std::string& text, CsvTable& table, int& errorLine, std::string& error);

// The table as parse_csv reads it back: a field with a comma, a quote or a blank at either end is
// quoted; lines end in "\n".
std::string format_csv(const CsvTable& table);

} // namespace ledgcore
