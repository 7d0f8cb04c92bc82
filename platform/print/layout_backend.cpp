/*
 * Counts the lines that advance the position and the fields that carry text, without drawing
 * anything.
 */
#include "platform/print/layout_backend.h"

namespace platform::print {

void LayoutOnlyBackend::line(const PlacedLine& line) {
    if (line.advance) {
        ++m_lines;
    }
    for (const auto& p : line.fields) {
        if (!p.field.text.empty()) {
            ++m_fields;
        }
    }
}

} // namespace platform::print
