#pragma once

#include <string>

#include "gl/zvgl_cursor.h"

// A cursor over the GL base accounts (base part and suffix), positioned by the key it is opened with.
class BaseAccountCursor : public ZVGLCursor {
public:
    BaseAccountCursor(kvAlpha key, const kvioDataFile* file);
    ~BaseAccountCursor() override;

    std::string GetAccount() const;
    std::string GetTitle() const;
    unsigned short GetAccountType() const;

private:
    glpoIBaseAccountCursor* m_base_account = nullptr;
};
