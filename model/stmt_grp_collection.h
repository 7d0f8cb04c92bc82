#pragma once

#include <string>
#include <vector>

// The names of the statement groups of the company's groups folder, without folder and extension,
// sorted without regard to case. The choosers and the setup dialog walk the list.
class StmtGrpCollection {
public:
    static constexpr short kListingFailed = 60;

    // Lists the folder; a folder that cannot be listed gives an empty collection.
    StmtGrpCollection();
    StmtGrpCollection(const StmtGrpCollection&) = delete;
    StmtGrpCollection& operator=(const StmtGrpCollection&) = delete;
    ~StmtGrpCollection() = default;

    bool EmptyStmtGrpCollection() const { return m_grpFiles.empty(); }
    // Inserts a name before the first one that does not sort below it (ignoring case).
    void AddFilenameToCollection(const std::string& name);

    short GetCurrentStmtGrpFile() const { return m_currentGrp; }
    void SetCurrentStmtGrpFile(short index) { m_currentGrp = index; }
    void IncCurrentStmtGrpFile() { ++m_currentGrp; }
    void DecCurrentStmtGrpFile() { --m_currentGrp; }

    std::vector<std::string> m_grpFiles;

private:
    short FillGrpFileArray();

    short m_currentGrp = 0;
};
