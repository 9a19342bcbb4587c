// The window keys at every screen, the choice shown at start-up and what the preferences file
// keeps, on the simulated platform.
#include "game/screens/window_keys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "game/play/play_timing.h"
#include "game/screens/loading_screen.h"
#include "game/screens/music_select.h"
#include "game/screens/play_loop.h"
#include "game/screens/stage_library.h"
#include "game/screens/title_screen.h"
#include "game/screens/waits.h"
#include "game/settings/window_choice.h"
#include "stage/stage_text.h"
#include "tests/common/temp_folder.h"
#include "tests/game/library_fixture.h"
#include "tests/game/play_fixture.h"

namespace {

// These build expected Presentation values compactly for the tables and comparisons below.
constexpr Presentation Windowed(int scale) {
    return {scale, WindowMode::Windowed};
}
constexpr Presentation Fullscreen(int scale) {
    return {scale, WindowMode::Fullscreen};
}

// Points the preferences at a file two folders deep under the game folder, where nothing exists
// yet. FileValues reads the file back afresh on each call.
struct KeptGame : LibraryGame {
    std::filesystem::path file = folder.path / "config" / "tovar_orb" / "preferences.ini";
    KeptGame() { session.preferences.path = file.string(); }
    Preferences FileValues() const { return LoadPreferences(file.string()).values; }
};

}  // namespace

TEST(WindowKeys, TheTitleScreenTakesEveryKeyAndTheFileKeepsTheLast) {
    KeptGame g;
    std::filesystem::copy_file(TOVAR_SOURCE_DATA "/titlebg.png", g.folder.path / "titlebg.png");
    const std::uint32_t start = g.platform.Now();
    g.platform.PressWindowKey(WindowKey::Larger, start + 100);
    g.platform.PressWindowKey(WindowKey::Larger, start + 120);  // 4 x 320 does not fit 1080
    g.platform.PressWindowKey(WindowKey::ToggleFullscreen, start + 150);
    g.platform.PressWindowKey(WindowKey::Smaller, start + 170);  // no step while fullscreen
    g.platform.PressWindowKey(WindowKey::ToggleFullscreen, start + 200);
    g.platform.PressWindowKey(WindowKey::Smaller, start + 250);
    // Space comes after every window key, so each of those keys arrives while the title screen is
    // waiting.
    g.platform.PressKey(Vk::Space, start + 300, start + 350);
    ShowTitle(g.session);
    // Six window keys give five presentations: the Smaller pressed while fullscreen records
    // nothing.
    const std::vector<Presentation> expected = {Windowed(2), Windowed(3), Fullscreen(3),
                                                Windowed(3), Windowed(2)};
    EXPECT_EQ(g.platform.Presentations(), expected);
    // The file keeps only the last state shown, windowed at scale 2.
    const Preferences kept = g.FileValues();
    EXPECT_EQ(kept.scale, 2);
    EXPECT_EQ(kept.windowMode, WindowMode::Windowed);
}

TEST(WindowKeys, TheSelectScreenTakesThemWithoutMovingTheSelection) {
    KeptGame g;
    g.WritePlain("a.sdt", NightTrainLine);
    g.WritePlain("b.sdt", NightTrainLine);
    ScanStageFolder(g.session);
    const std::uint32_t start = g.platform.Now();
    g.platform.PressWindowKey(WindowKey::ToggleFullscreen, start + 100);
    // Z comes after the toggle. A selection still at index 0 below shows that the window key moved
    // nothing.
    g.platform.PressKey('Z', start + 300, start + 350);
    RunMusicSelect(g.session);
    EXPECT_EQ(g.platform.Presentations(), std::vector<Presentation>{Fullscreen(1)});
    EXPECT_EQ(g.session.library.selected, 0u);
    EXPECT_EQ(g.FileValues().windowMode, WindowMode::Fullscreen);
}

namespace {

// Chooses whether KeyedPlay schedules the window keys during the play.
enum class WindowChange { None, Midway };

// A play of ten notes, each pressed 40 ms after its time (judged at the tick of the
// press), with or without a fullscreen toggle and a step larger in the middle.
struct KeyedPlay : PlayFixture {
    // Owns the folder of the preferences file, so a save during the play would show up there as a
    // file.
    TempFolder folder;

