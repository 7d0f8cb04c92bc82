#pragma once

#include <functional>
#include <string>

class GlmDataFile;

// One GL prefix as a cursor of its level gives it: the unformatted key of the levels up to its own,
// its parts and its description.
struct ScannedPrefix {
    std::string key;
    std::string a;
    std::string b;
    std::string c;
    std::string description;
};

// Walks the prefixes of `level` (1 A, 2 A and B, 3 A, B and C) in key order from the first one at
// or after `start` (FetchGE, then FetchNext), handing each to `visit` until it answers false or the prefixes
// end. A prefix that record security withholds from the operator is passed over and the walk goes on.
void scan_prefixes(int level, const std::string& start, const GlmDataFile* file,
                   const std::function<bool(const ScannedPrefix&)>& visit);

// Whether the prefix of `level` with the unformatted `key` exists and the operator may see it
// (FetchEQ); `found` is the prefix then.
bool fetch_prefix(int level, const std::string& key, const GlmDataFile* file, ScannedPrefix& found);
