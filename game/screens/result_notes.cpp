/*
 * Draws and handles the notes beside the result screen: a coloured strip with one cell per
 * measure, the weak spots of the stage's recent plays, where the timing median falls in the great
 * window, and the offset note. HandleResultNoteKeys answers O, which derives and saves an offset
 * from the median, and W, which sets a practice section from the weak spots. Both the drawing and
 * the keys use WeakSpotsOfPlay and ChartGreatWindow, so what is drawn and what the keys act on
 * agree.
 */
#include "game/screens/result_notes.h"

#include <algorithm>

#include "game/play/timing_figures.h"
#include "game/screens/figure_text.h"
#include "game/screens/key_polls.h"
#include "game/screens/record_keeping.h"
#include "game/screens/waits.h"
#include "game/screens/window_keys.h"
#include "game/session.h"
#include "stage/chart_time.h"

namespace {

constexpr Pixel Grey = MakeRgb(96, 96, 96);
constexpr Pixel Orange = MakeRgb(255, 140, 0);
constexpr Pixel Red = MakeRgb(255, 0, 0);

void SetNoteText(Canvas& canvas, Pixel colour) {
    canvas.SetTextSize(9);
    canvas.SetTextWeight(FontWeight::Bold);
    canvas.SetTextColour(colour);
}

}  // namespace

Pixel MeasureColour(const MeasureJudgements& counts) {
    // The highest-indexed non-zero count picks the colour, so any count in slot 3 makes the
    // measure red whatever the other slots hold. All zero gives grey.
    if (counts[3] > 0) {
        return Red;
    }
    if (counts[2] > 0) {
        return Orange;
    }
    if (counts[1] > 0) {
        return Yellow;
    }
    return counts[0] > 0 ? Green : Grey;
}

void DrawMeasureStrip(Canvas& canvas, const std::vector<MeasureJudgements>& measures,
                      int measureCount) {
    // The clamp means a chart of no measures still draws one cell, and the loop never divides by
    // zero.
    const int count = std::clamp(measureCount, 1, stage::PositionSlots);
    // Each measure from its share of the width, so that the strip always spans the window and
    // the longest chart's 126 measures still get two pixels each.
    for (int m = 0; m < count; ++m) {
        // For example, at 126 measures measure 0 covers x 0 to 1 and measure 1 covers x 2 to 4; at
        // 40 measures each cell is 8 pixels wide.
        const int left = m * 320 / count;
        const int right = (m + 1) * 320 / count - 1;
        const auto index = static_cast<std::size_t>(m);
        const MeasureJudgements counts =
            index < measures.size() ? measures[index] : MeasureJudgements{};
        // At 80 measures or fewer, one pixel column is left as a gap between cells. std::max keeps
        // at least one column filled.
        canvas.FillBox(left, StripTop, std::max(left, right - (count <= 80 ? 1 : 0)), StripBottom,
                       MeasureColour(counts));
    }
}

void DrawWeakSpots(Canvas& canvas, const records::WeakSpots& spots, PractiseKey key) {
    SetNoteText(canvas, Cyan);
    canvas.PrintAt(NotesX, WeakSpotsY, "WEAK SPOTS");
    SetNoteText(canvas, White);
    canvas.PrintAt(NotesX, WeakSpotsY + 12, "LAST " + std::to_string(spots.plays));
    int y = WeakSpotsY + 26;
    if (spots.weakest.empty()) {
        canvas.PrintAt(NotesX, y, "NO MISS");
        return;
    }
    SetNoteText(canvas, Yellow);
    for (const std::size_t m : spots.weakest) {
        // Appended, not "M" + ...: GCC 12 at -O3 warns wrongly inside that concatenation.
        std::string line = "M";
        line += std::to_string(m + 1);
        line += " x";
        line += std::to_string(spots.measures[m].miss);
        canvas.PrintAt(NotesX, y, line);
        y += 12;
    }
    if (key == PractiseKey::Offered) {
        SetNoteText(canvas, White);
        canvas.PrintAt(NotesX, y + 2, "W:PRACTISE");
    }
}

std::string TimingPlaceWord(TimingPlace place) {
    switch (place) {
        case TimingPlace::Early:
            return "EARLY";
        case TimingPlace::Late:
            return "LATE";
        case TimingPlace::Centred:
            break;
    }
    return "CENTRED";
}

void DrawTimingPlace(Canvas& canvas, TimingPlace place) {
    SetNoteText(canvas, Cyan);
    canvas.PrintAt(NotesX, TimingPlaceY, "MEDIAN");
    canvas.PrintAt(NotesX, TimingPlaceY + 12, TimingPlaceWord(place));
}

