#pragma once

#include <string>
#include <string_view>

// The exceptions of the record stream and the file readers. The reason (`why`) names the field or
// action that failed, with the position of every enclosing list appended as the failure leaves it;
// the message is a line for the command log and stays empty for the stream's own failures.
// Thrown by value and caught by reference: a handler for ZVException& also catches the two kinds.
class ZVException {
public:
    ZVException(std::string why, std::string message)
        : m_why(std::move(why)), m_message(std::move(message)) {}
    explicit ZVException(const char* why) : m_why(why ? why : "") {}
    explicit ZVException(std::string_view why) : m_why(why) {}
    ZVException(const ZVException&) = default;
    ZVException& operator=(const ZVException&) = default;

    const std::string& why() const { return m_why; }
    const std::string& message() const { return m_message; }

    // Lists append their position suffix as the failure passes through them.
    void AppendToWhy(std::string_view suffix) { m_why.append(suffix); }

    // Writes the message to the log of the running command; an empty message writes nothing.
    void LogMessage(unsigned short commandId) const;

private:
    std::string m_why;
    std::string m_message;
};

// A field that could not be read or written in full, or a read value that was refused.
class ZVIOException : public ZVException {
public:
    using ZVException::ZVException;
};

// Memory for a field, a list item or a record could not be had.
class ZVMemoryException : public ZVException {
public:
    using ZVException::ZVException;
};
