// The last screens of a play: "FAILED..." after an emptied gauge, and the result screen with the
// counts, the GREAT ratio and the rank after a play that reached the chart's end. Shown by
// StartPlay after the play loop.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/play/play_result.h"
#include "game/play/timing_figures.h"
#include "game/records/record_book.h"
#include "game/screens/canvas.h"
#include "game/session.h"

// Where the player goes from the end of a play: back to the music select screen, or into the
// same stage again (a retry key on the result or failure screen, or during the play).
enum class AfterPlay { MusicSelect, Retry };

// What follows the play loop: the play is recorded first (RecordPlayEnd), then the result
// screen after a finished play; after a failed or quit one both players stop, and a second
// later a failed play spells out "FAILED...". A play ended by a retry key shows nothing.
AfterPlay ShowPlayEnd(Session& session, PlayEnd end);

// Either screen ends early, with Retry, when a retry key goes down on it.
AfterPlay ShowFailed(Session& session);

// Stops the MIDI music (an MP3 plays on), shows the tally with its figures (FiguresFor) and
// waits for a press of lane 1's key, or of a retry key. A new record adds "NEW RECORD!" below
// the figures.
AfterPlay ShowResult(Session& session, records::NewRecord newRecord = records::NewRecord::No);

// The result screen's page: the rank, the counts, the figures, the median and mean of the hit
// errors when any press was judged, and the prompt (ResultPrompt); presented at once.
void DrawResult(Canvas& canvas, const PlayTally& tally, const PlayFigures& figures,
                std::int32_t noteCount, const std::optional<TimingFigures>& timing,
                const std::string& prompt);

// The same page, not yet presented: the result screen adds its notes (result_notes.h) first.
void DrawResultPage(Canvas& canvas, const PlayTally& tally, const PlayFigures& figures,
                    std::int32_t noteCount, const std::optional<TimingFigures>& timing,
                    const std::string& prompt);

// "Push  [Z]  Key To Music Select", or where that key ends the program "... Key To Quit".
std::string ResultPrompt(const std::string& leaveKeyName, AfterResult after);

// "TIMING MEDIAN +12ms MEAN +9ms". Alone in the line between GR.RATIO and the prompt, it has
// room for figures of five digits.
std::string TimingLine(const TimingFigures& timing);

// "NEW RECORD!" beside the score, in the column right of the figures that no other text of the
// page reaches; presented at once.
inline constexpr int NewRecordX = 252;
inline constexpr int NewRecordY = 198;
void DrawNewRecord(Canvas& canvas);
