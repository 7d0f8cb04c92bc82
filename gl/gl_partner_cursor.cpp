/*
 * Forwards calls to a partner cursor object that the constructor creates and opens and the
 * destructor gives back. The object's existence is settled once, in the constructor, and the
 * pointer does not change afterwards. Each method tests that pointer and otherwise answers with a
 * neutral value, so callers need no check of their own.
 */
#include "gl/gl_partner_cursor.h"

#include "gl/plugin_object.h"

GLPartnerCursor::GLPartnerCursor(kvNum<long> partner, const kvioDataFile* file) {
    m_partner = create_gl_object<glpoIPartnerCursor>(kGLPartnerCursor, glpoInterface::kPartnerCursor);
    if (m_partner != nullptr) {
        // The number given here is only a position: statement_per_partner opens at 0 and then
        // calls FetchGE to reach the first partner.
        m_partner->Open(partner, file);
    }
}

GLPartnerCursor::~GLPartnerCursor() {
    if (m_partner != nullptr) {
        m_partner->Release();
    }
}

kvAlpha GLPartnerCursor::GetName() const {
    return m_partner ? m_partner->GetName() : kvAlpha();
}

kvAlpha GLPartnerCursor::GetAddress1() const {
    return m_partner ? m_partner->GetAddress1() : kvAlpha();
}

kvAlpha GLPartnerCursor::GetAddress2() const {
    return m_partner ? m_partner->GetAddress2() : kvAlpha();
}

kvAlpha GLPartnerCursor::GetCity() const {
    return m_partner ? m_partner->GetCity() : kvAlpha();
}

kvAlpha GLPartnerCursor::GetState() const {
    return m_partner ? m_partner->GetState() : kvAlpha();
}

kvAlpha GLPartnerCursor::GetZip() const {
    return m_partner ? m_partner->GetZip() : kvAlpha();
}

kvAlpha GLPartnerCursor::GetFederalID() const {
    return m_partner ? m_partner->GetFederalID() : kvAlpha();
}

kvNum<long> GLPartnerCursor::GetPartnerNumber() const {
    return m_partner ? m_partner->GetPartnerNumber() : kvNum<long>(0);
}

kvioStatus::Status GLPartnerCursor::FetchFirst(bool lock) {
    // NO_OBJECT is not OK, so a loop that runs while the status is OK makes no pass without the
    // object.
    return m_partner ? m_partner->FetchFirst(lock) : kvioStatus::NO_OBJECT;
}

kvioStatus::Status GLPartnerCursor::FetchNext(bool lock) {
    return m_partner ? m_partner->FetchNext(lock) : kvioStatus::NO_OBJECT;
}

kvioStatus::Status GLPartnerCursor::FetchEQ(bool lock) {
    return m_partner ? m_partner->FetchEQ(lock) : kvioStatus::NO_OBJECT;
}

kvioStatus::Status GLPartnerCursor::FetchGE(bool lock) {
    return m_partner ? m_partner->FetchGE(lock) : kvioStatus::NO_OBJECT;
}
