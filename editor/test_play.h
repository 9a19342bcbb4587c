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
    // The path as the list keeps it: with every symbolic link of its folders resolved, so that
    // the clean-up at a later start can reach it without following one. Empty: path itself.
    std::string listedPath;
};

// The list of test plays is a few paths; anything far larger is not ours and is not read.
inline constexpr std::size_t TestPlayListMaxBytes = 256 * 1024;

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
// Removes every listed file that is still there and then the list. Whatever the list holds, a
// file is removed only when its name has exactly the form this module makes, it is a regular
// file of this user's, and no symbolic link lies on its path; its private folder only when that
// too has exactly the form made here and is empty.
void RemoveStaleTestPlayFiles(const std::string& stateFolder);

// The game's play modes a test play starts in: AUTO plays every note, to watch a section.
enum class TestPlayMode { Normal, Auto };

// Whether a file name has exactly the form of a temporary stage: TestPlayFilePrefix, six
// letters or digits, ".sdt".
bool IsTestPlayFileName(const std::string& name);

// The game's arguments for a test play of `file` from `position`, one list item each.
std::vector<std::string> TestPlayArguments(const std::string& file, int position,
                                           TestPlayMode mode);
// The same for a written test play of the document in documentFolder: when the file had to go to
// a private folder, the game is told to take the music and pictures from the document's folder.
std::vector<std::string> TestPlayArguments(const TestPlayFile& file,
                                           const std::string& documentFolder, int position,
                                           TestPlayMode mode);

enum class GameInstance { NotRunning, Running };

// Whether a game holds its instance lock now.
GameInstance RunningGame(const std::string& gameName);

// The folder for temporary files ending in "/": $TMPDIR when it is an absolute path, else /tmp/.
std::string TemporaryFolder(const char* tmpdir);

}  // namespace qxe
