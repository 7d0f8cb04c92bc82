/*
 * Creates the print objects for the instructions of a statement design. Page breaks, images and
 * blanks are made in one call, whereas text, total, column and amount instructions go through a
 * builder that receives the record's parts one by one and gives up the object in Finish.
 * SetIOInstr links an object to its record in a separate step. The one factory instance registers
 * itself when the library loads.
 */
#include "engine/engine_process_object_factory.h"

#include "engine/amount_instr_class.h"
#include "engine/blank_instr_class.h"
#include "engine/column_instr_class.h"
#include "engine/image_instr_class.h"
#include "engine/instr_class.h"
#include "engine/page_break_class.h"
#include "engine/text_instr_class.h"
#include "engine/total_instr_class.h"

namespace {

// Finish moves m_object out and leaves the builder empty, so it must be the last call and can be
// made only once; a later Add call would go through a null pointer. The same holds for the other
// three builders.
class TextBuilder final : public TextInstrBuilder {
public:
    void AddTextChunk(IOTextChunkClass& chunk) override { m_object->AddChunk(&chunk); }
    ProcessObjectPtr Finish() override { return adopt_process_object(std::move(m_object)); }

private:
    std::unique_ptr<TextInstrClass> m_object = std::make_unique<TextInstrClass>();
};

class TotalBuilder final : public TotalInstrBuilder {
public:
    void AddTotalCell(IOTotalCellClass& cell) override { m_object->AddCell(&cell); }
    // Only the id is passed on, not the cell it belongs to, so these calls must keep the record's
    // order relative to AddTotalCell.
    void AddTotalCellTotalID(IOTotalIDClass& id) override { m_object->AddCellLink(&id); }
    void AddTotalID(IOTotalIDClass& id) override { m_object->AddLink(&id); }
    ProcessObjectPtr Finish() override { return adopt_process_object(std::move(m_object)); }

private:
    std::unique_ptr<TotalInstrClass> m_object = std::make_unique<TotalInstrClass>();
};

class ColumnBuilder final : public ColumnInstrBuilder {
public:
    // Columns are to arrive in the record's order, as ColumnInstrClass expects.
    void AddColumnDef(IOColumnDefClass& column) override { m_object->AddColumn(&column); }
    ProcessObjectPtr Finish() override { return adopt_process_object(std::move(m_object)); }

private:
    std::unique_ptr<ColumnInstrClass> m_object = std::make_unique<ColumnInstrClass>();
};

class AmountBuilder final : public AmountInstrBuilder {
public:
    void AddAcctRange(IOAcctRangeClass& range) override { m_object->AddRange(&range); }
    void AddAmountCell(IOAmountCellClass& cell) override { m_object->AddCell(&cell); }
    // As with total cells, ranges and links of a cell come without naming the cell, so they belong
    // after its AddAmountCell call. AddRange and AddLink take those of the instruction itself.
    void AddAmountCellAcctRange(IOAcctRangeClass& range) override { m_object->AddCellRange(&range); }
    void AddAmountCellTotalID(IOTotalIDClass& id) override { m_object->AddCellLink(&id); }
    void AddTotalID(IOTotalIDClass& id) override { m_object->AddLink(&id); }
    ProcessObjectPtr Finish() override { return adopt_process_object(std::move(m_object)); }

private:
    std::unique_ptr<AmountInstrClass> m_object = std::make_unique<AmountInstrClass>();
};

// Registers the factory as soon as the library is loaded, before any design is read.
[[maybe_unused]] const bool g_registered = [] {
    register_engine_process_object_factory();
    return true;
}();

} // namespace

// This object and the next two have no parts to collect, so they are finished at once and need no
// builder.
ProcessObjectPtr EngineProcessObjectFactory::MakePageBreakClass() {
    return adopt_process_object(std::make_unique<PageBreakClass>());
}

ProcessObjectPtr EngineProcessObjectFactory::MakeImageInstrClass() {
    return adopt_process_object(std::make_unique<ImageInstrClass>());
}

ProcessObjectPtr EngineProcessObjectFactory::MakeBlankInstrClass() {
    return adopt_process_object(std::make_unique<BlankInstrClass>());
}

// Each Begin call returns a new builder with an object of its own, so builders share no state. A
// builder dropped before Finish destroys its unfinished object.
std::unique_ptr<TextInstrBuilder> EngineProcessObjectFactory::BeginTextInstrClass() {
    return std::make_unique<TextBuilder>();
}

std::unique_ptr<TotalInstrBuilder> EngineProcessObjectFactory::BeginTotalInstrClass() {
    return std::make_unique<TotalBuilder>();
}

std::unique_ptr<ColumnInstrBuilder> EngineProcessObjectFactory::BeginColumnInstrClass() {
    return std::make_unique<ColumnBuilder>();
}

std::unique_ptr<AmountInstrBuilder> EngineProcessObjectFactory::BeginAmountInstrClass() {
    return std::make_unique<AmountBuilder>();
}

void EngineProcessObjectFactory::SetIOInstr(InstrClass& object, IOInstrClass* record) {
    // The call is virtual, so a class such as ColumnInstrClass runs its own override.
    object.SetIOInstr(record);
}

EngineProcessObjectFactory& engine_process_object_factory() {
    // Being local, the factory is constructed on first use, which lets the registration above run
    // during static initialisation.
    static EngineProcessObjectFactory factory;
    return factory;
}

void register_engine_process_object_factory() {
    set_process_object_factory(&engine_process_object_factory());
}
