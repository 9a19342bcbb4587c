#include "game/screens/calibration_screen.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "game/play/calibration.h"
#include "game/play/play_timing.h"
#include "game/screens/figure_text.h"
#include "game/screens/key_polls.h"
#include "game/screens/waits.h"
#include "game/screens/window_keys.h"
#include "stage/own_files.h"
#include "stage/user_folders.h"

namespace {

// Written anew at each visit: a file left from another version, or removed with the runtime
// folder, never matters; whatever stands at its name is replaced, never written through.
bool WriteClickTrack(const std::string& path) {
    return stage::WriteOwnFile(path, ClickTrackMidi()) == stage::WriteStatus::Written;
}

bool NewPress(const LaneKeys& now, const LaneKeys& before) {
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (now[i] && !before[i]) {
            return true;
        }
    }
    return false;
}

// The offset that puts the median press in the middle of the GREAT window at the clicks' BPM:
// GREAT begins at a note's time, so an offset of the median alone would leave half of a
// steady player's presses early, and GOOD.
CalibrationEnd Keep(Session& session, std::int32_t median) {
    session.preferences.values.offsetMs =
        ClampedOffsetMs(CentringOffsetMs(0, median, GreatWindowAtBpm(ClickBpm)));
    session.preferences.unsaved = true;
    WritePreferencesIfChanged(session);
    return CalibrationEnd::Kept;
}

}  // namespace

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
    if (view.figures) {
        canvas.PrintAt(40, 260, "Space Key   - KEEP AS OFFSET");
    }
    canvas.PrintAt(40, 278, "Escape Key  - BACK");
    canvas.PresentWindow();
}

CalibrationEnd RunCalibration(Session& session) {
    ClearWindow(session);
    WaitForRelease(session, Vk::F7);
    WaitForLaneKeysUp(session);

    const std::optional<std::string> path = ClickTrackPath(stage::UserVariablesOfEnvironment());
    CalibrationView view;
    view.offsetNow = session.preferences.values.offsetMs;
    view.clickPlaying = path && WriteClickTrack(*path);
    Tick start = session.platform.Ticks();
    if (view.clickPlaying) {
        session.platform.SetMidiMusic(*path);
        // The track's time 0 is when its first sample is heard, as for a play's start tick:
        // what the platform already allows for must not end up in the offset as well.
        const Tick now = session.platform.Ticks();
        start = now + static_cast<Tick>(session.platform.MusicOnsetDelay(now));
    }

    CalibrationRun run;
    LaneKeys before = QueryLaneKeys(session);
    // Space is a lane key of one key set: only a press after the measuring ended keeps.
    bool spaceSeenUp = false;
    Canvas canvas = CanvasOf(session);
    DrawCalibration(canvas, view);
    for (;;) {
        const Tick now = session.platform.Ticks();
        const LaneKeys keys = QueryLaneKeys(session);
        if (view.clickPlaying && !run.Complete() && NewPress(keys, before)) {
            run.AddPress(TicksSince(now, start));
            view.counted = run.Counted();
            view.ignored = run.Ignored();
            if (run.Complete()) {
                session.platform.SetMidiMusic("");
                view.figures = run.Figures();
            }
            DrawCalibration(canvas, view);
        }
        before = keys;
        if (KeyDown(session, Vk::Escape)) {
            session.platform.SetMidiMusic("");
            return CalibrationEnd::Left;
        }
        if (view.figures) {
            const bool space = KeyDown(session, Vk::Space);
            if (space && spaceSeenUp) {
                return Keep(session, view.figures->median);
            }
            spaceSeenUp = spaceSeenUp || !space;
        }
        LetWindowEventsThrough(session);
        if (session.platform.Ticks() == now) {
            session.platform.Sleep(1);
        }
    }
}
