#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gl/rls_account_range_object.h"
#include "gl/rls_cache_util.h"
#include "platform/core/text.h"

class Accumulator;
class AccumulatorCollection;
class RLSErrorReport;

// The verdict on one accumulator: the verdicts of its full-account ranges.
class RLSAccumulatorCacheObject : public RLSBiStateAuthCacheUtil {
public:
    // Looks the accumulator up at once through the run's accumulator cache manager.
    explicit RLSAccumulatorCacheObject(std::string name);

    // 0 for an accumulator without full-account ranges or that does not exist.
    int CheckAuthorization();
    void PrintErrors(RLSErrorReport* report, short indent) const;

    int m_existence = EXISTENCE_NOT_VERIFIED;
    int m_authorization = AUTHORIZATION_NOT_VERIFIED;
    std::string m_name;
    std::string m_description;
    std::vector<std::unique_ptr<RLSAccountRangeObject>> m_ranges;

private:
    void LookUp();
    void Fill(const Accumulator& accumulator);
};

// The accumulators of a run, one object per name (names without regard to case), over the
// accumulators file read when the manager is made.
class RLSAccumulatorCacheManager {
public:
    RLSAccumulatorCacheManager();
    virtual ~RLSAccumulatorCacheManager();
    RLSAccumulatorCacheManager(const RLSAccumulatorCacheManager&) = delete;
    RLSAccumulatorCacheManager& operator=(const RLSAccumulatorCacheManager&) = delete;

    // Finds or makes the object of an accumulator; null for an empty name.
    RLSAccumulatorCacheObject* GetCacheObject(const std::string& name);
    // The stored accumulator of that name; when missing and allowed, the file is read again and the
    // fresh collection replaces the held one.
    const Accumulator* FindAccumulator(const std::string& name, bool reloadWhenMissing);
    // The collection the verdicts were judged on.
    const AccumulatorCollection* Accumulators() const { return m_accumulators.get(); }
    // The same collection, shared: a reload replaces the manager's collection but leaves a holder's
    // whole, and a holder keeps it past the manager's end.
    std::shared_ptr<AccumulatorCollection> SharedAccumulators() const { return m_accumulators; }

private:
    std::map<std::string, std::unique_ptr<RLSAccumulatorCacheObject>, platform::NoCaseLess> m_objects;
    std::shared_ptr<AccumulatorCollection> m_accumulators;
};
