#pragma once
// Small ledgers for the prefix-group expansion: the GL module registered in-process, a company
// whose prefixes are given as unformatted keys of two characters a level, and text forms of the
// statements an expansion yields.

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gl/glm_data_file.h"
#include "gl/stmt_prefix_info.h"
#include "ledgcore/module_objects.h"
#include "platform/core/account_key.h"
#include "platform/core/plugin_registry.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/temp_company.h"

namespace prefixtest {

constexpr short kFileNumber = 7050;

class PrefixLedger {
public:
    // `levels` prefix levels of two characters; `prefixes` are keys of 2 * level characters, each
    // added with its parents and one account; `more` adds entities, partners and shares.
    PrefixLedger(int levels, const std::vector<std::string>& prefixes, int fiscal_level = 1,
                 const std::function<void(testsupport::LedgerBuilder&)>& more = {}) {
        platform::xdll_register_module(ledgcore::kModuleName, ledgcore::factory_table());
        testsupport::LedgerBuilder b(m_company.folder());
        b.Key({levels >= 1 ? 2 : 0, levels >= 2 ? 2 : 0, levels >= 3 ? 2 : 0}, 4).Company(fiscal_level);
        std::vector<std::string> made;
        for (const std::string& p : prefixes) {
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
                b.Prefix(key.substr(0, 2), n >= 4 ? key.substr(2, 2) : "", n >= 6 ? key.substr(4, 2) : "");
            }
            if (static_cast<int>(p.size()) == 2 * levels) {
                b.Account(p.substr(0, 2), levels >= 2 ? p.substr(2, 2) : "",
                          levels >= 3 ? p.substr(4, 2) : "", "1000", "", "Cash " + p, 1);
            }
        }
        if (more) {
            more(b);
        }
        b.Build();
        m_glm = std::make_unique<GlmDataFile>(kFileNumber, kvioFile::ReadOnly, kvioFile::Shared);
    }
    ~PrefixLedger() {
        m_glm.reset();
        platform::xdll_unregister_module(ledgcore::kModuleName);
        platform::xk_use_definition(platform::AccountKeyDefinition{});
    }
    PrefixLedger(const PrefixLedger&) = delete;
    PrefixLedger& operator=(const PrefixLedger&) = delete;

    GlmDataFile* Glm() const { return m_glm.get(); }
    const std::string& Folder() const { return m_company.folder(); }

private:
    testsupport::TempCompany m_company;
    std::unique_ptr<GlmDataFile> m_glm;
};

// "A.B.C" of a row, with "@partners:share" when it carries a share and "!v" when its verdict is
// not 4.
inline std::string row_text(const PrefixPartner& row) {
    std::ostringstream out;
    out << row.m_prefix_a << '.' << row.m_prefix_b << '.' << row.m_prefix_c;
    if (row.m_share != 0 || !row.m_partners.empty()) {
        out << '@';
        bool first = true;
        for (std::int32_t p : row.m_partners) {
            out << (first ? "" : ",") << p;
            first = false;
        }
        out << ':' << row.m_share;
    }
    if (row.m_authorisation != 4) {
        out << '!' << row.m_authorisation;
    }
    return out.str();
}

// One text per statement: its rows joined by "|", "-" in front when it is not fully authorised.
inline std::vector<std::string> statements_text(const StmtPrefixInfoList& list) {
    std::vector<std::string> out;
    for (const auto& s : list) {
        std::string text = s->fully_authorised ? "" : "-";
        bool first = true;
        for (const auto& row : s->rows) {
            text += (first ? "" : "|") + row_text(*row);
            first = false;
        }
        out.push_back(text);
    }
    return out;
}

} // namespace prefixtest
