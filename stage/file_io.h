// Whole-file reads and replacing writes, so that a failed save never damages a file.
// Used for stage files (the editor's save and load, the game's scan) and "setting.dat".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace stage {

enum class WriteStatus { Written, Failed };

// Writes `bytes` to a new file beside `path` and renames it over `path`, so that a failed write
// never leaves a damaged or half-written file under the final name. On failure errno tells why.
WriteStatus WriteFileReplacing(const std::string& path, std::string_view bytes);

// The operating system's words for an error number (errno after a failed call above), as a
// message to the user names the reason.
std::string SystemReason(int errorNumber);

// The whole content of a regular file, or nothing when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::string& path);

}  // namespace stage
