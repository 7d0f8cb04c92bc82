#pragma once

#include <string>

#include "gl/plugin_object.h"
#include "gl/zvgl_cursor.h"

class GlmDataFile;

// A cursor over the GL prefixes of one level: prefix A, the A+B keys or the A+B+C keys.
// GetPrefix answers the unformatted key of the level.
class PrefixCursor : public ZVGLCursor {
public:
    ~PrefixCursor() override;

    virtual std::string GetPrefix() const;
    virtual std::string GetDescription() const;
    virtual std::string GetAddress1() const;
    virtual std::string GetAddress2() const;
    virtual std::string GetCity() const;
    virtual std::string GetState() const;
    virtual std::string GetZip() const;
    // The key of the next FetchEQ, FetchGE or FetchGT.
    virtual void SetPrefix(kvAlpha prefix) = 0;

protected:
    PrefixCursor(GLObjects factory, short interface_number, kvAlpha key, const GlmDataFile* file);
    void SetPrefixKey(const kvAlpha& prefix);

private:
    glpoIPrefixRecord* m_record = nullptr;
    glpoIPrefixCursor* m_prefix = nullptr;
};

class PrefixACursor : public PrefixCursor {
public:
    PrefixACursor(kvAlpha key, const GlmDataFile* file);
    void SetPrefix(kvAlpha prefix) override { SetPrefixKey(prefix); }
};

class PrefixBCursor : public PrefixCursor {
public:
    PrefixBCursor(kvAlpha key, const GlmDataFile* file);
    void SetPrefix(kvAlpha prefix) override { SetPrefixKey(prefix); }
};

class PrefixCCursor : public PrefixCursor {
public:
    PrefixCCursor(kvAlpha key, const GlmDataFile* file);
    void SetPrefix(kvAlpha prefix) override { SetPrefixKey(prefix); }
};
