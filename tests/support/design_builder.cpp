/*
 * Assembles a statement design in memory, one record per call. Each line method makes a record,
 * fills it through the model's setters and moves it to the end of the list that m_list points at,
 * which is the body until Header() or Footer() redirects it. The methods return the builder so
 * that calls chain, and the design owns the records from then on. Separately, record_bytes
 * serializes one record without any design around it.
 */
#include "tests/support/design_builder.h"

#include "model/instruction_records.h"
#include "model/io_text_chunk_class.h"
#include "model/record_stream.h"

namespace testsupport {

namespace {

// Keeps the order of the contributions, and an empty list gives an empty result. Amount and Total
// use it both for the whole line and for each of its cells.
std::vector<std::unique_ptr<IOTotalIDClass>> total_ids(const std::vector<Contribution>& contributions) {
    std::vector<std::unique_ptr<IOTotalIDClass>> ids;
    ids.reserve(contributions.size());
    for (const Contribution& c : contributions) {
        ids.push_back(std::make_unique<IOTotalIDClass>(c.total, c.cell, c.subtract, c.percent));
    }
    return ids;
}

} // namespace

ChunkSpec ChunkSpec::Head(short alignment, unsigned short position) {
    ChunkSpec spec;
    spec.type = IOTextChunkClass::AttribChange;
    spec.alignment = alignment;
    spec.position = position;
    return spec;
}

ChunkSpec ChunkSpec::Literal(const std::string& text) {
    ChunkSpec spec;
    spec.type = IOTextChunkClass::LiteralString;
    spec.text = text;
    return spec;
}

ChunkSpec ChunkSpec::Field(unsigned short id) {
    ChunkSpec spec;
    spec.type = IOTextChunkClass::TextField;
    spec.field = id;
    return spec;
}

// m_list points into the design that m_design holds, so m_design has to be declared, and therefore
// initialized, first.
DesignBuilder::DesignBuilder() : m_design(std::make_unique<IOStmtDes>()), m_list(&m_design->m_body) {}

DesignBuilder& DesignBuilder::Body() {
    m_list = &m_design->m_body;
    return *this;
}

DesignBuilder& DesignBuilder::Header() {
    m_list = &m_design->m_header;
    return *this;
}

DesignBuilder& DesignBuilder::Footer() {
    m_list = &m_design->m_footer;
    return *this;
}

DesignBuilder& DesignBuilder::Blank(short pointSize) {
    auto record = std::make_unique<IOBlankInstrClass>();
    record->SetFontSize(pointSize);
    m_list->push_back(std::move(record));
    return *this;
}

DesignBuilder& DesignBuilder::Page(bool printFooter) {
    auto record = std::make_unique<IOPageBreakClass>();
    record->SetPrintFooter(printFooter ? 1 : 0);
    m_list->push_back(std::move(record));
    return *this;
}

DesignBuilder& DesignBuilder::Image(const std::string& name, int justification) {
    auto record = std::make_unique<IOImageInstrClass>();
    record->SetName(name.c_str());
    // The number is cast to the enum unchecked, so the caller must pass a value the enum has.
    record->SetJust(static_cast<IOImageJustification>(justification));
    m_list->push_back(std::move(record));
    return *this;
}

DesignBuilder& DesignBuilder::Column(const std::vector<ColumnSpec>& columns) {
    auto record = std::make_unique<IOColumnInstrClass>();
    for (const ColumnSpec& spec : columns) {
        auto column = std::make_unique<IOColumnDefClass>();
        column->SetGLField(spec.field);
        column->SetStartingPos(spec.start);
        column->SetWidth(spec.width);
        // The field code doubles as the column's one heading line, which is why the record's
        // maximum is set to 1 below.
        column->m_headingLines = {spec.field};
        record->m_columnDefs.push_back(std::move(column));
    }
    record->SetMaxNumHeadingLines(1);
    m_list->push_back(std::move(record));
    return *this;
}

DesignBuilder& DesignBuilder::Amount(const std::vector<Contribution>& whole, const CellContributions& cells,
                                     const std::string& title) {
    auto record = std::make_unique<IOAmountInstrClass>();
    record->SetSummarizationTitle(title);
    record->m_totalIDs = total_ids(whole);
    // An empty inner list still makes a cell, so later cells keep their index: cells of {{}, {x}}
    // give two cells, the first without contributions and the second with one.
    for (const std::vector<Contribution>& contributions : cells) {
        auto cell = std::make_unique<IOAmountCellClass>();
        cell->m_totalIDs = total_ids(contributions);
        record->m_amountCells.push_back(std::move(cell));
    }
    m_list->push_back(std::move(record));
    return *this;
}

DesignBuilder& DesignBuilder::Total(const std::vector<Contribution>& whole, const CellContributions& cells,
                                    const std::string& title) {
    auto record = std::make_unique<IOTotalInstrClass>();
    record->SetTitle(title);
    record->m_totalIDs = total_ids(whole);
    // Same layout as Amount, but with the total line's own record and cell types; the cells again
    // follow the order of the outer list.
    for (const std::vector<Contribution>& contributions : cells) {
        auto cell = std::make_unique<IOTotalCellClass>();
        cell->m_totalIDs = total_ids(contributions);
        record->m_totalCells.push_back(std::move(cell));
    }
    m_list->push_back(std::move(record));
    return *this;
}

DesignBuilder& DesignBuilder::Text(const std::vector<ChunkSpec>& chunks) {
    auto record = std::make_unique<IOTextInstrClass>();
    // Every member is copied whatever the chunk's type, so those a factory leaves alone arrive as
    // their defaults: Literal("Cash") stores the text with field, alignment and position all 0.
    for (const ChunkSpec& spec : chunks) {
        auto chunk = std::make_unique<IOTextChunkClass>();
        chunk->SetTextChunkType(spec.type);
        chunk->SetTextString(spec.text);
        chunk->SetTextFieldID(spec.field);
        chunk->SetAlignment(spec.alignment);
        chunk->SetPosition(spec.position);
        record->m_textChunks.push_back(std::move(chunk));
    }
    m_list->push_back(std::move(record));
    return *this;
}

// Needs the design still in the builder, so call it before Take(), which moves the design out.
short DesignBuilder::Write(const std::string& name) {
    return m_design->WriteStmtDes(name, nullptr);
}

std::string record_bytes(const IOInstrClass& record) {
    MemoryRecordStream stream;
    record.Write(stream);
    // Built from a range rather than a C string, so zero bytes inside the record are kept.
    return std::string(stream.Bytes().begin(), stream.Bytes().end());
}

} // namespace testsupport
