#pragma once

#include <string>

class RecordStream;

// One design of a statement group, or one design name of the designs folder: the design's file
// name without folder and extension. Names compare and order without regard to case.
class StmtDesIOArrayItem {
public:
    StmtDesIOArrayItem() = default;
    explicit StmtDesIOArrayItem(std::string name) : m_filename(std::move(name)) {}

    const std::string& GetFilename() const { return m_filename; }
    void SetFilename(const std::string& name) { m_filename = name; }

    friend bool operator==(const StmtDesIOArrayItem& a, const StmtDesIOArrayItem& b);
    friend bool operator<(const StmtDesIOArrayItem& a, const StmtDesIOArrayItem& b);

    void Read(RecordStream& stream);
    void Write(RecordStream& stream) const;
    void ReadBorland(RecordStream& stream);

private:
    std::string m_filename;
};
