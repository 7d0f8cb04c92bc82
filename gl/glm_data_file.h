#pragma once

#include <map>
#include <string>
#include <utility>

// The opened GL master file ("GLM") of a company folder, handed to everything that reads GL data,
// field descriptions or the header records kept in it. Its owner is whoever constructed it.
//
// Seam: this is a stand-in until the GL binding opens the company's ledger. It knows its file number
// and constructor status and keeps header records (named column values per header record number) in
// memory; the GL binding replaces it with the framework data file.
class GlmDataFile {
public:
    static constexpr short kOpened = 0;
    static constexpr short kOpenFailed = 50;

    // Wraps the data file of `fileNumber` without opening anything; the constructor status is 0.
    GlmDataFile(short fileNumber, bool wrap);
    virtual ~GlmDataFile() = default;

    GlmDataFile(const GlmDataFile&) = delete;
    GlmDataFile& operator=(const GlmDataFile&) = delete;

    // A file whose open failed: constructor status 50.
    static GlmDataFile FailedOpen(short fileNumber);

    short getConstructorStatus() const { return m_constructorStatus; }
    short GetFileNumber() const { return m_fileNumber; }

    // The value of a column of header record `record`; false when it was never stored.
    bool GetHeaderValue(short record, const std::string& column, std::string& value) const;
    void SetHeaderValue(short record, const std::string& column, const std::string& value);

private:
    struct StatusTag {};
    GlmDataFile(StatusTag, short fileNumber, short constructorStatus);

    short m_fileNumber;
    short m_constructorStatus;
    std::map<std::pair<short, std::string>, std::string> m_headerValues;
};
