// The stage files of a folder, as the music select screen lists them and the stage folder
// dialog counts them. Kept apart from the library so that the dialogs, which the game loads
// only when one opens, take nothing else of the game with them.
#pragma once

#include <string>
#include <vector>

// The names of the stage files of a folder: regular files ending in ".sdt" or ".sdx" in any
// letter case, hidden ones (a leading ".") left out, sorted by name without regard to letter
// case. A folder that does not exist or cannot be listed has none. Also counts the files of
// the stage folder dialog.
std::vector<std::string> ListStageFiles(const std::string& folder);
