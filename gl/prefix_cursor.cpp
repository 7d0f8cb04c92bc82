/*
 * Wraps the GL module's prefix cursor objects for the three prefix levels. The base constructor
 * makes the object and opens it with the key and file; the derived classes differ only in the
 * factory and interface they pass. When no object could be made the pointers stay null, the
 * getters answer empty strings and setting a key does nothing.
 */
#include "gl/prefix_cursor.h"

#include <utility>

#include "gl/glm_data_file.h"
#include "gl/plugin_object.h"

PrefixCursor::PrefixCursor(GLObjects factory, short interface_number, kvAlpha key, const GlmDataFile* file) {
    m_prefix = create_gl_object<glpoIPrefixCursor>(factory, interface_number);
    if (m_prefix != nullptr) {
        m_prefix->Open(std::move(key), file);
        // One object is reached through three pointers: m_prefix opens and releases it, m_record
        // serves the key and the fields, and the inherited m_cursor serves the base class.
        m_record = m_prefix;
        m_cursor = m_record;
    }
}

PrefixCursor::~PrefixCursor() {
    // Only m_prefix is released, and once, because the other two pointers name the same object.
    if (m_prefix != nullptr) {
        m_prefix->Release();
    }
}

void PrefixCursor::SetPrefixKey(const kvAlpha& prefix) {
    if (m_record != nullptr) {
        m_record->SetPrefix(prefix);
    }
}

std::string PrefixCursor::GetPrefix() const {
    return m_record ? m_record->GetPrefix().Text() : std::string();
}

std::string PrefixCursor::GetDescription() const {
    return m_record ? m_record->GetDescription().Text() : std::string();
}

std::string PrefixCursor::GetAddress1() const {
    return m_record ? m_record->GetAddress1().Text() : std::string();
}

std::string PrefixCursor::GetAddress2() const {
    return m_record ? m_record->GetAddress2().Text() : std::string();
}

std::string PrefixCursor::GetCity() const {
    return m_record ? m_record->GetCity().Text() : std::string();
}

std::string PrefixCursor::GetState() const {
    return m_record ? m_record->GetState().Text() : std::string();
}

std::string PrefixCursor::GetZip() const {
    return m_record ? m_record->GetZip().Text() : std::string();
}

PrefixACursor::PrefixACursor(kvAlpha key, const GlmDataFile* file)
    : PrefixCursor(kGLPrefixACursor, glpoInterface::kPrefixACursor, std::move(key), file) {}

PrefixBCursor::PrefixBCursor(kvAlpha key, const GlmDataFile* file)
    : PrefixCursor(kGLPrefixBCursor, glpoInterface::kPrefixBCursor, std::move(key), file) {}

PrefixCCursor::PrefixCCursor(kvAlpha key, const GlmDataFile* file)
    : PrefixCursor(kGLPrefixCCursor, glpoInterface::kPrefixCCursor, std::move(key), file) {}
