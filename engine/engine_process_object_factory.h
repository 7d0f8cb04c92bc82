#pragma once

#include "model/process_object_factory.h"

// The engine's print-object factory, registered with the stored records when the library loads.
// Every kind of record gets its own print object; the Amount builder hands the print object the
// record's ranges, cells and links in the record's order.
class EngineProcessObjectFactory final : public ProcessObjectFactory {
public:
    ProcessObjectPtr MakePageBreakClass() override;
    ProcessObjectPtr MakeImageInstrClass() override;
    ProcessObjectPtr MakeBlankInstrClass() override;
    std::unique_ptr<TextInstrBuilder> BeginTextInstrClass() override;
    std::unique_ptr<TotalInstrBuilder> BeginTotalInstrClass() override;
    std::unique_ptr<ColumnInstrBuilder> BeginColumnInstrClass() override;
    std::unique_ptr<AmountInstrBuilder> BeginAmountInstrClass() override;
    void SetIOInstr(InstrClass& object, IOInstrClass* record) override;
};

// The factory the library registers.
EngineProcessObjectFactory& engine_process_object_factory();
// Registers the engine's factory (done when the library loads; tests that swap in their own call it
// to put the engine's back).
void register_engine_process_object_factory();
