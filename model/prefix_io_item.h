/*
 * Holds four choices, each an option with the value that belongs to it, and moves them to and from
 * a RecordStream. The setters store what they are given without checking it, and an option and its
 * value are independent: choosing ConsolidateAll does not clear a prefix set earlier.
 */
#pragma once

#include <cstdint>
#include <string>

// Used only by reference here, so a declaration is enough and the header stays free of the
// stream's own header.
class RecordStream;

// One row of a prefix group: how each prefix level (A, B, C) and the partner are chosen, with the
// values given. Held by value.
class PrefixIOItem {
public:
    // These numbers are written to the file as they are, so existing values must not be
    // renumbered.
    enum PrefixOpts : short {
        NothingEntered = 0,
        ConsolidateAll = 1,
        OneValue = 2,
        OneStatementEach = 3,
        NotApplicable = 4, // partner only
    };

    PrefixIOItem() = default;
    PrefixIOItem(short prefixAOpt, const std::string& prefixA, short prefixBOpt, const std::string& prefixB,
                 short prefixCOpt, const std::string& prefixC, short partnerOpt, std::int32_t partnerNumber);

    short GetPrefixAOpt() const { return m_prefixAOpt; }
    void SetPrefixAOpt(short opt) { m_prefixAOpt = opt; }
    const std::string& GetPrefixA() const { return m_prefixA; }
    void SetPrefixA(const std::string& prefix) { m_prefixA = prefix; }
    short GetPrefixBOpt() const { return m_prefixBOpt; }
    void SetPrefixBOpt(short opt) { m_prefixBOpt = opt; }
    const std::string& GetPrefixB() const { return m_prefixB; }
    void SetPrefixB(const std::string& prefix) { m_prefixB = prefix; }
    short GetPrefixCOpt() const { return m_prefixCOpt; }
    void SetPrefixCOpt(short opt) { m_prefixCOpt = opt; }
    const std::string& GetPrefixC() const { return m_prefixC; }
    void SetPrefixC(const std::string& prefix) { m_prefixC = prefix; }
    short GetPartnerOpt() const { return m_partnerOpt; }
    void SetPartnerOpt(short opt) { m_partnerOpt = opt; }
    std::int32_t GetPartnerNumber() const { return m_partnerNumber; }
    void SetPartnerNumber(std::int32_t number) { m_partnerNumber = number; }
    std::string GetPartnerNumberAsString() const;

    // All eight fields equal, the prefixes with case.
    bool operator==(const PrefixIOItem& other) const = default;

    // Replaces all eight fields. It throws when the stream runs short, which can leave the row
    // partly replaced.
    void Read(RecordStream& stream);
    void Write(RecordStream& stream) const;
    void ReadBorland(RecordStream& stream);

private:
    // Options are kept as short, not as the enum, so a number outside PrefixOpts survives a read
    // and a write unchanged.
    short m_prefixAOpt = NothingEntered;
    std::string m_prefixA;
    short m_prefixBOpt = NothingEntered;
    std::string m_prefixB;
    short m_prefixCOpt = NothingEntered;
    std::string m_prefixC;
    short m_partnerOpt = NothingEntered;
    std::int32_t m_partnerNumber = 0;
};
