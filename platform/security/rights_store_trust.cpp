/*
 * Judges from file modes and ownership whether the process could alter the rights store or swap
 * another file into its place. The answer is a reason in words, and an empty string means that
 * none was found. rights_store_distrust_at gathers the facts of the file and then of its folder,
 * gives up at the first that fails, and passes them with process_account() to
 * rights_store_distrust, which touches no disk itself. An account set through the test entry point
 * stands in for the real one.
 */
#include "platform/security/rights_store_trust.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/file_names.h"

namespace platform {

namespace {

// Guards g_testAccount, which the test entry point writes and process_account reads.
std::mutex g_mutex;
std::optional<ProcessAccount> g_testAccount;

bool in_group(const ProcessAccount& account, gid_t group) {
    return std::find(account.groups.begin(), account.groups.end(), group) != account.groups.end();
}

// Whether the mode's group or other write bit lets `account` (which does not own it) write.
bool writable_by_bits(const ProcessAccount& account, const FileFacts& facts) {
    // The "other" bit counts even for a member of the file's group, whom the system would judge by
    // the group bits, so mode 0602 errs towards writable.
    if ((facts.mode & S_IWOTH) != 0) {
        return true;
    }
    return (facts.mode & S_IWGRP) != 0 && in_group(account, facts.group);
}

std::optional<FileFacts> facts_of(const std::string& path, std::string& why) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        why = path + " cannot be examined: " + std::strerror(errno);
        return std::nullopt;
    }
    return FileFacts{st.st_uid, st.st_gid, st.st_mode};
}

} // namespace

// Tests stand in another account through this entry point. Its only declaration is in the test
// support library (tests/support/operator_override.h), so the program has no way to reach it.
void overrideProcessAccountForTests(std::optional<ProcessAccount> account) {
    std::lock_guard lock(g_mutex);
    g_testAccount = std::move(account);
}

ProcessAccount process_account() {
    {
        std::lock_guard lock(g_mutex);
        if (g_testAccount) {
            return *g_testAccount;
        }
    }
    ProcessAccount account;
    account.uid = ::geteuid();
    // POSIX leaves open whether getgroups lists the effective group, so it is added here; a
    // duplicate does no harm because in_group only searches.
    account.groups.push_back(::getegid());
    // A size of 0 asks for the number of groups only; the second call fills the list, and its own
    // result bounds what is copied.
    const int count = ::getgroups(0, nullptr);
    if (count > 0) {
        std::vector<gid_t> more(static_cast<std::size_t>(count));
        const int got = ::getgroups(count, more.data());
        if (got > 0) {
            account.groups.insert(account.groups.end(), more.begin(), more.begin() + got);
        }
    }
    return account;
}

std::string rights_store_distrust(const ProcessAccount& account, const FileFacts& store,
                                  const FileFacts& folder) {
    if (account.uid == 0) {
        return "the program runs as root, which can change any file";
    }
    // Ownership counts whatever the mode says: the owner of a 0444 file can still chmod it.
    if (store.owner == account.uid) {
        return "it belongs to the account the program runs as";
    }
    if (writable_by_bits(account, store)) {
        return "the account the program runs as may write it";
    }
    if (folder.owner == account.uid) {
        return "its folder belongs to the account the program runs as, which could replace it";
    }
    // In a sticky folder only the owner of the file or of the folder, or root, may rename or
    // remove a file. The checks above have already ruled those out for this account, so the order
    // matters.
    if (writable_by_bits(account, folder) && (folder.mode & S_ISVTX) == 0) {
        return "the account the program runs as may write its folder, which has no sticky bit, and "
               "could replace it";
    }
    return {};
}

std::string rights_store_distrust_at(const std::string& path) {
    std::string why;
    const std::optional<FileFacts> store = facts_of(path, why);
    if (!store) {
        return why;
    }
    if (!S_ISREG(store->mode)) {
        return "it is not a plain file";
    }
    const std::optional<FileFacts> folder = facts_of(folderOf(path), why);
    if (!folder) {
        return why;
    }
    return rights_store_distrust(process_account(), *store, *folder);
}

} // namespace platform
