#pragma once

#include <map>
#include <memory>
#include <string>

#include "gl/rls_cache_util.h"

class GlmDataFile;
class RLSErrorReport;

// Key order of the prefix cache: a shorter key first, keys of equal length without regard to case.
struct RLSPrefixKeyLess {
    bool operator()(const std::string& a, const std::string& b) const;
};
// Equal in that order: the same length and equal without regard to case.
bool rls_prefix_keys_equal(const std::string& a, const std::string& b);

// The verdict on one prefix key of a run, and its link to the next key the GL prefix file holds.
class RLSPrefixCacheObject : public RLSBiStateAuthCacheUtil {
public:
    explicit RLSPrefixCacheObject(std::string key);

    // The authorisation; judged by an exact fetch when still 0 (13: does not exist, refused; 23:
    // exists, refused; another failure: I/O failure, which sets the run's fast-fail flag).
    int CheckExistence(GlmDataFile* file);
    // "Prefix " and the formatted key, when the prefix failed.
    void PrintError(RLSErrorReport* report, short indent) const;
    // Adds the prefix to a group's set of failed prefixes when it failed (a key keeps its first object).
    void AddToErrorSet(std::map<std::string, RLSPrefixCacheObject*, RLSPrefixKeyLess>* set);

    // Sets the link unless it would not lead forward (a link to an earlier or equal key is refused,
    // so that no walk can go round in a circle). The end-of-file object is after every key.
    bool SetNext(RLSPrefixCacheObject* next);
    RLSPrefixCacheObject* GetNext() const { return m_next; }
    bool IsEndOfFile() const { return m_endOfFile; }

    std::string m_key;
    std::string m_prefixA;
    std::string m_prefixB;
    std::string m_prefixC;
    int m_existence = EXISTENCE_NOT_VERIFIED;
    int m_authorization = AUTHORIZATION_NOT_VERIFIED;

private:
    friend class RLSPrefixCacheManager;
    RLSPrefixCacheObject* m_next = nullptr; // not owned
    bool m_endOfFile = false;
};

using RLSPrefixErrorSet = std::map<std::string, RLSPrefixCacheObject*, RLSPrefixKeyLess>;

// One object per prefix key met in a run, threaded into chains in GL order so that a later
// question is answered without reading the GL again. A range check reads the GL prefix file only
// where the chains have gaps, and each prefix record at most once.
class RLSPrefixCacheManager : public RLSBiStateAuthCacheUtil {
public:
    static constexpr const char* kEndOfFileKey = "KVIOStatusEqualsATENDZZZZZZZZZZ";

    explicit RLSPrefixCacheManager(GlmDataFile* file);
    ~RLSPrefixCacheManager() override;
    RLSPrefixCacheManager(const RLSPrefixCacheManager&) = delete;
    RLSPrefixCacheManager& operator=(const RLSPrefixCacheManager&) = delete;

    // The object of key a+b+c, made on first request; null for an empty key.
    RLSPrefixCacheObject* GetCacheObject(const std::string& a, const std::string& b = {},
                                         const std::string& c = {});
    // The object that stands past the last prefix of the file; never judged.
    RLSPrefixCacheObject* GetEndOfFileObject();
    // The object, if any, of a key (nothing is made).
    RLSPrefixCacheObject* FindCacheObject(const std::string& key) const;

    // The authorisation of every prefix the file holds from key fromA+fromB+fromC to key
    // toA+toB+toC: 4 when all may be seen (keys the file lacks count as seen, so does an empty
    // range), 2 when one is refused, 1 on an I/O failure (which sets the run's fast-fail flag; a set
    // flag answers 1 at once). An empty from key starts at the first prefix of the file, an empty to
    // key ends at the last. 0 when the GL has no prefixes.
    int CheckRange(const std::string& fromA, const std::string& toA, const std::string& fromB = {},
                   const std::string& toB = {}, const std::string& fromC = {}, const std::string& toC = {});

    // The error lines of the cached prefixes from fromKey to toKey (empty keys: open ends).
    void PrintErrorsInRange(const std::string& fromKey, const std::string& toKey, RLSErrorReport* report,
                            short indent) const;

    GlmDataFile* getGlmDataFile() const { return m_file; }
    const std::map<std::string, std::unique_ptr<RLSPrefixCacheObject>, RLSPrefixKeyLess>& Objects() const {
        return m_objects;
    }

private:
    class RangeWalk;

    std::map<std::string, std::unique_ptr<RLSPrefixCacheObject>, RLSPrefixKeyLess> m_objects;
    std::unique_ptr<RLSPrefixCacheObject> m_endOfFile;
    // Stands before the first key, so that a range from the start of the file is linked like any other.
    std::unique_ptr<RLSPrefixCacheObject> m_startOfFile;
    GlmDataFile* m_file = nullptr;
};
