#pragma once
// Whether the program may believe the rights store. Operators and grants guard the ledger only
// while no operator can change them, so the store counts only when the account the process runs as
// can neither write it nor put another file in its place: it owns neither the file nor its folder,
// no group or other write bit lets it write the file, and no such bit lets it write the folder
// unless the folder has the sticky bit (which keeps others' files from being renamed or removed).
// The superuser can change any file, so a process running as root never trusts the store.
//
// Example: a store 0644 owned by the administrator in a folder 0755 owned by the administrator is
// trusted for the operator "alice"; the same store 0664 with alice in its group is not, nor is it
// when the folder is 0777 (alice could rename it away and put her own), while 01777 is trusted.

#include <string>
#include <sys/types.h>
#include <vector>

namespace platform {

// The account the process runs as: its effective user and every group it belongs to.
struct ProcessAccount {
    uid_t uid = 0;
    std::vector<gid_t> groups;
};

// What stat tells of a file or folder.
struct FileFacts {
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
};

// The account the process runs as (geteuid, getegid and getgroups).
ProcessAccount process_account();

// Why `account` could change or replace the store, or empty when it can do neither.
std::string rights_store_distrust(const ProcessAccount& account, const FileFacts& store,
                                  const FileFacts& folder);

// The same for the store at `path` and its folder as they are on disk, for the process's account;
// a store or folder that cannot be examined is not trusted either.
std::string rights_store_distrust_at(const std::string& path);

} // namespace platform
