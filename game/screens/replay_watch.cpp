/*
 * Drives the play loop from stored key presses to show a best play again. WatchReplay parses the
 * presses, then swaps in the replay's mode, rate, offset and keys under a PlayerChoicesKept guard
 * and runs StartPlay. During the play, PlayedLaneKeys replaces each lane's keyboard state with the
 * script's state at the turn's ms since the start tick. ReplayOfShownStage and
 * WatchShownBestReplay find the replay for the select screen's stage.
 */
#include "game/screens/replay_watch.h"

#include <utility>
#include <variant>

#include "game/screens/key_polls.h"
#include "game/screens/stage_loading.h"
#include "game/session.h"

std::uint32_t MsOfPlayAt(const Session& session, Tick tick) {
    // Before the play takes its start tick, every turn counts as ms 0.
    if (!session.play.startTick) {
        return 0;
    }
    return tick - *session.play.startTick;
}

LaneKeys PlayedLaneKeys(Session& session, Tick turnTick) {
    // The keyboard is asked in a replay too: the replay asks the platform exactly what the play
    // asked, so that it keeps the play's pace tick for tick where the clock counts the questions
    // (the simulated platform).
    LaneKeys keys = QueryLaneKeys(session);
    if (!session.replayKeys) {
        return keys;
    }
    const std::uint32_t ms = MsOfPlayAt(session, turnTick);
    // Lanes are 1-based in the script, so index 0 asks lane 1. Every lane is overwritten, and none
    // of the keyboard's state is kept.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        keys[i] = session.replayKeys->Down(static_cast<int>(i) + 1, ms);
    }
    return keys;
}

namespace {

// The player's own choices, put back when the replay ends, however it ends (a closed window
// ends the game by an exception).
class PlayerChoicesKept {
  public:
    // The values are captured at construction, so the guard must be built before WatchReplay
    // changes any of them.
    explicit PlayerChoicesKept(Session& session)
        : session_(session),
          mode_(session.playMode),
          rate_(session.playRate),
          section_(session.practice),
          offsetMs_(session.preferences.values.offsetMs) {}
    // Copying is deleted, so the restore runs exactly once.
    PlayerChoicesKept(const PlayerChoicesKept&) = delete;
    PlayerChoicesKept& operator=(const PlayerChoicesKept&) = delete;
    ~PlayerChoicesKept() {
        // Dropping the script makes the next play read the keyboard again.
        session_.replayKeys.reset();
        session_.playMode = mode_;
        session_.playRate = rate_;
        session_.practice = section_;
        session_.preferences.values.offsetMs = offsetMs_;
    }

  private:
    Session& session_;
    PlayMode mode_;
    std::int32_t rate_;
    std::optional<PracticeSection> section_;
    int offsetMs_;
};

}  // namespace

PlayOutcome WatchReplay(Session& session, const records::BestReplay& best, PlayMode mode) {
    auto parsed = ParseKeyScript(best.keyPresses);
    // A script that fails to parse returns before any choice is changed, so there is nothing to
    // restore.
    if (!std::holds_alternative<KeyScript>(parsed)) {
        return PlayOutcome::NotPlayed;
    }
    const PlayerChoicesKept kept(session);
    session.playMode = mode;
    session.playRate = NormalRate;
    session.practice.reset();
    // The stored offset passes through ClampedOffsetMs before the play sees it.
    session.preferences.values.offsetMs = ClampedOffsetMs(static_cast<int>(best.offsetMs));
    session.replayKeys = std::get<KeyScript>(std::move(parsed));
    return StartPlay(session);
}

ShownReplay ReplayOfShownStage(Session& session) {
    const StageLibrary& library = session.library;
    // The checks run before any book query, and each failure carries its own line for the message
    // box. AUTO is refused before the book is touched.
    if (library.selected >= library.count()) {
        return {.replay = std::nullopt, .whyNone = "No stage is shown."};
    }
    if (session.playMode == PlayMode::Auto) {
        return {.replay = std::nullopt, .whyNone = "AUTO plays are not recorded: no replay."};
    }
    if (!session.records.book) {
        return {.replay = std::nullopt, .whyNone = "No records are kept: no replay."};
    }
    const std::optional<std::string> stageId = session.records.identities.IdentityOf(
        session.stageFolder + library.entries[library.selected].fileName);
    if (!stageId) {
        return {.replay = std::nullopt, .whyNone = "The stage file cannot be read."};
    }
    const auto mode = session.playMode == PlayMode::Easy ? records::RecordedMode::Easy
                                                         : records::RecordedMode::Normal;
    auto best = session.records.book->BestReplayOf(*stageId, mode);
    if (!best) {
        return {.replay = std::nullopt,
                .whyNone = "The records cannot be read: " + best.error().reason};
    }
    if (!*best) {
        return {.replay = std::nullopt,
                .whyNone = "No replay of this stage in this mode yet: its best play keeps one."};
    }
    return {.replay = std::move(*best), .whyNone = {}};
}

void WatchShownBestReplay(Session& session) {
    const ShownReplay shown = ReplayOfShownStage(session);
    if (!shown.replay) {
        session.platform.ShowMessageBox(shown.whyNone, ProgramTitle, MessageIcon::Information,
                                        MessageButtons::Ok);
        return;
    }
    // The shown mode is read before LoadStageForPlay and passed on to WatchReplay. WatchReplay's
    // outcome is not used here.
    const PlayMode mode = session.playMode;
    LoadStageForPlay(session);
    WatchReplay(session, *shown.replay, mode);
}
