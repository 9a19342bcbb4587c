#include "game/result_screen.h"

#include <string_view>

#include "game/records/record_keeping.h"

namespace {

// Below GR.RATIO's 18 points (24 pixels from y 250) and above the prompt at y 290; from the
// labels of the rows above, so that figures of five digits still end inside the window.
constexpr int TimingLineX = 32;
constexpr int TimingLineY = 274;

}  // namespace

std::string SevenWide(std::int32_t value) {
    std::string digits = std::to_string(value);
    if (digits.size() < 7) {
        digits.insert(0, 7 - digits.size(), ' ');
    }
    return digits;
}

AfterPlay ShowFailed(Game& game) {
    Canvas canvas = CanvasOf(game);
    canvas.ClearWindow();
    canvas.SetTextSize(20);
    canvas.SetTextWeight(FontWeight::Bold);
    canvas.SetTextColour(Yellow);
    const std::string_view text = "FAILED...";
    for (std::size_t i = 1; i <= text.size(); ++i) {
        canvas.PrintAt(100 + 14 * static_cast<int>(i), 140, text.substr(i - 1, 1));
        if (WaitMsUnlessKey(game, 150, RetryKeys) == WaitEnd::KeyDown) {
            return AfterPlay::Retry;
        }
        canvas.PresentWindow();
    }
    return WaitMsUnlessKey(game, 2000, RetryKeys) == WaitEnd::KeyDown ? AfterPlay::Retry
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
    canvas.ClearWindow();

    canvas.SetTextSize(18);
    canvas.SetTextWeight(FontWeight::Bold);
    canvas.SetTextColour(Green);
    canvas.PrintAt(50, 10, "RESULT - RANK " + std::string(figures.rank));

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
    canvas.PresentWindow();
}

void DrawNewRecord(Canvas& canvas) {
    // As small as the select screen's best, the only size that fits beside the score.
    canvas.SetTextSize(9);
    canvas.SetTextWeight(FontWeight::Bold);
    canvas.SetTextColour(Yellow);
    canvas.PrintAt(NewRecordX, NewRecordY, "NEW RECORD!");
    canvas.PresentWindow();
}

AfterPlay ShowResult(Game& game, records::NewRecord newRecord) {
    game.platform.SetMidiMusic("");
    if (WaitMsUnlessKey(game, 1000, RetryKeys) == WaitEnd::KeyDown) {
        return AfterPlay::Retry;
    }

    // A key still held from the last note does not end the screen before it is seen.
    WaitForLaneRelease(game, 0);
    Canvas canvas = CanvasOf(game);
    DrawResult(canvas, game.play.tally, FiguresFor(game.play.tally, game.chart.noteCount),
               game.chart.noteCount, FiguresOfErrors(game.play.hitErrors),
               ResultPrompt(KeyName(game.keyConfig, 0), game.afterResult));
    if (newRecord == records::NewRecord::Yes) {
        DrawNewRecord(canvas);
    }

    while (!LaneKeyDown(game, 0)) {
        if (RetryKeyDown(game)) {
            return AfterPlay::Retry;
        }
        WaitMs(game, 1);
    }
    return AfterPlay::MusicSelect;
}

AfterPlay ShowPlayEnd(Game& game, PlayEnd end) {
    if (end == PlayEnd::Retry) {
        return AfterPlay::Retry;  // the play's music is stopped by the retry itself
    }
    // Before any wait of the last screens, so that the result screen can tell a new record and
    // a player who closes the window at the result still has the play kept.
    const records::NewRecord newRecord = RecordPlayEnd(game, end);
    if (end == PlayEnd::Finished) {
        // An MP3 plays on through the result and music select screens.
        return ShowResult(game, newRecord);
    }
    game.platform.SetMidiMusic("");
    game.platform.Mp3Stop();
    if (end == PlayEnd::Quit) {
        WaitMs(game, 1000);
        return AfterPlay::MusicSelect;
    }
    if (WaitMsUnlessKey(game, 1000, RetryKeys) == WaitEnd::KeyDown) {
        return AfterPlay::Retry;
    }
    return ShowFailed(game);
}
