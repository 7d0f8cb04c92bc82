#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/instr_class.h"

class IOTextChunkClass;
class IOTextInstrClass;
class glpoIFiscalEntityInfo;
class kvDate;
struct _field_desc;

// One element of a Text instruction at print time; it refers to its stored element without owning
// it.
class TextChunkClass {
public:
    explicit TextChunkClass(IOTextChunkClass* record = nullptr) : m_record(record) {}
    IOTextChunkClass* GetRecord() const { return m_record; }

    // The element's lines of the design listing, as one kept-together block. The attribute counter
    // numbers attribute changes; the element counter numbers the elements after each of them.
    void PrintData(Report* report, const StmtDes* design, unsigned short& attribCounter,
                   unsigned short& elementCounter) const;

private:
    IOTextChunkClass* m_record = nullptr;
};

// The print object of a Text instruction: one line of literal texts and text fields, in groups that
// each attribute-change element aligns (left, centred on the page, right, at a position, centred on
// a position). It prints in the body, the header and the footer; a header or footer line is built
// on every page.
class TextInstrClass : public InstrClass {
public:
    TextInstrClass() = default;
    ~TextInstrClass() override;

    void SetIOInstr(IOInstrClass* record) override;
    void Print(StmtDes* design, const one_stmt_prefix_info* info, const GeneralPrintInfo* job,
               Report* report) override;
    void PrintData(Report* report, const StmtDes* design, const GlmDataFile* glm,
                   unsigned short lineNumber) override;

    // Adds an element (the builder of the print object calls it in the record's order).
    void AddChunk(IOTextChunkClass* record);
    const std::vector<std::unique_ptr<TextChunkClass>>& GetChunks() const { return m_chunks; }

    // The text a text-field element prints for the statement `info` (may be null) of the run `job`.
    // The page-number field 113 sets `pageNumberField`; other fields leave it as it is.
    static std::string BuildTextFieldUsingID(const IOTextChunkClass& chunk, StmtDes* design,
                                             const one_stmt_prefix_info* info, const GeneralPrintInfo* job,
                                             const Report* report, bool& pageNumberField);

protected:
    _print_line* BuildPrintLine(StmtDes* design, const one_stmt_prefix_info* info,
                                const GeneralPrintInfo* job, Report* report) override;

private:
    void Scale(Report* report);
    // Adds to `line` the group that starts at element `index`, and returns the index of the element
    // after it.
    std::size_t AddLikeAlignedPrintFields(std::size_t index, short attribFont, _print_line* line,
                                          StmtDes* design, const one_stmt_prefix_info* info,
                                          const GeneralPrintInfo* job, Report* report) const;
    short CalculatePosUsingAlignment(const std::vector<_field_desc*>& fields, Report* report) const;

    std::vector<std::unique_ptr<TextChunkClass>> m_chunks;
    IOTextInstrClass* m_record = nullptr;
    short m_currentAlignment = 0;
    unsigned short m_currentPosition = 0;
    bool m_scaled = false;
};

// Quarter arithmetic on fiscal periods (1 to 13). The quarter-end period of `p`; in a year of 13
// periods the last quarter ends with period 13.
short quarter_end_period(short p, bool thirteen);
// The last period before the quarter that holds `p` (12, or 13, for the first quarter).
short quarter_begin_period(short p, bool thirteen);
// The end date of the quarter that holds the period ending `periodEnd` (period `period`), `rollback`
// periods back. False when the entity cannot answer.
bool fe_rollback_quarter_end(glpoIFiscalEntityInfo& entity, const kvDate& periodEnd, short rollback,
                             bool thirteen, short period, kvDate& out);
// The end date of the period before that quarter.
bool fe_rollback_quarter_begin(glpoIFiscalEntityInfo& entity, const kvDate& periodEnd, short rollback,
                               bool thirteen, short period, kvDate& out);
// The end (or the beginning) of the fiscal year that holds the entity's current period end,
// `rollback` periods back.
bool get_rollback_fiscal_date(glpoIFiscalEntityInfo& entity, short rollback, bool ending, kvDate& out);
