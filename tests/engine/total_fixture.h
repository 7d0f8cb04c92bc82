#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/add_amount_to_totals.h"
#include "engine/column_instr_class.h"
#include "engine/report.h"
#include "engine/stmt_des.h"
#include "engine/total_instr_class.h"
#include "model/io_amount_instr_class.h"
#include "model/io_column_instr_class.h"
#include "model/io_stmt_des.h"
#include "model/io_total_instr_class.h"
#include "platform/print/printer.h"
#include "platform/print/recording_backend.h"
#include "platform/print/text_backend.h"
#include "platform/print/xpf_font.h"
#include "tests/engine/column_fixture.h"

namespace totaltest {

using columntest::ColumnSpec;

// A Column record with the given columns.
inline std::unique_ptr<IOColumnInstrClass> column_record(const std::vector<ColumnSpec>& specs) {
    auto record = std::make_unique<IOColumnInstrClass>();
    for (const ColumnSpec& spec : specs) {
        record->m_columnDefs.push_back(columntest::make_column(spec));
    }
    return record;
}

// A Total record with `cells` cells and the given settings.
inline std::unique_ptr<IOTotalInstrClass>
total_record(std::size_t cells, const std::function<void(IOTotalInstrClass&)>& setUp = nullptr) {
    auto record = std::make_unique<IOTotalInstrClass>();
    for (std::size_t i = 0; i < cells; ++i) {
        record->m_totalCells.push_back(std::make_unique<IOTotalCellClass>());
    }
    record->SetBeforeUnderlineFlag(IOTotalInstrClass::NoUnderlineBefore);
    if (setUp) {
        setUp(*record);
    }
    return record;
}

// A print-time design built from body records by the engine's own print objects, printing on a
// recording printer (or, asked for, the text rendering) of synthetic metrics: a 10-point character
// is 100 wide and a line 160 high. Contributions come through links the rig owns.
class TotalRig {
public:
    explicit TotalRig(std::vector<std::unique_ptr<IOInstrClass>> body,
                      const std::function<void(IOStmtDes&)>& options = nullptr, bool text = false,
                      int pageHeight = 4000) {
        auto record = std::make_unique<IOStmtDes>();
        record->SetAbnormalSignMask("(#)");
        for (auto& instr : body) {
            record->m_body.push_back(std::move(instr));
        }
        if (options) {
            options(*record);
        }
        m_design = IOStmtDes::CreateProcessObject(std::move(record));
        if (text) {
            m_printer =
                platform::print::open_printer(std::make_unique<platform::print::TextBackend>(m_text),
                                              platform::print::PageSetup::printable(8000, pageHeight));
        } else {
            auto backend = std::make_unique<platform::print::RecordingBackend>();
            m_recording = backend.get();
            m_printer = platform::print::open_printer(
                std::move(backend), platform::print::PageSetup::printable(8000, pageHeight));
        }
        m_report.emplace(m_printer);

        m_report->report.InitReport(false, false, false, true, 1, false);
        m_report->report.SetFont(xpf_font_default(m_printer));
        m_report->report.SetDesignInfo(m_design.get(), nullptr, nullptr);
    }
    ~TotalRig() { Close(); }
    TotalRig(const TotalRig&) = delete;
    TotalRig& operator=(const TotalRig&) = delete;

    // Prints body line `i` as the print run does.
    void PrintAt(int i, const GeneralPrintInfo* job = nullptr) {
        m_design->SetCurrentInstruction(i);
        m_design->GetInstructions()
            .at(static_cast<std::size_t>(i))
            ->Print(m_design.get(), nullptr, job, &m_report->report);
    }

    // A link the rig keeps, to cell `cell` of body line `target`.
    TotalIDClass& Link(unsigned short target, unsigned short cell = 0, unsigned short subtract = 0,
                       double percent = 1.0) {
        m_linkRecords.push_back(std::make_unique<IOTotalIDClass>(target, cell, subtract, percent));
        m_links.push_back(std::make_unique<TotalIDClass>(m_linkRecords.back().get()));
        return *m_links.back();
    }
    // A list of links of the rig's own, for add_amount_to_totals.
    TotalLinkList Links(const std::vector<IOTotalIDClass>& records) {
        TotalLinkList links;
        for (const IOTotalIDClass& r : records) {
            m_linkRecords.push_back(std::make_unique<IOTotalIDClass>(r));
            links.push_back(std::make_unique<TotalIDClass>(m_linkRecords.back().get()));
        }
        return links;
    }
    // Whole-line amounts for column `cell` of the Total on line `target`.
    void Feed(unsigned short target, short cell, double amount, bool valid = true) {
        Link(target).AddAmountToTotal(amount, valid, m_design.get(), cell, nullptr, nullptr, false, false);
    }

    TotalInstrClass& Total(std::size_t i) {
        auto* total = dynamic_cast<TotalInstrClass*>(m_design->GetInstructions().at(i).get());
        if (total == nullptr) {
            throw std::logic_error("the body line is not a Total instruction");
        }
        return *total;
    }
    ColumnInstrClass& Columns(std::size_t i) {
        auto* columns = dynamic_cast<ColumnInstrClass*>(m_design->GetInstructions().at(i).get());
        if (columns == nullptr) {
            throw std::logic_error("the body line is not a Column instruction");
        }
        return *columns;
    }
    StmtDes& Design() { return *m_design; }
    Report& GetReport() { return m_report->report; }

    const std::vector<platform::print::PrintEvent>& Events() const { return m_recording->events(); }
    // The printed lines, each as its fields with text or border: "text@position" and " bN" for a
    // border (decimal), joined by " | "; an advance-0 line starts with "(adv 0) ".
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (const platform::print::PrintEvent& e : Events()) {
            if (e.kind != platform::print::PrintEvent::Kind::Line) {
                continue;
            }
            std::string row = e.line.advance ? "" : "(adv 0) ";
            bool first = true;
            for (const platform::print::PlacedField& p : e.line.fields) {
                if (p.field.text.empty() && p.field.border == 0) {
                    continue;
                }
                row += (first ? "" : " | ") + p.field.text + "@" + std::to_string(p.field.position) +
                       (p.field.border != 0 ? " b" + std::to_string(p.field.border) : "");
                first = false;
            }
            out.push_back(row);
        }
        return out;
    }

    // Ends the job; the text rendering when the rig prints text.
    std::string Finish() {
        Close();
        return m_text.str();
    }

private:
    void Close() {
        if (m_report.has_value()) {
            m_report.reset();
            platform::print::close_printer(m_printer);
        }
    }

    std::ostringstream m_text;
    platform::print::RecordingBackend* m_recording = nullptr;
    short m_printer = 0;
    std::unique_ptr<StmtDes> m_design;
    // Report's destructor is not virtual: it is held inside a final holder.
    struct ReportHolder final {
        explicit ReportHolder(short printer) : report(printer) {}
        Report report;
    };
    std::optional<ReportHolder> m_report;
    std::vector<std::unique_ptr<IOTotalIDClass>> m_linkRecords;
    std::vector<std::unique_ptr<TotalIDClass>> m_links;
};

// A body of records, from a list of moves.
template <class... Records> std::vector<std::unique_ptr<IOInstrClass>> body(Records&&... records) {
    std::vector<std::unique_ptr<IOInstrClass>> list;
    (list.push_back(std::forward<Records>(records)), ...);
    return list;
}

} // namespace totaltest
