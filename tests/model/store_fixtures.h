#pragma once

// Helpers for the tests of the shared stores: older-format option and font records built by hand,
// a second process for the sharing tests, and reading a file's bytes.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/model/record_bytes.h"
#include "tests/support/temp_company.h"

namespace store_fixtures {

using record_bytes::Builder;
using record_bytes::Bytes;

// The old-format print options fields without a frame (version 1, default values).
inline Builder& old_options_fields(Builder& b) {
    b.i32(1).str("(#)").i16(0);                     // version, sign mask, date format
    b.i16(1).i16(1).i16(1).i16(1);                  // footer, header, page number, repeat headings
    b.i16(0).i16(0).i16(0);                         // round to nearest, method, truncate zeros
    b.str("$").i16(1).str("*").i16(2).str("%");     // currency, position, ratio, places, percent
    b.i16(2).i16(0).i16(1).i8(',').i8('.').str(""); // places, units, commas, separator, decimal, zero
    return b;
}

// An old-format font record.
inline Builder& old_font(Builder& b) {
    b.prefix("IOFontClass").i32(1).i16(2).i16(3).str("Times");
    for (int w : {12, 12, 9, 0, 5, 0, 2}) {
        b.i16(w);
    }
    for (int w : {0xFF, 0, 0, 0, 0, 0, 0, 0}) {
        b.i16(w);
    }
    return b.suffix();
}

inline std::string as_text(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Runs `body` in a forked process and answers its exit code (-1 when it did not exit normally).
// The child inherits the current company and the message-box hook; it never returns into the test.
inline int in_child(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        int code = 99;
        try {
            code = body();
        } catch (...) {
        }
        ::_exit(code);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// A pair of pipes for stepping a child process: the parent waits for the child's signal, the child
// waits for the parent's.
class Handshake {
public:
    Handshake() {
        if (::pipe(m_toParent) != 0 || ::pipe(m_toChild) != 0) {
            ADD_FAILURE() << "pipe";
        }
    }
    ~Handshake() {
        for (int fd : {m_toParent[0], m_toParent[1], m_toChild[0], m_toChild[1]}) {
            ::close(fd);
        }
    }
    void tellParent() { signal(m_toParent[1]); }
    bool waitForChild() { return wait(m_toParent[0]); }
    void tellChild() { signal(m_toChild[1]); }
    bool waitForParent() { return wait(m_toChild[0]); }

private:
    static void signal(int fd) {
        const char c = 'x';
        [[maybe_unused]] const ssize_t n = ::write(fd, &c, 1);
    }
    static bool wait(int fd) {
        char c = 0;
        return ::read(fd, &c, 1) == 1;
    }
    int m_toParent[2] = {-1, -1};
    int m_toChild[2] = {-1, -1};
};

} // namespace store_fixtures
