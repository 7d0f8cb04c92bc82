#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/prefix_io_item.h"

// A prefix group: which GL entities a statement run covers, as rows of prefix choices, with its
// headings, how the rows consolidate and how statements are selected. Held by value; the name
// identifies it and compares without regard to case.
class PrefixGrp {
public:
    enum ConsolOpts : short { SeparateStatements = 0, ConsolidateStatements = 1 };
    enum SelectionCriterias : short {
        SingleConsolidated = 0,
        SeparateForEachA = 1,
        SeparateForEachB = 2,
        SeparateForEachC = 3,
        SeparateForEachPartner = 4,
        CustomPrefixGroup = 5,
        SinglePartner = 6,
    };

    PrefixGrp() = default;
    PrefixGrp(const std::string& name, const std::string& description);
    PrefixGrp(const PrefixGrp&) = default;
    PrefixGrp& operator=(const PrefixGrp&) = default;
    ~PrefixGrp() = default;

    const std::string& GetPrefixGrpName() const { return m_name; }
    void SetPrefixGrpName(const std::string& name) { m_name = name; }
    const std::string& GetPrefixGrpDesc() const { return m_description; }
    void SetPrefixGrpDesc(const std::string& description) { m_description = description; }
    const std::string& GetHeading2() const { return m_heading2; }
    void SetHeading2(const std::string& heading) { m_heading2 = heading; }
    const std::string& GetHeading3() const { return m_heading3; }
    void SetHeading3(const std::string& heading) { m_heading3 = heading; }
    short GetConsolidationOpt() const { return m_consolidationOpt; }
    void SetConsolidationOpt(short opt) { m_consolidationOpt = opt; }
    short GetSelectionCriteria() const { return m_selectionCriteria; }
    void SetSelectionCriteria(short criteria) { m_selectionCriteria = criteria; }
    // True only when the stored flag is exactly 1.
    bool GetPartnershipFlag() const { return m_partnershipFlag == 1; }
    void SetPartnershipFlag(bool on) { m_partnershipFlag = on ? 1 : 0; }
    const std::string& GetReportOrder() const { return m_reportOrder; }
    void SetReportOrder(const std::string& order) { m_reportOrder = order; }
    std::int32_t GetSinglePartner() const { return m_singlePartner; }
    void SetSinglePartner(std::int32_t partner) { m_singlePartner = partner; }
    void ClearPrefixList() { m_prefixes.clear(); }

    bool operator==(const PrefixGrp& other) const;
    bool operator!=(const PrefixGrp& other) const { return !(*this == other); }
    bool operator<(const PrefixGrp& other) const;

    void TranslateConsolidationOpt(std::string& text) const;
    // The text of the selection criteria with the company's names of the prefix levels in place.
    void TranslateSelectionCriteria(std::string& text) const;

    void Read(RecordStream& stream);
    void Write(RecordStream& stream) const;
    void ReadBorland(RecordStream& stream);

    std::vector<PrefixIOItem> m_prefixes; // in stored order

private:
    std::string m_name;
    std::string m_description;
    std::string m_heading2;
    std::string m_heading3;
    short m_consolidationOpt = ConsolidateStatements;
    short m_selectionCriteria = CustomPrefixGroup;
    std::uint16_t m_partnershipFlag = 0;
    std::string m_reportOrder = "ABC";
    std::int32_t m_singlePartner = 0;
};
