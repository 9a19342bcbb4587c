// Files of another user, for the tests of what the programs refuse to use or write through.
// Only root can give a file away; as an ordinary user those tests skip.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <filesystem>

// The conventional "nobody": a user that owns nothing of the tester's.
inline constexpr uid_t OtherUserId = 65534;

// Gives `path` itself (a symbolic link, not its target) to OtherUserId; false when this process
// cannot.
inline bool GiveToOtherUser(const std::filesystem::path& path) {
    return ::geteuid() == 0 && ::lchown(path.c_str(), OtherUserId, OtherUserId) == 0;
}
