// The folders and files the programs keep for themselves, made so that nobody else can turn them
// into writes elsewhere: the runtime folder (locks, the click track), the editor's state folder
// (recovery copy, list of test plays) and the configuration and data folders. Used by both
// programs' start-up, the game's calibration, preferences and records, the editor's recovery copy
// and test plays.
//
// Rules: a folder of the programs' own is made with mode 0700, and an existing one is used only
// when it is a real folder (not a symbolic link) owned by this user. A file the programs generate
// is never written through a symbolic link: it is made under a fresh name (O_EXCL, O_NOFOLLOW)
// and renamed over the final name, which replaces a link there, not its target. A file that holds
// the player's choices may be a link the player made, but only inside folders the player owns.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "stage/file_io.h"
#include "stage/result.h"

namespace stage {

// Makes `folder` (and each missing folder above it) with mode 0700, or checks an existing one:
// it must be a real folder owned by this user; group and other rights on it are taken away.
// The error is an errno value (EPERM for a folder of someone else's or a symbolic link).
Result<std::monostate, int> PrepareOwnFolder(const std::string& folder);

// Writes a file the program generates for itself: the folder of `path` is prepared as above,
// the bytes go to a new file of mode 0600 beside it and that is renamed over `path`. On failure
// errno tells why.
WriteStatus WriteOwnFile(const std::string& path, std::string_view bytes);

// Reads a file the program generated for itself, at most maxBytes: a symbolic link at `path`, a
// named pipe, a device or a file in a folder of someone else's is refused (NotRegularFile)
// without blocking.
Result<std::string, ReadFailure> ReadOwnFile(const std::string& path, std::size_t maxBytes);

// Opens (creating it with mode 0600, never through a symbolic link) a file the program keeps open
// in its own folder, such as a lock; -1 with errno when it cannot, or when the name holds anything
// but a regular file of this user's.
int OpenOwnFile(const std::string& path);

// Replaces a file that holds the player's choices ("setting.dat", "preferences.ini") with
// `bytes`, keeping its permission bits. A symbolic link is followed only when this user made it
// and it lies in a folder of this user's; the file itself must lie in a folder of this user's;
// a file the player made read-only is never replaced. The error is a reason for the player.
Result<std::monostate, std::string> WriteChoiceFile(const std::string& path,
                                                    std::string_view bytes);

}  // namespace stage
