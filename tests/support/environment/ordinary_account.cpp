// Linked into every test executable: runs the rights store's trust check as an ordinary account for
// the whole run (tests/support/operator_override.h says why).

#include <gtest/gtest.h>

#include "tests/support/operator_override.h"

namespace {

class OrdinaryAccount : public ::testing::Environment {
public:
    void SetUp() override { platform::overrideProcessAccountForTests(testsupport::ordinary_account()); }
};

const ::testing::Environment* const g_ordinaryAccount =
    ::testing::AddGlobalTestEnvironment(new OrdinaryAccount); // gtest owns it

} // namespace
