#pragma once
// The outcome of a change to the ledger that can be refused: ok, or the reason it was refused,
// written for the person who asked for the change.

#include <string>
#include <utility>

namespace ledgcore {

class [[nodiscard]] Result {
public:
    static Result Ok() { return Result(); }
    static Result Fail(std::string reason) {
        Result r;
        r.m_ok = false;
        r.m_error = std::move(reason);
        return r;
    }

    bool ok() const { return m_ok; }
    explicit operator bool() const { return m_ok; }
    // Why it was refused; empty when ok.
    const std::string& error() const { return m_error; }

private:
    Result() = default;
    bool m_ok = true;
    std::string m_error;
};

} // namespace ledgcore
