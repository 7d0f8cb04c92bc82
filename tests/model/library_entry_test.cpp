#include "model/library_entry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "model/library_version.h"

namespace {

TEST(LibraryEntry, ShutdownEndsTheRegisteredManagerOncePerInit) {
    int ended = 0;
    zvcommon_set_shutdown_hook([&ended] { ++ended; });
    ASSERT_TRUE(zvcommon_library_init());
    zvcommon_library_shutdown();
    zvcommon_library_shutdown();
    EXPECT_EQ(ended, 1);

    ASSERT_TRUE(zvcommon_library_init());
    zvcommon_library_shutdown();
    EXPECT_EQ(ended, 2);

    zvcommon_set_shutdown_hook({});
    ASSERT_TRUE(zvcommon_library_init());
    zvcommon_library_shutdown();
    EXPECT_EQ(ended, 2);
}

// A buffer of 'x' bytes: what x_dll_version writes shows as the text up to the terminator, and
// every byte after the terminator must still be 'x'.
struct Buffer {
    char bytes[80];
    Buffer() { std::memset(bytes, 'x', sizeof bytes); }
    bool Untouched() const {
        return std::all_of(std::begin(bytes), std::end(bytes), [](char c) { return c == 'x'; });
    }
    std::string Text() const { return std::string(bytes, strnlen(bytes, sizeof bytes)); }
    bool UntouchedFrom(std::size_t from) const {
        return std::all_of(bytes + from, std::end(bytes), [](char c) { return c == 'x'; });
    }
};

TEST(LibraryEntry, VersionIsCopiedWithinTheGivenSizes) {
    const std::string description = zvcommon_module_description();
    ASSERT_GT(description.size(), 4u);
    ASSERT_LT(description.size(), 64u);
    ASSERT_STREQ(zvcommon_version(), "13.1.24");

    struct Case {
        int description_size;
        int version_size;
        std::string description;
        std::string version;
    };
    const Case cases[] = {
        {64, 16, description, "13.1.24"},
        {64, 8, description, "13.1.24"},      // exactly the text and its terminator
        {64, 7, description, "13.1.2"},       // one too small: cut and still terminated
        {5, 1, description.substr(0, 4), ""}, // room for the terminator only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.description_size << "/" << c.version_size);
        Buffer desc;
        Buffer ver;
        x_dll_version(desc.bytes, c.description_size, ver.bytes, c.version_size);
        EXPECT_EQ(desc.Text(), c.description);
        EXPECT_EQ(ver.Text(), c.version);
        EXPECT_TRUE(desc.UntouchedFrom(c.description.size() + 1));
        EXPECT_TRUE(ver.UntouchedFrom(c.version.size() + 1));
    }
}

TEST(LibraryEntry, VersionWithNoRoomWritesNothing) {
    // Sizes that a 16-bit caller could pass as negative are no room at all.
    for (int size : {0, -1, -32768}) {
        SCOPED_TRACE(size);
        Buffer desc;
        Buffer ver;
        x_dll_version(desc.bytes, size, ver.bytes, size);
        EXPECT_TRUE(desc.Untouched());
        EXPECT_TRUE(ver.Untouched());
    }
    x_dll_version(nullptr, 10, nullptr, 10);
}

TEST(LibraryEntry, UpgradeCallAnswersZero) {
    EXPECT_EQ(x_upgrade_dllcall(), 0);
}

} // namespace
