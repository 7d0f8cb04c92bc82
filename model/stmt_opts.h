/*
 * Holds one set of print options as plain values with defaults, and defines how the set is stored.
 * The setters neither check a value nor adjust another option, so a combination that makes sense
 * is up to the caller. The storage methods are virtual so that a derived class can put its own
 * data around or after these fields while reusing the field code here.
 */
#pragma once

#include <cstdint>
#include <string>

#include "model/option_enums.h"

// A forward declaration is enough, because the stream is only passed by reference in this header;
// the source file includes the full type.
class RecordStream;

// The print options of a statement design: rounding and punctuation of amounts, the symbols for
// currency, ratios and percentages, the zero text, what prints on the first page, orientation and
// shrink to fit. Statement groups derive their overridable options from it.
class StmtOpts {
public:
    // Gives a usable set without further calls, since every field has an initialiser below.
    StmtOpts() = default;
    StmtOpts(const StmtOpts&) = default;
    StmtOpts& operator=(const StmtOpts&) = default;
    // Virtual because the class is a base: a StmtGrpOpts deleted through a StmtOpts pointer needs
    // its own destructor to run.
    virtual ~StmtOpts() = default;

    // Texts are returned as copies, so a caller may keep one while the option changes.
    std::string GetAbnormalSignMask() const { return m_abnormalSignMask; }
    void SetAbnormalSignMask(const std::string& mask) { m_abnormalSignMask = mask; }
    DateFormatOpts GetDateFormatOpt() const { return m_dateFormatOpt; }
    void SetDateFormatOpt(DateFormatOpts opt) { m_dateFormatOpt = opt; }
    std::uint16_t GetPrintFooterOn1stPg() const { return m_printFooterOn1stPg; }
    void SetPrintFooterOn1stPg(std::uint16_t on) { m_printFooterOn1stPg = on; }
    std::uint16_t GetPrintHeaderOn1stPg() const { return m_printHeaderOn1stPg; }
    void SetPrintHeaderOn1stPg(std::uint16_t on) { m_printHeaderOn1stPg = on; }
    std::uint16_t GetPrintPageNumOn1stPg() const { return m_printPageNumOn1stPg; }
    void SetPrintPageNumOn1stPg(std::uint16_t on) { m_printPageNumOn1stPg = on; }
    std::uint16_t GetRepeatColHdgs() const { return m_repeatColHdgs; }
    void SetRepeatColHdgs(std::uint16_t on) { m_repeatColHdgs = on; }
    // Landscape is handled as a bool but stored as a 16-bit number. The setter stores 1 or 0,
    // while a file may bring in another number, and any value except 0 reads as landscape.
    bool GetLandscapeOrientation() const { return m_landscape != 0; }
    void SetLandscapeOrientation(bool on) { m_landscape = on ? 1 : 0; }
    RoundToNearestOpts GetRoundToNearestOpt() const { return m_roundToNearest; }
    void SetRoundToNearestOpt(RoundToNearestOpts opt) { m_roundToNearest = opt; }
    RoundingMethodOpts GetRoundingMethodOpt() const { return m_roundingMethod; }
    void SetRoundingMethodOpt(RoundingMethodOpts opt) { m_roundingMethod = opt; }
    std::uint16_t GetTruncZerosAfterRound() const { return m_truncZerosAfterRound; }
    void SetTruncZerosAfterRound(std::uint16_t on) { m_truncZerosAfterRound = on; }
    std::string GetCurrencySymbol() const { return m_currencySymbol; }
    void SetCurrencySymbol(const std::string& symbol) { m_currencySymbol = symbol; }
    CurrencySymbolPosOpts GetCurrencySymbolPos() const { return m_currencySymbolPos; }
    void SetCurrencySymbolPos(CurrencySymbolPosOpts pos) { m_currencySymbolPos = pos; }
    std::string GetRatioSymbol() const { return m_ratioSymbol; }
    void SetRatioSymbol(const std::string& symbol) { m_ratioSymbol = symbol; }
    // The places are signed and stored as given, so a caller that needs a range must keep to it
    // before calling.
    std::int16_t GetRatioDecPlaces() const { return m_ratioDecPlaces; }
    void SetRatioDecPlaces(std::int16_t places) { m_ratioDecPlaces = places; }
    std::string GetPercentSymbol() const { return m_percentSymbol; }
    void SetPercentSymbol(const std::string& symbol) { m_percentSymbol = symbol; }
    std::int16_t GetPercentDecPlaces() const { return m_percentDecPlaces; }
    void SetPercentDecPlaces(std::int16_t places) { m_percentDecPlaces = places; }
    std::int16_t GetUnitsDecPlaces() const { return m_unitsDecPlaces; }
    void SetUnitsDecPlaces(std::int16_t places) { m_unitsDecPlaces = places; }
    // Only switches the separators on or off; the character is kept separately and survives being
    // switched off.
    std::uint16_t GetPrintThousandsSep() const { return m_printThousandsSep; }
    void SetPrintThousandsSep(std::uint16_t on) { m_printThousandsSep = on; }
    // Nothing keeps this different from the decimal character. A caller switching to 1.234,56
    // style has to set both, '.' here and ',' there.
    char GetThousandsSep() const { return m_thousandsSep; }
    void SetThousandsSep(char c) { m_thousandsSep = c; }
    char GetDecimalChar() const { return m_decimalChar; }
    void SetDecimalChar(char c) { m_decimalChar = c; }
    std::string GetZeroPrintString() const { return m_zeroPrintString; }
    void SetZeroPrintString(const std::string& text) { m_zeroPrintString = text; }
    // Returns the stored number, unlike landscape, which is turned into a bool.
    std::uint16_t GetShrinkToFit() const { return m_shrinkToFit; }
    void SetShrinkToFit(std::uint16_t on) { m_shrinkToFit = on; }

