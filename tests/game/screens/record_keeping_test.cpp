// The records as the player meets them, on the simulated platform with a real records file in a
// temporary folder: what a play writes, the select screen's best, the result screen's "NEW
// RECORD!", and the warning when the file cannot be kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/platform/common/text_renderer.h"
#include "game/records/stage_identity.h"
#include "game/screens/figure_text.h"
#include "game/screens/loading_screen.h"
#include "game/screens/music_select.h"
#include "game/screens/play_run.h"
#include "game/screens/record_keeping.h"
#include "game/screens/records_warning.h"
#include "game/screens/result_screen.h"
#include "game/screens/stage_library.h"
#include "game/screens/stage_loading.h"
#include "game/settings/key_config.h"
#include "tests/game/library_fixture.h"
#include "tests/game/records_fixture.h"

namespace {

// Two notes of lane 1, far enough apart that a key is released in between.
const std::string ShortStage = "Records Test,Sub,Genre,Artist,,,,120,2,,,0,120,--Z-------Z-------";
// Three misses empty the gauge of a normal play.
const std::string FailingStage =
    "Records Fail,Sub,Genre,Artist,,,,120,2,,,0,120,Z---Z---Z---Z---Z---Z-------";
constexpr const char* FixedTime = "2026-12-13T09:00:00Z";

// Presses lane 1's key whenever the play reaches one of its notes, as a player who never
// misses; the presses go through the simulated keyboard like any other.
class NoteHitter : public PlayObserver {
  public:
    explicit NoteHitter(SimPlatform& platform) : platform_(platform) {}
    bool enabled = false;
    void TurnStarted(const PlayState& state) override {
        const int position = state.clock.position;
        if (enabled && position != lastPressed_ && state.lanes.At(position) == 1) {
            lastPressed_ = position;
            platform_.PressKey(laneOneKey, platform_.Now(), platform_.Now() + 30);
            if (retryOnce && state.tally.greatCount > 0) {
                retryOnce = false;  // the second note: start the stage again instead
                platform_.PressKey(Vk::F5, platform_.Now() + 40, platform_.Now() + 80);
            }
        }
    }
    // Half a second after the result screen has appeared, its key leaves it; after any other
    // end the press falls on a screen that waits for no key.
    void PlayEnded(const PlayState&, PlayEnd) override {
        lastPressed_ = -1;
        platform_.PressKey(laneOneKey, platform_.Now() + 1500, platform_.Now() + 1600);
    }
    int laneOneKey = 'Z';
    bool retryOnce = false;

  private:
    SimPlatform& platform_;
    int lastPressed_ = -1;
};

struct RecordsGame : LibraryGame {
    RecordsFolder records;
    NoteHitter hitter{platform};

    RecordsGame() {
        WritePlain("a.sdt", ShortStage);
        WriteScrambled("b.sdx", ShortStage);
        WritePlain("c.sdt", FailingStage);
        ScanStageFolder(session);
        session.records.book = records::OpenSqliteRecordBook(records.path);
        session.records.utcNow = [] { return std::string(FixedTime); };
        session.playObserver = &hitter;
        platform.ClearTexts();
    }

    enum class Hits { None, All };
    enum class Ending { Natural, Escape };

    // Loads the library's entry and plays it through StartPlay, as the main cycle does (or, from
    // a later position, as a test play does).
    PlayOutcome Play(std::size_t entry, PlayMode mode, Hits hits = Hits::None,
                     Ending ending = Ending::Natural, PlayFrom from = {}) {
        session.library.selected = entry;
        session.playMode = mode;
        hitter.enabled = hits == Hits::All;
        hitter.laneOneKey = static_cast<unsigned char>(session.keyConfig.keyString[0]);
        LoadStageForPlay(session);
        const std::uint32_t now = platform.Now();
        if (ending == Ending::Escape) {
            platform.PressKey(Vk::Escape, now + 3000, now + 3100);
        }
        return StartPlay(session, from);
    }

