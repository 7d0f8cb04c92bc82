/*
 * Adds to the inherited print options the flags that say which of them a group imposes on its
 * designs. Values sit in the base class and flags here, tied together only by their names, so the
 * code that prints has to look at both. Writing and reading are overridden so that a call through
 * a StmtOpts reference still carries the flags along with the values.
 */
#pragma once

#include <cstdint>

#include "model/stmt_opts.h"

// The print options of a statement group with their override flags. A set flag means that, when the
// group prints, the group's value of that option replaces each design's own; landscape and shrink to
// fit have no flag. The restart flag says whether each design of the group starts its own page
// numbering.
class StmtGrpOpts : public StmtOpts {
public:
    // Starts from the base class defaults with page restart on and the 20 overrides off, so a new
    // group changes nothing in its designs.
    StmtGrpOpts() = default;
    // Values and flags are plain members, so a copy is complete and independent of its source.
    StmtGrpOpts(const StmtGrpOpts&) = default;
    StmtGrpOpts& operator=(const StmtGrpOpts&) = default;
    ~StmtGrpOpts() override = default;

    // The options record, then version 1 and the 21 flags; any version is read.
    void Write(RecordStream& stream) const override;
    // Overwrites the inherited values and all 21 flags, so nothing set before the call survives a
    // complete read.
    void Read(RecordStream& stream) override;
    // Old format: the "StmtGrpOpts" frame around a version, the old options fields and the flags.
    void ReadBorland(RecordStream& stream) override;

    // The one flag here that overrides nothing: no inherited option stands behind it, and its own
    // number is the setting.
    std::uint16_t GetRestartPageNums() const { return m_restartPageNums; }
    void SetRestartPageNums(std::uint16_t on) { m_restartPageNums = on; }
    // From here on each flag belongs to one inherited option, and the setter changes the flag
    // alone. With the flag at 0 the group's value is still kept and stored; it just does not
    // replace the designs' values.
    std::uint16_t GetAbnormalSignMaskOverride() const { return m_abnormalSignMaskOverride; }
    void SetAbnormalSignMaskOverride(std::uint16_t on) { m_abnormalSignMaskOverride = on; }
    std::uint16_t GetDateFormatOverride() const { return m_dateFormatOverride; }
    void SetDateFormatOverride(std::uint16_t on) { m_dateFormatOverride = on; }
    // Footer, header and page number on the first page have a flag each, so a group can force one
    // of them and leave the other two to the design.
    std::uint16_t GetPrintFooterOn1stPgOverride() const { return m_printFooterOverride; }
    void SetPrintFooterOn1stPgOverride(std::uint16_t on) { m_printFooterOverride = on; }
    std::uint16_t GetPrintHeaderOn1stPgOverride() const { return m_printHeaderOverride; }
    void SetPrintHeaderOn1stPgOverride(std::uint16_t on) { m_printHeaderOverride = on; }
    std::uint16_t GetPrintPageNumOn1stPgOverride() const { return m_printPageNumOverride; }
    void SetPrintPageNumOn1stPgOverride(std::uint16_t on) { m_printPageNumOverride = on; }
    std::uint16_t GetRepeatColHdgsOverride() const { return m_repeatColHdgsOverride; }
    void SetRepeatColHdgsOverride(std::uint16_t on) { m_repeatColHdgsOverride = on; }
    // The flag covers only the unit rounded to. The rounding method and the truncation of zeros
    // follow the design unless their own flags are set too.
    std::uint16_t GetRoundToNearestOverride() const { return m_roundToNearestOverride; }
    void SetRoundToNearestOverride(std::uint16_t on) { m_roundToNearestOverride = on; }
    std::uint16_t GetRoundingMethodOverride() const { return m_roundingMethodOverride; }
    void SetRoundingMethodOverride(std::uint16_t on) { m_roundingMethodOverride = on; }
    std::uint16_t GetTruncZerosOverride() const { return m_truncZerosOverride; }
    void SetTruncZerosOverride(std::uint16_t on) { m_truncZerosOverride = on; }
    std::uint16_t GetCurrencySymbolOverride() const { return m_currencySymbolOverride; }
    void SetCurrencySymbolOverride(std::uint16_t on) { m_currencySymbolOverride = on; }
    std::uint16_t GetCurrencySymbolPosOverride() const { return m_currencySymbolPosOverride; }
    void SetCurrencySymbolPosOverride(std::uint16_t on) { m_currencySymbolPosOverride = on; }
    std::uint16_t GetRatioSymbolOverride() const { return m_ratioSymbolOverride; }
    void SetRatioSymbolOverride(std::uint16_t on) { m_ratioSymbolOverride = on; }
    std::uint16_t GetRatioDecPlacesOverride() const { return m_ratioDecPlacesOverride; }
    void SetRatioDecPlacesOverride(std::uint16_t on) { m_ratioDecPlacesOverride = on; }
    std::uint16_t GetPercentSymbolOverride() const { return m_percentSymbolOverride; }
    void SetPercentSymbolOverride(std::uint16_t on) { m_percentSymbolOverride = on; }
    std::uint16_t GetPercentDecPlacesOverride() const { return m_percentDecPlacesOverride; }
    void SetPercentDecPlacesOverride(std::uint16_t on) { m_percentDecPlacesOverride = on; }
    std::uint16_t GetUnitsDecPlacesOverride() const { return m_unitsDecPlacesOverride; }
    void SetUnitsDecPlacesOverride(std::uint16_t on) { m_unitsDecPlacesOverride = on; }
    // Covers whether separators print at all; the character itself has the next flag. A group that
    // wants a certain separator to appear in every design needs both flags.
    std::uint16_t GetPrintThousandsSepOverride() const { return m_printThousandsSepOverride; }
    void SetPrintThousandsSepOverride(std::uint16_t on) { m_printThousandsSepOverride = on; }
    std::uint16_t GetThousandsSepOverride() const { return m_thousandsSepOverride; }
    void SetThousandsSepOverride(std::uint16_t on) { m_thousandsSepOverride = on; }
    std::uint16_t GetDecimalCharOverride() const { return m_decimalCharOverride; }
    void SetDecimalCharOverride(std::uint16_t on) { m_decimalCharOverride = on; }
    // Belongs to the inherited text returned by GetZeroPrintString, although the two names differ.
    std::uint16_t GetZeroPrintOverride() const { return m_zeroPrintOverride; }
    void SetZeroPrintOverride(std::uint16_t on) { m_zeroPrintOverride = on; }

private:
    // Calls visit(flag, label) for the 21 stored fields in their stored order.
    template <class Self, class Visit> static void VisitFlags(Self& self, Visit&& visit);
    // Shared by Read and ReadBorland, since the flags are laid out alike in both formats. The
    // stream must stand at the first flag, just after the version in one format and after the
    // options fields in the other.
    void ReadFlags(RecordStream& stream);

