#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/io_accum_acct_range_class.h"

// A named sum of account ranges over GL fields and budgets. Names identify accumulators and compare
// without regard to case.
class Accumulator {
public:
    Accumulator() = default;
    Accumulator(const std::string& name, const std::string& description);
    // Copies every range into a new range record.
    Accumulator(const Accumulator& other);
    Accumulator& operator=(const Accumulator&) = delete;
    ~Accumulator() = default;

    const std::string& GetAccumName() const { return m_name; }
    void SetAccumName(const std::string& name) { m_name = name; }
    const std::string& GetAccumDesc() const { return m_description; }
    void SetAccumDesc(const std::string& description) { m_description = description; }

    bool operator==(const Accumulator& other) const;
    bool operator!=(const Accumulator& other) const { return !(*this == other); }
    bool operator<(const Accumulator& other) const;

    void Read(RecordStream& stream);
    void Write(RecordStream& stream) const;
    void ReadBorland(RecordStream& stream);

    std::vector<std::unique_ptr<IOAccumAcctRangeClass>> m_acctRanges; // in stored order

private:
    std::string m_name;
    std::string m_description;
};
