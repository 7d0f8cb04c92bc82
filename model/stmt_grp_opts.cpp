/*
 * Stores and loads a group's options as the inherited options record plus a run of 16-bit flags.
 * Writing and both kinds of reading go through VisitFlags, so the flag order is laid down in one
 * place. The two formats differ in what comes first: the current one has the options before this
 * class's version, the old one has the version before the options.
 */
#include "model/stmt_grp_opts.h"

#include <cstdint>

#include "model/record_io.h"

namespace {

constexpr std::int32_t kOptsVersion = 1;
constexpr const char* kVersionLabel = "statement group options version number";

} // namespace

// The order of these calls is the file layout, so moving one makes existing files load into the
// wrong flags. Self is const when writing and plain when reading, which lets one list serve both
// directions.
template <class Self, class Visit> void StmtGrpOpts::VisitFlags(Self& self, Visit&& visit) {
    visit(self.m_restartPageNums, "stmt grp opts restart page numbers");
    visit(self.m_abnormalSignMaskOverride, "stmt grp opts override abnormal sign");
    visit(self.m_dateFormatOverride, "stmt grp opts override date format");
    visit(self.m_printFooterOverride, "stmt grp opts override print footer");
    visit(self.m_printHeaderOverride, "stmt grp opts override print header");
    visit(self.m_printPageNumOverride, "stmt grp opts override print page number");
    visit(self.m_repeatColHdgsOverride, "stmt grp opts override repeat column headings");
    visit(self.m_roundToNearestOverride, "stmt grp opts override round to nearest");
    visit(self.m_roundingMethodOverride, "stmt grp opts override rounding method");
    visit(self.m_truncZerosOverride, "stmt grp opts override truncate zeros");
    visit(self.m_currencySymbolOverride, "stmt grp opts override currency symbol");
    visit(self.m_currencySymbolPosOverride, "stmt grp opts override curr symbol position");
    visit(self.m_ratioSymbolOverride, "stmt grp opts override ratio symbol");
    visit(self.m_ratioDecPlacesOverride, "stmt grp opts override ratio decimal places");
    visit(self.m_percentSymbolOverride, "stmt grp opts override percent symbol");
    visit(self.m_percentDecPlacesOverride, "stmt grp opts override percent decimal places");
    visit(self.m_unitsDecPlacesOverride, "stmt grp opts override units decimal places");
    visit(self.m_printThousandsSepOverride, "stmt grp opts override print commas");
    visit(self.m_thousandsSepOverride, "stmt grp opts override thousands separator");
    visit(self.m_decimalCharOverride, "stmt grp opts override decimal character");
    visit(self.m_zeroPrintOverride, "stmt grp opts override zero symbol");
}

void StmtGrpOpts::Write(RecordStream& stream) const {
    // The qualified call is needed: a plain Write would dispatch back to this override and never
    // end.
    StmtOpts::Write(stream);
    write_long(kOptsVersion, stream, kVersionLabel);
    VisitFlags(*this, [&](std::uint16_t flag, const char* label) { write_short(flag, stream, label); });
}

void StmtGrpOpts::ReadFlags(RecordStream& stream) {
    VisitFlags(*this, [&](std::uint16_t& flag, const char* label) { read_short(flag, stream, label); });
}

void StmtGrpOpts::Read(RecordStream& stream) {
    StmtOpts::Read(stream);
    std::int32_t version = 0;
    // The number is read to move past it and is not tested, so every version is taken to hold the
    // same 21 flags.
    read_long(version, stream, kVersionLabel);
    ReadFlags(stream);
}

void StmtGrpOpts::ReadBorland(RecordStream& stream) {
    read_class_prefix(stream, "StmtGrpOpts");
    std::int32_t version = 0;
    read_long(version, stream, kVersionLabel);
    // Not StmtOpts::ReadBorland, which would expect a "StmtOpts" frame inside this one.
    StmtOpts::ReadBorlandBase(stream);
    ReadFlags(stream);
    read_class_suffix(stream, "StmtGrpOpts");
}
