#pragma once

#include <memory>

// The print-time objects are the statement engine's; the stored records only ask for them through
// this interface, so the model needs none of the engine's headers. The engine registers its factory
// when the library starts; tests register a recording one.

class InstrClass;

class IOInstrClass;
class IOAcctRangeClass;
class IOAmountCellClass;
class IOColumnDefClass;
class IOTextChunkClass;
class IOTotalCellClass;
class IOTotalIDClass;

// Frees a print object through the function that the code which made it supplied, because the model
// cannot delete a type it only knows by name. An empty deleter frees nothing.
struct ProcessObjectDeleter {
    void (*destroy)(InstrClass*) = nullptr;
    void operator()(InstrClass* object) const noexcept {
        if (object != nullptr && destroy != nullptr) {
            destroy(object);
        }
    }
};

// A print object owned by whoever holds it.
using ProcessObjectPtr = std::unique_ptr<InstrClass, ProcessObjectDeleter>;

// Hands a print object of the engine's class T (complete where this is called) over as a
// ProcessObjectPtr that frees it as a T.
template <class T> ProcessObjectPtr adopt_process_object(std::unique_ptr<T> object) {
    return ProcessObjectPtr(object.release(),
                            ProcessObjectDeleter{[](InstrClass* p) { delete static_cast<T*>(p); }});
}

// Builds a TextInstrClass: one TextChunkClass per element, appended in the order of the calls.
class TextInstrBuilder {
public:
    virtual ~TextInstrBuilder() = default;
    virtual void AddTextChunk(IOTextChunkClass& chunk) = 0;
    virtual ProcessObjectPtr Finish() = 0;
};

// Builds a TotalInstrClass: cells in call order, each holding the total ids added after it and
// before the next cell; then the instruction's own total ids.
class TotalInstrBuilder {
public:
    virtual ~TotalInstrBuilder() = default;
    virtual void AddTotalCell(IOTotalCellClass& cell) = 0;
    // Adds a total id to the cell added last.
    virtual void AddTotalCellTotalID(IOTotalIDClass& id) = 0;
    virtual void AddTotalID(IOTotalIDClass& id) = 0;
    virtual ProcessObjectPtr Finish() = 0;
};

// Builds a ColumnInstrClass: one ColumnDefClass per column definition, in call order.
class ColumnInstrBuilder {
public:
    virtual ~ColumnInstrBuilder() = default;
    virtual void AddColumnDef(IOColumnDefClass& column) = 0;
    virtual ProcessObjectPtr Finish() = 0;
};

// Builds an AmountInstrClass: the line's account ranges, then its cells (each holding the account
// ranges and total ids added after it and before the next cell), then the line's own total ids.
class AmountInstrBuilder {
public:
    virtual ~AmountInstrBuilder() = default;
    virtual void AddAcctRange(IOAcctRangeClass& range) = 0;
    virtual void AddAmountCell(IOAmountCellClass& cell) = 0;
    // Add to the cell added last.
    virtual void AddAmountCellAcctRange(IOAcctRangeClass& range) = 0;
    virtual void AddAmountCellTotalID(IOTotalIDClass& id) = 0;
    virtual void AddTotalID(IOTotalIDClass& id) = 0;
    virtual ProcessObjectPtr Finish() = 0;
};

// Makes the print objects of the stored instruction records. Sub-objects refer to the record parts
// they are given and never own them; the top objects are not bound to their records here (the
// design binds them with SetIOInstr).
class ProcessObjectFactory {
public:
    virtual ~ProcessObjectFactory() = default;

    virtual ProcessObjectPtr MakePageBreakClass() = 0;
    virtual ProcessObjectPtr MakeImageInstrClass() = 0;
    virtual ProcessObjectPtr MakeBlankInstrClass() = 0;
    virtual std::unique_ptr<TextInstrBuilder> BeginTextInstrClass() = 0;
    virtual std::unique_ptr<TotalInstrBuilder> BeginTotalInstrClass() = 0;
    virtual std::unique_ptr<ColumnInstrBuilder> BeginColumnInstrClass() = 0;
    virtual std::unique_ptr<AmountInstrBuilder> BeginAmountInstrClass() = 0;

    // Binds a stored record to its print object (the print object's SetIOInstr).
    virtual void SetIOInstr(InstrClass& object, IOInstrClass* record) = 0;
};

// The registered factory, or null when none is (the records then build no print objects).
ProcessObjectFactory* process_object_factory();

// Registers the factory (not owned; null unregisters) and returns the one registered before.
ProcessObjectFactory* set_process_object_factory(ProcessObjectFactory* factory);