void DrawOffsetNote(Canvas& canvas, int offsetMs, bool saved) {
    SetNoteText(canvas, Cyan);
    canvas.PrintAt(NotesX, OffsetNoteY, "OFFSET");
    SetNoteText(canvas, White);
    canvas.PrintAt(NotesX, OffsetNoteY + 12, SignedMs(offsetMs));
    canvas.PrintAt(NotesX, OffsetNoteY + 24, saved ? "KEPT" : "NOT KEPT");
}

records::WeakSpots WeakSpotsOfPlay(Session& session) {
    // This prefers the stage's recent recorded plays. It falls back to this play's log alone when
    // there is no book, no stage id, a failed read, or no recorded measures.
    if (session.records.book && !session.chart.stageId.empty()) {
        auto recent =
            session.records.book->RecentMeasuresOf(session.chart.stageId, records::WeakSpotPlays);
        if (recent && !recent->empty()) {
            return records::FindWeakSpots(*recent);
        }
    }
    return records::FindWeakSpots({MeasuresOf(session.play.log)});
}

std::int32_t ChartGreatWindow(const Session& session) {
    // Only the first tempo is used, so the chart needs at least one entry in bpmChanges.
    return GreatWindowAtBpm(session.chart.bpmChanges[0].bpm);
}

void DrawResultNotes(Session& session, Canvas& canvas) {
    const int positions = std::max<int>(session.chart.positionCount, 1);
    DrawMeasureStrip(canvas, session.play.log.measures,
                     (positions + stage::PositionsPerMeasure - 1) / stage::PositionsPerMeasure);
    // W leads back to the music select screen: not after a play of the command line, nor from
    // a replay's result.
    DrawWeakSpots(canvas, WeakSpotsOfPlay(session),
                  session.afterResult == AfterResult::MusicSelect && !session.replayKeys
                      ? PractiseKey::Offered
                      : PractiseKey::Hidden);
    if (const auto timing = FiguresOfErrors(session.play.hitErrors)) {
        DrawTimingPlace(canvas, PlaceInGreatWindow(timing->median, ChartGreatWindow(session)));
    }
}

std::optional<int> OffsetFromPlay(const Session& session, int playedOffsetMs) {
    const auto timing = FiguresOfErrors(session.play.hitErrors);
    if (!timing) {
        return std::nullopt;
    }
    // The errors are in song time; the offset is in real milliseconds.
    const std::int64_t songMs = CentringOffsetMs(0, timing->median, ChartGreatWindow(session));
    // For example, with NormalRate at 100, 10 song ms at rate 50 gives 10 * 100 / 50 = 20 real ms.
    // The max guards against a zero rate.
    const std::int64_t realMs = songMs * NormalRate / std::max(session.playRate, 1);
    return ClampedOffsetMs(static_cast<int>(
        std::clamp<std::int64_t>(playedOffsetMs + realMs, MinOffsetMs, MaxOffsetMs)));
}

ResultNoteKey HandleResultNoteKeys(Session& session, Canvas& canvas, int playedOffsetMs) {
    // A replay's result is no play of the player's: nothing to take from it.
    if (session.replayKeys) {
        return ResultNoteKey::None;
    }
    if (KeyDown(session, 'O')) {
        if (const auto offset = OffsetFromPlay(session, playedOffsetMs)) {
            // From the offset the play was played with, so that a second O sets the same value.
            session.preferences.values.offsetMs = *offset;
            // Marking unsaved makes WritePreferencesIfChanged write. The note shows KEPT only when
            // that write cleared unsaved again.
            session.preferences.unsaved = true;
            WritePreferencesIfChanged(session);
            // The note's area is cleared first so the new text does not overlay the old, then
            // presented straight away.
            canvas.FillBox(NotesX, OffsetNoteY, 319, OffsetNoteY + 40, Black);
            DrawOffsetNote(canvas, *offset, !session.preferences.unsaved);
            canvas.PresentWindow();
        }
        // Waiting for release, even when no offset was found, stops one press from acting again on
        // later calls.
        WaitForRelease(session, 'O');
    }
    if (KeyDown(session, 'W') && session.afterResult == AfterResult::MusicSelect) {
        const auto section = records::WeakSection(WeakSpotsOfPlay(session));
        // The key is released before the section is checked, so a W with no weak section is also
        // consumed.
        WaitForRelease(session, 'W');
        if (section) {
            session.practice = PracticeSection{static_cast<std::int32_t>(section->first),
                                               static_cast<std::int32_t>(section->last)};
            return ResultNoteKey::Practise;
        }
    }
    return ResultNoteKey::None;
}