    // The music select screen until lane 1's key decides, a moment after it opened.
    void ShowSelect(std::size_t entry, PlayMode mode) {
        session.library.selected = entry;
        session.playMode = mode;
        const auto decide = static_cast<unsigned char>(session.keyConfig.keyString[0]);
        platform.PressKey(decide, platform.Now() + 400, platform.Now() + 700);
        RunMusicSelect(session);
    }

    std::vector<std::string> WindowTextsAt(int x, int y) const {
        std::vector<std::string> found;
        for (const SimText& t : platform.Texts()) {
            if (t.onWindow && t.x == x && t.y == y) {
                found.push_back(t.text);
            }
        }
        return found;
    }
    int WindowTextCount(const std::string& text) const {
        int count = 0;
        for (const SimText& t : platform.Texts()) {
            count += t.onWindow && t.text == text;
        }
        return count;
    }
    bool RecordsFileExists() const { return std::filesystem::exists(records.path); }
};

TEST(RecordsPlay, AFinishedPlayIsRecordedWithEveryFieldOfThePlay) {
    RecordsGame g;
    g.session.preferences.values.offsetMs = 45;  // the player's, whatever it is
    ASSERT_EQ(g.Play(0, PlayMode::Normal, RecordsGame::Hits::All), PlayOutcome::Played);
    const PlayTally& tally = g.session.play.tally;
    ASSERT_EQ(tally.greatCount, 2) << "the hitter missed: the test's premise is gone";
    const std::vector<records::PlayRecord> plays = ReadAllPlays(g.records.path);
    ASSERT_EQ(plays.size(), 1u);
    const records::PlayRecord expected{
        .playedAt = FixedTime,
        .stageId = records::StageIdentityOfText(ShortStage),
        .fileName = "a.sdt",
        .title = "Records Test",
        .mode = records::RecordedMode::Normal,
        .keyType = 0,
        .offsetMs = 45,
        .ending = records::PlayEnding::Finished,
        .score = tally.shownScore,
        .greatCount = 2,
        .goodCount = 0,
        .okCount = 0,
        .badCount = 0,
        .maxCombo = 2,
        .greatRatio = 100,
        .rank = "MAX",
        // The hitter presses as each note's position begins; the play sees it 12 ms later (the
        // simulated clock moves on with the key polls of each turn).
        .timingMedianMs = 12.0,
        .timingMeanMs = 12.0,
        .ratePercent = 100,
        .paused = records::Paused::No,
        // Lane 1 down as each note's position begins, for the hitter's 30 ms.
        .keyPresses = plays[0].keyPresses,
        .measures = {records::MeasureCounts{2, 0, 0, 0}},
    };
    EXPECT_GT(tally.shownScore, 0);
    EXPECT_EQ(plays[0], expected);
    const std::string& presses = plays[0].keyPresses;
    EXPECT_EQ(std::count(presses.begin(), presses.end(), '\n'), 4) << presses;
    EXPECT_NE(presses.find(" 1 down\n"), std::string::npos) << presses;
}

TEST(RecordsPlay, EasyPlaysAndUnhitPlaysAreRecordedWithTheirModeAndFigures) {
    RecordsGame g;
    g.session.keyConfig = KeyConfig{KeyStringOfType(1), 1};
    g.Play(0, PlayMode::Easy, RecordsGame::Hits::None);
    const std::vector<records::PlayRecord> plays = ReadAllPlays(g.records.path);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].mode, records::RecordedMode::Easy);
    EXPECT_EQ(plays[0].keyType, 1);
    EXPECT_EQ(plays[0].score, 0);
    EXPECT_EQ(plays[0].badCount, 2);
    EXPECT_EQ(plays[0].rank, "F");
}

TEST(RecordsPlay, AFailedPlayIsRecordedAsFailed) {
    RecordsGame g;
    g.Play(2, PlayMode::Normal, RecordsGame::Hits::None);
    ASSERT_EQ(g.WindowTextCount("RESULT - RANK  F "), 0) << "the play did not fail";
    const std::vector<records::PlayRecord> plays = ReadAllPlays(g.records.path);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].ending, records::PlayEnding::Failed);
    EXPECT_EQ(plays[0].title, "Records Fail");
    EXPECT_EQ(plays[0].stageId, records::StageIdentityOfText(FailingStage));
    EXPECT_EQ(plays[0].badCount, 6);
}