    explicit KeyedPlay(WindowChange change) {
        // Sets only the path. Whether the file exists afterwards tells when the save happened.
        session.preferences.path = (folder.path / "preferences.ini").string();
        // What StartPlay does right before the loop, without its pictures and pauses.
        LoadStage("Keys,,,,,,,120,1,,,0,120,-Z-X-C-V-B-ZXCVB----");
        // The chart's lanes become the play's cells. The clock starts fresh, takes its tempo from
        // the first tempo change, and starts its step at the simulated now.
        session.play.lanes.cells = session.chart.lanes;
        session.play.clock = PlayClock{};
        ApplyBpm(session.play.clock, session.chart.bpmChanges[0].bpm);
        session.play.clock.stepStart = sim.Now();
        const Tick start = sim.Now();
        // Gives each position with a non-zero lane a 30 ms press at start + 125 p + 40. For
        // example, position 3 is pressed from start + 415 to start + 445. Lanes are counted from
        // 1, so lane - 1 indexes LaneLetters.
        for (int p = 0; p < session.chart.positionCount; ++p) {
            const int lane = session.chart.lanes[static_cast<std::size_t>(p)];
            if (lane != 0) {
                const std::uint32_t at = start + 125u * static_cast<std::uint32_t>(p) + 40u;
                sim.PressKey(static_cast<unsigned char>(stage::LaneLetters[lane - 1]), at, at + 30);
            }
        }
        if (change == WindowChange::Midway) {
            // The two toggles cancel each other out and leave the window windowed. The Larger then
            // gives scale 2, which matches the expected list in the first WindowKeysInPlay test.
            sim.PressWindowKey(WindowKey::ToggleFullscreen, start + 700);
            sim.PressWindowKey(WindowKey::ToggleFullscreen, start + 900);
            sim.PressWindowKey(WindowKey::Larger, start + 1100);
        }
    }
};

}  // namespace

TEST(WindowKeysInPlay, ChangesInTheMiddleJudgeExactlyAsWithout) {
    KeyedPlay plain(WindowChange::None);
    KeyedPlay changed(WindowChange::Midway);
    // Both plays must run to their end before their tallies are compared.
    ASSERT_EQ(RunPlayLoop(plain.session), PlayEnd::Finished);
    ASSERT_EQ(RunPlayLoop(changed.session), PlayEnd::Finished);
    const std::vector<Presentation> shown = {Fullscreen(1), Windowed(1), Windowed(2)};
    EXPECT_EQ(changed.sim.Presentations(), shown);
    EXPECT_TRUE(plain.sim.Presentations().empty());

    const PlayState& a = plain.session.play;
    const PlayState& b = changed.session.play;
    // All ten notes must be judged, each as great or good, before the two plays are compared.
    EXPECT_EQ(a.tally.greatCount + a.tally.goodCount, 10) << "every note judged";
    EXPECT_EQ(b.tally.greatCount, a.tally.greatCount);
    EXPECT_EQ(b.tally.goodCount, a.tally.goodCount);
    EXPECT_EQ(b.tally.okCount, a.tally.okCount);
    EXPECT_EQ(b.tally.rawScore, a.tally.rawScore);
    EXPECT_EQ(b.tally.maxCombo, a.tally.maxCombo);
    EXPECT_EQ(b.tally.gauge, a.tally.gauge);
    // An equal step start and flash tick show that the window changes shifted neither the clock
    // nor the flash.
    EXPECT_EQ(b.clock.stepStart, a.clock.stepStart);
    EXPECT_EQ(b.flash.flashTick, a.flash.flashTick);
}

TEST(WindowKeysInPlay, TheFileIsWrittenAfterThePlayNotDuringIt) {
    KeyedPlay changed(WindowChange::Midway);
    ASSERT_EQ(RunPlayLoop(changed.session), PlayEnd::Finished);
    // The path was set by KeyedPlay, so dereferencing it here is valid.
    const std::string file = *changed.session.preferences.path;
    EXPECT_FALSE(std::filesystem::exists(file)) << "written inside the play loop";
    WaitMs(changed.session, 1);  // the first wait of the screen after the play
    const Preferences kept = LoadPreferences(file).values;
    // The file holds the last state shown in the play: windowed at scale 2.
    EXPECT_EQ(kept.scale, 2);
    EXPECT_EQ(kept.windowMode, WindowMode::Windowed);
}

