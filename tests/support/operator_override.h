#pragma once

#include <optional>
#include <string>

namespace platform {
// Defined in the platform layer; declared only here, for tests.
void overrideOperatorLoginForTests(std::optional<std::string> login);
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

} // namespace testsupport
