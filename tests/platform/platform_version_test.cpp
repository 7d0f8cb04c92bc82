/*
 * Pins the version text, so a version change must be made here too.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/platform_version.h"

TEST(PlatformVersion, MatchesProgramVersion) {
    EXPECT_EQ(std::string(platform::version()), "13.1.24");
}
