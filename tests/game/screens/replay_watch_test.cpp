// Replays and the marks of the records, on the simulated platform with a real records file: a
// play's key presses and measures as stored, its replay judged exactly as it was, R on the music
// select screen, and plays at another rate or paused kept but never bests.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "game/play/timing_figures.h"
#include "game/replay/key_script.h"
#include "game/screens/figure_text.h"
#include "game/screens/loading_screen.h"
#include "game/screens/music_select.h"
#include "game/screens/play_run.h"
#include "game/screens/record_keeping.h"
#include "game/screens/replay_commands.h"
#include "game/screens/replay_watch.h"
#include "game/screens/result_notes.h"
#include "game/screens/stage_library.h"
#include "game/screens/stage_loading.h"
#include "tests/game/library_fixture.h"
#include "tests/game/records_fixture.h"

namespace {

// Notes in every lane over three measures, so that the player below earns every judgement.
const std::string MixedStage =
    "Replay Test,Sub,Genre,Artist,,,,150,3,,,0,150,"
    "--Z---X---C---V-B---Z-X-C---V---B--Z---X-C-V-B---Z-X---";

// Presses each note's lane as its position begins plus a delay that cycles through GREAT, GOOD
// and OK distances, and lets every seventh note go: a play of every judgement.
class VariedPlayer : public PlayObserver {
  public:
    explicit VariedPlayer(SimPlatform& platform) : platform_(platform) {}
    bool enabled = true;
    void TurnStarted(const PlayState& state) override {
        const int position = state.clock.position;
        const int lane = state.lanes.At(position);
        if (!enabled || position == lastPressed_ || lane == 0) {
            return;
        }
        lastPressed_ = position;
        ++notes_;
        if (notes_ % 7 == 0) {
            return;
        }
        static constexpr std::uint32_t Delays[] = {5, 70, 30, 130, 0};
        const std::uint32_t at = platform_.Now() + Delays[notes_ % 5];
        platform_.PressKey(keys[static_cast<std::size_t>(lane - 1)], at, at + 25);
    }
    void PlayEnded(const PlayState&, PlayEnd) override {
        lastPressed_ = -1;
        notes_ = 0;
        // The result screen's own keys, after its first second and before lane 1's.
        std::uint32_t at = platform_.Now() + 1100;
        for (const int key : resultKeys) {
            platform_.PressKey(key, at, at + 40);
            at += 80;
        }
        platform_.PressKey(keys[0], platform_.Now() + 1500, platform_.Now() + 1600);
        if (decideAfterResult) {
            // Back on the music select screen, lane 1's key decides.
            platform_.PressKey(keys[0], platform_.Now() + 4000, platform_.Now() + 4100);
        }
    }
    std::string keys = "ZXCVB";
    bool decideAfterResult = false;
    std::vector<int> resultKeys;

  private:
    SimPlatform& platform_;
    int lastPressed_ = -1;
    int notes_ = 0;
};

struct ReplayGame : LibraryGame {
    RecordsFolder records;
    VariedPlayer player{platform};

    ReplayGame() {
        WritePlain("m.sdt", MixedStage);
        ScanStageFolder(session);
        session.records.book = records::OpenSqliteRecordBook(records.path);
        session.records.utcNow = [] { return std::string("2026-12-14T01:00:00Z"); };
        session.playObserver = &player;
        player.keys = session.keyConfig.keyString;
    }

