#include "gl/rls_prefix_cache.h"

#include <iterator>

#include "gl/account_keys.h"
#include "gl/glm_data_file.h"
#include "gl/prefix_cursor.h"
#include "gl/prefix_walk.h"
#include "gl/rls_cache_manager.h"
#include "gl/rls_error_report.h"
#include "platform/core/text.h"

namespace {

constexpr short kWrapIndent = 125;

bool fast_fail_set() {
    RLSCacheManager* manager = GetCacheManager();
    return manager != nullptr && manager->GetIOFailureTemporaryFastFail();
}

} // namespace

bool RLSPrefixKeyLess::operator()(const std::string& a, const std::string& b) const {
    if (a.size() != b.size()) {
        return a.size() < b.size();
    }
    return platform::compareNoCase(a, b) < 0;
}

bool rls_prefix_keys_equal(const std::string& a, const std::string& b) {
    return a.size() == b.size() && platform::equalsNoCase(a, b);
}

RLSPrefixCacheObject::RLSPrefixCacheObject(std::string key) : m_key(std::move(key)) {
    switch (number_of_prefixes()) {
    case 1:
        m_prefixA = m_key;
        break;
    case 2:
        m_prefixA = get_a_prefix(m_key, kPrefixComboAB);
        m_prefixB = get_b_prefix(m_key, kPrefixComboAB);
        break;
    case 3:
        m_prefixA = get_a_prefix(m_key, kPrefixComboABC);
        m_prefixB = get_b_prefix(m_key, kPrefixComboABC);
        m_prefixC = get_c_prefix(m_key, kPrefixComboABC);
        break;
    default:
        break;
    }
}

bool RLSPrefixCacheObject::SetNext(RLSPrefixCacheObject* next) {
    if (next == nullptr || next == this || m_endOfFile) {
        return false;
    }
    if (!next->m_endOfFile && !RLSPrefixKeyLess()(m_key, next->m_key)) {
        return false;
    }
    m_next = next;
    return true;
}

int RLSPrefixCacheObject::CheckExistence(GlmDataFile* file) {
    if (m_authorization != AUTHORIZATION_NOT_VERIFIED) {
        return m_authorization;
    }
    auto cursor = open_cursor(number_of_prefixes(), m_key, file);
    const kvioStatus::Status status = cursor->FetchEQ(false);
    if (status == kvioStatus::OK) {
        m_existence = EXISTS;
        m_authorization = FULLY_AUTHORIZED;
    } else if (status == kvioStatus::REFUSED) {
        m_existence = EXISTS;
        m_authorization = NOT_AUTHORIZED;
    } else {
        m_existence = DOES_NOT_EXIST;
        m_authorization = status == kvioStatus::NOT_FOUND ? NOT_AUTHORIZED : IO_FAILURE;
        ShouldFastFail(m_authorization);
    }
    return m_authorization;
}

void RLSPrefixCacheObject::PrintError(RLSErrorReport* report, short indent) const {
    if (report == nullptr || m_authorization == AUTHORIZATION_NOT_VERIFIED ||
        m_authorization == FULLY_AUTHORIZED) {
        return;
    }
    report->PrintAndWrapText("Prefix " + format_full_prefix(m_key), indent, 0, kWrapIndent);
}

void RLSPrefixCacheObject::AddToErrorSet(RLSPrefixErrorSet* set) {
    if (set == nullptr || m_authorization == AUTHORIZATION_NOT_VERIFIED ||
        m_authorization == FULLY_AUTHORIZED) {
        return;
    }
    set->emplace(m_key, this);
}

RLSPrefixCacheManager::RLSPrefixCacheManager(GlmDataFile* file) : m_file(file) {
    m_startOfFile = std::make_unique<RLSPrefixCacheObject>(std::string());
    m_startOfFile->m_existence = DOES_NOT_EXIST;
    m_startOfFile->m_authorization = FULLY_AUTHORIZED;
}

RLSPrefixCacheManager::~RLSPrefixCacheManager() = default;

RLSPrefixCacheObject* RLSPrefixCacheManager::GetCacheObject(const std::string& a, const std::string& b,
                                                            const std::string& c) {
    std::string key = a + b + c;
    if (key.empty()) {
        return nullptr;
    }
    auto it = m_objects.find(key);
    if (it == m_objects.end()) {
        auto object = std::make_unique<RLSPrefixCacheObject>(key);
        it = m_objects.emplace(std::move(key), std::move(object)).first;
    }
    return it->second.get();
}

RLSPrefixCacheObject* RLSPrefixCacheManager::FindCacheObject(const std::string& key) const {
    auto it = m_objects.find(key);
    return it == m_objects.end() ? nullptr : it->second.get();
}

RLSPrefixCacheObject* RLSPrefixCacheManager::GetEndOfFileObject() {
    if (!m_endOfFile) {
        m_endOfFile = std::make_unique<RLSPrefixCacheObject>(kEndOfFileKey);
        m_endOfFile->m_endOfFile = true;
    }
    return m_endOfFile.get();
}

