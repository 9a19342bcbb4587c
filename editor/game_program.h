// SPDX-License-Identifier: MIT
// Where the editor finds the game it starts (its start button, F5): beside itself as in a build
// tree, then in the install's game folders, then on PATH; and, when nowhere, a sentence for the
// author saying where it looked.
#pragma once

#include <string>
#include <vector>

#include "stage/result.h"

namespace qxe {

// The folders after the editor's own, in the order they are tried, each ending in "/": the
// install's game folders (stage::GameProgramFolders without the first) and then each absolute
// folder of `pathVariable` (PATH, null when unset; a relative entry would depend on where the
// editor was started and is left out).
std::vector<std::string> OtherGameFolders(const std::string& programFolder,
                                          const char* pathVariable);

// The game's path: `programFolder` + gameName when that is a readable regular file, else the
// first of `otherFolders` where gameName is an executable regular file. The error is the
// author's message saying where it was looked for.
stage::Result<std::string, std::string> FindGameProgram(
    const std::string& programFolder, const std::vector<std::string>& otherFolders,
    const std::string& gameName);

}  // namespace qxe
