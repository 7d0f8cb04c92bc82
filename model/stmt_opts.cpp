/*
 * Stores and loads the print options of a design in two formats. The current format has a version,
 * then the fields, with landscape and shrink to fit between two runs of fields; the old format has
 * the same two runs back to back. Each run therefore has one helper that both readers use, and
 * Write must keep the same order as the helpers.
 */
#include "model/stmt_opts.h"

#include "model/record_io.h"

namespace {
// Raise this when the field list changes, and let Read branch on the number as it does for shrink
// to fit.
constexpr std::uint32_t kOptionsVersion = 2;
}

// Puts out the version and then 22 fields. The labels play no part in the order; a value is found
// again only by its position, so a change here needs the same change in Read or in a helper.
void StmtOpts::Write(RecordStream& s) const {
    write_long(kOptionsVersion, s, "design options version number");
    write_string(m_abnormalSignMask, s, "abnormal sign mask");
    write_short(m_dateFormatOpt, s, "date format option");
    write_short(m_printFooterOn1stPg, s, "print footer option");
    write_short(m_printHeaderOn1stPg, s, "print header option");
    write_short(m_printPageNumOn1stPg, s, "print page number option");
    write_short(m_repeatColHdgs, s, "repeat col headings option");
    write_short(m_landscape, s, "print landscape option");
    write_short(m_shrinkToFit, s, "shrink to fit");
    write_short(m_roundToNearest, s, "round to nearest option");
    write_short(m_roundingMethod, s, "rounding method option");
    write_short(m_truncZerosAfterRound, s, "truncate zeros option");
    write_string(m_currencySymbol, s, "currency symbol");
    write_short(m_currencySymbolPos, s, "currency symbol position option");
    write_string(m_ratioSymbol, s, "ratio symbol");
    write_short(m_ratioDecPlaces, s, "ratio decimal places");
    write_string(m_percentSymbol, s, "percent symbol");
    write_short(m_percentDecPlaces, s, "percent decimal places");
    write_short(m_unitsDecPlaces, s, "units decimal places");
    write_short(m_printThousandsSep, s, "thousands separator option");
    write_byte(m_thousandsSep, s, "thousands separator character");
    write_byte(m_decimalChar, s, "decimal character");
    write_string(m_zeroPrintString, s, "zero print option");
}

// First run, six fields up to the repeated column headings. Both formats use it, so a field added
// here would also be expected in old files.
void StmtOpts::ReadSignAndFirstPageOptions(RecordStream& s) {
    read_string(m_abnormalSignMask, s, "abnormal sign mask");
    read_short(m_dateFormatOpt, s, "date format option");
    read_short(m_printFooterOn1stPg, s, "print footer option");
    read_short(m_printHeaderOn1stPg, s, "print header option");
    read_short(m_printPageNumOn1stPg, s, "print page number option");
    read_short(m_repeatColHdgs, s, "repeat col headings option");
}

// Second run, the 14 fields from rounding to the zero text. The rule of the first run holds here
// too: the layout is shared with the old format.
void StmtOpts::ReadRoundingAndSymbols(RecordStream& s) {
    read_short(m_roundToNearest, s, "round to nearest option");
    read_short(m_roundingMethod, s, "rounding method option");
    read_short(m_truncZerosAfterRound, s, "truncate zeros option");
    read_string(m_currencySymbol, s, "currency symbol");
    read_short(m_currencySymbolPos, s, "currency symbol position option");
    read_string(m_ratioSymbol, s, "ratio symbol");
    read_short(m_ratioDecPlaces, s, "ratio decimal places");
    read_string(m_percentSymbol, s, "percent symbol");
    read_short(m_percentDecPlaces, s, "percent decimal places");
    read_short(m_unitsDecPlaces, s, "units decimal places");
    read_short(m_printThousandsSep, s, "thousands separator option");
    read_byte(m_thousandsSep, s, "thousands separator character");
    read_byte(m_decimalChar, s, "decimal character");
    read_string(m_zeroPrintString, s, "zero print option");
}

void StmtOpts::Read(RecordStream& s) {
    std::uint32_t version = 0;
    read_long(version, s, "design options version number");
    ReadSignAndFirstPageOptions(s);
    read_short(m_landscape, s, "landscape option");
    // Versions 0 and 1 go straight from landscape to rounding. Reading a shrink value there would
    // take the rounding unit for it and shift every later field by one. The value is set to 0 so
    // that a reused object does not keep an earlier setting.
    if (version < 2) {
        m_shrinkToFit = 0;
    } else {
        read_short(m_shrinkToFit, s, "shrink to fit");
    }
    ReadRoundingAndSymbols(s);
}

void StmtOpts::ReadBorland(RecordStream& s) {
    read_class_prefix(s, "StmtOpts");
    ReadBorlandBase(s);
    read_class_suffix(s, "StmtOpts");
}

void StmtOpts::ReadBorlandBase(RecordStream& s) {
    std::uint32_t version = 0;
    read_long(version, s, "options version number");
    // Versions 0 and 1 pass and 2 throws. The test comes before the first option is read, so a
    // refused record leaves the options as they were.
    if (version > 1) {
        throw ZVIOException("design options version number");
    }
    ReadSignAndFirstPageOptions(s);
    ReadRoundingAndSymbols(s);
    // The old fields have no shrink value, so it is switched off here instead of keeping what the
    // object held before.
    m_shrinkToFit = 0;
}

// Compares 20 fields, the same 20 that have an override flag in StmtGrpOpts. Two designs that
// differ only in orientation count as equal. The flags of a group are not looked at, because only
// the StmtOpts part is compared.
bool StmtOpts::operator==(const StmtOpts& o) const {
    return m_abnormalSignMask == o.m_abnormalSignMask && m_dateFormatOpt == o.m_dateFormatOpt &&
           m_printFooterOn1stPg == o.m_printFooterOn1stPg && m_printHeaderOn1stPg == o.m_printHeaderOn1stPg &&
           m_printPageNumOn1stPg == o.m_printPageNumOn1stPg && m_repeatColHdgs == o.m_repeatColHdgs &&
           m_roundToNearest == o.m_roundToNearest && m_roundingMethod == o.m_roundingMethod &&
           m_truncZerosAfterRound == o.m_truncZerosAfterRound && m_currencySymbol == o.m_currencySymbol &&
           m_currencySymbolPos == o.m_currencySymbolPos && m_ratioSymbol == o.m_ratioSymbol &&
           m_ratioDecPlaces == o.m_ratioDecPlaces && m_percentSymbol == o.m_percentSymbol &&
           m_percentDecPlaces == o.m_percentDecPlaces && m_unitsDecPlaces == o.m_unitsDecPlaces &&
           m_printThousandsSep == o.m_printThousandsSep && m_thousandsSep == o.m_thousandsSep &&
           m_decimalChar == o.m_decimalChar && m_zeroPrintString == o.m_zeroPrintString;
}
