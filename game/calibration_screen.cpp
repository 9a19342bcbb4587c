/*
 * Runs the timing calibration screen: a click track is written and played, each fresh lane-key
 * press is timed against the track's start and fed to a CalibrationRun, and once the run is
 * complete its median and spread are shown. RunCalibration owns the polling loop and the
 * CalibrationView; DrawCalibration repaints the whole screen from that view after each change.
 * Space then stores the median as the play offset, and Escape leaves without storing.
 */
#include "game/calibration_screen.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "game/calibration.h"
#include "game/window_keys.h"
#include "stage/own_files.h"

namespace {

// Written anew at each visit: a file left from another version, or removed with the runtime
// folder, never matters; whatever stands at its name is replaced, never written through.
bool WriteClickTrack(const std::string& path) {
    return stage::WriteOwnFile(path, ClickTrackMidi()) == stage::WriteStatus::Written;
}

// True only for a key that is down now and was up at the previous poll, so a held key counts once.
bool NewPress(const LaneKeys& now, const LaneKeys& before) {
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (now[i] && !before[i]) {
            return true;
        }
    }
    return false;
}

// The median is clamped into MinOffsetMs to MaxOffsetMs before it is stored, then the preferences
// are written at once.
CalibrationEnd Keep(Game& game, std::int32_t median) {
    game.preferences.values.offsetMs = std::clamp(median, MinOffsetMs, MaxOffsetMs);
    game.preferences.unsaved = true;
    WritePreferencesIfChanged(game);
    return CalibrationEnd::Kept;
}

}  // namespace

// Repaints everything from the view alone, so it can be called after any change without keeping
// screen state.
void DrawCalibration(Canvas& canvas, const CalibrationView& view) {
    canvas.ClearWindow();
    canvas.SetTextSize(18);
    canvas.SetTextWeight(FontWeight::Normal);
    canvas.SetTextColour(Cyan);
    canvas.PrintAt(50, 16, "TIMING CALIBRATION");
    canvas.FrameBox(20, 50, 299, 214, White);

    canvas.SetTextSize(12);
    canvas.SetTextColour(White);
    if (!view.clickPlaying) {
        canvas.SetTextColour(Yellow);
        canvas.PrintAt(30, 60, "THE CLICK TRACK CANNOT BE WRITTEN");
    } else {
        canvas.PrintAt(30, 60, "PUSH A LANE KEY ON EACH CLICK");
    }
    canvas.SetTextSize(14);
    canvas.SetTextColour(White);
    canvas.PrintAt(
        30, 90,
        "PRESSES :" + std::to_string(view.counted) + "/" + std::to_string(CountedPressesNeeded));
    canvas.PrintAt(30, 115, "IGNORED :" + std::to_string(view.ignored));
    if (view.figures) {
        canvas.SetTextWeight(FontWeight::Bold);
        canvas.SetTextSize(16);
        canvas.SetTextColour(Yellow);
        canvas.PrintAt(30, 145, "MEDIAN  " + SignedMs(view.figures->median));
        canvas.SetTextWeight(FontWeight::Normal);
        canvas.SetTextSize(14);
        canvas.SetTextColour(White);
        canvas.PrintAt(30, 175, "SPREAD :" + std::to_string(view.figures->spread) + "ms");
    }

    canvas.SetTextSize(12);
    canvas.SetTextWeight(FontWeight::Normal);
    canvas.SetTextColour(White);
    canvas.PrintAt(40, 242, "OFFSET NOW  " + SignedMs(view.offsetNow));
    // The hint shows only once figures exist, the same condition under which RunCalibration
    // honours Space.
    if (view.figures) {
        canvas.PrintAt(40, 260, "Space Key   - KEEP AS OFFSET");
    }
    canvas.PrintAt(40, 278, "Escape Key  - BACK");
    canvas.PresentWindow();
}

CalibrationEnd RunCalibration(Game& game) {
    // Waiting for F7 and the lane keys to be released keeps the key that opened this screen from
    // counting as the first press.
    ClearWindow(game);
    WaitForRelease(game, Vk::F7);
    WaitForLaneKeysUp(game);

    const std::optional<std::string> path = ClickTrackPath(
        std::getenv("XDG_RUNTIME_DIR"), std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"));
    CalibrationView view;
    view.offsetNow = game.preferences.values.offsetMs;
    // Without a path or a written track, clickPlaying stays false and presses are never counted.
    view.clickPlaying = path && WriteClickTrack(*path);
    Tick start = game.platform.Ticks();
    if (view.clickPlaying) {
        game.platform.SetMidiMusic(*path);
        // The track's time 0 is when its first sample is heard, as for a play's start tick:
        // what the platform already allows for must not end up in the offset as well.
        const Tick now = game.platform.Ticks();
        start = now + static_cast<Tick>(game.platform.MusicOnsetDelay(now));
    }

    CalibrationRun run;
    LaneKeys before = QueryLaneKeys(game);
    // Space is a lane key of one key set: only a press after the measuring ended keeps.
    bool spaceSeenUp = false;
    Canvas canvas = CanvasOf(game);
    DrawCalibration(canvas, view);
    for (;;) {
        const Tick now = game.platform.Ticks();
        const LaneKeys keys = QueryLaneKeys(game);
        // Presses after the run is complete are ignored; completing it stops the click and fills
        // in the figures.
        if (view.clickPlaying && !run.Complete() && NewPress(keys, before)) {
            run.AddPress(TicksSince(now, start));
            view.counted = run.Counted();
            view.ignored = run.Ignored();
            if (run.Complete()) {
                game.platform.SetMidiMusic("");
                view.figures = run.Figures();
            }
            DrawCalibration(canvas, view);
        }
        // Updated on every pass, whether or not a press counted, so NewPress compares with the
        // last poll.
        before = keys;
        if (KeyDown(game, Vk::Escape)) {
            game.platform.SetMidiMusic("");
            return CalibrationEnd::Left;
        }
        if (view.figures) {
            const bool space = KeyDown(game, Vk::Space);
            if (space && spaceSeenUp) {
                return Keep(game, view.figures->median);
            }
            // spaceSeenUp only turns true after the figures exist, so a Space held through the
            // final press does not keep.
            spaceSeenUp = spaceSeenUp || !space;
        }
        WaitMs(game, 0);
        // When no tick passed during the wait, sleeping 1 ms keeps the loop from spinning.
        if (game.platform.Ticks() == now) {
            game.platform.Sleep(1);
        }
    }
}