// One range check: folds the verdict of every prefix the file holds from the from key to the to key,
// following known links in memory and reading the GL only where no link is known.
class RLSPrefixCacheManager::RangeWalk {
public:
    RangeWalk(RLSPrefixCacheManager& cache, std::string to) : m_cache(cache), m_to(std::move(to)) {}

    int Run(RLSPrefixCacheObject* from);

private:
    enum class Known { Unknown, Exists, Missing };
    enum class Seek { GE, GT };

    static Known StateOf(const RLSPrefixCacheObject* object);
    bool AfterEnd(const std::string& key) const { return !m_to.empty() && RLSPrefixKeyLess()(m_to, key); }
    bool AtEnd(const std::string& key) const { return !m_to.empty() && rls_prefix_keys_equal(key, m_to); }
    bool LeadsForward(const RLSPrefixCacheObject* object) const;
    // An unknown key lies in a known gap when the nearest known key before it links past it: it is
    // then known not to be in the file, without reading.
    bool DeriveMissing(RLSPrefixCacheObject* object);
    // A key the file lacks counts as seen in a range; the verdict of an exact fetch of it stays.
    static void MarkMissing(RLSPrefixCacheObject* object) {
        object->m_existence = DOES_NOT_EXIST;
        if (object->m_authorization == AUTHORIZATION_NOT_VERIFIED || object->m_authorization == IO_FAILURE) {
            object->m_authorization = FULLY_AUTHORIZED;
        }
    }
    void Fold(int state) {
        m_cache.MergeAuthorization(m_result, state);
        m_stop = m_cache.ShouldFastFail(m_result);
    }
    // Reads from `from` (at or after its key, or after it). Answers the last object read when the
    // walk goes on through known links, or null when it is finished.
    RLSPrefixCacheObject* Read(RLSPrefixCacheObject* from, Seek seek);
    kvioStatus::Status Fetch(const std::string& key, Seek seek);
    // A to key that the file lacks is remembered as missing and linked to the key after it.
    void RememberMissingEnd(RLSPrefixCacheObject* after);

    RLSPrefixCacheManager& m_cache;
    std::string m_to; // empty: the end of the file
    int m_result = AUTHORIZATION_NOT_VERIFIED;
    bool m_stop = false;
    std::unique_ptr<PrefixCursor> m_cursor;
};

RLSPrefixCacheManager::RangeWalk::Known
RLSPrefixCacheManager::RangeWalk::StateOf(const RLSPrefixCacheObject* o) {
    if (o->m_existence == EXISTS &&
        (o->m_authorization == FULLY_AUTHORIZED || o->m_authorization == NOT_AUTHORIZED ||
         o->m_authorization == PARTIALLY_AUTHORIZED)) {
        return Known::Exists;
    }
    // Known not to be in the file; an exact fetch may have refused it, which does not count in a range.
    if (o->m_existence == DOES_NOT_EXIST && o->m_authorization != IO_FAILURE &&
        o->m_authorization != AUTHORIZATION_NOT_VERIFIED) {
        return Known::Missing;
    }
    return Known::Unknown;
}

bool RLSPrefixCacheManager::RangeWalk::LeadsForward(const RLSPrefixCacheObject* object) const {
    const RLSPrefixCacheObject* next = object->GetNext();
    return next != nullptr && (next->IsEndOfFile() || RLSPrefixKeyLess()(object->m_key, next->m_key));
}

bool RLSPrefixCacheManager::RangeWalk::DeriveMissing(RLSPrefixCacheObject* object) {
    if (object == m_cache.m_startOfFile.get()) {
        return false; // nothing lies before the start
    }
    auto it = m_cache.m_objects.find(object->m_key);
    if (it == m_cache.m_objects.end()) {
        return false;
    }
    // The nearest key before it whose successor in the file is known; keys between that have no
    // known successor say nothing about the gap.
    RLSPrefixCacheObject* before = m_cache.m_startOfFile.get();
    while (it != m_cache.m_objects.begin()) {
        --it;
        RLSPrefixCacheObject* candidate = it->second.get();
        if (LeadsForward(candidate) && StateOf(candidate) != Known::Unknown) {
            before = candidate;
            break;
        }
        if (StateOf(candidate) == Known::Exists) {
            return false; // a key of the file whose successor is not known
        }
    }
    if (!LeadsForward(before)) {
        return false;
    }
    RLSPrefixCacheObject* next = before->GetNext();
    if (!next->IsEndOfFile() && !RLSPrefixKeyLess()(object->m_key, next->m_key)) {
        return false;
    }
    MarkMissing(object);
    object->SetNext(next);
    return true;
}

