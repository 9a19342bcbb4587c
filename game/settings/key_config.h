// The player's key set: three fixed key types, the "setting.dat" file that keeps the chosen
// one between runs, and the short key names the help lines print. Used by start-up, the lane
// key polling, the key configuration screen, the music select and result screens.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "stage/result.h"
#include "stage/stage_text.h"
#include "stage/user_folders.h"

struct KeyConfig {
    // Character n is lane n's key: its character code is the key's virtual-key code.
    std::string keyString = "ZXCVB";
    // 0 to 2: picks the key string and the sprite sheet and mask of the lane marks.
    std::int16_t keyType = 0;
};

inline constexpr int KeyTypeCount = 3;
using stage::LaneCount;

// The key string of a key type 0..2: "ZXCVB", "CVBNM", and Space Left Up Down Right as the
// characters of their codes, " %&('".
std::string KeyStringOfType(int keyType);

// "setting.dat" in the given folder (the default stage folder, ending in "/"). Missing,
// unreadable or hand-edited files whose key type is not 0..2 or whose key string is not five
// characters give the defaults: key type 0, "ZXCVB".
KeyConfig LoadKeyConfig(const std::string& defaultStageFolder);

struct SaveError {
    std::string path;    // the file that could not be written
    std::string reason;  // the operating system's words
};

// Where "setting.dat" is kept: in the default stage folder when this user may write there (a
// build tree, a game unpacked in the player's folders: the file stays where it always was),
// else in "tovar_orb/" of the user's configuration folder, a folder of the game's own (an
// installed game in a read-only tree). Without a configuration folder, the stage folder.
enum class SettingsFolderKind { StageFolder, UserConfig };
struct KeySettingsPlace {
    std::string folder;  // ends in "/"
    SettingsFolderKind kind = SettingsFolderKind::StageFolder;
};
KeySettingsPlace KeySettingsPlaceOf(const std::string& defaultStageFolder,
                                    const stage::UserVariables& variables);
KeySettingsPlace KeySettingsPlaceOfEnvironment(const std::string& defaultStageFolder);

// LoadKeyConfig of the place's folder.
KeyConfig LoadKeyConfig(const KeySettingsPlace& place);
// SaveKeyConfig into the place's folder; the game's own folder in the configuration folder is
// made (mode 0700) or checked first.
stage::Result<std::monostate, SaveError> SaveKeyConfig(const KeyConfig& config,
                                                       const KeySettingsPlace& place);

// Writes the one line: key type, ",", the key string in double quotes, CR LF. The file is
// replaced as a whole: a failed save leaves the old one.
stage::Result<std::monostate, SaveError> SaveKeyConfig(const KeyConfig& config,
                                                       const std::string& defaultStageFolder);

// Five characters for a lane's key: "Space", "Left ", "Up   ", "Right", "Down ", or " [c] " for
// any other character c. A lane beyond the key string is "     ".
std::string KeyName(const KeyConfig& config, int lane);
