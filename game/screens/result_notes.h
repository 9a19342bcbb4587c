// What the result screen adds for practice, where its counts and figures leave room: the play's
// measure strip in the bottom band, and in the right column the measures missed most over the
// stage's latest plays, where the timing median fell in the GREAT window, and the offset taken
// from this play (O). W hands the weakest section to a practice loop.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/play/play_log.h"
#include "game/play/play_timing.h"
#include "game/records/weak_spots.h"
#include "game/screens/canvas.h"

struct Session;

// The bottom band, below the prompt: one box per measure of the chart across the width.
inline constexpr int StripTop = 306;
inline constexpr int StripBottom = 318;
// The right column, right of the figures and above "NEW RECORD!".
inline constexpr int NotesX = 256;
inline constexpr int WeakSpotsY = 60;
inline constexpr int OffsetNoteY = 140;
inline constexpr int TimingPlaceY = 222;

// A measure's colour: no note grey, every note GREAT green, the worst a GOOD yellow, an OK
// orange, a miss red.
Pixel MeasureColour(const MeasureJudgements& counts);
void DrawMeasureStrip(Canvas& canvas, const std::vector<MeasureJudgements>& measures,
                      int measureCount);

// "WEAK SPOTS", "LAST 10", then "M12 x9" per measure missed most (counted from 1), or "NO MISS",
// and "W:PRACTISE" when there is a section to practise and W is offered.
enum class PractiseKey { Hidden, Offered };
void DrawWeakSpots(Canvas& canvas, const records::WeakSpots& spots, PractiseKey key);

// "EARLY", "CENTRED" or "LATE" under "MEDIAN".
std::string TimingPlaceWord(TimingPlace place);
void DrawTimingPlace(Canvas& canvas, TimingPlace place);

// "OFFSET", the new offset, "KEPT" (or "NOT KEPT" when it could not be written).
void DrawOffsetNote(Canvas& canvas, int offsetMs, bool saved);

// The weak spots of the stage just played: its latest recorded plays when the records have
// them, else this play alone.
records::WeakSpots WeakSpotsOfPlay(Session& session);

// The strip, the weak spots and the timing place of the play just ended, not yet presented.
void DrawResultNotes(Session& session, Canvas& canvas);

// The offset O takes from this play: the one it was played with, moved so that the play's
// median press would have fallen in the middle of the GREAT window; none without a judged press.
std::optional<int> OffsetFromPlay(const Session& session, int playedOffsetMs);

// The result screen's own keys: O keeps OffsetFromPlay (in preferences.ini, as the calibration
// does) and says so; W sets the weakest section as the practice section and answers Practise,
// upon which the result screen goes back to the music select screen.
enum class ResultNoteKey { None, Practise };
ResultNoteKey HandleResultNoteKeys(Session& session, Canvas& canvas, int playedOffsetMs);

// The GREAT window at the chart's first BPM: what the timing place and the offset are measured
// against.
std::int32_t ChartGreatWindow(const Session& session);
