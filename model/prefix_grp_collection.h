#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/prefix_grp.h"

// All prefix groups of the company, kept whole in one file (callers name it "PREFIXES"): read,
// edited in memory by the setup tools and saved whole. The file carries a generation level, so a
// save is refused when another process saved the file after this collection read it. A collection
// built in memory has no file of its own yet and is saved without that check.
class PrefixGrpCollection {
public:
    enum StatusType : short {
        kPrefixOk = 0,
        kPrefixCannotOpenForWrite = 1,
        kPrefixCannotOpen = 2,
        kPrefixInUse = 3,
        kPrefixFolderNotFound = 4, // opening found framework I/O status 2
        kPrefixNoFile = 5,         // opening found framework I/O status 3
        kPrefixLevelChanged = 6,
        kPrefixCannotRead = 7,
        kPrefixCannotWrite = 8,
        kPrefixCannotCloseWritten = 9,
        kPrefixCannotCloseRead = 10,
    };

    PrefixGrpCollection() = default;
    PrefixGrpCollection(const PrefixGrpCollection&) = delete;
    PrefixGrpCollection& operator=(const PrefixGrpCollection&) = delete;
    ~PrefixGrpCollection() = default;

    // Reads the prefix-groups file of that name; a new collection, or none with the reason in
    // `status` (when given).
    static std::unique_ptr<PrefixGrpCollection> ReadPrefixGrpCollection(const std::string& name,
                                                                        StatusType* status);
    // Saves the whole collection under that name.
    short WritePrefixGrpCollection(const std::string& name);

    // The folder of file type "ZVP", then the name in upper case and ".ZVP"; the argument is
    // replaced by the path. False (and the argument left as it is) for a name that could leave the
    // folder.
    static bool BuildPrefixGrpFilename(std::string& name);

    std::uint16_t GetGenerationLevel() const { return m_generationLevel; }
    void IncGenerationLevel() { ++m_generationLevel; }
    // The path the collection was read from or first saved to; empty for one built in memory.
    const std::string& GetInternalFilename() const { return m_internalFilename; }

    void Read(RecordStream& stream);
    void Write(RecordStream& stream) const;
    void ReadBorland(RecordStream& stream);

    std::vector<PrefixGrp> m_prefixGrps; // sorted by name, ignoring case, after a read

private:
    std::uint16_t m_generationLevel = 0;
    std::string m_internalFilename;
};
