// The recovery copy of unsaved work: the plain stage text of the whole chart plus what the text
// cannot carry exactly (the file the document came from, the end position and the header texts),
// kept in the user's state folder so that a crash or a closed window loses nothing.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "editor/editor_document.h"
#include "stage/file_io.h"
#include "stage/user_folders.h"

namespace qxe {

inline constexpr const char* RecoveryFileName = "recovery.txt";
// The largest copy the editor can write: the header texts appear twice (in the stage line and
// in their records), and a loaded stage file of stage::StageFileMaxBytes can be nearly all text,
// each CP932 byte at most three bytes of UTF-8 (a half-width kana, or U+FFFD for a bad byte);
// typed in, eight full text boxes of 32767 characters make about 1.6 MB. The chart, the BPM
// pairs and the file's path add well under 1 MB. Anything larger is not ours and is not read.
inline constexpr std::size_t RecoveryMaxBytes = 2 * 3 * stage::StageFileMaxBytes + 1024 * 1024;

struct RecoveryCopy {
    EditorDocument document;
    std::string filePath;  // empty for a document that was never saved nor loaded

    bool operator==(const RecoveryCopy&) const = default;
};

// Why a file at the recovery copy's place cannot be restored.
enum class RecoveryRefusal {
    TooLarge,    // over RecoveryMaxBytes
    NotAFile,    // a folder, a symbolic link, a pipe or a device
    Unreadable,  // the system refuses to read it
    Damaged,     // no copy the editor wrote
};

// A copy that was found but cannot be restored: it is moved aside within its folder, never
// dropped or replaced, so that the user can look at it.
struct RefusedRecovery {
    RecoveryRefusal why = RecoveryRefusal::Damaged;
    std::string keptAs;  // where it now is: the new name, or its own when it could not be moved
};

// What the editor's start finds at `path`: nothing, a copy to offer, or a refused one.
using FoundRecovery = std::variant<std::monostate, RecoveryCopy, RefusedRecovery>;
FoundRecovery FindRecoveryCopy(const std::string& path);

// The warning that tells the user about a refused copy.
std::string RefusedRecoveryMessage(const RefusedRecovery& refused);

std::string RecoveryText(const RecoveryCopy& copy);
// Nothing when the text is damaged: the copy is then left alone, never half restored.
std::optional<RecoveryCopy> ReadRecoveryText(std::string_view text);

// "qxe/" in the user's state folder (stage::UserFolder::State); nothing without one.
std::optional<std::string> EditorStateFolder(const stage::UserVariables& variables);

}  // namespace qxe
