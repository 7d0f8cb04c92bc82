#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/font_characteristics_class.h"
#include "model/io_font_class.h"
#include "model/io_instr_class.h"
#include "model/io_total_cell_class.h"
#include "model/io_total_id_class.h"

// The Total instruction: a line with the sums that Amount and other Total lines hand to it, with
// its titles, underlines and fonts.
class IOTotalInstrClass : public IOInstrClass {
public:
    enum BeforeUnderlineFlags : short { NoUnderlineBefore = 0, SingleUnderlineBeforeTotal = 1 };
    enum AfterUnderlineFlags : short {
        NoUnderlineAfter = 0,
        SingleUnderlineAfterTotal = 1,
        DoubleUnderlineAfterTotal = 2
    };

    IOTotalInstrClass() = default;
    // A deep copy that feeds no total as a whole: the instruction's own total ids are not copied
    // (its cells keep theirs); the design editor fills them again when it saves.
    IOTotalInstrClass(const IOTotalInstrClass& other);
    IOTotalInstrClass& operator=(const IOTotalInstrClass&) = delete;
    ~IOTotalInstrClass() override;

    ProcessObjectPtr CreateProcessObject() override;
    unsigned short InstrType() const override { return TotalInstrType; }
    void Read(RecordStream& stream) override;
    void Write(RecordStream& stream) const override;
    void ReadBorland(RecordStream& stream) override;

    const std::string& GetTitle() const { return m_title; }
    void SetTitle(const std::string& title) { m_title = title; }
    unsigned short GetTitleStartingPos() const { return m_titlePos; }
    void SetTitleStartingPos(unsigned short position) { m_titlePos = position; }
    short GetBeforeUnderlineFlag() const { return m_beforeUnderline; }
    void SetBeforeUnderlineFlag(short flag) { m_beforeUnderline = flag; }
    short GetAfterUnderlineFlag() const { return m_afterUnderline; }
    void SetAfterUnderlineFlag(short flag) { m_afterUnderline = flag; }
    unsigned short GetConditionalPrintFlag() const { return m_conditionalPrint; }
    void SetConditionalPrintFlag(unsigned short flag) { m_conditionalPrint = flag; }
    unsigned short GetReverseSymbolFlag() const { return m_reverseSymbol; }
    void SetReverseSymbolFlag(unsigned short flag) { m_reverseSymbol = flag; }
    unsigned short GetTotalOffset() const { return m_totalOffset; }
    void SetTotalOffset(unsigned short offset) { m_totalOffset = offset; }
    const std::string& GetTitle2() const { return m_title2; }
    void SetTitle2(const std::string& title) { m_title2 = title; }
    unsigned short GetIndent2() const { return m_titlePos2; }
    void SetIndent2(unsigned short indent) { m_titlePos2 = indent; }

    IOFontClass* GetTotalFont() const { return m_totalFont.get(); }
    short GetTotalFontNum() const;
    void SetTotalFont(short fontNumber);
    IOFontClass* GetTitleFont() const { return m_titleFont.get(); }
    short GetTitleFontNum() const;
    void SetTitleFont(short fontNumber);
    IOFontClass* GetTitle2Font() const { return m_title2Font.get(); }
    short GetTitle2FontNum() const;
    void SetTitle2Font(short fontNumber);
    // Applies the font rule to one of the three font slots.
    static void SetFont(std::unique_ptr<IOFontClass>& slot, short fontNumber);

    bool SingleUnderlineBefore() const { return m_beforeUnderline == SingleUnderlineBeforeTotal; }
    bool SingleUnderlineAfter() const { return m_afterUnderline == SingleUnderlineAfterTotal; }
    bool DoubleUnderlineAfter() const { return m_afterUnderline == DoubleUnderlineAfterTotal; }

    // The total font when there is one, else the line's characteristics.
    bool IsBold() const;
    bool IsItalic() const;
    bool IsUnderline() const;
    void ToggleFontChar(ZVFontChar c);

    void TranslateBeforeUnderlineFlag(std::string& text) const;
    void TranslateAfterUnderlineFlag(std::string& text) const;

    std::vector<std::unique_ptr<IOTotalCellClass>> m_totalCells;
    // The totals that this line feeds as a whole (totals of totals).
    std::vector<std::unique_ptr<IOTotalIDClass>> m_totalIDs;
    FontCharacteristicsClass m_characteristics;

private:
    std::string m_title;
    unsigned short m_titlePos = 0;
    short m_beforeUnderline = SingleUnderlineBeforeTotal;
    short m_afterUnderline = NoUnderlineAfter;
    unsigned short m_conditionalPrint = 0;
    unsigned short m_reverseSymbol = 0;
    unsigned short m_totalOffset = 0;
    std::string m_title2;
    unsigned short m_titlePos2 = 0;
    std::unique_ptr<IOFontClass> m_totalFont;
    std::unique_ptr<IOFontClass> m_titleFont;
    std::unique_ptr<IOFontClass> m_title2Font;
};
