#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/io_stmt_des.h"

class IOTextChunkClass;

namespace testsupport {

// A stored contribution to a total: the total's line (counted from 0), its cell, 1 to subtract, and
// the share.
struct Contribution {
    unsigned short total = 0;
    unsigned short cell = 0;
    unsigned short subtract = 0;
    double percent = 1.0;
};

// A column of a column line: its GL field code, start and width in thousandths of an inch.
struct ColumnSpec {
    std::string field;
    unsigned short start = 0;
    unsigned short width = 1000;
};

// A chunk of a text line.
struct ChunkSpec {
    static ChunkSpec Head(short alignment = 0, unsigned short position = 0);
    static ChunkSpec Literal(const std::string& text);
    static ChunkSpec Field(unsigned short id);

    short type = 0; // IOTextChunkClass::TextChunkTypes
    std::string text;
    unsigned short field = 0;
    short alignment = 0;
    unsigned short position = 0;
};

// The cells of an amount or total line: each cell's contributions, one list a cell.
using CellContributions = std::vector<std::vector<Contribution>>;

// Builds statement designs line by line for the editor's tests: the seven kinds of records, into
// the body, or into the header or footer after Header() or Footer(). Write stores the design in the
// current company's designs folder through the model's own writer.
class DesignBuilder {
public:
    DesignBuilder();

    // The list the next lines go to.
    DesignBuilder& Body();
    DesignBuilder& Header();
    DesignBuilder& Footer();

    DesignBuilder& Blank(short pointSize = 0);
    DesignBuilder& Page(bool printFooter = true);
    DesignBuilder& Image(const std::string& name = "logo.bmp", int justification = 0);
    DesignBuilder& Column(const std::vector<ColumnSpec>& columns);
    // An amount line with one cell per entry of `cells`.
    DesignBuilder& Amount(const std::vector<Contribution>& whole = {}, const CellContributions& cells = {},
                          const std::string& title = "");
    DesignBuilder& Total(const std::vector<Contribution>& whole = {}, const CellContributions& cells = {},
                         const std::string& title = "");
    DesignBuilder& Text(const std::vector<ChunkSpec>& chunks);

    IOStmtDes& Design() { return *m_design; }
    // The record of the last line added.
    IOInstrClass& Last() { return *m_list->back(); }
    std::unique_ptr<IOStmtDes> Take() { return std::move(m_design); }
    // Writes the design as `name`; the write's status.
    short Write(const std::string& name);

private:
    std::unique_ptr<IOStmtDes> m_design;
    IOStmtDes::InstrList* m_list;
};

// The bytes one record writes (its kind's record, without the kind code).
std::string record_bytes(const IOInstrClass& record);

} // namespace testsupport
