// Playback on the session with a scripted music output whose clock the test sets: F6 from the
// cursor's row, the play line against the heard time, the rate, the cursor after playback, the
// assist tick, a missing music file said once, tap BPM, the BPM read from a MIDI song and the
// guide marks with Ctrl+G.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "tests/sound/midi_bytes.h"

namespace {

class ScriptedMusic : public MusicOutput {
  public:
    std::optional<std::string> Open(const std::string& path, MusicFormat format) override {
        opened.push_back(path);
        this->format = format;
        return openError;
    }
    std::optional<std::string> Start(std::uint32_t songMs, int percent) override {
        starts.push_back({songMs, percent});
        playing = !startError;
        heard = songMs;
        return startError;
    }
    void Stop() override { playing = false; }
    std::optional<double> HeardMs() override {
        return playing ? std::optional<double>(heard) : std::nullopt;
    }
    void Tick() override { ++ticks; }

    struct StartCall {
        std::uint32_t ms = 0;
        int percent = 0;
        bool operator==(const StartCall&) const = default;
    };
    std::vector<std::string> opened;
    MusicFormat format = MusicFormat::Midi;
    std::vector<StartCall> starts;
    std::optional<std::string> openError;
    std::optional<std::string> startError;
    bool playing = false;
    double heard = 0.0;
    int ticks = 0;
};

class PlaybackTest : public EditorTest {
  public:
    PlaybackTest() { session.UseMusicOutput(music); }

    // A saved stage at `bpm` whose music file lies beside it.
    std::string SavedStageWithMusic(int bpm, const std::string& musicBytes = "MThd") {
        MakeSavable(bpm);
        WriteFileBytes(scratch.File("night.mid"), musicBytes);
        return SaveAs("stage.sdt");
    }
    void CursorTo(int position) {
        session.MoveCursor(CursorMove::Home);
        for (int p = 0; p < position; ++p) {
            session.MoveCursor(CursorMove::Down);
        }
    }

