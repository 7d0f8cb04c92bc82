#pragma once

#include <string>
#include <vector>

#include "model/stmt_des_io_array_item.h"

// The names of the designs in the designs folder, sorted without regard to case, with a cursor for
// the caller's use.
class StmtDesCollection {
public:
    // Lists the folder; a folder that cannot be listed, or no current company, gives an empty
    // collection.
    StmtDesCollection();
    StmtDesCollection(const StmtDesCollection&) = default;
    StmtDesCollection& operator=(const StmtDesCollection&) = default;
    ~StmtDesCollection();

    short GetCurrentStmtDesFile() const { return m_current; }
    void SetCurrentStmtDesFile(short index) { m_current = index; }
    void IncCurrentStmtDesFile() { ++m_current; }
    void DecCurrentStmtDesFile() { --m_current; }

    const std::vector<StmtDesIOArrayItem>& GetNames() const { return m_names; }

private:
    std::vector<StmtDesIOArrayItem> m_names;
    short m_current = 0;
};
