// SPDX-License-Identifier: MIT
// Where the programs find their parts, from the folder of their own executable: in a build tree
// beside it (the demo stage folder "data/", the game's dialogs module, the game itself), in an
// install at the install's places relative to it (../share/tovar_orb/, ../lib/tovar_orb/, as the
// build was configured), so that an install into any prefix or a staging root works unchanged.
// Used by the game's platform (stages, title picture, dialogs) and the editor (the game).
#pragma once

#include <string>
#include <vector>

namespace stage {

// The demo stage folder, ending in "/": "data/" beside the program when that is a folder, else
// the install's data folder. `programFolder` ends in "/"; an empty one gives relative names.
std::string DemoStageFolder(const std::string& programFolder);

// The folder, ending in "/", that holds `moduleFile`: beside the program when it is there, else
// the install's module folder.
std::string ModuleFolder(const std::string& programFolder, const std::string& moduleFile);
// The same for the editor, whose executable is in the install's bin folder, which need not be
// the game's.
std::string EditorModuleFolder(const std::string& programFolder, const std::string& moduleFile);

// The folders where the game may be for the editor, in the order to try them: beside the
// editor, the install's game folder relative to it, and the install's game folder as configured
// (for an editor copied elsewhere); each ends in "/", none twice.
std::vector<std::string> GameProgramFolders(const std::string& programFolder);

}  // namespace stage
