#include "game/screens/result_screen.h"

#include <string_view>

#include "game/screens/figure_text.h"
#include "game/screens/key_polls.h"
#include "game/screens/record_keeping.h"
#include "game/screens/records_warning.h"
#include "game/screens/result_notes.h"
#include "game/screens/waits.h"

namespace {

// Below GR.RATIO's 18 points (24 pixels from y 250) and above the prompt at y 290; from the
// labels of the rows above, so that figures of five digits still end inside the window.
constexpr int TimingLineX = 32;
constexpr int TimingLineY = 274;

}  // namespace

AfterPlay ShowFailed(Session& session) {
    Canvas canvas = CanvasOf(session);
    canvas.ClearWindow();
    canvas.SetTextSize(20);
    canvas.SetTextWeight(FontWeight::Bold);
    canvas.SetTextColour(Yellow);
    const std::string_view text = "FAILED...";
    for (std::size_t i = 1; i <= text.size(); ++i) {
        canvas.PrintAt(100 + 14 * static_cast<int>(i), 140, text.substr(i - 1, 1));
        if (WaitMsUnlessKey(session, 150, RetryKeys) == WaitEnd::KeyDown) {
            return AfterPlay::Retry;
        }
        canvas.PresentWindow();
    }
    return WaitMsUnlessKey(session, 2000, RetryKeys) == WaitEnd::KeyDown ? AfterPlay::Retry
                                                                         : AfterPlay::MusicSelect;
}

std::string TimingLine(const TimingFigures& timing) {
    return "TIMING MEDIAN " + SignedMs(timing.median) + " MEAN " + SignedMs(timing.mean);
}

std::string ResultPrompt(const std::string& leaveKeyName, AfterResult after) {
    return "Push " + leaveKeyName +
           (after == AfterResult::EndProgram ? " Key To Quit" : " Key To Music Select");
}

void DrawResult(Canvas& canvas, const PlayTally& tally, const PlayFigures& figures,
                std::int32_t noteCount, const std::optional<TimingFigures>& timing,
                const std::string& prompt) {
    DrawResultPage(canvas, tally, figures, noteCount, timing, prompt);
    canvas.PresentWindow();
}

void DrawResultPage(Canvas& canvas, const PlayTally& tally, const PlayFigures& figures,
                    std::int32_t noteCount, const std::optional<TimingFigures>& timing,
                    const std::string& prompt) {
    canvas.ClearWindow();

    canvas.SetTextSize(18);
    canvas.SetTextWeight(FontWeight::Bold);
    canvas.SetTextColour(Green);
    canvas.PrintAt(50, 10, "RESULT - RANK " + RankText(figures.rank));

    canvas.SetTextColour(White);
    const struct {
        int labelX;
        std::string_view label;
        std::string value;
    } rows[] = {
        {70, "NOTES", SevenWide(noteCount)},
        {70, "GREAT", SevenWide(tally.greatCount)},
        {70, "GOOD", SevenWide(tally.goodCount)},
        {70, "OK", SevenWide(tally.okCount)},
        {70, "BAD", SevenWide(figures.badCount)},
        {70, "SCORE", SevenWide(tally.shownScore)},
        {32, "MAXCOMBO", SevenWide(tally.maxCombo)},
        {32, "GR.RATIO", SevenWide(figures.greatRatio) + "%"},
    };
    int y = 40;
    for (const auto& row : rows) {
        canvas.PrintAt(row.labelX, y, row.label);
        canvas.PrintAt(160, y, row.value);
        y += 30;
    }

    canvas.SetTextSize(12);
    canvas.SetTextWeight(FontWeight::Normal);
    if (timing) {
        // Alone in the gap between the last row and the prompt, in the prompt's size.
        canvas.SetTextColour(Cyan);
        canvas.PrintAt(TimingLineX, TimingLineY, TimingLine(*timing));
        canvas.SetTextColour(White);
    }
    canvas.PrintAt(40, 290, prompt);
}

void DrawNewRecord(Canvas& canvas) {
    // As small as the select screen's best, the only size that fits beside the score.
    canvas.SetTextSize(9);
    canvas.SetTextWeight(FontWeight::Bold);
    canvas.SetTextColour(Yellow);
    canvas.PrintAt(NewRecordX, NewRecordY, "NEW RECORD!");
    canvas.PresentWindow();
}

// Top right, beside the heading: the rate of a play at another rate than 100 % and how often it
// was paused; nothing for a plain play.
void DrawPlayMarks(Canvas& canvas, const Session& session) {
    canvas.SetTextSize(9);
    canvas.SetTextWeight(FontWeight::Bold);
    canvas.SetTextColour(Yellow);
    if (session.playRate != NormalRate) {
        canvas.PrintAt(256, 34, "RATE " + std::to_string(session.playRate) + "%");
    }
    if (session.play.pauses > 0) {
        canvas.PrintAt(256, 46, "PAUSED " + std::to_string(session.play.pauses));
    }
    canvas.PresentWindow();
}

AfterPlay ShowResult(Session& session, records::NewRecord newRecord) {
    session.platform.SetMidiMusic("");
    if (WaitMsUnlessKey(session, 1000, RetryKeys) == WaitEnd::KeyDown) {
        return AfterPlay::Retry;
    }

    // A key still held from the last note does not end the screen before it is seen.
    WaitForLaneRelease(session, 0);
    Canvas canvas = CanvasOf(session);
    // The page and its notes in one frame.
    DrawResultPage(canvas, session.play.tally,
                   FiguresFor(session.play.tally, session.chart.noteCount), session.chart.noteCount,
                   FiguresOfErrors(session.play.hitErrors),
                   ResultPrompt(KeyName(session.keyConfig, 0), session.afterResult));
    DrawResultNotes(session, canvas);
    canvas.PresentWindow();
    if (newRecord == records::NewRecord::Yes) {
        DrawNewRecord(canvas);
    }
    const int playedOffsetMs = AppliedOffsetMs(session.preferences.values);
    if (session.playRate != NormalRate || session.play.pauses > 0) {
        DrawPlayMarks(canvas, session);
    }

    while (!LaneKeyDown(session, 0)) {
        if (RetryKeyDown(session)) {
            return AfterPlay::Retry;
        }
        if (HandleResultNoteKeys(session, canvas, playedOffsetMs) == ResultNoteKey::Practise) {
            return AfterPlay::MusicSelect;
        }
        WaitMs(session, 1);
    }
    return AfterPlay::MusicSelect;
}

AfterPlay ShowPlayEnd(Session& session, PlayEnd end) {
    if (end == PlayEnd::Retry) {
        return AfterPlay::Retry;  // the play's music is stopped by the retry itself
    }
    // Before any wait of the last screens, so that the result screen can tell a new record and
    // a player who closes the window at the result still has the play kept.
    const RecordedPlayEnd recorded = RecordPlayEnd(session, end);
    if (recorded.failureToTell) {
        ShowRecordsWarning(session, *recorded.failureToTell);
    }
    if (end == PlayEnd::Finished) {
        // An MP3 plays on through the result and music select screens.
        return ShowResult(session, recorded.newRecord);
    }
    session.platform.SetMidiMusic("");
    session.platform.Mp3Stop();
    if (end == PlayEnd::Quit) {
        WaitMs(session, 1000);
        return AfterPlay::MusicSelect;
    }
    if (WaitMsUnlessKey(session, 1000, RetryKeys) == WaitEnd::KeyDown) {
        return AfterPlay::Retry;
    }
    return ShowFailed(session);
}
