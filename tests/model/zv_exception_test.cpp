/*
 * Checks when LogMessage writes a line to the command log, and that an exception caught by its
 * base class keeps its type and its appended text when rethrown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/zv_exception.h"
#include "platform/core/command_log.h"

namespace {

class ZVExceptionLog : public testing::Test {
protected:
    void SetUp() override {
        platform::setLogSink([this](const platform::LogEntry& entry) { m_lines.push_back(entry); });
    }
    // The sink holds the fixture's this pointer, so it is replaced before the fixture is
    // destroyed.
    void TearDown() override { platform::setLogSink({}); }
    std::vector<platform::LogEntry> m_lines;
};

TEST_F(ZVExceptionLog, MessageGoesToTheCommandLogOnlyWhenThereIsOne) {
    const ZVIOException with_message("file signature", "Design ACME.ZVD could not be read");
    with_message.LogMessage(42);
    ASSERT_EQ(m_lines.size(), 1u);
    EXPECT_EQ(m_lines[0].commandId, 42);
    EXPECT_EQ(m_lines[0].text, "Design ACME.ZVD could not be read");

    ZVMemoryException("column def title").LogMessage(42);
    EXPECT_EQ(m_lines.size(), 1u);
}

TEST(ZVException, CopiesKeepTheKindWhenRethrown) {
    try {
        try {
            throw ZVMemoryException("text chunk text string");
        } catch (ZVException& e) {
            // The catch is by reference and the bare throw passes on the same object, so the outer
            // handler sees the added text.
            e.AppendToWhy(", instruction 2");
            throw;
        }
    } catch (const ZVIOException&) {
        ADD_FAILURE() << "caught as the wrong kind";
    } catch (const ZVMemoryException& e) {
        EXPECT_EQ(e.why(), "text chunk text string, instruction 2");
        EXPECT_EQ(e.message(), "");
    }
}

} // namespace
