/*
 * Decides which plays reach the records book and turns the game's state into those records.
 * DecidePlayRecording runs when a play starts, and RecordPlayEnd reads its choice after the play
 * ends. RecordPlayEnd then builds the record with BuildPlayRecord, adds it to the book and clears
 * the cached best. BestOfShownStage finds the selected stage's identity from its file and caches
 * the book's answer in game.records.shownBest, keyed by stage and mode. Every failure of the book
 * goes through WarnOnce, and the game carries on.
 */
#include "game/records/record_keeping.h"

#include <chrono>
#include <ctime>

#include "game/game.h"
#include "game/play_result.h"
#include "game/screen_helpers.h"
#include "game/timing_figures.h"

namespace {

// AUTO has no recorded mode. The nullopt returned here is what keeps AUTO plays out of the book
// and gives AUTO no best on the select screen.
std::optional<records::RecordedMode> RecordedModeOf(PlayMode mode) {
    switch (mode) {
        case PlayMode::Normal:
            return records::RecordedMode::Normal;
        case PlayMode::Easy:
            return records::RecordedMode::Easy;
        case PlayMode::Auto:
            break;
    }
    return std::nullopt;
}

// Trims spaces from both ends, so "  AA " becomes "AA". An empty or all-space rank gives an empty
// string.
std::string WithoutPadding(std::string_view rank) {
    const std::size_t first = rank.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(rank.substr(first, rank.find_last_not_of(' ') - first + 1));
}

void WarnOnce(Game& game, const records::DbError& error) {
    if (game.records.warningShown) {
        return;
    }
    // The flag sits in game.records and nothing here clears it, so every later failure, whether of
    // recording or of a look-up, stays silent for the rest of the run.
    game.records.warningShown = true;
    ShowWarning(game, std::string(RecordsWarning) + "\n" + error.reason);
}

// The identity is looked up by the full path under game.stageFolder. An empty file name is
// answered with none without touching the cache.
std::optional<std::string> IdentityOfFile(Game& game, const std::string& fileName) {
    if (fileName.empty()) {
        return std::nullopt;
    }
    return game.records.identities.IdentityOf(game.stageFolder + fileName);
}

}  // namespace

// gmtime_r fills a local tm, so no shared static buffer is involved. The 32-byte buffer easily
// holds the 20 characters of the format plus its terminator.
std::string CurrentUtcTime() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// The mode falls back to Normal when the mode has no recorded form, though RecordPlayEnd never
// builds a record for AUTO. Both timing fields are none when FiguresOfErrors gives none.
records::PlayRecord BuildPlayRecord(const Game& game, PlayEnd end, std::string stageId,
                                    std::string playedAt) {
    const PlayTally& tally = game.play.tally;
    const PlayFigures figures = FiguresFor(tally, game.chart.noteCount);
    // The same rounded figures as the result screen shows.
    const std::optional<TimingFigures> timing = FiguresOfErrors(game.play.hitErrors);
    return records::PlayRecord{
        .playedAt = std::move(playedAt),
        .stageId = std::move(stageId),
        .fileName = game.chart.loadedFile,
        .title = game.chart.header.stageName,
        .mode = RecordedModeOf(game.playMode).value_or(records::RecordedMode::Normal),
        .keyType = game.keyConfig.keyType,
        .offsetMs = AppliedOffsetMs(game.preferences.values),
        .ending =
            end == PlayEnd::Failed ? records::PlayEnding::Failed : records::PlayEnding::Finished,
        .score = tally.shownScore,
        .greatCount = tally.greatCount,
        .goodCount = tally.goodCount,
        .okCount = tally.okCount,
        .badCount = figures.badCount,
        .maxCombo = tally.maxCombo,
        .greatRatio = figures.greatRatio,
        .rank = WithoutPadding(figures.rank),
        .timingMedianMs = timing ? std::optional<double>(timing->median) : std::nullopt,
        .timingMeanMs = timing ? std::optional<double>(timing->mean) : std::nullopt,
    };
}

// A play counts only when it starts at position 0 while the run records. A play started partway is
// marked Off, so its partial score never reaches the book.
void DecidePlayRecording(Game& game, int fromPosition) {
    game.records.currentPlay =
        fromPosition == 0 && game.records.run == Recording::On ? Recording::On : Recording::Off;
}

records::NewRecord RecordPlayEnd(Game& game, PlayEnd end) {
    // A quit or retried play was abandoned, not played out.
    if (end == PlayEnd::Quit || end == PlayEnd::Retry || !RecordedModeOf(game.playMode) ||
        !game.records.book || game.records.currentPlay != Recording::On ||
        game.chart.stageId.empty()) {
        // Any one of these conditions is enough to record nothing and answer No: a quit or retry,
        // AUTO, no book, a play not marked for recording, or an empty stage id.
        return records::NewRecord::No;
    }
    // The cached best is dropped before adding so the select screen asks the book again and can
    // show this play. It is dropped even when the add then fails.
    game.records.shownBest.reset();
    const auto added = game.records.book->Add(
        BuildPlayRecord(game, end, game.chart.stageId, game.records.utcNow()));
    if (!added) {
        WarnOnce(game, added.error());
        return records::NewRecord::No;
    }
    return *added;
}

std::optional<records::BestOfStage> BestOfShownStage(Game& game) {
    const std::optional<records::RecordedMode> mode = RecordedModeOf(game.playMode);
    const StageLibrary& library = game.library;
    // A selection at or beyond count(), which includes every selection in an empty library, means
    // there is no stage to show.
    if (!mode || !game.records.book || library.selected >= library.count()) {
        return std::nullopt;
    }
    const std::optional<std::string> stageId =
        IdentityOfFile(game, library.entries[library.selected].fileName);
    if (!stageId) {
        return std::nullopt;
    }
    auto& shown = game.records.shownBest;
    // A hit needs the same identity and the same mode, so switching mode on one stage asks the
    // book again.
    if (shown && shown->stageId == *stageId && shown->mode == *mode) {
        return shown->best;
    }
    auto best = game.records.book->BestOf(*stageId, *mode);
    // A failed look-up is stored as none. The next redraw of the same stage and mode then hits the
    // cache instead of retrying the book.
    shown = RecordKeeping::ShownBest{*stageId, *mode, best ? *best : std::nullopt};
    if (!best) {
        WarnOnce(game, best.error());
    }
    return shown->best;
}
