/*
 * Replaces the authorisation policy of one definition of the GL master file and later puts back
 * the policy it found. The constructor decides whether the changer may act and, if asked, switches
 * at once; otherwise SwitchToTargetPolicy does it. Three flags carry the state from initialized to
 * switched to restored, and none is ever taken back, so one changer switches and restores at most
 * once.
 */
#include "gl/glm_data_file_policy_changer.h"

#include "gl/account_keys.h"
#include "gl/glm_data_file.h"
#include "gl/rls_cache_manager.h"
#include "platform/kvio/kvio_data_file.h"

GlmDataFilePolicyChanger::GlmDataFilePolicyChanger(GlmDataFile* file, RLS_AUTH_POLICY target, bool switchNow,
                                                   short authDefNumber, RLS_CACHE_LEVEL cacheLevel)
    : m_file(file), m_targetPolicy(target), m_targetAuthDefNumber(authDefNumber), m_cacheLevel(cacheLevel) {
    // Each early return leaves m_initialized false, which turns the later switch, the restore and
    // the destructor into no-ops.
    if (m_file == nullptr || m_file->getConstructorStatus() != GlmDataFile::kOpened) {
        return;
    }
    RLSCacheManager* manager = GetCacheManager();
    m_shouldSwitchPolicy = manager != nullptr && manager->GetRLSPreprocessingNecessary();
    if (!m_shouldSwitchPolicy) {
        return;
    }
    // With 0 passed and a GL of 2 prefix levels, the number becomes 2.
    if (m_targetAuthDefNumber <= 0) {
        m_targetAuthDefNumber = GetTargetAuthDefNum();
    }
    if (m_targetAuthDefNumber == 0 || !IsValidFileAndDefinition(m_file->FileNum(), m_targetAuthDefNumber)) {
        return;
    }
    if (switchNow) {
        Switch();
    }
    m_initialized = true;
}

GlmDataFilePolicyChanger::~GlmDataFilePolicyChanger() {
    if (m_initialized && m_switched && !m_restored) {
        RestoreToOriginalPolicy();
    }
}

short GlmDataFilePolicyChanger::GetTargetAuthDefNum() {
    const int levels = number_of_prefixes();
    return levels >= 1 && levels <= 3 ? static_cast<short>(levels) : 0;
}

bool GlmDataFilePolicyChanger::IsValidFileAndDefinition(short fileNumber, short authDefNumber) {
    if (fileNumber <= 0 || (fileNumber > 200 && fileNumber < 601)) {
        return false;
    }
    if (!xio_file_open(fileNumber)) {
        return false;
    }
    xio_file_def def{};
    if (xio_get_def(fileNumber, &def, 0) != 0) {
        return false;
    }
    return authDefNumber > 0 && authDefNumber <= def.auth_def_count;
}

void GlmDataFilePolicyChanger::Switch() {
    const short number = m_file->FileNum();
    // The policy has to be read before the next line overwrites it, or there would be nothing to
    // restore.
    m_originalPolicy = xio_rls_get_auth_policy(number, m_targetAuthDefNumber);
    xio_rls_set_auth_policy(number, m_targetAuthDefNumber, m_targetPolicy);
    xio_rls_cache_set_level(number, m_targetAuthDefNumber, m_cacheLevel);
    m_switched = true;
}

bool GlmDataFilePolicyChanger::SwitchToTargetPolicy() {
    // m_initialized is tested first because it guarantees that m_file is not null. The file is
    // checked again since it may have been closed after construction.
    if (!m_initialized || m_switched || !IsValidFileAndDefinition(m_file->FileNum(), m_targetAuthDefNumber)) {
        return false;
    }
    Switch();
    return true;
}

bool GlmDataFilePolicyChanger::RestoreToOriginalPolicy() {
    if (!m_initialized || !m_switched || m_restored ||
        !IsValidFileAndDefinition(m_file->FileNum(), m_targetAuthDefNumber)) {
        return false;
    }
    xio_rls_set_auth_policy(m_file->FileNum(), m_targetAuthDefNumber, m_originalPolicy);
    m_restored = true;
    return true;
}
