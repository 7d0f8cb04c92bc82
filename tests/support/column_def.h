#pragma once
// A stored column of a design, as the tests and the benchmarks write them: header-only, so that the
// benchmarks (built without the test libraries) share it with the tests.

#include "model/io_column_def_class.h"

#include <memory>
#include <string>

namespace testsupport {

// A GL-field column: its field code, column type (model/column_types.h), justification of the
// amounts and of the heading, start and width in thousandths of an inch, no symbols, and one
// heading line.
inline std::unique_ptr<IOColumnDefClass> column_def(const std::string& field, short type, short just,
                                                    unsigned short start, unsigned short width,
                                                    const std::string& heading) {
    auto c = std::make_unique<IOColumnDefClass>();
    c->SetGLField(field);
    c->SetColumnType(type);
    c->SetColumnJustification(just);
    c->SetColumnHeadingJustification(just);
    c->SetStartingPos(start);
    c->SetWidth(width);
    c->SetPrintSymbolOpt(IOColumnDefClass::NoSymbols);
    c->InsertTextLine(heading);
    return c;
}

} // namespace testsupport