    PlayOutcome Play(PlayMode mode) {
        session.library.selected = 0;
        session.playMode = mode;
        LoadStageForPlay(session);
        return StartPlay(session);
    }
    std::string StageId() const { return records::StageIdentityOfText(MixedStage); }
};

struct Judged {
    PlayTally tally;
    std::vector<std::int32_t> hitErrors;
    std::vector<MeasureJudgements> measures;
};
Judged JudgedOf(const PlayState& play) {
    return {play.tally, play.hitErrors, play.log.measures};
}

TEST(Replays, AStoredPlayPlayedBackIsJudgedExactlyAsItWas) {
    for (const PlayMode mode : {PlayMode::Normal, PlayMode::Easy}) {
        for (const int offset : {0, 45, -30}) {
            SCOPED_TRACE(std::to_string(offset));
            ReplayGame g;
            g.session.preferences.values.offsetMs = offset;
            ASSERT_EQ(g.Play(mode), PlayOutcome::Played);
            const Judged played = JudgedOf(g.session.play);
            ASSERT_GT(played.tally.greatCount, 0);
            ASSERT_GT(played.tally.goodCount + played.tally.okCount, 0);
            ASSERT_LT(played.tally.greatCount + played.tally.goodCount + played.tally.okCount,
                      g.session.chart.noteCount)
                << "the player missed nothing: the test's premise is gone";

            const auto stored = ReadAllPlays(g.records.path);
            ASSERT_EQ(stored.size(), 1u);
            ASSERT_FALSE(stored[0].keyPresses.empty());
            ASSERT_EQ(stored[0].measures.size(), 4u);
            std::int64_t misses = 0;
            for (const records::MeasureCounts& m : stored[0].measures) {
                misses += m.miss;
            }
            EXPECT_EQ(misses, g.session.chart.noteCount - played.tally.greatCount -
                                  played.tally.goodCount - played.tally.okCount);

            // The player's offset is now another; the replay plays with the stored one.
            g.session.preferences.values.offsetMs = 200;
            g.player.enabled = false;
            const auto recordedMode = mode == PlayMode::Easy ? records::RecordedMode::Easy
                                                             : records::RecordedMode::Normal;
            const auto best = g.session.records.book->BestReplayOf(g.StageId(), recordedMode);
            ASSERT_TRUE(best.ok() && best->has_value());
            g.session.playMode = PlayMode::Auto;
            ASSERT_EQ(WatchReplay(g.session, **best, mode), PlayOutcome::Played);
            const Judged replayed = JudgedOf(g.session.play);
            EXPECT_EQ(replayed.tally.greatCount, played.tally.greatCount);
            EXPECT_EQ(replayed.tally.goodCount, played.tally.goodCount);
            EXPECT_EQ(replayed.tally.okCount, played.tally.okCount);
            EXPECT_EQ(replayed.tally.shownScore, played.tally.shownScore);
            EXPECT_EQ(replayed.tally.maxCombo, played.tally.maxCombo);
            EXPECT_EQ(replayed.tally.gauge, played.tally.gauge);
            EXPECT_EQ(replayed.hitErrors, played.hitErrors);
            EXPECT_EQ(replayed.measures, played.measures);
            // Not recorded, and the player's choices are back.
            EXPECT_EQ(ReadAllPlays(g.records.path).size(), 1u);
            EXPECT_EQ(g.session.preferences.values.offsetMs, 200);
            EXPECT_EQ(g.session.playMode, PlayMode::Auto);
            EXPECT_FALSE(g.session.replayKeys.has_value());
        }
    }
}

TEST(Replays, TheLongestKeptPressesFitTheRecordsBound) {
    // Nine digits of ms, a lane and "down": the longest line of a play's key file.
    const std::vector<KeyChange> longest(MaxLoggedKeyChanges,
                                         KeyChange{999999999, 5, KeyChange::Edge::Down});
    EXPECT_LE(KeyScriptText(longest).size(), records::MaxRecordedKeyPressBytes);
}

TEST(Replays, TheStoredPressesAreAKeyFileOfTheLaneChanges) {
    ReplayGame g;
    g.Play(PlayMode::Normal);
    const std::string text = ReadAllPlays(g.records.path).at(0).keyPresses;
    auto parsed = ParseKeyScript(text);
    ASSERT_TRUE(std::holds_alternative<KeyScript>(parsed)) << text;
    const KeyScript& script = std::get<KeyScript>(parsed);
    // Every press the player made (all but each seventh of the 17 notes) down and up again.
    ASSERT_EQ(g.session.chart.noteCount, 17);
    EXPECT_EQ(script.spans.size(), 17u - 2u);
    for (const KeySpan& span : script.spans) {
        EXPECT_GE(span.key, 1);
        EXPECT_LE(span.key, 5);
        EXPECT_GT(span.until, span.from);
        EXPECT_LT(span.until, 100000u);
    }
}

TEST(Replays, RateAndPausedPlaysAreKeptWithTheirMarksButNeverBestsOrReplays) {
    ReplayGame g;
    g.session.playRate = 75;
    ASSERT_EQ(g.Play(PlayMode::Normal), PlayOutcome::Played);
    g.session.playRate = NormalRate;
    // A pause the play counted (the pause itself is the play screen's).
    g.session.play.pauses = 0;
    auto stored = ReadAllPlays(g.records.path);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].ratePercent, 75);
    EXPECT_EQ(stored[0].paused, records::Paused::No);
    EXPECT_EQ(g.session.records.book->BestOf(g.StageId(), records::RecordedMode::Normal).value(),
              std::nullopt);

    g.session.play.pauses = 2;
    const auto paused = RecordPlayEnd(g.session, PlayEnd::Finished);
    EXPECT_EQ(paused.newRecord, records::NewRecord::No);
    stored = ReadAllPlays(g.records.path);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].paused, records::Paused::Yes);
    EXPECT_EQ(stored[1].ratePercent, 100);
    EXPECT_EQ(g.session.records.book->BestOf(g.StageId(), records::RecordedMode::Normal).value(),
              std::nullopt);
    EXPECT_FALSE(ReplayOfShownStage(g.session).replay.has_value());

    g.session.play.pauses = 0;
    EXPECT_EQ(RecordPlayEnd(g.session, PlayEnd::Finished).newRecord, records::NewRecord::Yes);
    EXPECT_TRUE(ReplayOfShownStage(g.session).replay.has_value());
}