TEST(RecordsPlay, ThePlainAndTheScrambledFileOfOneStageShareTheirRecords) {
    RecordsGame g;
    g.Play(0, PlayMode::Normal);
    g.Play(1, PlayMode::Normal);
    const auto summaries = records::ReadStageSummaries(g.records.path);
    ASSERT_TRUE(summaries.ok());
    ASSERT_EQ(summaries->size(), 1u);
    EXPECT_EQ(summaries->front().plays, 2);
    const std::vector<records::PlayRecord> plays = ReadAllPlays(g.records.path);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].fileName, "a.sdt");
    EXPECT_EQ(plays[1].fileName, "b.sdx");
}

TEST(RecordsPlay, AutoPlaysAndQuitPlaysRecordNothing) {
    struct Case {
        const char* what;
        PlayMode mode;
        RecordsGame::Ending ending;
    };
    const Case cases[] = {
        {"AUTO to the end", PlayMode::Auto, RecordsGame::Ending::Natural},
        {"AUTO quit", PlayMode::Auto, RecordsGame::Ending::Escape},
        {"normal quit with Escape", PlayMode::Normal, RecordsGame::Ending::Escape},
        {"EASY quit with Escape", PlayMode::Easy, RecordsGame::Ending::Escape},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordsGame g;
        g.Play(0, c.mode, RecordsGame::Hits::None, c.ending);
        EXPECT_FALSE(g.RecordsFileExists());
        EXPECT_TRUE(g.platform.MessageBoxes().empty());
    }
}

// Plays that are not the whole stage as the player played it: judged and shown as any other,
// but no best, no history and no "NEW RECORD!".
TEST(RecordsPlay, PlaysFromALaterPositionAndPlaysOfARunWithoutRecordingAreNeverRecorded) {
    struct Case {
        const char* what;
        PlayFrom from;
        Recording run;
    };
    const Case cases[] = {
        {"from position 4", PlayFrom{4}, Recording::On},
        {"from the stage's last note", PlayFrom{10}, Recording::On},
        {"--no-record, from position 0", PlayFrom{0}, Recording::Off},
        {"--no-record, from position 4", PlayFrom{4}, Recording::Off},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordsGame g;
        g.Play(0, PlayMode::Normal, RecordsGame::Hits::All);  // a best to beat
        const std::vector<records::PlayRecord> before = ReadAllPlays(g.records.path);
        ASSERT_EQ(before.size(), 1u);
        g.session.records.run = c.run;
        g.session.play.tally = PlayTally{};
        g.platform.ClearTexts();
        for (const PlayMode mode : {PlayMode::Normal, PlayMode::Easy}) {
            EXPECT_EQ(g.Play(0, mode, RecordsGame::Hits::All, RecordsGame::Ending::Natural, c.from),
                      PlayOutcome::Played);
        }
        EXPECT_EQ(g.WindowTextCount("RESULT - RANK MAX"), 2) << "the plays were not shown";
        EXPECT_EQ(g.WindowTextCount("NEW RECORD!"), 0);
        EXPECT_EQ(ReadAllPlays(g.records.path), before);
        EXPECT_TRUE(g.platform.MessageBoxes().empty());
        // The best stays on show, and the next whole play of a recording run counts again.
        g.session.records.run = Recording::On;
        g.platform.ClearTexts();
        g.ShowSelect(0, PlayMode::Normal);
        EXPECT_EQ(g.WindowTextsAt(262, 244).back(), "BEST MAX");
        g.Play(0, PlayMode::Easy, RecordsGame::Hits::All);
        EXPECT_EQ(ReadAllPlays(g.records.path).size(), 2u);
    }
}

