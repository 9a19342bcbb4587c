// The shared state of a running game: one value owned by main, passed by reference to every
// screen. Also the program's fixed names (title, version, caption).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "game/gfx/sprites.h"
#include "game/platform/platform.h"
#include "game/play/chart_data.h"
#include "game/play/play_mode.h"
#include "game/play/play_observer.h"
#include "game/play/play_state.h"
#include "game/play/practice_loop.h"
#include "game/play/practice_section.h"
#include "game/replay/key_script.h"
#include "game/screens/record_keeping.h"
#include "game/screens/stage_library.h"
#include "game/settings/key_config.h"
#include "game/settings/preferences.h"
#include "stage/credits.h"

inline constexpr const char* ProgramTitle = "Tovarinth ORB";  // message box captions
// "Tovarinth ORB Ver2.06": the caption of every screen.
inline std::string WindowCaption() {
    return std::string(ProgramTitle) + " Ver" + stage::GameVersion;
}

// Where lane 1's key leads from the result screen: back to the music select screen, or, after a
// play started from the command line (--play), to the end of the program.
enum class AfterResult { MusicSelect, EndProgram };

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

struct Session {
    Session(Platform& platformIn, std::string stageFolderIn = {})
        : platform(platformIn), stageFolder(std::move(stageFolderIn)) {}
    // playObserver may point into the game itself.
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Platform& platform;
    std::string stageFolder;  // always ends with "/"
    KeyConfig keyConfig;
    PlayMode playMode = PlayMode::Normal;
    // Every play of the run at this rate (percent of the written tempo, IsPlayRate); a play at
    // another rate than 100 is practice, never recorded.
    std::int32_t playRate = NormalRate;
    // Set: the plays loop this section of the chart and are never bests.
    std::optional<PracticeSection> practice;
    // Set: the play is a replay, its lane keys taken from these stored presses (never recorded).
    std::optional<KeyScript> replayKeys;
    // The finished passes of the practice play in progress, or of the last one.
    PracticePasses practicePasses;
    // The rate the platform's music was last told (it starts at 100): a play tells it again
    // only when the player chose another since.
    std::int32_t musicRateTold = NormalRate;
    AfterResult afterResult = AfterResult::MusicSelect;
    StageLibrary library;
    // The file of stage headers kept between runs (header_cache.h); none: every scan reads all.
    std::optional<std::string> headerCachePath;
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
