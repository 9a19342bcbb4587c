// The player's choices that "setting.dat" has no room for (its bytes stay as they always were):
// the window's scale and fullscreen, and the player's timing offset. Start-up reads them, the
// window keys write them back.
//
// The file is "preferences.ini" in the user's configuration folder, plain text, one setting a
// line:
//
//     # a comment: a whole line whose first non-blank character is "#"
//     scale = 2
//     fullscreen = false
//
// Keys are lower case and exact; blanks around the key and the value do not count; there are no
// sections and no comments after a value. A line that is not "key = value", an unknown key and a
// value of the wrong type or out of range are each ignored with the rest kept; of two lines with
// one key the last wins. An unreadable, missing, huge or binary file gives the defaults: the
// game always starts. Writing replaces the whole file atomically; it keeps the lines of keys this
// version does not know (a later version's, say) but not the player's comments. A file the game
// cannot read as its own, or a read-only one, is never replaced.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/platform/game_window.h"
#include "game/settings/controller_bindings.h"
#include "game/play/scroll_speed.h"
#include "game/settings/key_config.h"
#include "game/settings/window_choice.h"
#include "stage/result.h"
#include "stage/user_folders.h"

// A new setting is a field here with its default and one line in the key table of
// preferences.cpp, which names its key, its type and its range.
struct Preferences {
    // Every game pixel shown as a scale × scale block, 1 to 16. None: chosen from the display.
    std::optional<int> scale;
    WindowMode windowMode = WindowMode::Windowed;
    // Milliseconds every note of a play is due later than the music's schedule (earlier when
    // negative): what the player's ears and hands need on this machine. 0 keeps the schedule.
    int offsetMs = 0;
    // How long a note is in view before its mark (ScrollInUse); MeasureScroll: one measure.
    int scrollMs = MeasureScroll;
    // The stage folder the player last chose with Enter, an absolute path ending in "/"; empty:
    // the demo stage folder. A path with control characters or blanks at either end, or longer
    // than a path can be, is not kept.
    std::string stageFolder = "";
    // The game controllers' bindings, one line each: "controller.GUID = lane1:b0 ... back:b6"
    // (controller_bindings.h); oldest first, at most MaxControllerBindings.
    std::vector<ControllerBinding> controllers = {};
};

inline constexpr int MinOffsetMs = -300;
inline constexpr int MaxOffsetMs = 300;

// An offset held within MinOffsetMs..MaxOffsetMs: what a calibration keeps.
inline int ClampedOffsetMs(int ms) {
    return std::clamp(ms, MinOffsetMs, MaxOffsetMs);
}

// The offset a play applies and records: the setting, held within its range whoever set it.
inline int AppliedOffsetMs(const Preferences& preferences) {
    return ClampedOffsetMs(preferences.offsetMs);
}

// An offset as the file and the command line write it: an optional "-" and decimal digits,
// MinOffsetMs to MaxOffsetMs.
std::optional<int> ParseOffsetMs(std::string_view text);

// A scale as the file and the command line write it: decimal digits, 1 to 16.
std::optional<int> ParseWindowScale(std::string_view text);

inline constexpr const char* PreferencesFileName = "preferences.ini";

// Where the file is: "tovar_orb/preferences.ini" in the user's configuration folder
// (stage::UserFolder::Config); none without one (then the game runs on the defaults and keeps
// nothing).
std::optional<std::string> PreferencesPath(const stage::UserVariables& variables);
// The same from this process's environment.
std::optional<std::string> PreferencesPathOfEnvironment();

enum class PreferenceProblemKind {
    Unreadable,   // exists but cannot be read
    NotAFile,     // a folder, a pipe or a device of that name
    TooLarge,     // far beyond any preferences file
    NotASetting,  // a line that is neither "key = value", a comment nor blank
    UnknownKey,   // kept when the file is rewritten
    BadValue,     // of the wrong type or out of range
};

// Something wrong in the file, for a log line and the tests. Never stops the game.
struct PreferenceProblem {
    PreferenceProblemKind kind = PreferenceProblemKind::Unreadable;
    int line = 0;     // 1-based; 0 for the whole file
    std::string key;  // for UnknownKey and BadValue
};

struct LoadedPreferences {
    Preferences values;
    // A missing file is no problem: that is the first start. At most MaxPreferenceProblems, so
    // a log line stays short even for a file of garbage.
    std::vector<PreferenceProblem> problems;
};

inline constexpr std::size_t MaxPreferenceProblems = 20;

LoadedPreferences LoadPreferences(const std::string& path);
// The same for the file's bytes, already read.
LoadedPreferences ReadPreferencesText(std::string_view text);

// One line for a log: "preferences.ini line 3: scale: a value out of range", for example.
std::string DescribePreferenceProblem(const PreferenceProblem& problem);

// Writes every setting (a scale of none is left out) and the unknown keys of the file there
// now. Makes the missing folders on the way, each new one readable by the user alone. A folder
// that cannot be made or written, or one of someone else's, is an error value, and the old file
// stays as it was; so does a file the game could not read as its own (not a file, unreadable,
// too large, binary) and one the player made read-only.
stage::Result<std::monostate, SaveError> SavePreferences(const std::string& path,
                                                         const Preferences& preferences);
