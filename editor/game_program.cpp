// SPDX-License-Identifier: MIT
#include "editor/game_program.h"

#include <unistd.h>

#include <algorithm>

#include "stage/file_io.h"
#include "stage/install_places.h"

namespace qxe {
namespace {

// Keeps only absolute folders, each once in first-seen order and ending in "/", so "/usr/bin" and
// "/usr/bin/" count as one; an empty or relative entry is dropped.
void AddFolder(std::vector<std::string>& folders, std::string folder) {
    if (folder.empty() || folder.front() != '/') {
        return;
    }
    if (folder.back() != '/') {
        folder += '/';
    }
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
        folders.push_back(std::move(folder));
    }
}

}  // namespace

std::vector<std::string> OtherGameFolders(const std::string& programFolder,
                                          const char* pathVariable) {
    std::vector<std::string> folders;
    const std::vector<std::string> installed = stage::GameProgramFolders(programFolder);
    // Index 0 is skipped; the rest are added before any PATH folder, which sets the order
    // FindGameProgram tries them in.
    for (std::size_t i = 1; i < installed.size(); ++i) {
        AddFolder(folders, installed[i]);
    }
    if (pathVariable != nullptr) {
        const std::string path = pathVariable;
        std::size_t start = 0;
        // Runs while start <= size so that an empty last entry is also visited: "/bin:" gives
        // "/bin" and "", and an empty PATH gives one empty entry, which AddFolder drops; start =
        // size + 1 ends the loop.
        while (start <= path.size()) {
            const std::size_t end = std::min(path.find(':', start), path.size());
            AddFolder(folders, path.substr(start, end - start));
            start = end + 1;
        }
    }
    return folders;
}

stage::Result<std::string, std::string> FindGameProgram(
    const std::string& programFolder, const std::vector<std::string>& otherFolders,
    const std::string& gameName) {
    std::string beside = programFolder;
    if (beside.empty() || beside.back() != '/') {
        beside += '/';
    }
    // A folder, a pipe or a device of that name is no game, and is never opened.
    if (stage::IsReadableRegularFile(beside + gameName)) {
        return beside + gameName;
    }
    for (const std::string& folder : otherFolders) {
        const std::string path = folder + gameName;
        // Unlike the file beside the editor, a file found here must also be executable for this
        // user.
        if (stage::IsReadableRegularFile(path) && ::access(path.c_str(), X_OK) == 0) {
            return path;
        }
    }
    return stage::Fail(gameName + " (ゲーム本体) が見つかりません。\r\n" +
                       "qxe と同じフォルダ、インストール先のフォルダ、PATH のどこにもありません。");
}

}  // namespace qxe