// A chart author saves over the stage file while the game plays it: the record is of the chart
// that was played, by the bytes loaded for the play.
TEST(RecordsPlay, TheRecordNamesTheStageAsLoadedNotAsTheFileHoldsAfterThePlay) {
    RecordsGame g;
    g.session.library.selected = 0;
    g.session.playMode = PlayMode::Normal;
    LoadStageForPlay(g.session);
    const std::string edited = "Edited,Sub,Genre,Artist,,,,120,2,,,0,120,Z---------------";
    g.WritePlain("a.sdt", edited);
    ASSERT_EQ(StartPlay(g.session), PlayOutcome::Played);
    const std::vector<records::PlayRecord> plays = ReadAllPlays(g.records.path);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].stageId, records::StageIdentityOfText(ShortStage));
    EXPECT_EQ(plays[0].title, "Records Test");
    EXPECT_TRUE(g.platform.MessageBoxes().empty());
}

TEST(RecordsPlay, ARetriedPlayIsNotRecordedAndThePlayAfterItIs) {
    RecordsGame g;
    g.hitter.retryOnce = true;
    EXPECT_EQ(g.Play(0, PlayMode::Normal, RecordsGame::Hits::All), PlayOutcome::Played);
    EXPECT_FALSE(g.hitter.retryOnce) << "the first play was not retried";
    const std::vector<records::PlayRecord> plays = ReadAllPlays(g.records.path);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].greatCount, 2) << "the record is not of the whole second play";
}

TEST(RecordsPlay, TheResultScreenTellsANewRecordOnlyWhenTheBestIsBeaten) {
    RecordsGame g;
    g.Play(0, PlayMode::Normal, RecordsGame::Hits::None);  // 0: nothing to beat
    EXPECT_EQ(g.WindowTextCount("NEW RECORD!"), 0);
    g.Play(0, PlayMode::Normal, RecordsGame::Hits::All);
    EXPECT_EQ(g.WindowTextsAt(NewRecordX, NewRecordY), std::vector<std::string>{"NEW RECORD!"});
    g.platform.ClearTexts();
    g.Play(1, PlayMode::Normal, RecordsGame::Hits::All);  // the same stage, the same score
    EXPECT_EQ(g.WindowTextCount("NEW RECORD!"), 0);
    EXPECT_EQ(g.WindowTextCount("RESULT - RANK MAX"), 1) << "the result screen was shown";
    g.Play(1, PlayMode::Easy, RecordsGame::Hits::All);  // EASY keeps its own best
    EXPECT_EQ(g.WindowTextCount("NEW RECORD!"), 1);
}

TEST(RecordsPlay, TheSelectScreenShowsTheBestOfTheModeShown) {
    RecordsGame g;
    g.ShowSelect(0, PlayMode::Normal);
    EXPECT_EQ(g.WindowTextsAt(262, 244).back(), "NO RECORD");
    EXPECT_TRUE(g.WindowTextsAt(262, 262).empty());

    g.Play(0, PlayMode::Normal, RecordsGame::Hits::All);
    const std::int32_t best = g.session.play.tally.shownScore;
    g.Play(1, PlayMode::Normal, RecordsGame::Hits::None);  // lower: the best stays
    g.platform.ClearTexts();
    g.ShowSelect(1, PlayMode::Normal);  // the other file of the same stage
    EXPECT_EQ(g.WindowTextsAt(262, 244).back(), "BEST MAX");
    EXPECT_EQ(g.WindowTextsAt(262, 262).back(), SevenWide(best));

    g.platform.ClearTexts();
    g.ShowSelect(0, PlayMode::Easy);
    EXPECT_EQ(g.WindowTextsAt(262, 244).back(), "NO RECORD");

    g.platform.ClearTexts();
    g.ShowSelect(0, PlayMode::Auto);
    EXPECT_TRUE(g.WindowTextsAt(262, 244).empty()) << "AUTO keeps no records";
    EXPECT_TRUE(g.platform.MessageBoxes().empty());
}

