#pragma once
// Typing into a data grid as its user does, for the tests of the dialogs that hold one.

#include <string>

#include "platform/grid/zere_string_mem_data_source.h"

namespace testsupport {

// Clicks cell (row, column) of the grid behind `source`, types `text` into it through the grid's key
// filter (the characters it refuses are not typed) and leaves the cell with Tab; how the move went.
inline zereMoveResult type_into_cell(zereStringMemDataSource& source, long row, int column,
                                     const std::string& text) {
    source.OnClickCell(row, column);
    std::string typed;
    for (const char c : text) {
        if (source.OnChar(c)) {
            typed += c;
        }
    }
    source.OnEditText(typed);
    return source.OnMove(zereMove::NextCell);
}

} // namespace testsupport