    ScriptedMusic music;
};

TEST_F(PlaybackTest, F6PlaysFromTheCursorsRowAtTheRateAndStops) {
    SavedStageWithMusic(120);
    CursorTo(64);
    session.TogglePlayback();
    ASSERT_TRUE(session.Playing());
    EXPECT_EQ(music.opened, std::vector<std::string>{scratch.File("night.mid")});
    EXPECT_EQ(music.format, MusicFormat::Midi);
    // 64 positions of 125 ms.
    EXPECT_EQ(music.starts, (std::vector<ScriptedMusic::StartCall>{{8000, 100}}));
    EXPECT_EQ(session.PlayLineRow(), 64);
    session.TogglePlayback();
    EXPECT_FALSE(session.Playing());
    EXPECT_FALSE(music.playing);

    // Shift+F6 steps 100 -> 75 -> 50 -> 100; while playing it goes on from the play line's row.
    session.StepPlaybackRate();
    EXPECT_EQ(session.PlaybackRate(), 75);
    EXPECT_EQ(session.view().playbackText, "■ 75%");
    session.TogglePlayback();
    music.heard = 8000 + 4 * 125 + 10;
    session.FollowPlayback();
    session.StepPlaybackRate();
    EXPECT_EQ(music.starts.back(), (ScriptedMusic::StartCall{8500, 50}));
    EXPECT_EQ(session.view().playbackText, "▶ 50%");
    session.StepPlaybackRate();
    EXPECT_EQ(session.PlaybackRate(), 100);
    // The file stays open while it has not changed.
    EXPECT_EQ(music.opened.size(), 1u);
}

TEST_F(PlaybackTest, PlayLineFollowsTheHeardTimeWithinOneRowFor30SecondsAt150Bpm) {
    SavedStageWithMusic(150);
    CursorTo(64);
    session.TogglePlayback();
    ASSERT_TRUE(session.Playing());
    // 150 BPM: 100 ms a row. The clock of what is heard goes in uneven steps, as output buffers
    // are taken up; the window asks at its own uneven times.
    const double start = 6400.0;
    int checks = 0;
    for (double t = 0.0; t <= 30000.0; t += 7.0 + std::fmod(t * 0.37, 11.0)) {
        music.heard = start + t;
        session.FollowPlayback();
        ASSERT_TRUE(session.Playing()) << t;
        const int expected = 64 + static_cast<int>(t / 100.0);
        const int row = *session.PlayLineRow();
        ASSERT_LE(std::abs(row - expected), 1) << t;
        // The play line is on a shown row, marked there.
        const int shown = row - session.topPosition();
        ASSERT_TRUE(shown >= 0 && shown < GridRows) << t;
        ASSERT_TRUE(session.view().rows[shown].playLine) << t;
        ++checks;
    }
    EXPECT_GT(checks, 2000);
    // The cursor stayed where it was.
    EXPECT_EQ(session.CursorPosition(), 64);
    session.TogglePlayback();
    EXPECT_EQ(session.CursorPosition(), 64);
    EXPECT_LE(session.topPosition(), 64);
    EXPECT_GT(session.topPosition() + GridRows, 64);
}

TEST_F(PlaybackTest, CursorFollowsThePlayLineWhenChosenAndTheSongsEndStops) {
    SavedStageWithMusic(120);
    session.SetCursorAfterPlayback(CursorAfterPlayback::FollowsPlayLine);
    CursorTo(8);
    session.TogglePlayback();
    music.heard = 8 * 125 + 40 * 125 + 3;
    session.FollowPlayback();
    session.TogglePlayback();
    EXPECT_EQ(session.CursorPosition(), 48);
    // The song ends: the output hears nothing more, and the playback stops by itself.
    session.TogglePlayback();
    music.playing = false;
    session.FollowPlayback();
    EXPECT_FALSE(session.Playing());
}

TEST_F(PlaybackTest, AssistTickOnceForEachNoteRowPassedOnlyWhenOn) {
    SavedStageWithMusic(120);
    for (const int p : {2, 3, 6}) {
        CursorTo(p);
        session.PutNote(0);
    }
    for (const AssistTick tick : {AssistTick::Off, AssistTick::On}) {
        music.ticks = 0;
        session.SetAssistTick(tick);
        CursorTo(0);
        session.TogglePlayback();
        for (int ms = 0; ms <= 1000; ms += 10) {
            music.heard = ms;
            session.FollowPlayback();
        }
        session.TogglePlayback();
        EXPECT_EQ(music.ticks, tick == AssistTick::On ? 3 : 0);
    }
}

TEST_F(PlaybackTest, MissingOrUnplayableMusicIsSaidOnceAndTheRestWorks) {
    // A chart never saved has no folder for its music.
    MakeSavable(120);
    session.TogglePlayback();
    session.TogglePlayback();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].text.find("保存"), std::string::npos);
    EXPECT_FALSE(session.Playing());

    SaveAs("stage.sdt");
    host.messages.clear();
    session.TogglePlayback();
    session.TogglePlayback();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].text.find("night.mid"), std::string::npos);
    EXPECT_TRUE(music.opened.empty());

    // There, but the output cannot play it: said once too.
    WriteFileBytes(scratch.File("night.mid"), "not a song");
    music.openError = "damaged";
    host.messages.clear();
    session.TogglePlayback();
    session.TogglePlayback();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].text.find("damaged"), std::string::npos);
    EXPECT_FALSE(session.Playing());
    // Charting goes on.
    session.PutNote(2);
    EXPECT_EQ(session.document().lanes[0], 3);

    // A chart without a BPM at position 0 has no song time.
    host.messages.clear();
    music.openError.reset();
    EnterBpm(0, "");
    session.TogglePlayback();
    EXPECT_FALSE(session.Playing());
    EXPECT_EQ(host.messages.size(), 1u);
}

TEST_F(PlaybackTest, TappedBpmSetsTheCursorsRowAndUndoTakesItBack) {
    MakeSavable(140);
    CursorTo(32);
    for (int n = 0; n < 7; ++n) {
        session.TapBpm(10000 + n * 600);
    }
    EXPECT_EQ(session.document().bpmChange[32], 0);
    session.TapBpm(10000 + 7 * 600);
    EXPECT_EQ(session.document().bpmChange[32], 100);
    EXPECT_EQ(session.view().rows[32 - session.topPosition()].bpmText, "100");
    session.Undo();
    EXPECT_EQ(session.document().bpmChange[32], 0);
    EXPECT_EQ(session.document().bpmChange[0], 140);
}

TEST_F(PlaybackTest, BpmReadFromTheMidiSongsTempoMap) {
    SavedStageWithMusic(140, MidiFile(96, {Track({TempoAt(0, 600000), TempoAt(96 * 8, 400000)})}));
    EnterBpm(5, "222");
    session.ReadBpmFromMusic();
    EXPECT_EQ(session.document().bpmChange[0], 100);
    EXPECT_EQ(session.document().bpmChange[5], 0);
    EXPECT_EQ(session.document().bpmChange[32], 150);
    session.Undo();
    EXPECT_EQ(session.document().bpmChange[5], 222);

    // An MP3 has no tempo map.
    EnterProperty(PropertyBox::Music, "night.mp3");
    host.messages.clear();
    session.ReadBpmFromMusic();
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(session.document().bpmChange[5], 222);
}

