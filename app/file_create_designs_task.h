#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/zv_task.h"
#include "model/io_acct_range_class.h"

class AccumulatorCollection;
class GlmDataFile;
class IOStmtDes;

// File > Create (command 1011) and the word "CreateDesigns": the company's default statements and
// "Default Net Income" accumulators, made from the template designs and the chart of accounts.
class FileCreateDesignsTask : public ZVTask {
public:
    static constexpr unsigned short kId = 1011;

    // `batch`: made for the command-line word; such a run asks nothing and keeps what exists. From the
    // menu, a company that keeps both bases is asked which to make, an existing accumulator or design
    // is replaced only when the user says so, and every design written opens in a window.
    explicit FileCreateDesignsTask(bool batch);
    bool IsBatch() const { return m_batch; }

protected:
    void Execute() override;

private:
    bool m_batch;
};

// Result codes of the creation steps.
enum DefaultDesignCode : short {
    kDefaultDone = 0,
    kDefaultNoMemory = 1,
    kDefaultAccumWriteFailed = 2,
    kDefaultGlmNotOpened = 3,
    kDefaultAccumReadFailed = 4,
    kDefaultIncomeTemplateUnread = 5,
    kDefaultBalanceTemplateUnread = 6,
    kDefaultTrialTemplateUnread = 7,
    kDefaultComparisonTemplateUnread = 8,
    kDefaultDesignWriteFailed = 9,
    kDefaultCancelled = 10,
};

// The message told for a result code; empty for 0 and 10.
std::string default_design_message(short code);

// Replaces every operand of a stored expression that is exactly `from` ("ACRBAL" in quotes) by
// `to`; text inside other operands and outside quotes is left as it is.
std::string replace_quoted_operand(const std::string& expression, const std::string& from,
                                   const std::string& to);

// The state of one creation run: the chart of accounts as ranges by account type (0 to 12; 0 never
// holds ranges), the folder's accumulators, the run's GL master file.
class DefaultDesignRun {
public:
    using RangeList = std::vector<std::unique_ptr<IOAcctRangeClass>>;
    struct Statement;

    DefaultDesignRun(unsigned short taskId, bool batch);
    ~DefaultDesignRun();
    DefaultDesignRun(const DefaultDesignRun&) = delete;
    DefaultDesignRun& operator=(const DefaultDesignRun&) = delete;

    // 0 when the run's GL master file opened.
    short GlmStatus() const;
    GlmDataFile* Glm() const { return m_glm.get(); }

    // Fills the range lists from the chart of accounts: each run of consecutive accounts of one type
    // (1 to 12) in the cursor's order becomes one range of that type.
    void read_chart_of_accounts();
    const RangeList& Ranges(int type) const { return m_ranges.at(static_cast<std::size_t>(type)); }

    // Creates the accumulator and the four designs of one basis; tells every failure. The number of
    // designs written; `cancelled` is set when a question was answered Cancel.
    int create_default_designs(bool cash, bool* cancelled);

    // Whether a step failed or a design was skipped because it could not be read.
    bool Failed() const { return m_failed; }

    // Tells a message: to the log and standard error in a batch run, in a box otherwise.
    void Tell(const std::string& text) const;
    // Asks an interactive run's Yes, No or Cancel question about overwriting; the answer.
    int Ask(const std::string& question) const;

private:
    short CreateAccumulator(bool cash);
    short CreateDesign(const Statement& statement, bool cash, int& written);
    void SwitchToCash(IOStmtDes& design, bool newHeadings, bool netIncomeOverride) const;
    void PlaceRanges(IOStmtDes& design, const Statement& statement) const;

    unsigned short m_taskId;
    bool m_batch;
    std::array<RangeList, 13> m_ranges;
    std::unique_ptr<AccumulatorCollection> m_accums;
    std::unique_ptr<GlmDataFile> m_glm;
    bool m_failed = false;
};
