#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/column_instr_class.h"
#include "engine/report.h"
#include "engine/stmt_des.h"
#include "model/io_amount_instr_class.h"
#include "model/io_column_instr_class.h"
#include "model/io_stmt_des.h"
#include "model/io_total_instr_class.h"
#include "platform/print/xpf_font.h"
#include "tests/engine/report_fixture.h"

namespace columntest {

// What a column is made of in these tests; the rest keeps the record's defaults.
struct ColumnSpec {
    short type = ColumnCurrency;
    short justification = JustifyRight;
    unsigned short start = 1000;
    unsigned short width = 1000;
    short symbols = IOColumnDefClass::NoSymbols;
    std::string field = "ACRBAL";
    std::vector<std::string> headings = {};
};

inline std::unique_ptr<IOColumnDefClass> make_column(const ColumnSpec& spec) {
    auto column = std::make_unique<IOColumnDefClass>();
    column->SetColumnType(spec.type);
    column->SetColumnJustification(spec.justification);
    column->SetColumnHeadingJustification(spec.justification);
    column->SetStartingPos(spec.start);
    column->SetWidth(spec.width);
    column->SetPrintSymbolOpt(spec.symbols);
    column->SetGLField(spec.field);
    for (const std::string& line : spec.headings) {
        column->InsertTextLine(line);
    }
    return column;
}

// A font number of the default face at another point size.
inline short font_of_size(short points) {
    std::unique_ptr<xpf_font_spec> spec = xpf_fs_construct(xpf_font_default(0));
    spec->point_size = points;
    spec->point_width = points;
    return xpf_fs_font_num(*spec);
}

// A design whose body is one Column instruction, followed by an Amount instruction and, when asked,
// a Total instruction that reverses the symbols, printed by the engine's own print objects on a
// recording printer (synthetic metrics: a 10-point character is 100 wide, a line 160 high).
class ColumnRig {
public:
    explicit ColumnRig(const std::vector<ColumnSpec>& specs,
                       const std::function<void(IOStmtDes&)>& options = nullptr, bool reversingTotal = false,
                       const std::function<void(IOColumnInstrClass&)>& columns = nullptr)
        : m_report(m_printer.Number()) {
        auto record = std::make_unique<IOStmtDes>();
        auto instruction = std::make_unique<IOColumnInstrClass>();
        for (const ColumnSpec& spec : specs) {
            instruction->m_columnDefs.push_back(make_column(spec));
        }
        if (columns) {
            columns(*instruction);
        }
        record->m_body.push_back(std::move(instruction));
        record->m_body.push_back(std::make_unique<IOAmountInstrClass>());
        if (reversingTotal) {
            auto total = std::make_unique<IOTotalInstrClass>();
            total->SetReverseSymbolFlag(1);
            record->m_body.push_back(std::move(total));
        }
        if (options) {
            options(*record);
        }
        m_design = IOStmtDes::CreateProcessObject(std::move(record));
        m_report.InitReport(false, false, true, true, 1, false);
        m_report.SetFont(xpf_font_default(m_printer.Number()));
        m_report.SetDesignInfo(m_design.get(), nullptr, nullptr);
    }

    // Prints the Column instruction as the print run does.
    void Print(const one_stmt_prefix_info* info = nullptr, const GeneralPrintInfo* job = nullptr) {
        m_design->SetCurrentInstruction(0);
        Instruction().Print(m_design.get(), info, job, &m_report);
    }
    // Prints the instruction and clears its line for an amount line with the design's zero string.
    void PrintAndClear() {
        Print();
        Instruction().ClearPrintLine(m_design->GetZeroPrintString(), m_design.get());
    }

    ColumnInstrClass& Instruction() {
        auto* columns = dynamic_cast<ColumnInstrClass*>(m_design->GetInstructions().front().get());
        if (columns == nullptr) {
            throw std::logic_error("the Column record did not make a ColumnInstrClass");
        }
        return *columns;
    }
    ColumnDefClass& Column(std::size_t i) { return *Instruction().GetColumns().at(i); }
    IOColumnInstrClass& Record() { return *Instruction().GetRecord(); }
    StmtDes& Design() { return *m_design; }
    Report& GetReport() { return m_report; }
    RecordingPrinter& Printer() { return m_printer; }

private:
    RecordingPrinter m_printer{8000, 4000};
    Report m_report;
    std::unique_ptr<StmtDes> m_design;
};

} // namespace columntest

namespace columntest {

// The design options the column tests vary.
struct Options {
    std::string zero = {};
    short units = 0;
    RoundToNearestOpts round = kRoundToNone;
    bool truncate = false;
    CurrencySymbolPosOpts currency = kCurrencySymbolFloating;
    std::string mask = "(#)";
};

inline std::function<void(IOStmtDes&)> apply(const Options& o) {
    return [o](IOStmtDes& d) {
        d.SetZeroPrintString(o.zero);
        d.SetUnitsDecPlaces(o.units);
        d.SetRoundToNearestOpt(o.round);
        d.SetTruncZerosAfterRound(o.truncate ? 1 : 0);
        d.SetCurrencySymbolPos(o.currency);
        d.SetAbnormalSignMask(o.mask);
    };
}

// A line field as a short text: "text" @position/width fformat.decimals, or "none".
inline std::string describe(const _field_desc* f) {
    if (f == nullptr) {
        return "none";
    }
    return "\"" + f->text + "\" @" + std::to_string(f->position) + "/" + std::to_string(f->width) + " f" +
           std::to_string(f->format) + "." + std::to_string(f->decimals) +
           (f->border != 0 ? " b" + std::to_string(f->border) : "");
}

} // namespace columntest
