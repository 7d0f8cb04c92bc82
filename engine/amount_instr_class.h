#pragma once

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "engine/expr_node.h"
#include "engine/instr_class.h"
#include "engine/summarized_field_class.h"
#include "engine/total_instr_class.h"
#include "platform/print/print_line.h"

class AccountCursor;
class BudgetCursor;
class ColumnInstrClass;
class IOAcctRangeClass;
class PrefixCursor;
class IOAmountCellClass;
class IOAmountInstrClass;

// One account range of an Amount line or of one of its cells. It refers to its stored range without
// owning it.
class AcctRangeClass {
public:
    explicit AcctRangeClass(IOAcctRangeClass* record) : m_record(record) {}

    IOAcctRangeClass* GetRecord() const { return m_record; }
    // "<from> to <to>", both formatted with the full-account mask, at `indent`.
    void PrintData(short indent, Report* report) const;

private:
    IOAcctRangeClass* m_record;
};

// One column's cell of an Amount line: its own ranges, its links to Total instructions and, for an
// expression cell, the evaluation tree built the first time a line needs it.
class AmountCellClass {
public:
    explicit AmountCellClass(IOAmountCellClass* record) : m_record(record) {}
    AmountCellClass(const AmountCellClass&) = delete;
    AmountCellClass& operator=(const AmountCellClass&) = delete;
    virtual ~AmountCellClass();

    void AddRange(IOAcctRangeClass* record) { m_ranges.push_back(std::make_unique<AcctRangeClass>(record)); }
    void AddLink(IOTotalIDClass* record) { m_links.push_back(std::make_unique<TotalIDClass>(record)); }

    IOAmountCellClass* GetRecord() const { return m_record; }
    const std::vector<std::unique_ptr<AcctRangeClass>>& GetRanges() const { return m_ranges; }
    TotalLinkList& GetLinks() { return m_links; }
    // The tree of the cell's expression with the run's accumulator values bound: in an
    // entity-comparison statement those of the group `group`, else the run's, or the statement's
    // when the run holds none. Built once; null when the expression does not parse.
    ExprNode* ExpressionTree(const StmtDes* design, const one_stmt_prefix_info* info,
                             const GeneralPrintInfo* job, const std::string& group);

    // The cell's overrides in the design listing, as one kept-together block; nothing for a cell
    // that overrides nothing and has no links. `number` 0 shows none.
    void PrintData(Report* report, const GlmDataFile* glm, unsigned short number) const;
    // Each link of the cell as a cell link of cell `number`, at `indent`.
    void PrintTotalData(short indent, Report* report, short number) const;

private:
    IOAmountCellClass* m_record;
    std::vector<std::unique_ptr<AcctRangeClass>> m_ranges;
    TotalLinkList m_links;
    ExprNodePtr m_tree;
    bool m_treeBuilt = false;
};

// One line of an itemization at base or at suffix, with its fields and its key.
class ItemizedLineClass {
public:
    ItemizedLineClass(std::string basePart, std::string suffix)
        : m_basePart(std::move(basePart)), m_suffix(std::move(suffix)) {}
    ItemizedLineClass(const ItemizedLineClass&) = delete;
    ItemizedLineClass& operator=(const ItemizedLineClass&) = delete;
    virtual ~ItemizedLineClass() = default;

    SummarizedFieldList& GetFields() { return m_fields; }
    const std::string& GetBasePart() const { return m_basePart; }
    const std::string& GetSuffix() const { return m_suffix; }

private:
    SummarizedFieldList m_fields;
    std::string m_basePart;
    std::string m_suffix;
};

// The print object of an Amount instruction: the accounts of its ranges printed in the columns of
// the Column instruction above it, as one summarized line or one line per account or base account.
// Cells let single columns print another GL field, an expression or an accumulator, take their own
// ranges, title and totals.
class AmountInstrClass : public InstrClass {
public:
    AmountInstrClass();
    ~AmountInstrClass() override;

    void SetIOInstr(IOInstrClass* record) override;
    // Prints the summarized line or the itemized lines of the statement, with one account cursor and
    // one budget cursor for the whole print.
    void Print(StmtDes* design, const one_stmt_prefix_info* info, const GeneralPrintInfo* job,
               Report* report) override;
    void PrintData(Report* report, const StmtDes* design, const GlmDataFile* glm,
                   unsigned short lineNumber) override;

    // Building, in the record's order: a range, a cell, a range or a link of the cell added last, the
    // whole-line links.
    void AddRange(IOAcctRangeClass* record);
    void AddCell(IOAmountCellClass* record);
    void AddCellRange(IOAcctRangeClass* record);
    void AddCellLink(IOTotalIDClass* record);
    void AddLink(IOTotalIDClass* record);

