/*
 * Works out where a picture goes and how large it is, then draws it or lists its settings. Print
 * and GetPrintHeight both take their numbers from GetGeometry, which copies the record's values
 * and scales the copy, so the drawn size and the reserved height agree. PrintData reads the record
 * directly and so lists unscaled values. SetIOInstr has to come first: without a bound record
 * nothing is drawn, the height is 0 and the listing shows only the title.
 */
#include "engine/image_instr_class.h"

#include <string>

#include "engine/listing_lines.h"
#include "engine/report.h"
#include "model/io_image_instr_class.h"

namespace {

constexpr short kListingIndent = 250;

// The product is cut toward zero, not rounded: 1001 at a factor of 0.5 gives 500.
long scaled(long value, float factor) {
    return static_cast<long>(value * factor);
}

} // namespace

void ImageInstrClass::SetIOInstr(IOInstrClass* record) {
    // A record of another kind leaves null here, which also drops a record bound earlier.
    m_record = dynamic_cast<IOImageInstrClass*>(record);
}

ImageInstrClass::Geometry ImageInstrClass::GetGeometry(const Report* report) const {
    Geometry g;
    if (m_record == nullptr) {
        return g;
    }
    g.width = m_record->GetSize().cx;
    g.height = m_record->GetSize().cy;
    g.centre = m_record->GetCenterPos();
    g.start = m_record->GetSpecificPos();
    if (report != nullptr && report->GetScale()) {
        const float factor = report->GetScaleFactor();
        g.width = scaled(g.width, factor);
        g.height = scaled(g.height, factor);
        // Only the position that the justification uses is scaled. The other keeps its stored
        // value, which Print does not read in that case.
        if (m_record->GetJust() == ImageAtSpecificPosition) {
            g.start = scaled(g.start, factor);
        } else if (m_record->GetJust() == ImageCenteredAtPosition) {
            g.centre = scaled(g.centre, factor);
        }
    }
    return g;
}

void ImageInstrClass::Print(StmtDes* design, const one_stmt_prefix_info* info, const GeneralPrintInfo* job,
                            Report* report) {
    if (m_record == nullptr) {
        return;
    }
    const Geometry g = GetGeometry(report);
    const long pageWidth = report->PageWidth();
    long left = 0;
    switch (m_record->GetJust()) {
    case ImageCenter:
        // On a page 8000 wide, a picture 3000 wide starts at 4000 - 1500 = 2500.
        left = static_cast<long>(pageWidth * 0.5 - g.width * 0.5);
        break;
    case ImageRight:
        left = pageWidth - g.width;
        break;
    case ImageCenteredAtPosition:
        left = static_cast<long>(g.centre - g.width * 0.5);
        break;
    case ImageAtSpecificPosition:
        left = g.start;
        break;
    default:
        left = 0;
        break;
    }
    // A record without a picture still takes its room, so the lines below stay where they belong.
    report->PrintImage(m_record->GetBitmap(), left,
                       CSize{static_cast<std::int32_t>(g.width), static_cast<std::int32_t>(g.height)},
                       GetPrintHeight(design, info, job, report));
}

short ImageInstrClass::GetPrintHeight(StmtDes* /*design*/, const one_stmt_prefix_info* /*info*/,
                                      const GeneralPrintInfo* /*job*/, Report* report) {
    // Print passes this height on with the picture, so an underlay is drawn at its full size while
    // taking no vertical room.
    if (m_record == nullptr || m_record->GetIsUnderlay()) {
        return 0;
    }
    const long height = GetGeometry(report).height;
    // The height is limited to 0 through 32,767 before it is narrowed, so 40,000 becomes 32,767
    // instead of wrapping to a negative number.
    return static_cast<short>(height < 0 ? 0 : (height > INT16_MAX ? INT16_MAX : height));
}

void ImageInstrClass::PrintData(Report* report, const StmtDes* /*design*/, const GlmDataFile* /*glm*/,
                                unsigned short lineNumber) {
    print_instruction_title(listing_line_number(lineNumber) + "Image Instruction", 0, report);
    if (m_record == nullptr) {
        return;
    }
    print_text_value("Name =", m_record->GetName(), kListingIndent, report);
    switch (m_record->GetJust()) {
    case ImageLeft:
        print_text_value("Justification =", "Left", kListingIndent, report);
        break;
    case ImageCenter:
        print_text_value("Justification =", "Center", kListingIndent, report);
        break;
    case ImageRight:
        print_text_value("Justification =", "Right", kListingIndent, report);
        break;
    case ImageCenteredAtPosition:
        print_measurement_value("Centered at =", m_record->GetCenterPos(), kListingIndent, report);
        break;
    case ImageAtSpecificPosition:
        print_measurement_value("Starting at =", m_record->GetSpecificPos(), kListingIndent, report);
        break;
    // An unknown justification gets no line in the listing, although Print places such a picture
    // at the left edge.
    default:
        break;
    }
    print_measurement_value("Width =", m_record->GetSize().cx, kListingIndent, report);
    print_measurement_value("Height =", m_record->GetSize().cy, kListingIndent, report);
    print_bool_value("Underlay =", m_record->GetIsUnderlay() ? 1 : 0, kListingIndent, report);
    print_bool_value("Keep aspect ratio =", m_record->GetKeepAspect() ? 1 : 0, kListingIndent, report);
}