TEST(ShowChosenWindow, CommandLineOverFileOverDisplay) {
    // Each case gives a display height, the file's stored values, the command-line overrides and
    // the presentation expected.
    const struct {
        int displayHeight;
        Preferences file;
        RunOverrides overrides;
        Presentation shown;
    } cases[] = {
        {1080, {}, {}, Windowed(2)},
        {768, {}, {}, Windowed(1)},
        {2160, {}, {}, Windowed(4)},
        {1080, {3, WindowMode::Windowed}, {}, Windowed(3)},
        {1080, {std::nullopt, WindowMode::Fullscreen}, {}, Fullscreen(2)},
        {1080, {3, WindowMode::Fullscreen}, {1, WindowMode::Windowed}, Windowed(1)},
        {2160, {}, {std::nullopt, WindowMode::Fullscreen}, Fullscreen(4)},
    };
    // The display's own default gives 1 at 768 rows, 2 at 1080 and 4 at 2160. A stored scale
    // replaces that default, and the command line replaces both, field by field.
    for (const auto& c : cases) {
        SimPlatform sim;
        Session session(sim);
        // The width is derived as 16:9 with integer division. For example, 1080 gives 1920 and 768
        // gives 1365.
        sim.SetDisplaySize({c.displayHeight * 16 / 9, c.displayHeight});
        ShowChosenWindow(session, LoadedPreferences{c.file, {}}, c.overrides);
        EXPECT_EQ(sim.CurrentPresentation(), c.shown) << c.displayHeight;
        // The command line holds for this run only: the file's values stay what they were.
        EXPECT_EQ(session.preferences.values.scale, c.file.scale);
        EXPECT_EQ(session.preferences.values.windowMode, c.file.windowMode);
        // Showing the chosen window leaves nothing to save.
        EXPECT_FALSE(session.preferences.unsaved);
    }
}

// --scale larger than the display holds shows the largest scale that fits and says so on
// standard error; a scale that fits, and one kept in the file, say nothing.
RunOverrides Asked(std::optional<int> scale, std::optional<WindowMode> mode) {
    RunOverrides overrides;
    overrides.scale = scale;
    overrides.windowMode = mode;
    return overrides;
}

TEST(ShowChosenWindow, AScaleAskedForThatDoesNotFitIsToldOnStandardError) {
    // The stored choice as two plain fields: GCC 12 warns falsely (-Wmaybe-uninitialized) on a
    // table of whole Preferences with a string in them.
    const struct {
        RunOverrides overrides;
        std::optional<int> storedScale;
        WindowMode storedMode;
        int shown;
        // The exact text expected on standard error, or empty when nothing is said.
        std::string said;
    } cases[] = {
        {Asked(4, std::nullopt), std::nullopt, WindowMode::Windowed, 3,
         "tovar_orb: --scale 4 does not fit the display (1920 x 1080); the window is shown at "
         "scale 3\n"},
        {Asked(16, WindowMode::Fullscreen), std::nullopt, WindowMode::Windowed, 3,
         "tovar_orb: --scale 16 does not fit the display (1920 x 1080); the window is shown at "
         "scale 3\n"},
        {Asked(3, std::nullopt), std::nullopt, WindowMode::Windowed, 3, ""},
        {Asked(std::nullopt, std::nullopt), 5, WindowMode::Windowed, 3, ""},
    };
    // The fourth case stores scale 5, which does not fit either. It is shown at 3 without a
    // notice, because only an asked scale is reported.
    for (const auto& c : cases) {
        SimPlatform sim;
        Session session(sim);
        sim.SetDisplaySize({1920, 1080});
        Preferences file;
        file.scale = c.storedScale;
        file.windowMode = c.storedMode;
        // Capturing starts before the call, so any notice written during ShowChosenWindow is
        // caught.
        testing::internal::CaptureStderr();
        ShowChosenWindow(session, LoadedPreferences{file, {}}, c.overrides);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
        EXPECT_EQ(sim.CurrentPresentation().scale, c.shown);
    }
    // With an empty display size the notice leaves out the size. A scale that is shown as asked
    // gives no notice at all.
    EXPECT_EQ(ScaleNotShownNotice(9, 1, {}),
              "--scale 9 does not fit the display; the window is shown at scale 1");
    EXPECT_EQ(ScaleNotShownNotice(2, 2, {1920, 1080}), std::nullopt);
}
