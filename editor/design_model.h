#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <vector>

#include "model/io_stmt_des.h"

class DesignWindow;
class Instr;
class IOTotalIDClass;

// The design of one open document: its lines in order, each an on-screen instruction owning its
// record, and the design record, whose body list is rebuilt from the lines before writing and which
// keeps the header and footer lists, the default font and the print options.
//
// The body list holds the lines' records without owning them: it is emptied without deleting before
// it is refilled and before the design record goes. Until the first numbering it is the list as read,
// so that an unmodified design is written as it was read.
class DesignModel {
public:
    using Lines = std::list<std::unique_ptr<Instr>>;

    // An empty line list and a new, default design record.
    explicit DesignModel(DesignWindow* owner);
    // The lines of a design read from its file, with the stored total contributions linked again.
    DesignModel(std::unique_ptr<IOStmtDes> read, DesignWindow* owner);
    DesignModel(const DesignModel&) = delete;
    DesignModel& operator=(const DesignModel&) = delete;
    ~DesignModel();

    // The line of a record, taking it over; an amount or total line binds the last column line of
    // `built` (the lines before it) and takes the record's cells. None for a record of a class
    // outside the seven, which is left as it is.
    static std::unique_ptr<Instr> CreateInstr(IOInstrClass* record, const Lines& built);

    // Links made from stored contributions of `contributor`, the line at record index `at`:
    // `index` holds the line of every body record (none for a record that made none). Only a total
    // below the contributor is linked, and a cell link only between cells both lines have; any
    // other id is dropped without a message.
    static void LinkWholeContributions(const std::vector<std::unique_ptr<IOTotalIDClass>>& ids,
                                       Instr* contributor, std::size_t at, const std::vector<Instr*>& index);
    static void LinkCellContributions(const std::vector<std::unique_ptr<IOTotalIDClass>>& ids,
                                      Instr* contributor, int cell, std::size_t at,
                                      const std::vector<Instr*>& index);

    // Appends a line for every record of a header or footer list (which keeps holding them).
    void LoadHeaderFooter(const IOStmtDes::InstrList& list);
    // Numbers the lines from 0 in order (the totals write their links into their contributors, which
    // lie above them) and rebuilds the body list from the lines' records.
    void FlushToStmtDes();
    // FlushToStmtDes, then `list` (emptied without deleting) becomes the body list's records.
    void FlushInto(IOStmtDes::InstrList& list);

    Lines& GetLines() { return m_lines; }
    const Lines& GetLines() const { return m_lines; }
    IOStmtDes* GetStmtDes() const { return m_design.get(); }
    DesignWindow* GetOwner() const { return m_owner; }

private:
    DesignWindow* m_owner; // not owned
    Lines m_lines;
    std::unique_ptr<IOStmtDes> m_design;
    // Body records no line took (of a class outside the seven), kept for an unmodified save.
    std::vector<std::unique_ptr<IOInstrClass>> m_unlined;
};