TEST(Replays, PracticeAndReplayPlaysAreNeverRecorded) {
    ReplayGame g;
    g.session.practice = PracticeSection{0, 1};
    DecidePlayRecording(g.session, 0);
    EXPECT_EQ(g.session.records.currentPlay, Recording::Off);
    g.session.practice.reset();
    g.session.replayKeys = KeyScript{};
    DecidePlayRecording(g.session, 0);
    EXPECT_EQ(g.session.records.currentPlay, Recording::Off);
    g.session.replayKeys.reset();
    DecidePlayRecording(g.session, 0);
    EXPECT_EQ(g.session.records.currentPlay, Recording::On);
}

// R on the music select screen: without a best it says why and stays; with one it plays the
// replay, judged as the play was, and comes back to the select screen.
TEST(Replays, RWatchesTheBestOfTheShownStageAndMode) {
    ReplayGame g;
    g.session.library.selected = 0;
    g.session.playMode = PlayMode::Normal;
    const std::uint32_t now = g.platform.Now();
    g.platform.PressKey('R', now + 300, now + 400);
    g.platform.PressKey('Z', now + 1000, now + 1100);
    RunMusicSelect(g.session);
    ASSERT_EQ(g.platform.MessageBoxes().size(), 1u);
    EXPECT_NE(g.platform.MessageBoxes()[0].text.find("No replay"), std::string::npos);

    ASSERT_EQ(g.Play(PlayMode::Normal), PlayOutcome::Played);
    const PlayTally played = g.session.play.tally;
    g.player.enabled = false;
    g.session.play.tally = PlayTally{};
    const std::uint32_t later = g.platform.Now();
    g.platform.PressKey('R', later + 300, later + 400);
    // The result screen's key after the replay, then the select screen's decision.
    g.player.decideAfterResult = true;
    RunMusicSelect(g.session);
    EXPECT_EQ(g.platform.MessageBoxes().size(), 1u);
    EXPECT_EQ(g.session.play.tally.greatCount, played.greatCount);
    EXPECT_EQ(g.session.play.tally.shownScore, played.shownScore);
    EXPECT_EQ(ReadAllPlays(g.records.path).size(), 1u);
}

// O on the result screen: the offset the play was played with, moved by the play's median less
// the middle of the GREAT window; a second O sets the same value, never adding up.
TEST(ResultNotes, OTakesTheOffsetFromThisPlayOnceAndWSetsTheWeakestSection) {
    for (const int offset : {0, 30, -300}) {
        SCOPED_TRACE(offset);
        ReplayGame g;
        g.session.preferences.values.offsetMs = offset;
        g.player.resultKeys = {'O', 'O'};
        ASSERT_EQ(g.Play(PlayMode::Normal), PlayOutcome::Played);
        const auto timing = FiguresOfErrors(g.session.play.hitErrors);
        ASSERT_TRUE(timing.has_value());
        const int window = GreatWindowAtBpm(150);
        const int expected = std::clamp(offset + timing->median - window / 2, -300, 300);
        EXPECT_EQ(g.session.preferences.values.offsetMs, expected);
        EXPECT_FALSE(g.platform.Texts().empty());
        bool noted = false;
        for (const SimText& t : g.platform.Texts()) {
            noted |= t.onWindow && t.x == NotesX && t.y == OffsetNoteY + 12 &&
                     t.text == SignedMs(expected);
        }
        EXPECT_TRUE(noted) << "the new offset was not shown";
    }

    ReplayGame g;
    g.player.resultKeys = {'W'};
    ASSERT_EQ(g.Play(PlayMode::Normal), PlayOutcome::Played);
    const auto section =
        records::WeakSection(records::FindWeakSpots({MeasuresOf(g.session.play.log)}));
    ASSERT_TRUE(section.has_value()) << "the player missed nothing: the test's premise is gone";
    ASSERT_TRUE(g.session.practice.has_value());
    EXPECT_EQ(g.session.practice->firstMeasure, static_cast<std::int32_t>(section->first));
    EXPECT_EQ(g.session.practice->lastMeasure, static_cast<std::int32_t>(section->last));
}