// Every text of the select screen in its own place: the best, the help lines and the key of the
// calibration never cover one another, with any key set, with a record and without.
TEST(RecordsPlay, TheBestStandsClearOfEveryOtherTextOfTheSelectScreen) {
    auto fonts = TextRenderer::Open();
    ASSERT_TRUE(fonts) << fonts.error();
    struct Box {
        int left;
        int top;
        int right;
        int bottom;
        std::string text;
    };
    for (int keyType = 0; keyType < KeyTypeCount; ++keyType) {
        RecordsGame g;
        g.session.keyConfig = {KeyStringOfType(keyType), static_cast<std::int16_t>(keyType)};
        g.Play(0, PlayMode::Normal, RecordsGame::Hits::All);
        for (const std::size_t entry : {std::size_t{0}, std::size_t{2}}) {  // a best; none
            SCOPED_TRACE("key type " + std::to_string(keyType) + ", entry " +
                         std::to_string(entry));
            g.platform.ClearTexts();
            g.ShowSelect(entry, PlayMode::Normal);
            std::vector<Box> boxes;
            for (const SimText& shown : g.platform.Texts()) {
                const Box box{shown.x, shown.y,
                              shown.x + fonts.value()->Measure(shown.style, shown.text),
                              shown.y + shown.style.points * 4 / 3, shown.text};
                const bool again = std::any_of(boxes.begin(), boxes.end(), [&](const Box& b) {
                    return b.left == box.left && b.top == box.top && b.text == box.text;
                });
                if (shown.onWindow && !shown.text.empty() && !again) {
                    boxes.push_back(box);
                }
            }
            ASSERT_GT(boxes.size(), 8u);
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                    const Box& a = boxes[i];
                    const Box& b = boxes[j];
                    const bool overlap = a.left < b.right && b.left < a.right && a.top < b.bottom &&
                                         b.top < a.bottom;
                    EXPECT_FALSE(overlap)
                        << '"' << a.text << "\" at " << a.left << "," << a.top << " and \""
                        << b.text << "\" at " << b.left << "," << b.top;
                }
            }
        }
    }
}

