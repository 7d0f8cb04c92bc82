#pragma once

#include <optional>
#include <string>

#include "platform/security/rights_store_trust.h"

namespace platform {
// Defined in the platform layer; declared only here, for tests.
void overrideOperatorLoginForTests(std::optional<std::string> login);
void overrideProcessAccountForTests(std::optional<ProcessAccount> account);
} // namespace platform

namespace testsupport {

// Makes platform::operatorLogin() answer `login` while it lives.
class ScopedOperator {
public:
    explicit ScopedOperator(std::string login) { platform::overrideOperatorLoginForTests(std::move(login)); }
    ~ScopedOperator() { platform::overrideOperatorLoginForTests(std::nullopt); }
    ScopedOperator(const ScopedOperator&) = delete;
    ScopedOperator& operator=(const ScopedOperator&) = delete;
};

// The account every test runs the rights store's trust check as, unless it says otherwise: an
// ordinary account (the "nobody" user) that owns none of the files the test writes, so that the
// rights a test writes count as an administrator's whether the tests run as root or not.
inline platform::ProcessAccount ordinary_account() {
    return {65534, {65534}};
}

// Makes the trust check take `account` for the process's account while it lives; the ordinary
// account again at the end.
class ScopedProcessAccount {
public:
    explicit ScopedProcessAccount(platform::ProcessAccount account) {
        platform::overrideProcessAccountForTests(std::move(account));
    }
    ~ScopedProcessAccount() { platform::overrideProcessAccountForTests(ordinary_account()); }
    ScopedProcessAccount(const ScopedProcessAccount&) = delete;
    ScopedProcessAccount& operator=(const ScopedProcessAccount&) = delete;
};

} // namespace testsupport
