#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/instr_class.h"

class ColumnDefClass;
class ColumnInstrClass;
class ExprNode;
class FieldNode;
class IOTotalCellClass;
class IOTotalIDClass;
class IOTotalInstrClass;
class TotalInstrClass;

// Field values collected for a total of an expression column, each an owned copy.
using FieldNodeList = std::vector<std::unique_ptr<FieldNode>>;

// One link from a line to a Total instruction: the receiving instruction (its 0-based line in the
// design body), the cell it adds into, add or subtract and the share of the amount. It refers to its
// stored record without owning it.
class TotalIDClass {
public:
    explicit TotalIDClass(IOTotalIDClass* record) : m_record(record) {}
    TotalIDClass(const TotalIDClass&) = delete;
    TotalIDClass& operator=(const TotalIDClass&) = delete;
    virtual ~TotalIDClass() = default;

    // Routes one contribution to the target. With collected fields those go into the bucket; else
    // with an expression its field values go; else the amount, times the share and negated when the
    // link subtracts. A target that is not a Total instruction of the body, a negative cell, a target
    // without a Column instruction above it, or a whole-line contribution to a cell that some line
    // links to by cell is dropped.
    void AddAmountToTotal(double amount, bool valid, StmtDes* design, short cell, const ExprNode* expression,
                          const FieldNodeList* fields, bool cellBased, bool reverse) const;
    // The target's carry of `cell`; 0 and nothing stored when the target is not a Total instruction.
    double GetCarry(short cell, StmtDes* design) const;
    void StoreCarry(short cell, double carry, StmtDes* design) const;

    // The link's line of the design listing, e.g. "Subtract 50.00% of cell 2 from total instruction
    // 12, cell 3" (cellBased) or "Add this instruction to total instruction 4".
    void PrintData(short indent, Report* report, bool cellBased, unsigned short cellNumber) const;

    IOTotalIDClass* GetRecord() const { return m_record; }
    // The Total instruction the link names in `design`, null for any other line or one outside it.
    TotalInstrClass* Target(const StmtDes* design) const;

private:
    IOTotalIDClass* m_record;
};

using TotalLinkList = std::vector<std::unique_ptr<TotalIDClass>>;

// Removes, from links of a line below the Column instruction printing now, the links to cell
// `deletedColumn` of a Total instruction that Column governs, and lowers the cell of the links to
// its later cells by one; links to other lines stay as they are. A Total instruction counts as
// governed when it is bound to that Column instruction or, not bound yet, would bind to it.
void remove_links_to_deleted_cell(TotalLinkList* links, StmtDes* design, short deletedColumn);

// One cell (column) of a Total instruction: the links its amount goes on through.
class TotalCellClass {
public:
    explicit TotalCellClass(IOTotalCellClass* record) : m_record(record) {}
    TotalCellClass(const TotalCellClass&) = delete;
    TotalCellClass& operator=(const TotalCellClass&) = delete;
    virtual ~TotalCellClass() = default;

    void AddLink(IOTotalIDClass* record) { m_links.push_back(std::make_unique<TotalIDClass>(record)); }
    TotalLinkList& GetLinks() { return m_links; }
    const TotalLinkList& GetLinks() const { return m_links; }
    IOTotalCellClass* GetRecord() const { return m_record; }

    // Each link as a cell link of cell `cellNumber` (from 1), at indent 500.
    void PrintData(Report* report, short cellNumber) const;

private:
    IOTotalCellClass* m_record;
    TotalLinkList m_links;
};

// The running sum of one numeric column of a Total instruction.
struct TotalBucket {
    ColumnDefClass* column = nullptr;
    bool valid = true;
    // The "Round and Carry" carry that the amount lines linked to this cell keep here.
    double carry = 0;
    double amount = 0;
    // Field values of expression contributions, merged by field.
    FieldNodeList fields;
    // Set once field values have arrived: the bucket is then printed from them.
    bool hasFields = false;
};

