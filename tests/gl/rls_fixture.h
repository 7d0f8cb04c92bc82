#pragma once
// A company with three prefix levels of two characters, record security switched on and operator
// "alice" signed on, the GL module registered in-process with its prefix cursors counting the
// records they read, and the expected visibility of each prefix computed straight from the grants.

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "gl/glm_data_file.h"
#include "gl/rls_cache_manager.h"
#include "gl/zv_settings.h"
#include "ledgcore/module_objects.h"
#include "platform/core/account_key.h"
#include "platform/core/app_context.h"
#include "platform/core/plugin_registry.h"
#include "platform/core/text.h"
#include "platform/security/record_security.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/operator_override.h"
#include "tests/support/temp_company.h"

namespace rlstest {

// Records read by the prefix cursors, by upper-cased key: by walks (first, next, GE, GT) and by
// exact fetches.
struct PrefixReads {
    std::map<std::string, int> walk;
    std::map<std::string, int> exact;
    int WalkTotal() const {
        int n = 0;
        for (const auto& [key, count] : walk) {
            n += count;
        }
        return n;
    }
    void Clear() {
        walk.clear();
        exact.clear();
    }
    // A key whose read answers 99 (the store could not be read), to test I/O failures.
    std::string failAt;
    // A key whose read throws, to test checks that cannot be made.
    std::string throwAt;
};

inline PrefixReads& prefix_reads() {
    static PrefixReads reads;
    return reads;
}

// Wraps one of the module's prefix cursors and counts what it reads.
class CountingPrefixCursor final : public glpoIPrefixCursor {
public:
    CountingPrefixCursor(int level)
        : m_number(static_cast<short>(glpoInterface::kPrefixACursor + level - 1)),
          m_root(ledgcore::new_prefix_cursor(level)) {
        void* out = nullptr;
        m_root->GetInterface(kvpoInterfaceID("GL", m_number), &out);
        m_inner = static_cast<glpoIPrefixCursor*>(out);
    }
    bool GetInterface(const kvpoInterfaceID& id, void** out) override {
        if (id == kvpoInterfaceID("KV", 1)) {
            *out = static_cast<kvpoIObject*>(this);
            return true;
        }
        if (id == kvpoInterfaceID("GL", m_number)) {
            *out = static_cast<glpoIPrefixCursor*>(this);
            return true;
        }
        *out = nullptr;
        return false;
    }
    void Release() override {
        m_root->Release();
        delete this;
    }
    kvioStatus::Status Open(kvAlpha key, const kvioDataFile* file) override {
        return m_inner->Open(key, file);
    }
    kvioStatus::Status FetchFirst(bool b) override { return Count(m_inner->FetchFirst(b), false); }
    kvioStatus::Status FetchNext(bool b) override { return Count(m_inner->FetchNext(b), false); }
    kvioStatus::Status FetchEQ(bool b) override { return Count(m_inner->FetchEQ(b), true); }
    kvioStatus::Status FetchGE(bool b) override { return Count(m_inner->FetchGE(b), false); }
    kvioStatus::Status FetchGT(bool b) override { return Count(m_inner->FetchGT(b), false); }
    kvAlpha GetPrefix() override { return m_inner->GetPrefix(); }
    kvAlpha GetDescription() override { return m_inner->GetDescription(); }
    kvAlpha GetAddress1() override { return m_inner->GetAddress1(); }
    kvAlpha GetAddress2() override { return m_inner->GetAddress2(); }
    kvAlpha GetCity() override { return m_inner->GetCity(); }
    kvAlpha GetState() override { return m_inner->GetState(); }
    kvAlpha GetZip() override { return m_inner->GetZip(); }
    void SetPrefix(const kvAlpha& prefix) override { m_inner->SetPrefix(prefix); }

private:
    kvioStatus::Status Count(kvioStatus::Status status, bool exact) {
        if (!prefix_reads().throwAt.empty() &&
            platform::equalsNoCase(m_inner->GetPrefix().Text(), prefix_reads().throwAt)) {
            throw std::runtime_error("prefix read failed");
        }
        if ((status == kvioStatus::OK || status == kvioStatus::REFUSED) && !prefix_reads().failAt.empty() &&
            platform::equalsNoCase(m_inner->GetPrefix().Text(), prefix_reads().failAt)) {
            return kvioStatus::IO_ERROR;
        }
        if (status == kvioStatus::OK || status == kvioStatus::REFUSED) {
            auto& map = exact ? prefix_reads().exact : prefix_reads().walk;
            ++map[platform::toUpper(m_inner->GetPrefix().Text())];
        }
        return status;
    }