    IOAmountInstrClass* GetIOInstr() const { return m_record; }
    // The governing Column instruction; Print takes it from the design.
    ColumnInstrClass* GetColumn() const { return m_column; }
    void SetColumn(ColumnInstrClass* column) { m_column = column; }
    // The record exists and its testing option is "Add, then Test".
    bool AddThenTest() const;
    // Drops cell `index` of the record and of this object; an index beyond either leaves it alone.
    void RemoveCell(int index);
    // Shows `text` in `field`, cut from its end (to no less than its first character) when it is
    // wider than the field less the title indent.
    void SetAccountTitleText(const std::string& text, _field_desc* field, Report* report) const;
    // One field per column of the governing Column instruction, appended to `list` in column order;
    // a summarized line sets its title column at once and makes no field for its text columns.
    void InitSummarizedFields(bool summarize, SummarizedFieldList& list, Report* report);

    const std::vector<std::unique_ptr<AcctRangeClass>>& GetRanges() const { return m_ranges; }
    const std::vector<std::unique_ptr<AmountCellClass>>& GetCells() const { return m_cells; }
    // The cell of column `index`, null when there is none.
    AmountCellClass* GetCell(short index) const;
    IOAmountCellClass* GetCellRecord(short index) const;
    TotalLinkList& GetLinks() { return m_links; }
    // The links of the cell of column `index`, null without such a cell.
    TotalLinkList* GetCellLinks(short index) const;
    bool IsSummarized() const;
    bool ItemizeAtBase() const;
    short GetPrintTest() const;
    bool ReverseSign() const;
    unsigned short TitleIndent() const;

private:
    using Partition = std::vector<const IOAmountCellClass*>;
    using LineList = std::list<std::unique_ptr<ItemizedLineClass>>;
    // Which fields take an account: those whose cell does not override the ranges (partition -1),
    // or those whose cell belongs to one partition; in an entity-comparison walk only the fields of
    // the numeric columns of one prefix group.
    struct Takers {
        int partition = -1;
        const std::string* group = nullptr;
    };

    void Scale(Report* report);
    bool Cancelled() const;
    void ClearPrintLine();
    void PrintSummarizedAmount();
    void ProcessAcctRanges(SummarizedFieldList& fields);
    void ProcessBaseAccts(SummarizedFieldList& fields);
    void ProcessBaseAcctRange(const std::vector<const IOAcctRangeClass*>& ranges, SummarizedFieldList& fields,
                              Takers takers);
    void ProcessECPrefixes(SummarizedFieldList& fields);
    void ProcessSpecificAccts(SummarizedFieldList& fields);
    void ProcessSpecificAcctRange(const std::vector<const IOAcctRangeClass*>& ranges,
                                  SummarizedFieldList& fields, Takers takers);
    // Walks the accounts of a base-account range under a prefix row, handing each to `visit`.
    template <class Visit>
    void ReadAcctsInBaseRange(const PrefixPartner& row, const IOAcctRangeClass& range, Visit&& visit);
    void DoColumnProcessing(SummarizedFieldList& fields, const PrefixPartner* row, bool several,
                            const one_stmt_prefix_info* info, Takers takers);
    bool CellInRangePartition(const IOAmountCellClass* cell, int partition) const;
    bool ColumnUsesECPrefixGroup(const ColumnDefClass* column, const std::string& group) const;
    bool AnyColumnUsesECPrefixGroup(const std::string& group) const;
    void PrintItemizedAmount();
    void PrintItemizedBaseAccounts();
    void PrintItemizedBaseRange(const IOAcctRangeClass& range, const IOAcctRangeClass* next);
    void PrintBaseRangeForPrefix(const one_stmt_prefix_info& info, const IOAcctRangeClass& range,
                                 const std::string* group, bool several);
    ItemizedLineClass& InsertAccountInItemizedList(const std::string& account, bool baseOnly,
                                                   bool entityComparison);
    void PrintItemizedFullAccounts();
    void PrintOneItemizedLine(SummarizedFieldList& fields);
    void AddUnprintedExpressions(SummarizedFieldList& fields);
    std::vector<const IOAcctRangeClass*> InstructionRanges() const;
    std::vector<const IOAcctRangeClass*> PartitionRanges(std::size_t partition) const;

    void AddSummarizedTextField(const std::string& field, bool summarize, SummarizedFieldList& list,
                                ColumnDefClass* column, short index, IOAmountCellClass* cell, Report* report);

    std::vector<std::unique_ptr<AcctRangeClass>> m_ranges;
    std::vector<std::unique_ptr<AmountCellClass>> m_cells;
    TotalLinkList m_links;
    SummarizedFieldList m_fields;
    LineList m_itemizedLines;
    LineList::iterator m_hint;
    IOAmountInstrClass* m_record = nullptr;
    ColumnInstrClass* m_column = nullptr;
    std::vector<Partition> m_partitions;
    // What one Print works with.
    platform::print::PrintLinePtr m_probe;
    std::unique_ptr<AccountCursor> m_account;
    std::unique_ptr<BudgetCursor> m_budget;
    std::unique_ptr<PrefixCursor> m_prefixes;
    StmtDes* m_design = nullptr;
    const one_stmt_prefix_info* m_info = nullptr;
    const GeneralPrintInfo* m_job = nullptr;
    Report* m_report = nullptr;
};
