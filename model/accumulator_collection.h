#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/accumulator.h"

class RecordStream;

// All accumulators of the company, kept whole in "ACCUM.ZVA": read by the constructor, edited in
// memory by the setup tools and saved whole. The file carries a generation level, so a save is
// refused when another process saved the file after this collection read it.
//
// A collection whose file exists but could not be read (unreadable, in use, not openable) holds an
// empty list and refuses to be saved, so such a file is never replaced by an empty one; callers
// still test GetConstructorStatus first.
class AccumulatorCollection {
public:
    using AccumList = std::vector<std::unique_ptr<Accumulator>>;
    using AccumIter = AccumList::iterator;

    enum Status : short {
        kAccumOk = 0,
        kAccumCannotOpenForWrite = 30,
        kAccumCannotOpenForRead = 31,
        kAccumInUse = 32,
        kAccumNoFile = 33,
        kAccumLevelChanged = 34,
        kAccumCannotRead = 35,
        kAccumCannotWrite = 36,
        kAccumCannotClose = 37,
    };

    static constexpr const char* kFileName = "ACCUM.ZVA";

    // Reads the company's accumulators file.
    AccumulatorCollection();
    AccumulatorCollection(const AccumulatorCollection&) = delete;
    AccumulatorCollection& operator=(const AccumulatorCollection&) = delete;
    ~AccumulatorCollection() = default;

    short GetConstructorStatus() const { return m_constructorStatus; }
    std::uint16_t GetGenerationLevel() const { return m_generationLevel; }
    void IncGenerationLevel() { ++m_generationLevel; }

    // The path of the accumulators file: the folder of file type "ZVA", then "ACCUM.ZVA" (appended to
    // what the caller passes when the company has no such folder).
    static void BuildAccumFilename(std::string& name);

    // Non-zero when the level in the file equals the level held (a missing, older-format or damaged
    // file matches).
    short MatchingGenerationLevels() const;

    // Saves the whole collection; one of the status codes above.
    short WriteOutAccums();

    AccumIter GetCurrentAccumIter() {
        return m_accumulators.begin() + static_cast<std::ptrdiff_t>(m_current);
    }
    void SetCurrentAccumIter(AccumIter it) {
        m_current = static_cast<std::size_t>(it - m_accumulators.begin());
    }
    void IncCurrentAccumIter() { ++m_current; }
    void DecCurrentAccumIter() { --m_current; }
    bool CurrentIsFirst() const { return m_current == 0; }
    bool CurrentIsLast() const { return m_current + 1 == m_accumulators.size(); }
    const std::string& GetCurrentAccumDesc() const { return m_accumulators.at(m_current)->GetAccumDesc(); }

    // The current file body, and the older form (after its header).
    void Read(RecordStream& stream);
    void Write(RecordStream& stream) const;
    void ReadBorland(RecordStream& stream);

    AccumList m_accumulators; // sorted by name, ignoring case, after a read

private:
    short FillAccumVector();

    std::uint16_t m_generationLevel = 0;
    short m_constructorStatus = kAccumOk;
    std::size_t m_current = 0;
};

// The names of the collection's accumulators, in list order.
std::vector<std::string> accumulator_collection_names(const AccumulatorCollection& accums);
