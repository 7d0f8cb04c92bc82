#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/column_types.h"
#include "model/font_characteristics_class.h"
#include "model/io_acct_range_class.h"
#include "model/io_amount_cell_class.h"
#include "model/io_font_class.h"
#include "model/io_instr_class.h"
#include "model/io_total_id_class.h"

// The Amount instruction: account ranges printed as one summarized line or one line per account,
// with per-column cells and the totals that the line feeds.
class IOAmountInstrClass : public IOInstrClass {
public:
    enum ItemizationFlags : short { Summarize = 0, Itemize = 1 };
    enum ItemizationTypes : short { ItemizeAtBaseAccount = 0, ItemizeAtSuffix = 1 };
    enum TestingOpts : short { AddThenTest = 0, TestThenAdd = 1 };

    IOAmountInstrClass() = default;
    // Copies the ranges, cells (without their total ids) and font, but feeds no total: the line's
    // total ids are not copied; the design editor fills them again when it saves.
    IOAmountInstrClass(const IOAmountInstrClass& other);
    IOAmountInstrClass& operator=(const IOAmountInstrClass&) = delete;
    ~IOAmountInstrClass() override;

    ProcessObjectPtr CreateProcessObject() override;
    unsigned short InstrType() const override { return AmountInstrType; }
    void Read(RecordStream& stream) override;
    void Write(RecordStream& stream) const override;
    void ReadBorland(RecordStream& stream) override;

    short GetItemizationFlag() const { return m_itemizationFlag; }
    void SetItemizationFlag(short flag) { m_itemizationFlag = flag; }
    short GetItemizationType() const { return m_itemizationType; }
    void SetItemizationType(short type) { m_itemizationType = type; }
    const std::string& GetSummarizationTitle() const { return m_summarizationTitle; }
    void SetSummarizationTitle(const std::string& title) { m_summarizationTitle = title; }
    short GetPrintTest() const { return m_printTest; }
    void SetPrintTest(short test) { m_printTest = test; }
    short GetTestingOpt() const { return m_testingOpt; }
    void SetTestingOpt(short option) { m_testingOpt = option; }
    unsigned short GetTitleStartingPos() const { return m_titlePos; }
    void SetTitleStartingPos(unsigned short position) { m_titlePos = position; }
    unsigned short GetReverseSign() const { return m_reverseSign; }
    void SetReverseSign(unsigned short flag) { m_reverseSign = flag; }
    IOFontClass* GetFont() const { return m_font.get(); }
    short GetFontNum() const;
    void SetFont(short fontNumber);
    bool IsSummarized() const { return m_itemizationFlag == Summarize; }
    bool ItemizeAtBase() const { return m_itemizationType == ItemizeAtBaseAccount; }

    // Whether cell `cell` prints a number (an expression, an accumulator or an amount field) or an
    // account text (account, base account, title or owner's account) in place of its column's
    // field; false for a cell that does not exist.
    bool NumericOverridingFieldCell(short cell) const;
    bool TextOverridingFieldCell(short cell) const;
    bool AccountRangeOverridesExist() const;
    bool OverridesExist() const;

    // The line's own font when it has one, else its characteristics.
    bool IsBold() const;
    bool IsItalic() const;
    bool IsUnderline() const;
    // 1 toggles bold, 4 italic, any other value underline.
    void ToggleFontChar(std::uint16_t c);

    void TranslateItemizationFlag(std::string& text) const;
    void TranslateItemizationType(std::string& text) const;
    void TranslateTestingOpt(std::string& text) const;

    std::vector<std::unique_ptr<IOAcctRangeClass>> m_acctRanges;
    std::vector<std::unique_ptr<IOAmountCellClass>> m_amountCells;
    std::vector<std::unique_ptr<IOTotalIDClass>> m_totalIDs;
    FontCharacteristicsClass m_characteristics;

private:
    const IOAmountCellClass* Cell(short cell) const;

    short m_itemizationFlag = Itemize;
    short m_itemizationType = ItemizeAtBaseAccount;
    std::string m_summarizationTitle;
    short m_printTest = AlwaysPrint;
    short m_testingOpt = AddThenTest;
    unsigned short m_titlePos = 0;
    unsigned short m_reverseSign = 0;
    std::unique_ptr<IOFontClass> m_font;
};
