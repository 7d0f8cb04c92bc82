#pragma once

#include "platform/ledgcore_api.h"

// A cursor over the GL partners in number order, positioned by the partner number it is opened with.
// Without a GL object the texts are empty, the number 0 and every fetch answers 1.
class GLPartnerCursor {
public:
    GLPartnerCursor(kvNum<long> partner, const kvioDataFile* file);
    virtual ~GLPartnerCursor();

    GLPartnerCursor(const GLPartnerCursor&) = delete;
    GLPartnerCursor& operator=(const GLPartnerCursor&) = delete;

    kvAlpha GetName() const;
    kvAlpha GetAddress1() const;
    kvAlpha GetAddress2() const;
    kvAlpha GetCity() const;
    kvAlpha GetState() const;
    kvAlpha GetZip() const;
    kvAlpha GetFederalID() const;
    kvNum<long> GetPartnerNumber() const;

    kvioStatus::Status FetchFirst(bool lock);
    kvioStatus::Status FetchNext(bool lock);
    kvioStatus::Status FetchEQ(bool lock);
    kvioStatus::Status FetchGE(bool lock);

private:
    glpoIPartnerCursor* m_partner = nullptr;
};
