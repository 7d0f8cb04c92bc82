/*
 * Turns an instruction kind code into a new record of the matching class, handed over as an owning
 * base-class pointer.
 */
#include "model/instruction_records.h"

std::unique_ptr<IOInstrClass> make_instruction_record(std::uint16_t code) {
    switch (code) {
    case AmountInstrType:
        return std::make_unique<IOAmountInstrClass>();
    case ColumnInstrType:
        return std::make_unique<IOColumnInstrClass>();
    case PageBreakInstrType:
        return std::make_unique<IOPageBreakClass>();
    case TextInstrType:
        return std::make_unique<IOTextInstrClass>();
    case TotalInstrType:
        return std::make_unique<IOTotalInstrClass>();
    case ImageInstrType:
        return std::make_unique<IOImageInstrClass>();
    default:
        // An unknown code still gives an object, so no path here returns null.
        return std::make_unique<IOBlankInstrClass>();
    }
}
