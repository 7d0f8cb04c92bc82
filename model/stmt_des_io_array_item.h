#pragma once

#include <string>

#include "platform/core/text.h"

// One design of a statement group, or one design name of the designs folder: the design's file
// name without folder and extension. Names compare and order without regard to case.
class StmtDesIOArrayItem {
public:
    StmtDesIOArrayItem() = default;
    explicit StmtDesIOArrayItem(std::string name) : m_filename(std::move(name)) {}

    const std::string& GetFilename() const { return m_filename; }
    void SetFilename(const std::string& name) { m_filename = name; }

    friend bool operator==(const StmtDesIOArrayItem& a, const StmtDesIOArrayItem& b) {
        return platform::compareNoCase(a.m_filename, b.m_filename) == 0;
    }
    friend bool operator<(const StmtDesIOArrayItem& a, const StmtDesIOArrayItem& b) {
        return platform::compareNoCase(a.m_filename, b.m_filename) < 0;
    }

private:
    std::string m_filename;
};
