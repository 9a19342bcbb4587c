// Whole-file reads and replacing writes, so that no file in a folder can hang, crash or swamp a
// program and a failed save never damages a file. Used by both programs for stage files (the
// editor's save and load, the game's scan and load, the replay tool), "setting.dat", and the
// game's checks before it hands a music or picture file to a library.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "stage/result.h"

namespace stage {

// A real stage is a few tens of kilobytes (2001 positions, 2001 BPM pairs, nine texts; twice
// that scrambled). Anything far beyond is no stage, and reading it whole would only cost time
// and memory.
inline constexpr std::size_t StageFileMaxBytes = 4 * 1024 * 1024;

enum class WriteStatus { Written, Failed };

// Writes `bytes` to a new file in the folder of `path` and renames it over `path`, so that a
// failed write never leaves a damaged or half-written file under the final name. A symbolic link
// is followed and its target replaced; an existing file keeps its permission bits. On failure
// errno tells why.
WriteStatus WriteFileReplacing(const std::string& path, std::string_view bytes);

// The operating system's words for an error number (errno after a failed call above), as a
// message to the user names the reason.
std::string SystemReason(int errorNumber);

enum class ReadFailure {
    CannotOpen,      // missing, unreadable, or a read error
    NotRegularFile,  // a folder, a named pipe, a device or a socket
    TooLarge,        // more than the caller's bound
};

// The whole content of a regular file of at most maxBytes bytes. Never blocks on a named pipe or
// a device: anything but a regular file is refused before a byte is read.
Result<std::string, ReadFailure> ReadWholeFile(const std::string& path, std::size_t maxBytes);

// Whether `path` (after symbolic links) is a regular file that can be opened for reading, asked
// without blocking; for the files the game hands to its sound and picture libraries by name.
bool IsReadableRegularFile(const std::string& path);

// For modules that open a file their own way (own_files): the whole content of an opened file
// descriptor, refused unless it is a regular file of at most maxBytes; and all of `bytes` written
// to one (false with errno on failure). Neither closes the descriptor.
Result<std::string, ReadFailure> ReadOpenedFile(int fd, std::size_t maxBytes);
bool WriteAllBytes(int fd, std::string_view bytes);

}  // namespace stage
