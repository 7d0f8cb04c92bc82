#pragma once

#include <set>
#include <string>

// Change tracking for a record of named columns: which columns have had their first-read value
// kept, and which now differ from it. Names compare case-sensitively, as the columns are keyed.
class zvColumnState {
public:
    zvColumnState() = default;
    virtual ~zvColumnState() = default;

    bool ColumnSaved(const std::string& name) const { return m_saved.count(name) != 0; }
    bool ColumnChanged(const std::string& name) const { return m_changed.count(name) != 0; }
    bool AnyColumnChanged() const { return !m_changed.empty(); }

    void SetColumnAsSaved(const std::string& name) { m_saved.insert(name); }
    void SetColumnAsChanged(const std::string& name) { m_changed.insert(name); }
    // The column holds its first-read value again.
    void SetColumnAsOriginal(const std::string& name) { m_changed.erase(name); }
    void Clear();

private:
    std::set<std::string> m_saved;
    std::set<std::string> m_changed;
};
