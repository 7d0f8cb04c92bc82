#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/io_acct_range_class.h"
#include "model/io_font_class.h"
#include "model/io_instr_class.h"
#include "model/option_enums.h"
#include "model/stmt_opts.h"

class GlmDataFile;
class IOAmountInstrClass;
class IOColumnInstrClass;
class IOTextInstrClass;
class RecordStream;
class StmtDes;

// One statement design in memory: its description, starting page number, entity-comparison flag,
// print options, column date format, the header, footer and body instruction lists and the default
// font, with what is derived from the instructions (the accumulators and prefix groups they name,
// whether they use base accounts, the full-account ranges they print). The design owns every record
// of its lists. The print options are reached through the forwarding accessors.
//
// Designs are stored one a file, "<name>.ZVD" in the designs folder; templates are files of the same
// layout, "<name>.ZVL", in the install's miscellaneous folder. A design read partly (without its
// body) serves choosers and print checks and is never written.
class IOStmtDes {
public:
    using InstrList = std::vector<std::unique_ptr<IOInstrClass>>;

    enum Status : short {
        kDesOk = 0,
        kDesCannotOpenForRead = 1,
        kDesCannotOpenForWrite = 2,
        kDesCannotWrite = 3,
        kDesCannotRead = 4,
        kDesInUse = 6,
        kDesPartial = 7,
        kDesCannotClose = 8,
    };

    IOStmtDes() = default;
    IOStmtDes(const IOStmtDes&) = delete;
    IOStmtDes& operator=(const IOStmtDes&) = delete;
    virtual ~IOStmtDes() = default;

    // Reads the design `name` (without extension): from the designs folder, or the template of
    // that name when `isTemplate`. A new design, or none with the reason in `status` (when given).
    // A partial read stops before the body.
    static std::unique_ptr<IOStmtDes> ReadStmtDes(const std::string& name, bool partial, short* status,
                                                  bool isTemplate = false);
    // Writes the design as `name` in the designs folder, rebuilding the names and flags derived from
    // its instructions (expressions are parsed against `glm`).
    short WriteStmtDes(const std::string& name, GlmDataFile* glm);

    // The print-time design: one print object per body record, bound to its record, in body order.
    // The print-time design takes the design over, so the records outlive their print objects;
    // header and footer stay with the design. StmtDes is the statement engine's class, so the engine
    // defines this (engine/io_stmt_des_process.cpp); the model only declares it.
    static std::unique_ptr<StmtDes> CreateProcessObject(std::unique_ptr<IOStmtDes> design);

    // The path of the file read or last written; empty for a new design.
    const std::string& GetFilename() const { return m_filename; }
    bool IsPartial() const { return m_partial; }
    ColDateFormatOpts GetColumnDateFormat() const { return m_columnDateFormat; }
    void SetColumnDateFormat(ColDateFormatOpts format) { m_columnDateFormat = format; }
    std::uint16_t GetUsesBaseAcctsFlag() const { return m_usesBaseAccts; }

    bool Rounding() const { return m_options.GetRoundToNearestOpt() != 0; }
    bool RoundAndCarry() const { return m_options.GetRoundingMethodOpt() == 0; }
    bool RoundEachLine() const { return m_options.GetRoundingMethodOpt() == 1; }
    bool AddThenRound() const { return m_options.GetRoundingMethodOpt() == 2; }

    const std::string& GetStmtDesDesc() const { return m_description; }
    void SetStmtDesDesc(const std::string& text) { m_description = text; }
    std::int16_t GetStartingPageNum() const { return m_startingPageNum; }
    void SetStartingPageNum(std::int16_t page) { m_startingPageNum = page; }
    std::uint16_t GetEntityCompStmtFlag() const { return m_entityCompStmt; }
    void SetEntityCompStmtFlag(std::uint16_t flag) { m_entityCompStmt = flag; }
    bool IsEntityCompStmt() const { return m_entityCompStmt != 0; }

    const StmtOpts& GetOptions() const { return m_options; }

