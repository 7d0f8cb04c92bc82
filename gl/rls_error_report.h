#pragma once

#include <string>

// The page on which the record-security caches print what a run withheld. The caches only print
// through this interface, so that the GL layer needs none of the statement engine's headers: the
// engine's report driver implements it and the print run hands its report to the cache manager.
// Positions and widths are thousandths of an inch, as the report driver takes them.
class RLSErrorReport {
public:
    // Starts the error page (a page of its own with its heading) the first time it is called.
    virtual void InitRLSErrorReporting() = 0;
    // Prints the text from `position`, wrapped at the page width; continuation lines start
    // `continuationIndent` further in.
    virtual void PrintAndWrapText(const std::string& text, short position, short ignored,
                                  short continuationIndent) = 0;
    virtual void PrintText(const std::string& text, short position, short width, short format) = 0;
    virtual void PrintBlankLine() = 0;

protected:
    // Never deleted through this interface.
    ~RLSErrorReport() = default;
};
