#pragma once
// The GL module registered in-process with account cursors that count what they read, for tests
// of walks whose number of fetches matters. A fetch past the cap throws, so a walk that never ends
// fails its test instead of hanging it.

#include <map>
#include <string>

namespace testsupport {

// What the counting account cursors read since the last Clear.
struct AccountReads {
    int fetches = 0;                 // fetch calls of every kind
    std::map<std::string, int> read; // times each account (upper-cased) was fetched
    int cap = 10000;                 // fetches allowed before one throws
    std::string failAt;              // a fetch reaching this account answers 99 instead

    void Clear() {
        fetches = 0;
        read.clear();
    }
    int Reads(const std::string& account) const;
};

AccountReads& account_reads();

// Registers the module while it lives; its account cursors count into account_reads().
class CountingGlModule {
public:
    CountingGlModule();
    ~CountingGlModule();
    CountingGlModule(const CountingGlModule&) = delete;
    CountingGlModule& operator=(const CountingGlModule&) = delete;
};

} // namespace testsupport
