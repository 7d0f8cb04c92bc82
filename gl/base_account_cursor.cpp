/*
 * Wraps the GL's base account cursor object, opening it by key in the constructor and releasing it
 * in the destructor.
 */
#include "gl/base_account_cursor.h"

#include <utility>

#include "gl/plugin_object.h"

BaseAccountCursor::BaseAccountCursor(kvAlpha key, const kvioDataFile* file) {
    m_base_account =
        create_gl_object<glpoIBaseAccountCursor>(kGLBaseAccountCursor, glpoInterface::kBaseAccountCursor);
    if (m_base_account != nullptr) {
        m_base_account->Open(std::move(key), file);
        // Both pointers name the same object, and m_cursor is left alone when creation fails.
        m_cursor = m_base_account;
    }
}

BaseAccountCursor::~BaseAccountCursor() {
    if (m_base_account != nullptr) {
        m_base_account->Release();
    }
}

std::string BaseAccountCursor::GetAccount() const {
    return m_base_account ? m_base_account->GetAccount().Text() : std::string();
}

std::string BaseAccountCursor::GetTitle() const {
    return m_base_account ? m_base_account->GetTitle().Text() : std::string();
}

unsigned short BaseAccountCursor::GetAccountType() const {
    // The fallback is 1 rather than 0, so a missing object does not show as type zero.
    return m_base_account ? m_base_account->GetAccountType() : static_cast<unsigned short>(1);
}