// The print object of a Total instruction. It sums what Amount and other Total lines hand to it,
// one bucket per numeric column of the Column instruction it belongs to, and prints the sums in that
// Column instruction's shared line with its titles and underlines, passing them on through its own
// links as it prints. Sums and carries live as long as the print-time design.
class TotalInstrClass : public InstrClass {
public:
    TotalInstrClass();
    ~TotalInstrClass() override;

    void SetIOInstr(IOInstrClass* record) override;
    void Print(StmtDes* design, const one_stmt_prefix_info* info, const GeneralPrintInfo* job,
               Report* report) override;
    void PrintData(Report* report, const StmtDes* design, const GlmDataFile* glm,
                   unsigned short lineNumber) override;

    // Building, in the record's order: a cell, the links of the cell added last, the whole-line links.
    void AddCell(IOTotalCellClass* record);
    void AddCellLink(IOTotalIDClass* record);
    void AddLink(IOTotalIDClass* record);

    // Makes the buckets on first need: binds to the Column instruction above line `instructionId`
    // (the line this instruction stands on) unless bound; false when there is none.
    bool CheckBuckets(const StmtDes* design, short instructionId);
    // Whether a contribution may go into `cell`: a cell-based one always, a whole-line one only into
    // a cell that no line links to by cell.
    bool MatchCellBasedTotal(bool cellBased, short cell) const;
    void AddAmountToBucket(double value, short cell, bool valid);
    // The distinct field nodes of the expression, scaled by `percent` and negated when subtracting.
    void AddExprToBucket(short cell, bool valid, const ExprNode* expression, double percent, bool subtract);
    void AddFieldsToBucket(short cell, bool valid, const FieldNodeList* fields, double percent,
                           bool subtract);
    // The carry of a cell's bucket; without a bucket 0, and nothing is stored.
    double GetCarry(short cell) const;
    void StoreCarry(short cell, double carry);

    bool ReverseSymbols() const;
    // Drops cell `index` of the record and of this object, its mark and its bucket.
    void RemoveCell(int index);
    // Marks `cell` as one that some line links to by cell.
    void MarkCellTotal(unsigned short cell);
    // Whether this instruction, standing on line `instructionId`, belongs to `column`: bound to it,
    // or not bound yet and the first Column instruction binding would find.
    bool IsGovernedBy(const StmtDes* design, short instructionId, const ColumnInstrClass* column) const;

    IOTotalInstrClass* GetRecord() const { return m_record; }
    ColumnInstrClass* GetColumnInstr() const { return m_column; }
    std::vector<std::unique_ptr<TotalCellClass>>& GetCells() { return m_cells; }
    TotalLinkList& GetLinks() { return m_links; }
    const std::vector<unsigned short>& GetCellTotalMarks() const { return m_marks; }
    bool HasBuckets() const { return m_buckets.has_value(); }
    // The bucket of a cell, null when there is none.
    const TotalBucket* GetBucket(short cell) const;

private:
    TotalBucket* Bucket(short cell);
    void Scale(Report* report);
    ColumnInstrClass* ColumnAbove(const StmtDes* design, short instructionId) const;
    void FindActiveColumn(const StmtDes* design, short instructionId);
    void CreateBuckets();
    void AddAmountToTotals(double amount, short decimals, bool valid, StmtDes* design, short column,
                           const ExprNode* expression, const FieldNodeList* fields);
    void PrintTotalBuckets(StmtDes* design, Report* report);
    short OffsetUnderline(const StmtDes* design) const;
    void UnderlineEachColumn(Report* report, StmtDes* design, short offset);
    void InsertTitles(_print_line* line, Report* report) const;

    std::vector<std::unique_ptr<TotalCellClass>> m_cells;
    TotalLinkList m_links;
    std::optional<std::vector<std::unique_ptr<TotalBucket>>> m_buckets;
    std::vector<unsigned short> m_marks;
    ColumnInstrClass* m_column = nullptr;
    IOTotalInstrClass* m_record = nullptr;
};
