#pragma once

#include "platform/security/record_security.h"

class GlmDataFile;

// Switches the record-security authorisation policy and cache level of the GL master file for one
// step of a print run, and puts the original policy back when the step ends (at the latest when
// the changer goes). It acts only while record security applies to the run and only on a valid
// pair of file number and authorisation definition; otherwise it does nothing, ever.
class GlmDataFilePolicyChanger {
public:
    // An authorisation definition number of 0 or less stands for the one of the deepest prefix
    // level (GetTargetAuthDefNum).
    explicit GlmDataFilePolicyChanger(GlmDataFile* file = nullptr, RLS_AUTH_POLICY target = 0,
                                      bool switchNow = true, short authDefNumber = 0,
                                      RLS_CACHE_LEVEL cacheLevel = 0);
    virtual ~GlmDataFilePolicyChanger();
    // A copy would restore the same policy twice.
    GlmDataFilePolicyChanger(const GlmDataFilePolicyChanger&) = delete;
    GlmDataFilePolicyChanger& operator=(const GlmDataFilePolicyChanger&) = delete;

    bool SwitchToTargetPolicy();
    bool RestoreToOriginalPolicy();

    // 1, 2 or 3 with that many prefix levels; 0 otherwise.
    static short GetTargetAuthDefNum();
    // A file number in 1 to 200 or from 601, open, and a definition number within its definition.
    static bool IsValidFileAndDefinition(short fileNumber, short authDefNumber);

    GlmDataFile* getGlmDataFile() const { return m_file; }
    bool getInitialized() const { return m_initialized; }
    bool getSwitched() const { return m_switched; }
    bool getRestored() const { return m_restored; }
    bool getShouldSwitchPolicy() const { return m_shouldSwitchPolicy; }
    RLS_AUTH_POLICY getTargetPolicy() const { return m_targetPolicy; }
    RLS_AUTH_POLICY getOriginalPolicy() const { return m_originalPolicy; }
    short getTargetAuthDefNumber() const { return m_targetAuthDefNumber; }

private:
    void Switch();

    GlmDataFile* m_file = nullptr;
    RLS_AUTH_POLICY m_targetPolicy = 0;
    RLS_AUTH_POLICY m_originalPolicy = 0;
    short m_targetAuthDefNumber = 0;
    bool m_initialized = false;
    bool m_switched = false;
    bool m_restored = false;
    bool m_shouldSwitchPolicy = false;
    RLS_CACHE_LEVEL m_cacheLevel = 0;
};
