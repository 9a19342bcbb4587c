// Test play: the chart under edit written as it is to a temporary stage file beside its media,
// the game started on that file from a chosen position, and the file removed when the game has
// ended, or, when the editor did not see it end, at the editor's next start. Free of Qt; the
// session's F5 command uses it, the host watches the game.
#pragma once

#include <string>
#include <vector>

#include "stage/result.h"

namespace qxe {

// The temporary stage's name begins with this (the rest is random, then ".sdt"); its private
// folder, when the document has no folder of its own, with TestPlayFolderPrefix.
inline constexpr const char* TestPlayFilePrefix = ".qxe-testplay-";
inline constexpr const char* TestPlayFolderPrefix = "qxe-testplay-";
// The list of temporary stages not yet removed, in the editor's state folder.
inline constexpr const char* TestPlayListName = "test-plays";

struct TestPlayFile {
    std::string path;
    std::string privateFolder;  // the folder made for it, empty when it lies beside the document
};

// Writes `bytes` to a new file of its own (never an existing one) in documentFolder, or, when
// that is empty or cannot take the file, in a new private folder inside tempFolder. The error
// is the system's reason.
stage::Result<TestPlayFile, std::string> WriteTestPlayFile(const std::string& documentFolder,
                                                           const std::string& tempFolder,
                                                           const std::string& bytes);

// Removes the file and its private folder; what is already gone is no error.
void RemoveTestPlayFile(const TestPlayFile& file);

// The list of temporary stages kept in stateFolder (ending in "/", or empty for none): a file is
// put on it before the game starts and taken off once removed.
void RememberTestPlayFile(const std::string& stateFolder, const TestPlayFile& file);
void ForgetTestPlayFile(const std::string& stateFolder, const TestPlayFile& file);
// Removes every listed file that is still there and then the list. Only names that this module
// makes are touched, whatever the list holds.
void RemoveStaleTestPlayFiles(const std::string& stateFolder);

// The game's play modes a test play starts in: AUTO plays every note, to watch a section.
enum class TestPlayMode { Normal, Auto };

// The game's arguments for a test play of `file` from `position`, one list item each.
std::vector<std::string> TestPlayArguments(const std::string& file, int position,
                                           TestPlayMode mode);

enum class GameInstance { NotRunning, Running };

// Whether a game holds its instance lock now.
GameInstance RunningGame(const std::string& gameName);

// The folder for temporary files ending in "/": $TMPDIR when it is an absolute path, else /tmp/.
std::string TemporaryFolder(const char* tmpdir);

}  // namespace qxe
