// A play begun at a later position of the chart (a chart author's test play): the same schedule
// and judgements as a whole play from that position on, the notes before it left alone, and the
// music started at the position's time, or silent when it cannot get there.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/screens/play_run.h"
#include "tests/game/play_fixture.h"

namespace {

// BPM 120, 180 from position 9, 134 from 21: steps of 125, 84/83 and 112/111 ms. Notes of one
// lane lie at least three positions apart, so a press near its note can only be judged as that
// note, in a whole play and in one begun later alike. 37 positions.
constexpr const char* Chart =
    "From,Here,,,tone.mp3,,,120,1,,,0,120,9,180,21,134,"
    "Z-X-CZB-V-XC-ZB-VX-CZ-B-XVC-Z-BX-V-C-";

constexpr char LaneKeys[] = {'Z', 'X', 'C', 'V', 'B'};

// The press for the n-th note of the chart, in ms from its time; NoPress leaves it unhit.
constexpr int NoPress = 1000;
constexpr int PressOffsets[] = {0, 25, 50, -30, 60, 10, NoPress, -15, 45, 35, 70, -40, 100, -70};

struct Press {
    int lane = 0;
    std::int32_t at = 0;  // ms after the play's start
};

struct Recorder : PlayObserver {
    Tick startTick = 0;
    std::map<int, Tick> positionStart;  // the scheduled tick of each position that was current
    std::vector<JudgedNote> judged;

    void TurnStarted(const PlayState& play) override {
        positionStart.emplace(play.clock.position, play.clock.stepStart);
    }
    void NoteJudged(const PlayState&, const JudgedNote& note) override { judged.push_back(note); }
};

struct PlayRecord {
    std::map<int, std::int32_t> positionTime;  // ms after the play's start
    std::vector<JudgedNote> judged;
    std::vector<MusicCall> music;  // ticks made relative to the play's start
    std::int32_t noteCount = 0;
    PlayEnd end = PlayEnd::Quit;
};

struct PlayFromTest : testing::Test {
    MusicSeek seekAnswer = MusicSeek::Done;

    // The play's start tick on a fresh simulated platform: the set-up takes the same virtual
    // time in every run, so a run made only for it tells where the next one starts.
    Tick StartTickOf(int from) const {
        PlayFixture dry;
        dry.session.playMode = PlayMode::Easy;
        dry.LoadStage(Chart);
        dry.sim.AnswerMusicSeek(seekAnswer);
        EndResultScreen(dry.sim);
        StartPlay(dry.session, PlayFrom{from});
        return *dry.session.play.startTick;
    }

    static void EndResultScreen(SimPlatform& sim) {
        for (std::uint32_t t = 15000; t <= 30000; t += 1000) {
            sim.PressKey('Z', sim.Now() + t, sim.Now() + t + 50);
        }
    }

