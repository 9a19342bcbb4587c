// The play's frame: the perspective track with its notes, the lane marks, the judgement text,
// the header band with score, combo and BPM, and the life gauge. Drawn by the play loop once per
// chart position.
#pragma once

#include <string_view>

#include "game/play/judgement.h"
#include "game/play/scroll_speed.h"
#include "game/play/song_clock.h"
#include "game/screens/canvas.h"
#include "game/session.h"

// Track constants, the same for every play.
inline constexpr int TrackFar = 16;   // farthest position offset drawn (the vanishing point)
inline constexpr int TrackNear = -3;  // three positions already past
inline constexpr int FanBase = 12;
inline constexpr int FanStep = 4;
inline constexpr int RowPitch = 16;
// From one lane to the next at the lane marks, where the notes arrive: lane 1's mark at x 16.
inline constexpr int LanePitch = 64;
inline constexpr int FirstLaneX = 16;

// The track's first row in the window, below the band of score and combo.
inline constexpr int TrackTop = 32;

// Top-left corner of a note on lane 1..5 lying offset positions ahead, from the track's top-left
// corner.
inline int NoteX(int lane, int offset) {
    return (lane - 1) * LanePitch + FirstLaneX + offset * (FanBase - lane * FanStep);
}
inline int NoteY(int offset) {
    return offset * RowPitch + 32;
}

// The judgement text stays on the frames drawn within this many ms of the judgement.
inline constexpr int FlashMs = 500;

// The text a judgement flashes above its lane: "GREAT!", "GOOD!", " OK! " (a blank on each side
// centres it as the longer texts are); a miss shows none.
std::string_view JudgementText(Judgement judgement);

// Everything one frame of the playfield shows, read-only.
struct PlayfieldView {
    const PlayState& play;
    PlayMode mode = PlayMode::Normal;
    const Surface& background;
    const Surface& sheet;  // the play's sprite sheet
    const Surface& mask;   // the built-in mask of the chosen key type
    // The real keys: AUTO's own presses leave the lane marks unlit.
    LaneKeys keysHeld{};
    bool judgementShown = false;            // the last judgement's text is still up
    std::int32_t scrollMs = MeasureScroll;  // the player's scroll time (ScrollInUse)
    std::int32_t rate = NormalRate;         // shown in the bottom band when not 100
    // A line of the play beside its figures (a practice pass's tally); empty for none.
    std::string_view note = {};
};

// Draws the frame on the canvas and presents it.
void DrawPlayfield(Canvas& canvas, const PlayfieldView& view);

// The play loop's frame of the game's play: reads from the platform what the frame shows beside
// the play (the lane keys, then the clock while there is a judgement text to time) and draws it.
// "PASS 2  GREAT 12 GOOD 3 OK 1 BAD 0": a practice play's last finished pass; empty before
// the first and outside practice.
std::string PassNote(const Session& session);

// A practice play shows its last pass's tally.
void DrawPlayFrame(Session& session);

// Big text in the middle of the playfield over the frame last drawn, and the window presented:
// the pause's "PAUSE" and the count-in's "3", "2", "1". hint: a smaller line under it, or empty.
void DrawPlayOverlay(Session& session, std::string_view text, std::string_view hint);