    std::string GetAbnormalSignMask() const { return m_options.GetAbnormalSignMask(); }
    void SetAbnormalSignMask(const std::string& mask) { m_options.SetAbnormalSignMask(mask); }
    DateFormatOpts GetDateFormatA() const { return m_options.GetDateFormatOpt(); }
    void SetDateFormat(DateFormatOpts opt) { m_options.SetDateFormatOpt(opt); }
    std::uint16_t GetPrintFooterOn1stPg() const { return m_options.GetPrintFooterOn1stPg(); }
    void SetPrintFooterOn1stPg(std::uint16_t on) { m_options.SetPrintFooterOn1stPg(on); }
    std::uint16_t GetPrintHeaderOn1stPg() const { return m_options.GetPrintHeaderOn1stPg(); }
    void SetPrintHeaderOn1stPg(std::uint16_t on) { m_options.SetPrintHeaderOn1stPg(on); }
    std::uint16_t GetPrintPageNumOn1stPg() const { return m_options.GetPrintPageNumOn1stPg(); }
    void SetPrintPageNumOn1stPg(std::uint16_t on) { m_options.SetPrintPageNumOn1stPg(on); }
    std::uint16_t GetRepeatColHdgs() const { return m_options.GetRepeatColHdgs(); }
    void SetRepeatColHdgs(std::uint16_t on) { m_options.SetRepeatColHdgs(on); }
    RoundToNearestOpts GetRoundToNearestOpt() const { return m_options.GetRoundToNearestOpt(); }
    void SetRoundToNearestOpt(RoundToNearestOpts opt) { m_options.SetRoundToNearestOpt(opt); }
    RoundingMethodOpts GetRoundingMethodOpt() const { return m_options.GetRoundingMethodOpt(); }
    void SetRoundingMethodOpt(RoundingMethodOpts opt) { m_options.SetRoundingMethodOpt(opt); }
    std::uint16_t GetTruncZerosAfterRound() const { return m_options.GetTruncZerosAfterRound(); }
    void SetTruncZerosAfterRound(std::uint16_t on) { m_options.SetTruncZerosAfterRound(on); }
    std::string GetCurrencySymbol() const { return m_options.GetCurrencySymbol(); }
    void SetCurrencySymbol(const std::string& symbol) { m_options.SetCurrencySymbol(symbol); }
    CurrencySymbolPosOpts GetCurrencySymbolPos() const { return m_options.GetCurrencySymbolPos(); }
    void SetCurrencySymbolPos(CurrencySymbolPosOpts pos) { m_options.SetCurrencySymbolPos(pos); }
    std::string GetRatioSymbol() const { return m_options.GetRatioSymbol(); }
    void SetRatioSymbol(const std::string& symbol) { m_options.SetRatioSymbol(symbol); }
    std::int16_t GetRatioDecPlaces() const { return m_options.GetRatioDecPlaces(); }
    void SetRatioDecPlaces(std::int16_t places) { m_options.SetRatioDecPlaces(places); }
    std::string GetPercentSymbol() const { return m_options.GetPercentSymbol(); }
    void SetPercentSymbol(const std::string& symbol) { m_options.SetPercentSymbol(symbol); }
    std::int16_t GetPercentDecPlaces() const { return m_options.GetPercentDecPlaces(); }
    void SetPercentDecPlaces(std::int16_t places) { m_options.SetPercentDecPlaces(places); }
    std::int16_t GetUnitsDecPlaces() const { return m_options.GetUnitsDecPlaces(); }
    void SetUnitsDecPlaces(std::int16_t places) { m_options.SetUnitsDecPlaces(places); }
    std::uint16_t GetPrintThousandsSeparator() const { return m_options.GetPrintThousandsSep(); }
    void SetPrintThousandsSeparator(std::uint16_t on) { m_options.SetPrintThousandsSep(on); }
    char GetThousandsSeparator() const { return m_options.GetThousandsSep(); }
    void SetThousandsSeparator(char c) { m_options.SetThousandsSep(c); }
    char GetDecimalChar() const { return m_options.GetDecimalChar(); }
    void SetDecimalChar(char c) { m_options.SetDecimalChar(c); }
    std::string GetZeroPrintString() const { return m_options.GetZeroPrintString(); }
    void SetZeroPrintString(const std::string& text) { m_options.SetZeroPrintString(text); }
    std::uint16_t GetShrinkToFit() const { return m_options.GetShrinkToFit(); }
    void SetShrinkToFit(std::uint16_t on) { m_options.SetShrinkToFit(on); }
    void SetLandscape(bool on) { m_options.SetLandscapeOrientation(on); }
    bool IsLandscape() const { return m_options.GetLandscapeOrientation(); }

    // The file body in the current format (from the signature) and in the older format (after its
    // header); `partial` stops before the body.
    void Read(RecordStream& stream, bool partial);
    void ReadBorland(RecordStream& stream, bool partial);
    // Rebuilds the derived names and flag, then writes the current format.
    void Write(RecordStream& stream);

    // The paths of a design and of a template; false (argument unchanged) for a refused name.
    static bool BuildStmtDesFilename(std::string& name);
    static bool BuildDefaultStmtDesFilename(std::string& name);

    InstrList m_body;   // the statement's instructions in print order
    InstrList m_header; // printed at the top of each page
    InstrList m_footer; // printed at the bottom of each page
    IOFontClass m_defaultFont;
    // Accumulators and entity-comparison prefix groups the instructions name: sorted (with case),
    // without repeats; rebuilt before each write. While no expression service is registered the
    // accumulator names read are kept (the names of the expressions cannot be found again) and the
    // other instructions' names are added to them.
    std::vector<std::string> m_accumNames;
    std::vector<std::string> m_prefixGrpNames;
    // Copies of the full-account ranges of the body's amount lines and overriding cells; built once
    // after a full read.
    std::vector<std::unique_ptr<IOAcctRangeClass>> m_fullAcctRanges;

private:
    void ScanForAccumsAndPrefixGrps();
    void ScanTextInstr(const IOTextInstrClass& text);
    void ScanAmountInstr(const IOAmountInstrClass& amount);
    void ScanColumnInstr(IOColumnInstrClass& columns);
    void InsertExpressionAccums(const std::string& expression);
    static void InsertName(std::vector<std::string>& names, const std::string& name);
    void ScanForBaseAccts();
    bool ScanForFullAccounts();
    void ConvertOldExpressions();

    std::string m_description;
    std::int16_t m_startingPageNum = 1;
    std::uint16_t m_entityCompStmt = 0;
    StmtOpts m_options;
    bool m_partial = false;
    std::string m_filename;
    std::uint16_t m_usesBaseAccts = 0;
    ColDateFormatOpts m_columnDateFormat = kColDateMonth;
    GlmDataFile* m_glm = nullptr;
    bool m_fullAcctsBuilt = false;
};