int RLSPrefixCacheManager::RangeWalk::Run(RLSPrefixCacheObject* from) {
    RLSPrefixCacheObject* at = from;
    bool counted = false; // the verdict of `at` is in the result already
    while (!m_stop && at != nullptr && !at->IsEndOfFile()) {
        if (at != m_cache.m_startOfFile.get() && AfterEnd(at->m_key)) {
            break;
        }
        Known known = StateOf(at);
        if (known != Known::Exists && !LeadsForward(at) && DeriveMissing(at)) {
            known = Known::Missing;
        }
        if (known == Known::Unknown) {
            at = Read(at, Seek::GE);
            counted = true;
            continue;
        }
        if (known == Known::Exists) {
            if (!counted) {
                Fold(at->m_authorization);
                if (m_stop) {
                    break;
                }
            }
            if (AtEnd(at->m_key)) {
                break;
            }
        }
        counted = false;
        if (LeadsForward(at)) {
            at = at->GetNext();
            continue;
        }
        at = Read(at, known == Known::Exists ? Seek::GT : Seek::GE);
        counted = true;
    }
    if (m_result == AUTHORIZATION_NOT_VERIFIED && !m_stop) {
        // No prefix of the file lies in the range: nothing in it needs protecting.
        m_result = FULLY_AUTHORIZED;
    }
    return m_result;
}

kvioStatus::Status RLSPrefixCacheManager::RangeWalk::Fetch(const std::string& key, Seek seek) {
    if (!m_cursor) {
        m_cursor = open_cursor(number_of_prefixes(), key, m_cache.m_file);
    } else {
        m_cursor->SetPrefix(kvAlpha(key));
    }
    return seek == Seek::GE ? m_cursor->FetchGE(false) : m_cursor->FetchGT(false);
}

void RLSPrefixCacheManager::RangeWalk::RememberMissingEnd(RLSPrefixCacheObject* after) {
    RLSPrefixCacheObject* end = m_cache.GetCacheObject(m_to);
    if (end != nullptr && end != after && StateOf(end) == Known::Unknown) {
        MarkMissing(end);
        end->SetNext(after);
    }
}

RLSPrefixCacheObject* RLSPrefixCacheManager::RangeWalk::Read(RLSPrefixCacheObject* from, Seek seek) {
    RLSPrefixCacheObject* previous = from;
    bool previousMissing = seek == Seek::GE; // `from` may turn out not to be in the file
    kvioStatus::Status status = Fetch(from->m_key, seek);
    while (status == kvioStatus::OK || status == kvioStatus::REFUSED) {
        RLSPrefixCacheObject* found = m_cache.GetCacheObject(m_cursor->GetPrefix());
        if (found == nullptr) {
            break; // a record without a key: treated as a failed read below
        }
        if (found != previous) {
            if (previousMissing && previous != m_cache.m_startOfFile.get()) {
                MarkMissing(previous);
            }
            previous->SetNext(found);
        }
        found->m_existence = EXISTS;
        found->m_authorization = status == kvioStatus::OK ? FULLY_AUTHORIZED : NOT_AUTHORIZED;
        if (AfterEnd(found->m_key)) {
            RememberMissingEnd(found);
            return nullptr;
        }
        Fold(found->m_authorization);
        if (m_stop || AtEnd(found->m_key)) {
            return nullptr;
        }
        if (LeadsForward(found)) {
            return found; // the rest is known: follow it in memory
        }
        previous = found;
        previousMissing = false;
        status = m_cursor->FetchNext(false);
    }
    if (status == kvioStatus::AT_END) {
        if (previousMissing && previous != m_cache.m_startOfFile.get()) {
            MarkMissing(previous);
        }
        previous->SetNext(m_cache.GetEndOfFileObject());
        return nullptr;
    }
    Fold(IO_FAILURE);
    return nullptr;
}

int RLSPrefixCacheManager::CheckRange(const std::string& fromA, const std::string& toA,
                                      const std::string& fromB, const std::string& toB,
                                      const std::string& fromC, const std::string& toC) {
    if (fast_fail_set()) {
        return IO_FAILURE;
    }
    if (number_of_prefixes() == 0) {
        return AUTHORIZATION_NOT_VERIFIED;
    }
    const std::string from = fromA + fromB + fromC;
    std::string to = toA + toB + toC;
    if (!from.empty() && !to.empty() && RLSPrefixKeyLess()(to, from)) {
        return FULLY_AUTHORIZED; // a range that holds nothing
    }
    RLSPrefixCacheObject* start = from.empty() ? m_startOfFile.get() : GetCacheObject(from);
    RangeWalk walk(*this, std::move(to));
    return walk.Run(start);
}

void RLSPrefixCacheManager::PrintErrorsInRange(const std::string& fromKey, const std::string& toKey,
                                               RLSErrorReport* report, short indent) const {
    auto it = fromKey.empty() ? m_objects.begin() : m_objects.lower_bound(fromKey);
    for (; it != m_objects.end(); ++it) {
        if (!toKey.empty() && RLSPrefixKeyLess()(toKey, it->first)) {
            break;
        }
        // A key the file lacks did not count in the range.
        if (it->second->m_existence != DOES_NOT_EXIST) {
            it->second->PrintError(report, indent);
        }
    }
}
