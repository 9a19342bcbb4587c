/*
 * Applies the game's rules to the record book: which plays are recorded, the record built from a
 * finished play, and the best shown on the select screen. DecidePlayRecording has to run before a
 * play so that RecordPlayEnd finds currentPlay On. RecordPlayEnd drops the cached shown best, so
 * BestOfShownStage asks the book again. Both report a book failure only the first time in the run,
 * through the shared warningShown flag.
 */
#include "game/screens/record_keeping.h"

#include <chrono>
#include <ctime>

#include "game/play/play_result.h"
#include "game/play/timing_figures.h"
#include "game/session.h"

namespace {

// Only Normal and Easy have a recorded mode. AUTO maps to none, and both RecordPlayEnd and
// BestOfShownStage stop on that.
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

// The failure when it is the run's first: the player hears of the records once.
std::optional<records::DbError> FailureToTell(Session& session, const records::DbError& error) {
    // A later failure is dropped, but the caller still gets its answer (No, or none) and the game
    // goes on.
    if (session.records.warningShown) {
        return std::nullopt;
    }
    session.records.warningShown = true;
    return error;
}

std::optional<std::string> IdentityOfFile(Session& session, const std::string& fileName) {
    // An empty file name returns none without asking the identity cache.
    if (fileName.empty()) {
        return std::nullopt;
    }
    return session.records.identities.IdentityOf(session.stageFolder + fileName);
}

}  // namespace

std::string CurrentUtcTime() {
    // gmtime_r fills a local tm rather than a shared static one. The 32-byte buffer holds the
    // 20-character stamp and its terminator.
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

records::PlayRecord BuildPlayRecord(const Session& session, PlayEnd end, std::string stageId,
                                    std::string playedAt) {
    const PlayTally& tally = session.play.tally;
    const PlayFigures figures = FiguresFor(tally, session.chart.noteCount);
    // The same rounded figures as the result screen shows.
    const std::optional<TimingFigures> timing = FiguresOfErrors(session.play.hitErrors);
    // The mode falls back to Normal only for AUTO, which RecordPlayEnd never passes here. The bad
    // count and great ratio come from FiguresFor against the chart's note count, not from the
    // tally. Both timing fields are none together when FiguresOfErrors gives no figures.
    return records::PlayRecord{
        .playedAt = std::move(playedAt),
        .stageId = std::move(stageId),
        .fileName = session.chart.loadedFile,
        .title = session.chart.header.stageName,
        .mode = RecordedModeOf(session.playMode).value_or(records::RecordedMode::Normal),
        .keyType = session.keyConfig.keyType,
        .offsetMs = AppliedOffsetMs(session.preferences.values),
        .ending =
            end == PlayEnd::Failed ? records::PlayEnding::Failed : records::PlayEnding::Finished,
        .score = tally.shownScore,
        .greatCount = tally.greatCount,
        .goodCount = tally.goodCount,
        .okCount = tally.okCount,
        .badCount = figures.badCount,
        .maxCombo = tally.maxCombo,
        .greatRatio = figures.greatRatio,
        .rank = std::string(RankLetters(figures.rank)),
        .timingMedianMs = timing ? std::optional<double>(timing->median) : std::nullopt,
        .timingMeanMs = timing ? std::optional<double>(timing->mean) : std::nullopt,
    };
}

void DecidePlayRecording(Session& session, int fromPosition) {
    // On needs every condition: the play starts at position 0, runs at NormalRate, has no practice
    // section, and the run records. Any one failing gives Off.
    session.records.currentPlay = fromPosition == 0 && session.playRate == NormalRate &&
                                          !session.practice && session.records.run == Recording::On
                                      ? Recording::On
                                      : Recording::Off;
}

RecordedPlayEnd RecordPlayEnd(Session& session, PlayEnd end) {
    // A quit or retried play was abandoned, not played out.
    if (end == PlayEnd::Quit || end == PlayEnd::Retry || !RecordedModeOf(session.playMode) ||
        !session.records.book || session.records.currentPlay != Recording::On ||
        session.chart.stageId.empty()) {
        return {};
    }
    // This is cleared before the write, whether or not the write succeeds, so the select screen's
    // next look-up goes back to the book and can show this play.
    session.records.shownBest.reset();
    const auto added = session.records.book->Add(
        BuildPlayRecord(session, end, session.chart.stageId, session.records.utcNow()));
    if (!added) {
        return {.newRecord = records::NewRecord::No,
                .failureToTell = FailureToTell(session, added.error())};
    }
    return {.newRecord = *added, .failureToTell = std::nullopt};
}

ShownStageBest BestOfShownStage(Session& session) {
    const std::optional<records::RecordedMode> mode = RecordedModeOf(session.playMode);
    const StageLibrary& library = session.library;
    if (!mode || !session.records.book || library.selected >= library.count()) {
        return {};
    }
    const std::optional<std::string> stageId =
        IdentityOfFile(session, library.entries[library.selected].fileName);
    if (!stageId) {
        return {};
    }
    auto& shown = session.records.shownBest;
    // A cache hit returns no failure, so a failing book costs one look-up per stage and mode
    // shown.
    if (shown && shown->stageId == *stageId && shown->mode == *mode) {
        return {.best = shown->best, .failureToTell = std::nullopt};
    }
    auto best = session.records.book->BestOf(*stageId, *mode);
    shown = RecordKeeping::ShownBest{*stageId, *mode, best ? *best : std::nullopt};
    if (!best) {
        return {.best = std::nullopt, .failureToTell = FailureToTell(session, best.error())};
    }
    return {.best = shown->best, .failureToTell = std::nullopt};
}