    // Starts at 1, so designs number their pages separately until a caller turns this off.
    std::uint16_t m_restartPageNums = 1;
    // The fields stand in the stored order, but VisitFlags is what fixes that order. A new field
    // has to be added there as well, or it is neither written nor read.
    std::uint16_t m_abnormalSignMaskOverride = 0;
    std::uint16_t m_dateFormatOverride = 0;
    std::uint16_t m_printFooterOverride = 0;
    std::uint16_t m_printHeaderOverride = 0;
    std::uint16_t m_printPageNumOverride = 0;
    std::uint16_t m_repeatColHdgsOverride = 0;
    std::uint16_t m_roundToNearestOverride = 0;
    std::uint16_t m_roundingMethodOverride = 0;
    std::uint16_t m_truncZerosOverride = 0;
    std::uint16_t m_currencySymbolOverride = 0;
    std::uint16_t m_currencySymbolPosOverride = 0;
    std::uint16_t m_ratioSymbolOverride = 0;
    std::uint16_t m_ratioDecPlacesOverride = 0;
    std::uint16_t m_percentSymbolOverride = 0;
    std::uint16_t m_percentDecPlacesOverride = 0;
    std::uint16_t m_unitsDecPlacesOverride = 0;
    std::uint16_t m_printThousandsSepOverride = 0;
    std::uint16_t m_thousandsSepOverride = 0;
    std::uint16_t m_decimalCharOverride = 0;
    std::uint16_t m_zeroPrintOverride = 0;
};