    short m_number;
    kvpoIObject* m_root;
    glpoIPrefixCursor* m_inner = nullptr;
};

inline kvpoIObject* counting_a() {
    return static_cast<glpoIPrefixCursor*>(new CountingPrefixCursor(1));
}
inline kvpoIObject* counting_b() {
    return static_cast<glpoIPrefixCursor*>(new CountingPrefixCursor(2));
}
inline kvpoIObject* counting_c() {
    return static_cast<glpoIPrefixCursor*>(new CountingPrefixCursor(3));
}

inline void register_counting_module() {
    platform::PluginFunctionTable table = ledgcore::factory_table();
    for (auto& [name, function] : table) {
        if (name == ledgcore::kNewPrefixACursor) {
            function = reinterpret_cast<void*>(&counting_a);
        } else if (name == ledgcore::kNewPrefixBCursor) {
            function = reinterpret_cast<void*>(&counting_b);
        } else if (name == ledgcore::kNewPrefixCCursor) {
            function = reinterpret_cast<void*>(&counting_c);
        }
    }
    platform::xdll_register_module(ledgcore::kModuleName, std::move(table));
}

struct TestGrant {
    int def; // 1 A, 2 A+B, 3 A+B+C
    std::string from;
    std::string to;
};

// Whether a grant covers a six-character A+B+C key: its first 2 * def characters lie in the range
// (keys here are digits, so plain comparison is the key order).
inline bool expected_visible(const std::vector<TestGrant>& grants, const std::string& abc) {
    for (const TestGrant& g : grants) {
        const std::string part = platform::toUpper(abc.substr(0, 2 * static_cast<std::size_t>(g.def)));
        if ((g.from.empty() || part >= platform::toUpper(g.from)) &&
            (g.to.empty() || part <= platform::toUpper(g.to))) {
            return true;
        }
    }
    return false;
}

constexpr short kRunFileNumber = 7010;

// The company; `prefixes` are A+B+C keys of six digits, each made with its A and A+B parents and
// one account "<abc>1000".
class RlsCompany {
public:
    explicit RlsCompany(const std::vector<std::string>& prefixes, bool extendedErrorPage = true)
        : m_prefixes(prefixes), m_operator("alice") {
        register_counting_module();
        testsupport::LedgerBuilder b(m_company.folder());
        b.Key({2, 2, 2}, 4).Company(1);
        std::vector<std::string> made;
        auto add = [&](const std::string& a, const std::string& bb, const std::string& c) {
            const std::string key = a + bb + c;
            for (const std::string& m : made) {
                if (m == key) {
                    return;
                }
            }
            made.push_back(key);
            b.Prefix(a, bb, c, "Prefix " + key);
        };
        for (const std::string& p : prefixes) {
            add(p.substr(0, 2), "", "");
            add(p.substr(0, 2), p.substr(2, 2), "");
            add(p.substr(0, 2), p.substr(2, 2), p.substr(4, 2));
            b.Account(p.substr(0, 2), p.substr(2, 2), p.substr(4, 2), "1000", "", "Cash " + p, 1);
        }
        b.RecordSecurity(true).Operator("alice");
        b.Build();
        SetErrorPage(true, extendedErrorPage);
        m_glm = std::make_unique<GlmDataFile>(kRunFileNumber, kvioFile::ReadOnly, kvioFile::Shared);
        platform::record_security_flush();
        prefix_reads().Clear();
    }
    ~RlsCompany() {
        RLSCacheManager::Terminate();
        m_glm.reset();
        platform::xdll_unregister_module(ledgcore::kModuleName);
        platform::xk_use_definition(platform::AccountKeyDefinition{});
    }
    RlsCompany(const RlsCompany&) = delete;
    RlsCompany& operator=(const RlsCompany&) = delete;

    // Replaces alice's grants, in a rights store written again with the switch on.
    void SetGrants(const std::vector<TestGrant>& grants) {
        std::string error;
        ::remove(platform::rights_store_path(m_company.folder()).c_str());
        if (!platform::rls_set_enabled(m_company.folder(), platform::kGLMasterFileType, true, error) ||
            !platform::rls_add_operator(m_company.folder(), "alice", "Alice", false, error)) {
            throw std::runtime_error(error);
        }
        for (const TestGrant& g : grants) {
            if (!platform::rls_add_grant(m_company.folder(), "alice", g.def, g.from, g.to, error)) {
                throw std::runtime_error(error);
            }
        }
        m_grants = grants;
    }

    // The two settings of the error page (header record 2 of the GL master file).
    void SetErrorPage(bool print, bool detailed) {
        GlmDataFile glm(kRunFileNumber + 1, kvioFile::Update, kvioFile::Shared);
        zvSettings settings(glm);
        settings.Get(false);
        settings.SetPrintErrorPage(print);
        settings.SetPrintEnhancedErrorInfo(detailed);
        if (settings.Update() != kvioStatus::OK) {
            throw std::runtime_error("the error-page settings cannot be written");
        }
    }

    // Starts a run: the manager initialised on the company's GL master file.
    RLSCacheManager& StartRun() {
        RLSCacheManager* manager = GetCacheManager();
        manager->Initialize(m_glm.get());
        prefix_reads().Clear();
        prefix_reads().failAt.clear();
        prefix_reads().throwAt.clear();
        return *manager;
    }

    bool Visible(const std::string& abc) const { return expected_visible(m_grants, abc); }
    const std::vector<std::string>& Prefixes() const { return m_prefixes; }
    const std::string& Folder() const { return m_company.folder(); }
    GlmDataFile* Glm() const { return m_glm.get(); }

private:
    testsupport::TempCompany m_company;
    std::vector<std::string> m_prefixes;
    testsupport::ScopedOperator m_operator;
    std::vector<TestGrant> m_grants;
    std::unique_ptr<GlmDataFile> m_glm;
};

} // namespace rlstest