// Each fault: two plays go on to their result screens, the warning comes once, and a file that
// was there is left as it was.
TEST(RecordsPlay, WhenTheRecordsCannotBeKeptTheGamePlaysOnAndWarnsOnce) {
    struct Case {
        const char* what;
        std::function<void(RecordsGame&)> arrange;
    };
    const Case cases[] = {
        {"a folder where the file should be",
         [](RecordsGame& g) { std::filesystem::create_directory(g.records.path); }},
        {"a file of garbage",
         [](RecordsGame& g) { WriteFileBytes(g.records.path, std::string(5000, 'Q')); }},
        {"a data folder that cannot be made",
         [](RecordsGame& g) {
             WriteFileBytes(g.records.folder.path / "blocked", "a file, not a folder");
             g.session.records.book = records::OpenSqliteRecordBook(
                 g.records.folder.File("blocked/tovar_orb/records.sqlite3"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordsGame g;
        c.arrange(g);
        const bool wasFile = std::filesystem::is_regular_file(g.records.path);
        const std::string before = wasFile ? ReadFileBytes(g.records.path) : "";
        g.ShowSelect(0, PlayMode::Normal);
        EXPECT_EQ(g.Play(0, PlayMode::Normal, RecordsGame::Hits::All), PlayOutcome::Played);
        EXPECT_EQ(g.Play(0, PlayMode::Normal, RecordsGame::Hits::All), PlayOutcome::Played);
        g.ShowSelect(1, PlayMode::Easy);
        EXPECT_EQ(g.WindowTextCount("RESULT - RANK MAX"), 2);
        const std::vector<std::string> boxes = g.MessageTexts();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].rfind(std::string(RecordsWarning) + "\n", 0), 0u) << boxes[0];
        EXPECT_GT(boxes[0].size(), std::string(RecordsWarning).size() + 1) << "no reason given";
        EXPECT_EQ(g.WindowTextCount("NEW RECORD!"), 0);
        if (wasFile) {
            EXPECT_EQ(ReadFileBytes(g.records.path), before);
        }
    }
}

TEST(RecordsPlay, ALockedRecordsFileWarnsOnceAndThePlayAfterTheLockIsKept) {
    RecordsGame g;
    g.Play(0, PlayMode::Normal, RecordsGame::Hits::None);
    {
        records::Connection other = g.records.Other();
        ASSERT_TRUE(other.Execute("BEGIN EXCLUSIVE").ok());
        EXPECT_EQ(g.Play(0, PlayMode::Normal, RecordsGame::Hits::All), PlayOutcome::Played);
        EXPECT_EQ(g.Play(0, PlayMode::Normal, RecordsGame::Hits::All), PlayOutcome::Played);
    }
    g.Play(0, PlayMode::Normal, RecordsGame::Hits::All);
    ASSERT_EQ(g.MessageTexts().size(), 1u);
    EXPECT_NE(g.MessageTexts()[0].find("locked"), std::string::npos) << g.MessageTexts()[0];
    EXPECT_EQ(ReadAllPlays(g.records.path).size(), 2u);
    EXPECT_EQ(g.WindowTextCount("RESULT - RANK MAX"), 3);
}

// Records that fail every write and every look-up.
class FailingBook : public records::RecordBook {
  public:
    records::DbResult<records::NewRecord> Add(const records::PlayRecord&) override {
        return stage::Fail(records::DbError{5, "database is locked"});
    }
    records::DbResult<std::optional<records::BestReplay>> BestReplayOf(
        const std::string&, records::RecordedMode) override {
        return stage::Fail(records::DbError{26, "file is not a database"});
    }
    records::DbResult<records::RecentMeasures> RecentMeasuresOf(const std::string&, int) override {
        return stage::Fail(records::DbError{26, "file is not a database"});
    }
    records::DbResult<std::optional<records::BestOfStage>> BestOf(const std::string&,
                                                                  records::RecordedMode) override {
        return stage::Fail(records::DbError{26, "file is not a database"});
    }
};

// The keeping of the records shows nothing: it hands the run's first failure to the screen that
// called it, and no later one, whichever of the two calls meets it.
TEST(RecordKeeping, HandsOnlyTheRunsFirstFailureToTheScreenAndShowsNothing) {
    LibraryGame g;
    g.WritePlain("a.sdt", ShortStage);
    ScanStageFolder(g.session);
    LoadStageForPlay(g.session);
    g.session.records.book = std::make_unique<FailingBook>();
    g.session.playMode = PlayMode::Normal;
    g.platform.ClearTexts();

    const ShownStageBest first = BestOfShownStage(g.session);
    EXPECT_FALSE(first.best.has_value());
    ASSERT_TRUE(first.failureToTell.has_value());
    EXPECT_EQ(first.failureToTell->reason, "file is not a database");

    g.session.playMode = PlayMode::Easy;  // another look-up, failing again: not told again
    const ShownStageBest again = BestOfShownStage(g.session);
    EXPECT_FALSE(again.best.has_value());
    EXPECT_FALSE(again.failureToTell.has_value());

    DecidePlayRecording(g.session, 0);
    const RecordedPlayEnd recorded = RecordPlayEnd(g.session, PlayEnd::Finished);
    EXPECT_EQ(recorded.newRecord, records::NewRecord::No);
    EXPECT_FALSE(recorded.failureToTell.has_value());
    EXPECT_TRUE(g.platform.MessageBoxes().empty());
    EXPECT_TRUE(g.platform.Texts().empty());
}

TEST(RecordKeeping, AFailedWriteIsHandedOnWhenItIsTheFirst) {
    LibraryGame g;
    g.WritePlain("a.sdt", ShortStage);
    ScanStageFolder(g.session);
    LoadStageForPlay(g.session);
    g.session.records.book = std::make_unique<FailingBook>();
    DecidePlayRecording(g.session, 0);
    const RecordedPlayEnd recorded = RecordPlayEnd(g.session, PlayEnd::Failed);
    EXPECT_EQ(recorded.newRecord, records::NewRecord::No);
    ASSERT_TRUE(recorded.failureToTell.has_value());
    EXPECT_EQ(recorded.failureToTell->reason, "database is locked");
    EXPECT_FALSE(RecordPlayEnd(g.session, PlayEnd::Failed).failureToTell.has_value());
    EXPECT_FALSE(RecordPlayEnd(g.session, PlayEnd::Quit).failureToTell.has_value());
    EXPECT_TRUE(g.platform.MessageBoxes().empty());
}

}  // namespace