TEST_F(PlaybackTest, GuideMarksOfAllChannelsOrOneAndCtrlGPutsANoteThere) {
    // 120 BPM, 96 ticks a quarter: a row is 24 ticks.
    SavedStageWithMusic(120,
                        MidiFile(96, {Track({NoteAt(48, 60), NoteAt(96 * 2, 38, 24, Voice::Drum),
                                             NoteAt(96 * 3 + 24, 62)})}));
    session.ChooseGuides(GuideChoice{true, std::nullopt});
    EXPECT_EQ(session.GuideRowList(), (std::vector<int>{2, 8, 13}));
    EXPECT_TRUE(session.view().rows[8].guide);
    EXPECT_FALSE(session.view().rows[9].guide);
    session.ChooseGuides(GuideChoice{true, 9});
    EXPECT_EQ(session.GuideRowList(), (std::vector<int>{8}));
    session.ChooseGuides(GuideChoice{true, std::nullopt});

    // Halving the tempo halves the rows the same notes fall on.
    EnterBpm(0, "60");
    EXPECT_EQ(session.GuideRowList(), (std::vector<int>{1, 4, 6}));
    EnterBpm(0, "120");

    CursorTo(2);
    session.MoveCursor(CursorMove::Right);
    session.PutNoteAtNextGuide();
    EXPECT_EQ(session.CursorPosition(), 8);
    EXPECT_EQ(session.document().lanes[8], 2);
    session.PutNoteAtNextGuide();
    EXPECT_EQ(session.document().lanes[13], 2);
    session.PutNoteAtNextGuide();
    EXPECT_EQ(host.beeps, 1);
    session.ChooseGuides(GuideChoice{});
    EXPECT_TRUE(session.GuideRowList().empty());
    EXPECT_FALSE(session.view().rows[8].guide);
}

}  // namespace

namespace {

// The waveform's rows are the song's times of the rows at every BPM; it is asked for once per
// state of an MP3 file, and not for a MIDI song.
TEST_F(PlaybackTest, WaveformRowsFollowTheBpmsAndTheOutlineIsAskedForOnce) {
    MakeSavable(120);
    EnterProperty(PropertyBox::Music, "night.mp3");
    SaveAs("stage.sdt");
    EXPECT_EQ(session.TakeWaveformJob(), std::nullopt) << "no file yet";
    WriteFileBytes(scratch.File("night.mp3"), "ID3");
    EXPECT_EQ(session.TakeWaveformJob(), scratch.File("night.mp3"));
    EXPECT_EQ(session.TakeWaveformJob(), std::nullopt) << "asked once";

    // Two seconds, silent but for 500..509 ms.
    std::vector<sound::PeakPair> perMs(2000);
    for (int ms = 500; ms < 510; ++ms) {
        perMs[ms] = {-0.5F, 0.75F};
    }
    session.SetWaveform(scratch.File("night.mp3"), std::make_shared<const Waveform>(perMs));
    const auto loudRows = [this] {
        std::vector<int> rows;
        for (int r = 0; r < GridRows; ++r) {
            const auto& wave = session.view().rows[r].wave;
            if (wave && wave->high > 0.5F) {
                rows.push_back(r);
            }
        }
        return rows;
    };
    EXPECT_EQ(loudRows(), std::vector<int>{4});
    EXPECT_TRUE(session.view().rows[3].wave.has_value()) << "a quiet row has its peak too";
    EXPECT_FALSE(session.view().rows[16].wave.has_value()) << "row 16 lies beyond the song";
    EnterBpm(0, "60");
    EXPECT_EQ(loudRows(), std::vector<int>{2});
    session.ShowWaveform(false);
    EXPECT_FALSE(session.view().rows[2].wave.has_value());
    session.ShowWaveform(true);
    // Another music file: the waveform of the old one is not shown for it.
    EnterProperty(PropertyBox::Music, "other.mid");
    EXPECT_FALSE(session.view().rows[2].wave.has_value());
    EXPECT_EQ(session.TakeWaveformJob(), std::nullopt);
}

}  // namespace

namespace {

TEST_F(PlaybackTest, LoadNewAndTestPlayStopThePlayback) {
    const std::string stage = SavedStageWithMusic(120);
    const std::vector<std::function<void()>> stops = {
        [&] { LoadFrom(stage); },
        [&] { NewDocument(); },
        [&] { session.TestPlay(TestPlayMode::Normal); },
    };
    for (const auto& stop : stops) {
        LoadFrom(stage);
        session.TogglePlayback();
        ASSERT_TRUE(session.Playing());
        stop();
        EXPECT_FALSE(session.Playing());
        EXPECT_FALSE(music.playing);
    }
}

}  // namespace
