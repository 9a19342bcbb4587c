// The recovery copy of unsaved work: the plain stage text of the whole chart plus what the text
// cannot carry exactly (the file the document came from, the end position and the header texts),
// kept in the user's state folder so that a crash or a closed window loses nothing.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "editor/editor_document.h"

namespace qxe {

inline constexpr const char* RecoveryFileName = "recovery.txt";
// A copy is some tens of kilobytes; anything far larger is not ours and is not read.
inline constexpr std::size_t RecoveryMaxBytes = 1024 * 1024;

struct RecoveryCopy {
    EditorDocument document;
    std::string filePath;  // empty for a document that was never saved nor loaded

    bool operator==(const RecoveryCopy&) const = default;
};

std::string RecoveryText(const RecoveryCopy& copy);
// Nothing when the text is damaged: the copy is then left alone, never half restored.
std::optional<RecoveryCopy> ReadRecoveryText(std::string_view text);

// "qxe/" in $XDG_STATE_HOME when that is an absolute path, else in $HOME/.local/state when HOME
// is; nothing without either. The arguments are the variables' values, null when unset.
std::optional<std::string> EditorStateFolder(const char* xdgStateHome, const char* home);

}  // namespace qxe
