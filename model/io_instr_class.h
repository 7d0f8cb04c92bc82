#pragma once

#include "model/process_object_factory.h"
#include "model/record_io.h"

// Instruction kind codes: the value of InstrType and the code stored before each record in an
// instruction list.
enum InstrTypes : unsigned short {
    AmountInstrType = 1,
    BlankInstrType = 2,
    ColumnInstrType = 3,
    PageBreakInstrType = 4,
    TextInstrType = 5,
    TotalInstrType = 6,
    ImageInstrType = 7
};

// Base of the stored instruction records of a design's header, footer and body. Each kind writes
// itself in the current format, reads itself in the current and the old (4x) format, and builds the
// print object that prints it.
class IOInstrClass {
public:
    virtual ~IOInstrClass() = default;

    // A new print object for this record, owned by the caller and referring to (not owning) the
    // record's parts; the record is not bound to it here. None when no factory is registered.
    virtual ProcessObjectPtr CreateProcessObject();
    virtual unsigned short InstrType() const;

    // Each kind calls these first: they read and write the base part of the record.
    virtual void Read(RecordStream& stream) = 0;
    virtual void Write(RecordStream& stream) const = 0;
    virtual void ReadBorland(RecordStream& stream) = 0;

protected:
    IOInstrClass() = default;
    IOInstrClass(const IOInstrClass&) = default;
    IOInstrClass& operator=(const IOInstrClass&) = default;
};
