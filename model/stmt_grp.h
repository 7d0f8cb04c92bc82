/*
 * Keeps one statement group in memory and hands most of its accessors straight on to a contained
 * options object, so callers deal with a single flat class. A group comes from ReadStmtGrp, is
 * changed through the setters and the public design list, and goes back to disk through
 * WriteStmtGrp. The generation level and the internal file name stay with the object between those
 * two calls, because the generation check of the save depends on them. An option's value and its
 * override flag are set by separate calls, and neither call touches the other.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/stmt_des_io_array_item.h"
#include "model/stmt_grp_opts.h"

// A statement group: a named list of designs that print together, in the list's order, with one
// description, a starting page number, whether page numbers restart with each design, and
// overrides of the designs' print options. The option values and override flags are reached
// through the group. Each group lives in a file "<name>.ZVN" of its own, which carries a generation
// level, so a save is refused when another process saved the file after this group read it.
class StmtGrp {
public:
    // Zero is success and the failure codes run from 20 to 26 without a gap. The base type is
    // short, so a code converts without a cast to the short that WriteStmtGrp returns and that
    // ReadStmtGrp stores through its status pointer.
    enum Status : short {
        kGrpOk = 0,
        kGrpCannotOpenForRead = 20,
        kGrpCannotOpenForWrite = 21,
        kGrpCannotRead = 22,
        kGrpLevelChanged = 23,
        kGrpCannotWrite = 24,
        kGrpInUse = 25,
        kGrpCannotClose = 26,
    };

    // A new group has no designs, starts at page 1 with generation level 0, restarts page numbers
    // with each design and overrides nothing; these values come from the member initialisers here
    // and in StmtGrpOpts.
    StmtGrp() = default;
    // Copies every field, the generation level and the internal file name included.
    StmtGrp(const StmtGrp&) = default;
    // Assignment replaces the same full set of fields, so the target gives up the link to its own
    // file and carries on with the source's file name and level.
    StmtGrp& operator=(const StmtGrp&) = default;
    ~StmtGrp() = default;

    // Reads "<name>.ZVN" from the statement groups' folder: a new group, or none with the reason in
    // `status` (when given).
    static std::unique_ptr<StmtGrp> ReadStmtGrp(const std::string& name, short* status);
    // Writes the group as "<name>.ZVN" after the generation check.
    short WriteStmtGrp(const std::string& name);
    // Replaces a name by its path: the folder of file type "ZVN", the name and ".ZVN". False (and the
    // argument left as it is) for a name that could leave the folder.
    static bool BuildStmtGrpFilename(std::string& name);

    // Returned by value, so a caller can keep it and compare it later, after the group's own level
    // has moved on.
    std::uint16_t GetGenerationLevel() const { return m_generationLevel; }
    // The counter is 16 bits wide and wraps, so 65535 is followed by 0. A larger level is
    // therefore no proof of a later save.
    void IncGenerationLevel() { ++m_generationLevel; }
    // The reference points at the group's own string. Clearing the name or assigning another group
    // changes what the caller sees, so take a copy to keep the old name.
    const std::string& GetInternalFilename() const { return m_internalFilename; }
    // The next save is a save as new: no check against the file the group came from.
    void ClearInternalFilename() { m_internalFilename.clear(); }

    // The file body: from the signature (current format) or from just after the old-format header.
    void Read(RecordStream& stream);
    // Being const, this cannot advance the generation level while it writes; that step is left to
    // IncGenerationLevel.
    void Write(RecordStream& stream) const;
    void ReadBorland(RecordStream& stream);

    // Unlike the option texts further down, which are returned as copies, this is a reference into
    // the group and follows later changes of the description.
    const std::string& GetStmtGrpDesc() const { return m_description; }
    void SetStmtGrpDesc(const std::string& text) { m_description = text; }
    // The setter stores whatever 16-bit number it gets, zero and negative values included. A
    // caller that needs a page from 1 up has to check before calling.
    std::int16_t GetStartingPageNum() const { return m_startingPageNum; }
    void SetStartingPageNum(std::int16_t page) { m_startingPageNum = page; }
    // The restart flag lives in the options object and not beside the starting page, because it is
    // stored as the first of that object's flags. It starts at 1, while the override flags start
    // at 0.
    std::uint16_t GetRestartPageNums() const { return m_options.GetRestartPageNums(); }
    void SetRestartPageNums(std::uint16_t on) { m_options.SetRestartPageNums(on); }
    // A read-only view of the whole options object, and the way to landscape and shrink to fit,
    // which the group does not forward. The reference lives as long as the group; changes go
    // through the group's setters.
    const StmtGrpOpts& GetOptions() const { return m_options; }

    // The value accessors from here on hold no state of their own. Setting a value does not yet
    // make it count for the designs: SetRatioDecPlaces(3) leaves the matching flag at 0, so each
    // design keeps its own places until SetRatioDecPlacesOverride(1) is called too.
    std::string GetAbnormalSignMask() const { return m_options.GetAbnormalSignMask(); }
    void SetAbnormalSignMask(const std::string& value) { m_options.SetAbnormalSignMask(value); }
    // The options class calls this pair GetDateFormatOpt and SetDateFormatOpt, so a search for one
    // spelling misses the other.
    DateFormatOpts GetDateFormatA() const { return m_options.GetDateFormatOpt(); }
    void SetDateFormat(DateFormatOpts value) { m_options.SetDateFormatOpt(value); }
    std::uint16_t GetPrintFooterOn1stPg() const { return m_options.GetPrintFooterOn1stPg(); }
    void SetPrintFooterOn1stPg(std::uint16_t value) { m_options.SetPrintFooterOn1stPg(value); }
    std::uint16_t GetPrintHeaderOn1stPg() const { return m_options.GetPrintHeaderOn1stPg(); }
    void SetPrintHeaderOn1stPg(std::uint16_t value) { m_options.SetPrintHeaderOn1stPg(value); }
    std::uint16_t GetPrintPageNumOn1stPg() const { return m_options.GetPrintPageNumOn1stPg(); }
    void SetPrintPageNumOn1stPg(std::uint16_t value) { m_options.SetPrintPageNumOn1stPg(value); }
    std::uint16_t GetRepeatColHdgs() const { return m_options.GetRepeatColHdgs(); }
    void SetRepeatColHdgs(std::uint16_t value) { m_options.SetRepeatColHdgs(value); }
    // Rounding is split into three options: the unit rounded to, the method, and the truncation of
    // zeros. Each has its own flag, so a group can impose the unit and still leave the method to
    // each design.
    RoundToNearestOpts GetRoundToNearestOpt() const { return m_options.GetRoundToNearestOpt(); }
    void SetRoundToNearestOpt(RoundToNearestOpts value) { m_options.SetRoundToNearestOpt(value); }
    RoundingMethodOpts GetRoundingMethodOpt() const { return m_options.GetRoundingMethodOpt(); }
    void SetRoundingMethodOpt(RoundingMethodOpts value) { m_options.SetRoundingMethodOpt(value); }
    std::uint16_t GetTruncZerosAfterRound() const { return m_options.GetTruncZerosAfterRound(); }
    void SetTruncZerosAfterRound(std::uint16_t value) { m_options.SetTruncZerosAfterRound(value); }
    std::string GetCurrencySymbol() const { return m_options.GetCurrencySymbol(); }
    void SetCurrencySymbol(const std::string& value) { m_options.SetCurrencySymbol(value); }
    // Symbol and position are overridden separately, so replacing the symbol alone leaves it where
    // each design puts it.
    CurrencySymbolPosOpts GetCurrencySymbolPos() const { return m_options.GetCurrencySymbolPos(); }
    void SetCurrencySymbolPos(CurrencySymbolPosOpts value) { m_options.SetCurrencySymbolPos(value); }
    std::string GetRatioSymbol() const { return m_options.GetRatioSymbol(); }
    void SetRatioSymbol(const std::string& value) { m_options.SetRatioSymbol(value); }
    // Decimal places are passed on unchecked as signed 16-bit numbers. A new group has 2 for
    // ratios, 2 for percentages and 0 for units.
    std::int16_t GetRatioDecPlaces() const { return m_options.GetRatioDecPlaces(); }
    void SetRatioDecPlaces(std::int16_t value) { m_options.SetRatioDecPlaces(value); }
    std::string GetPercentSymbol() const { return m_options.GetPercentSymbol(); }
    void SetPercentSymbol(const std::string& value) { m_options.SetPercentSymbol(value); }
    std::int16_t GetPercentDecPlaces() const { return m_options.GetPercentDecPlaces(); }
    void SetPercentDecPlaces(std::int16_t value) { m_options.SetPercentDecPlaces(value); }
    std::int16_t GetUnitsDecPlaces() const { return m_options.GetUnitsDecPlaces(); }
    void SetUnitsDecPlaces(std::int16_t value) { m_options.SetUnitsDecPlaces(value); }
    // Whether a separator prints and which character it is are two options. Turning printing off
    // keeps the character, so turning it on again needs no second call.
    std::uint16_t GetPrintThousandsSeparator() const { return m_options.GetPrintThousandsSep(); }
    void SetPrintThousandsSeparator(std::uint16_t value) { m_options.SetPrintThousandsSep(value); }
    // One char each, so a separator that takes several bytes does not fit; a no-break space, for
    // example, is two bytes in UTF-8.
    char GetThousandsSeparator() const { return m_options.GetThousandsSep(); }
    void SetThousandsSeparator(char value) { m_options.SetThousandsSep(value); }
    char GetDecimalChar() const { return m_options.GetDecimalChar(); }
    void SetDecimalChar(char value) { m_options.SetDecimalChar(value); }
    std::string GetZeroPrintString() const { return m_options.GetZeroPrintString(); }
    void SetZeroPrintString(const std::string& value) { m_options.SetZeroPrintString(value); }

    // The flags decide between the group's value and the design's. Clearing one leaves the value
    // in place, so turning an override off and on again brings the group's earlier value back. The
    // number is kept as given and is not reduced to 0 or 1.
    std::uint16_t GetAbnormalSignMaskOverride() const { return m_options.GetAbnormalSignMaskOverride(); }
    void SetAbnormalSignMaskOverride(std::uint16_t on) { m_options.SetAbnormalSignMaskOverride(on); }
    std::uint16_t GetDateFormatOverride() const { return m_options.GetDateFormatOverride(); }
    void SetDateFormatOverride(std::uint16_t on) { m_options.SetDateFormatOverride(on); }
    std::uint16_t GetPrintFooterOn1stPgOverride() const { return m_options.GetPrintFooterOn1stPgOverride(); }
    void SetPrintFooterOn1stPgOverride(std::uint16_t on) { m_options.SetPrintFooterOn1stPgOverride(on); }
    std::uint16_t GetPrintHeaderOn1stPgOverride() const { return m_options.GetPrintHeaderOn1stPgOverride(); }
    void SetPrintHeaderOn1stPgOverride(std::uint16_t on) { m_options.SetPrintHeaderOn1stPgOverride(on); }
    std::uint16_t GetPrintPageNumOn1stPgOverride() const {
        return m_options.GetPrintPageNumOn1stPgOverride();
    }
    void SetPrintPageNumOn1stPgOverride(std::uint16_t on) { m_options.SetPrintPageNumOn1stPgOverride(on); }
    std::uint16_t GetRepeatColHdgsOverride() const { return m_options.GetRepeatColHdgsOverride(); }
    void SetRepeatColHdgsOverride(std::uint16_t on) { m_options.SetRepeatColHdgsOverride(on); }
    std::uint16_t GetRoundToNearestOverride() const { return m_options.GetRoundToNearestOverride(); }
    void SetRoundToNearestOverride(std::uint16_t on) { m_options.SetRoundToNearestOverride(on); }
    std::uint16_t GetRoundingMethodOverride() const { return m_options.GetRoundingMethodOverride(); }
    void SetRoundingMethodOverride(std::uint16_t on) { m_options.SetRoundingMethodOverride(on); }
    std::uint16_t GetTruncZerosOverride() const { return m_options.GetTruncZerosOverride(); }
    void SetTruncZerosOverride(std::uint16_t on) { m_options.SetTruncZerosOverride(on); }
    std::uint16_t GetCurrencySymbolOverride() const { return m_options.GetCurrencySymbolOverride(); }
    void SetCurrencySymbolOverride(std::uint16_t on) { m_options.SetCurrencySymbolOverride(on); }
    std::uint16_t GetCurrencySymbolPosOverride() const { return m_options.GetCurrencySymbolPosOverride(); }
    void SetCurrencySymbolPosOverride(std::uint16_t on) { m_options.SetCurrencySymbolPosOverride(on); }
    std::uint16_t GetRatioSymbolOverride() const { return m_options.GetRatioSymbolOverride(); }
    void SetRatioSymbolOverride(std::uint16_t on) { m_options.SetRatioSymbolOverride(on); }
    std::uint16_t GetRatioDecPlacesOverride() const { return m_options.GetRatioDecPlacesOverride(); }
    void SetRatioDecPlacesOverride(std::uint16_t on) { m_options.SetRatioDecPlacesOverride(on); }
    std::uint16_t GetPercentSymbolOverride() const { return m_options.GetPercentSymbolOverride(); }
    void SetPercentSymbolOverride(std::uint16_t on) { m_options.SetPercentSymbolOverride(on); }
    std::uint16_t GetPercentDecPlacesOverride() const { return m_options.GetPercentDecPlacesOverride(); }
    void SetPercentDecPlacesOverride(std::uint16_t on) { m_options.SetPercentDecPlacesOverride(on); }
    std::uint16_t GetUnitsDecPlacesOverride() const { return m_options.GetUnitsDecPlacesOverride(); }
    void SetUnitsDecPlacesOverride(std::uint16_t on) { m_options.SetUnitsDecPlacesOverride(on); }
    std::uint16_t GetPrintThousandsSepOverride() const { return m_options.GetPrintThousandsSepOverride(); }
    void SetPrintThousandsSepOverride(std::uint16_t on) { m_options.SetPrintThousandsSepOverride(on); }
    // The flag has the same difference in spelling as its value: Separator in the group, Sep in
    // the options class.
    std::uint16_t GetThousandsSeparatorOverride() const { return m_options.GetThousandsSepOverride(); }
    void SetThousandsSeparatorOverride(std::uint16_t on) { m_options.SetThousandsSepOverride(on); }
    // This flag is independent of the one for the thousands separator. If a group overrides only
    // the thousands separator, with '.', a design whose own decimal character is '.' ends up with
    // the same character for both, so look at the pair when changing one.
    std::uint16_t GetDecimalCharOverride() const { return m_options.GetDecimalCharOverride(); }
    void SetDecimalCharOverride(std::uint16_t on) { m_options.SetDecimalCharOverride(on); }
    std::uint16_t GetZeroPrintOverride() const { return m_options.GetZeroPrintOverride(); }
    void SetZeroPrintOverride(std::uint16_t on) { m_options.SetZeroPrintOverride(on); }

    // Callers add, remove and reorder items directly. The class keeps no separate count or index
    // that would have to follow.
    std::vector<StmtDesIOArrayItem> m_designs; // in printing order

private:
    std::string m_description;
    // Held by value and handed out only as const, so copying a group copies its options and
    // outside code cannot change them without a setter of the group.
    StmtGrpOpts m_options;
    std::int16_t m_startingPageNum = 1;
    std::uint16_t m_generationLevel = 0;
    // Holds nothing in a new group, which is the same state that ClearInternalFilename brings
    // about.
    std::string m_internalFilename;
};
