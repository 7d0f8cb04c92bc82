/*
 * Judges accumulators by the account ranges they hold and keeps one object for each name asked
 * about. Making an object looks the name up through the manager, which may rebuild its collection,
 * and then copies out the full-account ranges. CheckAuthorization merges the ranges' verdicts and
 * has to run before PrintErrors, which reports only what was merged.
 */
#include "gl/rls_accumulator_cache.h"

#include "gl/rls_cache_manager.h"
#include "gl/rls_error_report.h"
#include "model/accumulator.h"
#include "model/accumulator_collection.h"

namespace {

constexpr short kWrapIndent = 125;
constexpr short kRangeIndent = 250;

const Accumulator* find_in(const AccumulatorCollection* accums, const std::string& name) {
    if (accums == nullptr) {
        return nullptr;
    }
    for (const auto& accum : accums->m_accumulators) {
        // Case is ignored and the first match wins.
        if (accum && platform::equalsNoCase(accum->GetAccumName(), name)) {
            return accum.get();
        }
    }
    return nullptr;
}

} // namespace

RLSAccumulatorCacheObject::RLSAccumulatorCacheObject(std::string name) : m_name(std::move(name)) {
    LookUp();
}

void RLSAccumulatorCacheObject::LookUp() {
    RLSCacheManager* manager = GetCacheManager();
    RLSAccumulatorCacheManager* accums = manager ? manager->getAccumulatorCM() : nullptr;
    // Asks for a reload, so an accumulator added since the collection was built is still found.
    const Accumulator* found = accums ? accums->FindAccumulator(m_name, true) : nullptr;
    if (found != nullptr) {
        Fill(*found);
    } else {
        // Also the outcome when there is no manager. CheckAuthorization looks up again only while
        // existence is unverified, so this answer is final for the object.
        m_existence = DOES_NOT_EXIST;
    }
}

void RLSAccumulatorCacheObject::Fill(const Accumulator& accumulator) {
    // Takes the accumulator's own spelling, which may differ in case from the name asked for.
    m_name = accumulator.GetAccumName();
    m_description = accumulator.GetAccumDesc();
    m_existence = EXISTS;
    // Without this a second fill would list the ranges twice.
    m_ranges.clear();
    for (const auto& range : accumulator.m_acctRanges) {
        if (range && range->GetBaseOrFullFlag() == IOAcctRangeClass::FullAccounts) {
            // The range object copies the account texts, so it stays usable after the collection
            // is replaced.
            m_ranges.push_back(std::make_unique<RLSAccountRangeObject>(range.get()));
        }
    }
}

int RLSAccumulatorCacheObject::CheckAuthorization() {
    if (m_existence == EXISTENCE_NOT_VERIFIED) {
        LookUp();
    }
    for (const auto& range : m_ranges) {
        // Tested before each range, so once the merged verdict is bad enough the remaining ranges
        // are left unchecked and print nothing.
        if (ShouldFastFail(m_authorization)) {
            break;
        }
        try {
            MergeAuthorization(m_authorization, range->CheckAuthorization());
        } catch (const std::exception&) {
            // A check that cannot be made withholds what it guards.
            MergeAuthorization(m_authorization, IO_FAILURE);
        }
    }
    return m_authorization;
}

void RLSAccumulatorCacheObject::PrintErrors(RLSErrorReport* report, short indent) const {
    if (report == nullptr || m_ranges.empty()) {
        return;
    }
    if (m_authorization == AUTHORIZATION_NOT_VERIFIED || m_authorization == FULLY_AUTHORIZED) {
        return;
    }
    std::string line = "Accumulator " + m_name;
    if (!m_description.empty()) {
        line += " (" + m_description + ")";
    }
    report->PrintAndWrapText(line, indent, 0, kWrapIndent);
    for (const auto& range : m_ranges) {
        // Each range decides for itself whether it failed, so authorised ranges under a refused
        // accumulator stay silent.
        range->PrintErrors(report, static_cast<short>(indent + kRangeIndent));
    }
}

RLSAccumulatorCacheManager::RLSAccumulatorCacheManager() {
    try {
        m_accumulators = std::make_shared<AccumulatorCollection>();
    } catch (const std::exception&) {
        m_accumulators.reset(); // searched as empty
    }
}

RLSAccumulatorCacheManager::~RLSAccumulatorCacheManager() = default;

RLSAccumulatorCacheObject* RLSAccumulatorCacheManager::GetCacheObject(const std::string& name) {
    if (name.empty()) {
        return nullptr;
    }
    auto it = m_objects.find(name);
    if (it == m_objects.end()) {
        // Insert first: the object looks itself up through this manager while it is made.
        it = m_objects.emplace(name, nullptr).first;
        it->second = std::make_unique<RLSAccumulatorCacheObject>(name);
    }
    return it->second.get();
}

// The pointer belongs to the collection. A later call that reloads can free it, so use it at once
// and do not store it.
const Accumulator* RLSAccumulatorCacheManager::FindAccumulator(const std::string& name,
                                                               bool reloadWhenMissing) {
    if (name.empty()) {
        return nullptr;
    }
    if (const Accumulator* found = find_in(m_accumulators.get(), name)) {
        return found;
    }
    if (!reloadWhenMissing) {
        return nullptr;
    }
    try {
        auto fresh = std::make_shared<AccumulatorCollection>();
        // The old collection is given up only after the new one is complete.
        m_accumulators = std::move(fresh);
    } catch (const std::exception&) {
        // After a failed rebuild the old collection is dropped too, and names found earlier are
        // missing until a rebuild succeeds.
        m_accumulators.reset();
    }
    return find_in(m_accumulators.get(), name);
}