    // Current format, version 2 written; any version read (below 2 without shrink to fit).
    virtual void Write(RecordStream& stream) const;
    // Versions above 2 are read with the version 2 layout, since the only branch is for those
    // below 2.
    virtual void Read(RecordStream& stream);
    // Old format: the "StmtOpts" frame around ReadBorlandBase.
    virtual void ReadBorland(RecordStream& stream);
    // The old-format fields without a frame (version 1 at most; no landscape, no shrink to fit).
    virtual void ReadBorlandBase(RecordStream& stream);

    // Every option but landscape and shrink to fit; texts compare with case.
    bool operator==(const StmtOpts& other) const;
    // Defined through the equality operator, so it leaves out landscape and shrink to fit as well.
    bool operator!=(const StmtOpts& other) const { return !(*this == other); }

private:
    // Each helper reads one unbroken run of fields and expects the stream at its first field. They
    // are private because calling one alone, or in the wrong order, would leave the stream in the
    // middle of a record.
    void ReadSignAndFirstPageOptions(RecordStream& stream);
    void ReadRoundingAndSymbols(RecordStream& stream);

    // These initialisers are the options of a design that nobody has changed. A value loaded from
    // a file replaces them, so changing one affects new objects and not stored ones.
    std::string m_abnormalSignMask = "(#)";
    DateFormatOpts m_dateFormatOpt = kDateMonthName;
    std::uint16_t m_printFooterOn1stPg = 1;
    std::uint16_t m_printHeaderOn1stPg = 1;
    std::uint16_t m_printPageNumOn1stPg = 1;
    std::uint16_t m_repeatColHdgs = 1;
    // Signed, unlike the other on and off fields, and reached from outside only as a bool.
    std::int16_t m_landscape = 0;
    RoundToNearestOpts m_roundToNearest = kRoundToNone;
    RoundingMethodOpts m_roundingMethod = kRoundAndCarry;
    std::uint16_t m_truncZerosAfterRound = 0;
    std::string m_currencySymbol = "$";
    CurrencySymbolPosOpts m_currencySymbolPos = kCurrencySymbolFloating;
    std::string m_ratioSymbol = "*";
    std::int16_t m_ratioDecPlaces = 2;
    std::string m_percentSymbol = "%";
    std::int16_t m_percentDecPlaces = 2;
    std::int16_t m_unitsDecPlaces = 0;
    std::uint16_t m_printThousandsSep = 1;
    char m_thousandsSep = ',';
    char m_decimalChar = '.';
    std::string m_zeroPrintString;
    // Declared last but stored right after landscape; the order of members here says nothing about
    // the order in the file.
    std::uint16_t m_shrinkToFit = 0;
};
