#include "game/result_screen.h"

#include <string_view>

#include "game/play_result.h"
#include "game/screen_helpers.h"

std::string SevenWide(std::int32_t value) {
    std::string digits = std::to_string(value);
    if (digits.size() < 7) {
        digits.insert(0, 7 - digits.size(), ' ');
    }
    return digits;
}

void ShowFailed(Game& game) {
    ClearWindow(game);
    SetTextSize(game, 20);
    SetTextWeight(game, FontWeight::Bold);
    SetTextColour(game, Yellow);
    const std::string_view text = "FAILED...";
    for (std::size_t i = 1; i <= text.size(); ++i) {
        PrintAt(game, 100 + 14 * static_cast<int>(i), 140, text.substr(i - 1, 1));
        WaitMs(game, 150);
        PresentWindow(game);
    }
    WaitMs(game, 2000);
}

void ShowResult(Game& game) {
    game.platform.SetMidiMusic("");
    WaitMs(game, 1000);

    const PlayTally& tally = game.play.tally;
    const PlayFigures figures = FiguresFor(tally, game.chart.noteCount);

    // A key still held from the last note does not end the screen before it is seen.
    WaitForLaneRelease(game, 0);
    ClearWindow(game);

    SetTextSize(game, 18);
    SetTextWeight(game, FontWeight::Bold);
    SetTextColour(game, Green);
    PrintAt(game, 50, 10, "RESULT - RANK " + std::string(figures.rank));

    SetTextColour(game, White);
    const struct {
        int labelX;
        std::string_view label;
        std::string value;
    } rows[] = {
        {70, "NOTES", SevenWide(game.chart.noteCount)},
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
        PrintAt(game, row.labelX, y, row.label);
        PrintAt(game, 160, y, row.value);
        y += 30;
    }

    SetTextSize(game, 12);
    SetTextWeight(game, FontWeight::Normal);
    PrintAt(game, 40, 290, "Push " + KeyName(game.keyConfig, 0) + " Key To Music Select");
    PresentWindow(game);

    while (!LaneKeyDown(game, 0)) {
        WaitMs(game, 1);
    }
}

void ShowPlayEnd(Game& game, PlayEnd end) {
    if (end == PlayEnd::Finished) {
        // An MP3 plays on through the result and music select screens.
        ShowResult(game);
        return;
    }
    game.platform.SetMidiMusic("");
    game.platform.Mp3Stop();
    WaitMs(game, 1000);
    if (end == PlayEnd::Failed) {
        ShowFailed(game);
    }
}
