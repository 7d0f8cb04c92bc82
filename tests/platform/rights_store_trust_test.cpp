/*
 * Checks the rule that decides whether a process account could tamper with a rights store.
 * rights_store_distrust gets the account plus owner, group and mode of the store and its folder as
 * plain values, so no real files or accounts are needed. It answers with an empty string for trust
 * and with a reason otherwise.
 */
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

#include "platform/security/rights_store_trust.h"

namespace {

using platform::FileFacts;
using platform::ProcessAccount;

// The operator alice (uid 1000, groups 1000 and 50) and the administrator (uid 2000, group 2000).
TEST(RightsStoreTrust, OwnerModeAndFolderDecide) {
    const ProcessAccount alice{1000, {1000, 50}};
    const FileFacts adminStore{2000, 2000, S_IFREG | 0644};
    const FileFacts adminFolder{2000, 2000, S_IFDIR | 0755};
    struct Case {
        const char* what;
        ProcessAccount account;
        FileFacts store;
        FileFacts folder;
        const char* distrust; // nullptr: trusted
    };
    // Rows differ from the first in one argument, so the expected reason points at one rule.
    // Ownership counts even at mode 0444, because an owner can change the mode. Group write
    // matters only for a member: alice is in group 50 but not in 60. With the sticky bit, 01777
    // lets others add files but not replace someone else's.
    const Case cases[] = {
        {"the administrator's store and folder", alice, adminStore, adminFolder, nullptr},
        {"running as root", {0, {0}}, adminStore, adminFolder, "the program runs as root"},
        {"alice owns the store, even read-only",
         alice,
         {1000, 2000, S_IFREG | 0444},
         adminFolder,
         "belongs to the account"},
        {"group-writable, alice in the group",
         alice,
         {2000, 50, S_IFREG | 0664},
         adminFolder,
         "may write it"},
        {"group-writable, alice not in the group", alice, {2000, 60, S_IFREG | 0664}, adminFolder, nullptr},
        {"writable by others", alice, {2000, 2000, S_IFREG | 0646}, adminFolder, "may write it"},
        {"alice owns the folder", alice, adminStore, {1000, 2000, S_IFDIR | 0555}, "its folder belongs"},
        {"folder group-writable, alice in the group",
         alice,
         adminStore,
         {2000, 50, S_IFDIR | 0775},
         "may write its folder"},
        {"folder group-writable, alice not in the group",
         alice,
         adminStore,
         {2000, 60, S_IFDIR | 0775},
         nullptr},
        {"folder writable by others",
         alice,
         adminStore,
         {2000, 2000, S_IFDIR | 0777},
         "may write its folder"},
        {"folder writable by others with the sticky bit",
         alice,
         adminStore,
         {2000, 2000, S_IFDIR | 01777},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string why = platform::rights_store_distrust(c.account, c.store, c.folder);
        if (c.distrust == nullptr) {
            EXPECT_EQ(why, "");
        } else {
            // Only a fragment is compared, which leaves the rest of the wording free.
            EXPECT_NE(why.find(c.distrust), std::string::npos) << why;
        }
    }
}

} // namespace
