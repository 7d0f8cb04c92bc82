/*
 * Writes operators, grants and the record security switch into the builder's folder through the
 * platform's rls calls, and turns a refusal into an exception so that a chain of builder calls
 * stops there.
 */
#include "tests/support/ledger_builder.h"

#include "platform/security/record_security.h"

#include <stdexcept>

namespace testsupport {

namespace {
// The callers fill error within the same argument list. Binding it by reference lets the text be
// read here whichever argument was evaluated first.
void check(bool ok, const std::string& error) {
    if (!ok) {
        throw std::runtime_error("test rights refused: " + error);
    }
}
} // namespace

LedgerBuilder& LedgerBuilder::Operator(const std::string& login, bool privileged) {
    std::string error;
    check(platform::rls_add_operator(m_folder, login, login, privileged, error), error);
    return *this;
}

LedgerBuilder& LedgerBuilder::Grant(const std::string& login, int definition, const std::string& from,
                                    const std::string& to) {
    std::string error;
    check(platform::rls_add_grant(m_folder, login, definition, from, to, error), error);
    return *this;
}

LedgerBuilder& LedgerBuilder::RecordSecurity(bool on) {
    std::string error;
    check(platform::rls_set_enabled(m_folder, platform::kGLMasterFileType, on, error), error);
    return *this;
}

} // namespace testsupport