    PlayRecord Play(int from, const std::vector<Press>& presses) const {
        const Tick start = StartTickOf(from);
        PlayFixture run;
        Recorder recorder;
        run.session.playObserver = &recorder;
        // EASY: no gauge that empties, so every play runs to the chart's end whatever it misses.
        run.session.playMode = PlayMode::Easy;
        run.LoadStage(Chart);
        run.sim.AnswerMusicSeek(seekAnswer);
        for (const Press& press : presses) {
            run.sim.PressKey(LaneKeys[press.lane - 1], start + press.at, start + press.at + 20);
        }
        EndResultScreen(run.sim);
        EXPECT_EQ(StartPlay(run.session, PlayFrom{from}), PlayOutcome::Played);
        EXPECT_EQ(*run.session.play.startTick, start) << "the set-up took another time";
        PlayRecord record;
        for (const auto& [position, tick] : recorder.positionStart) {
            record.positionTime[position] = TicksSince(tick, start);
        }
        record.judged = recorder.judged;
        for (MusicCall call : run.sim.MusicCalls()) {
            call.tick -= start;
            record.music.push_back(call);
        }
        record.noteCount = run.session.chart.noteCount;
        return record;
    }
};

struct ChartNote {
    int position = 0;
    int lane = 0;
    int offset = 0;
};

std::vector<ChartNote> NotesOfChart() {
    const std::string line = Chart;
    const std::string notes = line.substr(line.rfind(',') + 1);
    std::vector<ChartNote> chart;
    for (int p = 0; p < static_cast<int>(notes.size()); ++p) {
        const auto lane = std::string_view("ZXCVB").find(notes[p]);
        if (lane != std::string_view::npos) {
            const int offset = PressOffsets[chart.size() % std::size(PressOffsets)];
            chart.push_back({p, static_cast<int>(lane) + 1, offset});
        }
    }
    return chart;
}

// The presses of the notes from `from` on, timed from the time of `from` in a whole play.
std::vector<Press> PressesFrom(int from, const std::map<int, std::int32_t>& wholeTimes) {
    std::vector<Press> presses;
    const std::int32_t shift = wholeTimes.at(from);
    for (const ChartNote& note : NotesOfChart()) {
        if (note.position >= from && note.offset != NoPress) {
            presses.push_back({note.lane, wholeTimes.at(note.position) + note.offset - shift});
        }
    }
    return presses;
}

std::vector<JudgedNote> JudgedFrom(const std::vector<JudgedNote>& judged, int from) {
    std::vector<JudgedNote> kept;
    std::copy_if(judged.begin(), judged.end(), std::back_inserter(kept),
                 [from](const JudgedNote& note) { return note.position >= from; });
    return kept;
}

// The judgements as words, in order, so that a difference reads at once.
std::vector<std::string> Described(const std::vector<JudgedNote>& judged) {
    constexpr const char* Names[] = {"great", "good", "ok", "miss"};
    std::vector<std::string> words;
    for (const JudgedNote& note : judged) {
        words.push_back(std::string(Names[static_cast<int>(note.judgement)]) + " lane " +
                        std::to_string(note.lane) + " at " + std::to_string(note.position));
    }
    return words;
}

TEST_F(PlayFromTest, ThePositionsNotesAreJudgedExactlyAsInAWholePlay) {
    // The whole play's schedule first (no keys), for the times of the presses.
    const PlayRecord timing = Play(0, {});
    const PlayRecord whole = Play(0, PressesFrom(0, timing.positionTime));
    // The presses hit, miss and come early and late: every kind of judgement is in the play.
    for (const Judgement kind :
         {Judgement::Great, Judgement::Good, Judgement::Ok, Judgement::Miss}) {
        EXPECT_TRUE(std::any_of(whole.judged.begin(), whole.judged.end(),
                                [kind](const JudgedNote& n) { return n.judgement == kind; }))
            << static_cast<int>(kind);
    }
    // On a note, across each BPM change, between notes, and the last position.
    for (const int from : {1, 2, 6, 8, 9, 10, 19, 21, 22, 31, 36}) {
        SCOPED_TRACE(from);
        for (const ChartNote& note : NotesOfChart()) {
            // A press before the start cannot be made; the table avoids one.
            ASSERT_FALSE(note.position == from && note.offset < 0) << "pick another position";
        }
        const PlayRecord part = Play(from, PressesFrom(from, timing.positionTime));
        EXPECT_EQ(Described(part.judged), Described(JudgedFrom(whole.judged, from)));
        EXPECT_TRUE(std::none_of(part.judged.begin(), part.judged.end(),
                                 [from](const JudgedNote& n) { return n.position < from; }));
        // The schedule is the whole play's, moved to start at the position's time.
        ASSERT_FALSE(part.positionTime.empty());
        EXPECT_EQ(part.positionTime.begin()->first, from);
        for (const auto& [position, time] : part.positionTime) {
            EXPECT_EQ(time, timing.positionTime.at(position) - timing.positionTime.at(from))
                << position;
        }
        const std::vector<ChartNote> notes = NotesOfChart();
        const auto notesFrom = std::count_if(
            notes.begin(), notes.end(), [from](const ChartNote& n) { return n.position >= from; });
        EXPECT_EQ(part.noteCount, notesFrom);
    }
}

TEST_F(PlayFromTest, AWholePlayNeitherSetsAStartNorSeeks) {
    for (const MusicSeek answer : {MusicSeek::Done, MusicSeek::NotPossible}) {
        seekAnswer = answer;
        const PlayRecord whole = Play(0, {});
        for (const MusicCall& call : whole.music) {
            EXPECT_NE(call.op, MusicOp::SeekMusic);
            EXPECT_NE(call.op, MusicOp::SetMusicStart);
        }
    }
}

TEST_F(PlayFromTest, TheMusicStartsAtThePositionsTime) {
    const PlayRecord timing = Play(0, {});
    for (const int from : {1, 9, 22, 36}) {
        SCOPED_TRACE(from);
        const PlayRecord part = Play(from, {});
        std::vector<MusicOp> ops;
        for (const MusicCall& call : part.music) {
            if (call.tick <= 0) {
                ops.push_back(call.op);
            }
        }
        // Opened as in every play, started at the position's time, and moved there (where it
        // already is), all before the start.
        const std::vector<MusicOp> expected = {MusicOp::Mp3Open, MusicOp::SetMusicStart,
                                               MusicOp::Mp3Play, MusicOp::Mp3SetVolume,
                                               MusicOp::SeekMusic};
        EXPECT_EQ(ops, expected);
        for (const MusicOp op : {MusicOp::SetMusicStart, MusicOp::SeekMusic}) {
            const auto call = std::find_if(part.music.begin(), part.music.end(),
                                           [op](const auto& c) { return c.op == op; });
            ASSERT_NE(call, part.music.end());
            EXPECT_EQ(call->left, timing.positionTime.at(from));
        }
    }
}

TEST_F(PlayFromTest, MusicThatCannotGetToThePositionIsSilenced) {
    seekAnswer = MusicSeek::NotPossible;
    for (const int from : {1, 4, 9, 22}) {
        SCOPED_TRACE(from);
        const PlayRecord part = Play(from, {});
        std::vector<MusicOp> before;
        for (const MusicCall& call : part.music) {
            if (call.tick <= 0) {
                before.push_back(call.op);
            }
        }
        const std::vector<MusicOp> expected = {
            MusicOp::Mp3Open,   MusicOp::SetMusicStart, MusicOp::Mp3Play, MusicOp::Mp3SetVolume,
            MusicOp::SeekMusic, MusicOp::SetMidiMusic,  MusicOp::Mp3Stop};
        EXPECT_EQ(before, expected);
    }
}

// The schedule starts where the music's sound is heard, by one rule from every position: the
// output's delay the platform reports moves the start from a later position as from 0.
TEST_F(PlayFromTest, TheOutputsDelayCountsFromEveryPosition) {
    for (const int from : {0, 9, 22}) {
        SCOPED_TRACE(from);
        std::optional<Tick> starts[2];
        for (const std::int32_t delay : {0, 23}) {
            PlayFixture run;
            run.session.playMode = PlayMode::Easy;
            run.LoadStage(Chart);
            run.sim.SetMusicOnsetDelay(delay);
            EndResultScreen(run.sim);
            ASSERT_EQ(StartPlay(run.session, PlayFrom{from}), PlayOutcome::Played);
            starts[delay == 0 ? 0 : 1] = run.session.play.startTick;
        }
        ASSERT_TRUE(starts[0] && starts[1]);
        EXPECT_EQ(TicksSince(*starts[1], *starts[0]), 23);
    }
}

// A retry plays from the same position again, and the result counts the same notes as one play.
TEST_F(PlayFromTest, ARetryStartsAtThePositionAgainWithTheSameNotes) {
    constexpr int From = 9;
    const PlayRecord once = Play(From, {});
    struct Ends : PlayObserver {
        std::vector<PlayEnd> ends;
        void PlayEnded(const PlayState&, PlayEnd end) override { ends.push_back(end); }
    } ends;
    PlayFixture run;
    run.session.playObserver = &ends;
    run.session.playMode = PlayMode::Easy;
    run.LoadStage(Chart);
    run.sim.AnswerMusicSeek(seekAnswer);
    const Tick start = StartTickOf(From);
    run.sim.PressKey(Vk::F5, start + 500, start + 600);
    EndResultScreen(run.sim);
    EXPECT_EQ(StartPlay(run.session, PlayFrom{From}), PlayOutcome::Played);
    EXPECT_EQ(ends.ends, (std::vector<PlayEnd>{PlayEnd::Retry, PlayEnd::Finished}));
    EXPECT_EQ(run.session.chart.noteCount, once.noteCount);
}

}  // namespace
