#pragma once
// Small ledgers for the prefix rows of the Enter Prefixes dialog and for the Select Prefix dialog:
// the GL module registered in-process with its partner cursors and fiscal entities watched, a
// company with prefix levels of two characters named "Division", "Department" and "Location", and
// partners and fiscal entities as a test adds them.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gl/glm_data_file.h"
#include "ledgcore/module_objects.h"
#include "platform/core/account_key.h"
#include "platform/core/plugin_registry.h"
#include "platform/core/terminology.h"
#include "platform/ledgcore_api.h"
#include "platform/security/record_security.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/operator_override.h"
#include "tests/support/temp_company.h"

namespace prefixdlgtest {

// What the module's watched objects were asked: partner cursors made, fiscal entities opened (by
// key, "" for the company).
struct GlWatch {
    int partnerCursors = 0;
    std::vector<std::string> entityOpens;
    void Clear() {
        partnerCursors = 0;
        entityOpens.clear();
    }
};

inline GlWatch& gl_watch() {
    static GlWatch watch;
    return watch;
}

// The module's fiscal entity, recording every Open.
class WatchedEntity final : public glpoIFiscalEntity {
public:
    WatchedEntity() : m_root(ledgcore::new_fiscal_entity()) {
        void* out = nullptr;
        m_root->GetInterface(kvpoInterfaceID("GL", glpoInterface::kFiscalEntity), &out);
        m_inner = static_cast<glpoIFiscalEntity*>(out);
    }
    bool GetInterface(const kvpoInterfaceID& id, void** out) override {
        if (id == kvpoInterfaceID("KV", 1)) {
            *out = static_cast<kvpoIObject*>(this);
            return true;
        }
        if (id == kvpoInterfaceID("GL", glpoInterface::kFiscalEntity) ||
            id == kvpoInterfaceID("GL", glpoInterface::kFiscalEntityInfo)) {
            *out = static_cast<glpoIFiscalEntity*>(this);
            return true;
        }
        *out = nullptr;
        return false;
    }
    void Release() override {
        m_root->Release();
        delete this;
    }
    bool Open(unsigned short fileNumber, const std::string& key, int reserved) override {
        gl_watch().entityOpens.push_back(key);
        return m_inner->Open(fileNumber, key, reserved);
    }
    short GetPeriodOfDate(const kvDate& date, kvDate& end) override {
        return m_inner->GetPeriodOfDate(date, end);
    }
    bool GetFiscalYearEnd(const kvDate& date, kvDate& out) override {
        return m_inner->GetFiscalYearEnd(date, out);
    }
    bool GetFiscalYearBegin(const kvDate& date, kvDate& out) override {
        return m_inner->GetFiscalYearBegin(date, out);
    }
    kvDate GetPeriodEndDate() override { return m_inner->GetPeriodEndDate(); }
    kvDate GetFiscalYearDate() override { return m_inner->GetFiscalYearDate(); }
    unsigned short GetLevel() override { return m_inner->GetLevel(); }
    short HasPeriod13() override { return m_inner->HasPeriod13(); }
    bool ShiftPeriodEndDate(const kvDate& end, short n, kvDate& out) override {
        return m_inner->ShiftPeriodEndDate(end, n, out);
    }
    std::string GetFederalID() override { return m_inner->GetFederalID(); }
    std::string GetOtherID() override { return m_inner->GetOtherID(); }
    unsigned short GetPartnerCount() override { return m_inner->GetPartnerCount(); }
    bool GetPartnerShare(unsigned short index, long& partner, double& share, std::string& text) override {
        return m_inner->GetPartnerShare(index, partner, share, text);
    }

private:
    kvpoIObject* m_root;
    glpoIFiscalEntity* m_inner = nullptr;
};

inline kvpoIObject* watched_entity() {
    return static_cast<glpoIFiscalEntity*>(new WatchedEntity());
}

inline kvpoIObject* watched_partner_cursor() {
    ++gl_watch().partnerCursors;
    return ledgcore::new_partner_cursor();
}

// The module with its partner cursors and fiscal entities watched; without fiscal entities at all
// when `entities` is false.
inline void register_watched_module(bool entities) {
    platform::PluginFunctionTable table;
    for (auto [name, function] : ledgcore::factory_table()) {
        if (name == ledgcore::kNewFiscalEntity) {
            if (!entities) {
                continue;
            }
            function = reinterpret_cast<void*>(&watched_entity);
        } else if (name == ledgcore::kNewPartnerCursor) {
            function = reinterpret_cast<void*>(&watched_partner_cursor);
        }
        table.emplace_back(name, function);
    }
    platform::xdll_register_module(ledgcore::kModuleName, std::move(table));
}

constexpr short kFileNumber = 7060;

struct LedgerSpec {
    int levels = 2;
    // Unformatted keys of the deepest level (2 characters a level), each added with its parents,
    // described as "Desc " and the key, and with one account.
    std::vector<std::string> prefixes;
    int fiscalLevel = 1; // 1 the company is the one fiscal entity
    std::function<void(testsupport::LedgerBuilder&)> more;
    bool entities = true;
    // Record security on, with operator "alice" signed on and given these grants (definition 1 A,
    // 2 A and B, 3 A, B and C; from and to), when not empty.
    struct Grant {
        int definition;
        std::string from;
        std::string to;
    };
    std::vector<Grant> grants;
};

class PrefixDlgLedger {
public:
    explicit PrefixDlgLedger(const LedgerSpec& spec) {
        register_watched_module(spec.entities);
        testsupport::LedgerBuilder b(m_company.folder());
        const int levels = spec.levels;
        b.Key({levels >= 1 ? 2 : 0, levels >= 2 ? 2 : 0, levels >= 3 ? 2 : 0}, 4).Company(spec.fiscalLevel);
        std::vector<std::string> made;
        for (const std::string& p : spec.prefixes) {
            for (std::size_t n = 2; n <= p.size(); n += 2) {
                const std::string key = p.substr(0, n);
                bool seen = false;
                for (const std::string& m : made) {
                    seen = seen || m == key;
                }
                if (seen) {
                    continue;
                }
                made.push_back(key);
                b.Prefix(key.substr(0, 2), n >= 4 ? key.substr(2, 2) : "", n >= 6 ? key.substr(4, 2) : "",
                         "Desc " + key);
            }
            b.Account(p.substr(0, 2), levels >= 2 ? p.substr(2, 2) : "", levels >= 3 ? p.substr(4, 2) : "",
                      "1000", "", "Cash " + p, 1);
        }
        if (spec.more) {
            spec.more(b);
        }
        if (!spec.grants.empty()) {
            m_operator = std::make_unique<testsupport::ScopedOperator>("alice");
            b.RecordSecurity(true).Operator("alice");
            for (const LedgerSpec::Grant& g : spec.grants) {
                b.Grant("alice", g.definition, g.from, g.to);
            }
        }
        b.Build();
        platform::record_security_flush();
        m_glm = std::make_unique<GlmDataFile>(kFileNumber, kvioFile::ReadOnly, kvioFile::Shared);
        platform::setTermText("<9.1>", "Division");
        platform::setTermText("<9.9>", "Department");
        platform::setTermText("<9.10>", "Location");
        gl_watch().Clear();
    }
    ~PrefixDlgLedger() {
        m_glm.reset();
        platform::clearTermTexts();
        platform::xdll_unregister_module(ledgcore::kModuleName);
        platform::xk_use_definition(platform::AccountKeyDefinition{});
    }
    PrefixDlgLedger(const PrefixDlgLedger&) = delete;
    PrefixDlgLedger& operator=(const PrefixDlgLedger&) = delete;

    GlmDataFile* Glm() const { return m_glm.get(); }
    const std::string& Folder() const { return m_company.folder(); }

private:
    testsupport::TempCompany m_company;
    std::unique_ptr<testsupport::ScopedOperator> m_operator;
    std::unique_ptr<GlmDataFile> m_glm;
};

} // namespace prefixdlgtest
