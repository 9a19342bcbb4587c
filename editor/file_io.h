// Whole-file reads and replacing writes for the editor's stage files.
// Used by ModProgram's save and load.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qxe {

enum class WriteStatus { Written, Failed };

// Writes `bytes` to a new file beside `path` and renames it over `path`, so that a failed write
// never leaves a damaged or half-written file under the final name.
WriteStatus WriteFileReplacing(const std::string& path, std::string_view bytes);

// The whole content of a regular file, or nothing when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::string& path);

}  // namespace qxe