// The result screen's strip and column from the records: the weakest measures of the stage's
// latest plays, how many plays, and where the median fell.
TEST(ResultNotes, TheStripAndTheWeakSpotsShowTheRecordedPlays) {
    ReplayGame g;
    for (int play = 0; play < 3; ++play) {
        ASSERT_EQ(g.Play(PlayMode::Normal), PlayOutcome::Played);
    }
    const records::WeakSpots spots = WeakSpotsOfPlay(g.session);
    EXPECT_EQ(spots.plays, 3u);
    ASSERT_FALSE(spots.weakest.empty());
    std::vector<std::string> column;
    for (const SimText& t : g.platform.Texts()) {
        if (t.onWindow && t.x == NotesX) {
            column.push_back(t.text);
        }
    }
    ASSERT_GE(column.size(), 5u);
    EXPECT_NE(std::find(column.begin(), column.end(), "LAST 3"), column.end());
    // Appended: GCC 12 at -O3 warns wrongly inside "M" + std::string.
    std::string first = "M";
    first += std::to_string(spots.weakest[0] + 1);
    first += " x";
    first += std::to_string(spots.measures[spots.weakest[0]].miss);
    EXPECT_NE(std::find(column.begin(), column.end(), first), column.end());
    // The strip: a red box for a measure with a miss, across the bottom band.
    const Surface& window = g.platform.WindowImage();
    const int stripMeasures = (g.session.chart.positionCount + 15) / 16;
    const int m = static_cast<int>(spots.weakest[0]);
    EXPECT_EQ(window.At(m * 320 / stripMeasures, StripTop + 3), MeasureColour({0, 0, 0, 1}));
}

// What a stream holds, from its start.
std::string StreamText(std::FILE* stream) {
    std::rewind(stream);
    std::string text;
    for (int c = std::fgetc(stream); c != EOF; c = std::fgetc(stream)) {
        text += static_cast<char>(c);
    }
    return text;
}

// The command line's reads of the stored plays: the exported key file is the stored presses
// under two comment lines, and the weak spots print per measure; without records, a replay or
// a stage file each says why and fails.
TEST(ReplayCommands, ExportAndWeakSpotsReadTheStoredPlays) {
    ReplayGame g;
    const std::string stage = g.folder.path / "m.sdt";
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ASSERT_TRUE(out != nullptr && err != nullptr);
    const std::optional<std::string> path = g.records.path;
    EXPECT_EQ(PrintWeakSpots(path, stage, out, err), records::NoRecordsExitStatus);
    EXPECT_NE(StreamText(err).find("no records yet"), std::string::npos);

    ASSERT_EQ(g.Play(PlayMode::Normal), PlayOutcome::Played);
    const std::string stored = ReadAllPlays(g.records.path).at(0).keyPresses;
    EXPECT_EQ(ExportBestReplay(path, stage, records::RecordedMode::Normal, std::nullopt, out, err),
              0);
    const std::string exported = StreamText(out);
    ASSERT_GT(exported.size(), stored.size());
    EXPECT_EQ(exported.substr(exported.size() - stored.size()), stored);
    EXPECT_NE(exported.find("--mode normal --offset 0 --keys FILE"), std::string::npos);
    EXPECT_TRUE(std::holds_alternative<KeyScript>(ParseKeyScript(exported)));
    const std::string file = g.folder.path / "best.keys";
    EXPECT_EQ(ExportBestReplay(path, stage, records::RecordedMode::Normal, file, out, err), 0);
    EXPECT_EQ(ReadFileBytes(file), exported);

    EXPECT_EQ(ExportBestReplay(path, stage, records::RecordedMode::Easy, std::nullopt, out, err),
              records::NoRecordsExitStatus);
    EXPECT_EQ(ExportBestReplay(path, stage + ".none", records::RecordedMode::Normal, std::nullopt,
                               out, err),
              records::NoRecordsExitStatus);

    std::FILE* report = std::tmpfile();
    EXPECT_EQ(PrintWeakSpots(path, stage, report, err), 0);
    const std::string text = StreamText(report);
    EXPECT_EQ(text.rfind("last 1 play\nMEASURE  GREAT   GOOD     OK   MISS\n", 0), 0u) << text;
    EXPECT_NE(text.find("weakest: measure "), std::string::npos) << text;
    std::fclose(report);
    std::fclose(out);
    std::fclose(err);
}

}  // namespace
