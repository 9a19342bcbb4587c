// The shared state of a running game: one value owned by main, passed by reference to every
// screen. Also the program's fixed names (title, version, caption).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "game/chart_data.h"
#include "game/key_config.h"
#include "game/platform/platform.h"
#include "game/play_observer.h"
#include "game/play_state.h"
#include "game/preferences.h"
#include "game/records/record_keeping.h"
#include "game/stage_library.h"
#include "game/surface.h"

inline constexpr const char* ProgramTitle = "Tovarinth ORB";  // message box captions
inline constexpr const char* VersionText = "2.06";
inline constexpr const char* WindowCaption = "Tovarinth ORB Ver2.06";

inline constexpr int ChipCellSize = 32;
inline constexpr int ChipCellCount = 11;
inline constexpr int ChipSheetWidth = ChipCellSize * ChipCellCount;  // 352

enum class PlayMode : std::int16_t { Normal = 0, Easy = 1, Auto = 2 };

// Where lane 1's key leads from the result screen: back to the music select screen, or, after a
// play started from the command line (--play), to the end of the program.
enum class AfterResult { MusicSelect, EndProgram };

// The hidden picture surfaces: sources and targets of blits, never shown themselves.
struct GameSurfaces {
    Surface playfieldImage{WindowSize, WindowSize};  // the playfield, composed each frame
    Surface background{WindowSize, WindowSize};  // title or play background; takes a picture's size
    Surface stageNotePicture{ChipCellSize, ChipCellSize};  // the stage's own note picture
    Surface spriteSheet{ChipSheetWidth, ChipCellSize};     // the sprite sheet of the current play
    // The built-in sprite sheets and masks of key types 0, 1, 2 (see sprites.h).
    std::array<Surface, 3> builtInSheets;
    std::array<Surface, 3> builtInMasks;
};

// The window's text state, kept between prints; each screen sets what it needs.
struct TextPen {
    std::int16_t x = 0;
    std::int16_t y = 0;
    TextStyle style;  // 9 points, normal weight, white, the Gothic face
};

// The preferences file as the running game keeps it.
struct KeptPreferences {
    std::optional<std::string> path;  // none: nowhere to keep them (no configuration folder)
    Preferences values;               // the file's; the command line's choices are not kept
    bool unsaved = false;             // a window key changed them since the last write
    bool failureReported = false;     // a failed write is told once per run
};

struct Game {
    Game(Platform& platformIn, std::string stageFolderIn = {})
        : platform(platformIn), stageFolder(std::move(stageFolderIn)) {}
    // playObserver may point into the game itself.
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    Platform& platform;
    std::string stageFolder;  // always ends with "/"
    KeyConfig keyConfig;
    PlayMode playMode = PlayMode::Normal;
    AfterResult afterResult = AfterResult::MusicSelect;
    StageLibrary library;
    ChartData chart;
    PlayState play;
    GameSurfaces surfaces;
    TextPen textPen;
    KeptPreferences preferences;
    RecordKeeping records;  // the player's bests and play history
    // Who watches the plays; never null. The default ignores everything.
    PlayObserver* playObserver = &ignoringObserver;

  private:
    PlayObserver ignoringObserver;
};
