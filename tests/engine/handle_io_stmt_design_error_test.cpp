/*
 * Checks that handle_io_stmt_design_error turns a status and a file name into exactly one message
 * box with the right text. A hook takes the place of the box, records the request and answers OK,
 * so the test needs no user. A table pairs the statuses with their texts, and each row is checked
 * against the one request it caused.
 */
#include <gtest/gtest.h>

#include "engine/handle_io_stmt_design_error.h"
#include "platform/core/message_box.h"

namespace {

TEST(HandleIOStmtDesignError, EachStatusGivesItsMessage) {
    struct Case {
        short status;
        const char* text;
    };
    // The last three rows, 7, 0 and -1, share the text for statuses without a message of their
    // own; 7 sits in the gap between 6 and 8.
    const Case cases[] = {
        {1, "Unable to read statement design file BALANCE."},
        {2, "Unable to write statement design file BALANCE."},
        {3, "An exception occurred when writing the statement design file BALANCE."},
        {4, "An exception occurred when reading the statement design file BALANCE."},
        {5, "Your changes cannot be written because another process has changed the statement design file "
            "BALANCE."},
        {6, "Unable to write because another process is using the statement design file BALANCE."},
        {8, "An error occurred when closing the statement design file BALANCE."},
        {70, "A file corruption problem occurred in the statement design file BALANCE."},
        {7, "An unspecified error occurred with the statement design file BALANCE."},
        {0, "An unspecified error occurred with the statement design file BALANCE."},
        {-1, "An unspecified error occurred with the statement design file BALANCE."},
    };
    std::vector<platform::MessageBoxRequest> shown;
    const platform::MessageBoxAnswerer previous =
        platform::setMessageBoxHook([&](const platform::MessageBoxRequest& r) {
            shown.push_back(r);
            return IDOK;
        });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // Emptied for each row, so the size check counts the boxes of this call alone.
        shown.clear();
        handle_io_stmt_design_error(c.status, "BALANCE");
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, c.text);
        // The style packs icon and buttons into one value; each mask takes out one part.
        EXPECT_EQ(shown[0].style & MB_ICONMASK, MB_ICONEXCLAMATION);
        EXPECT_EQ(shown[0].style & MB_TYPEMASK, MB_OK);
    }
    platform::setMessageBoxHook(previous);
}

} // namespace
