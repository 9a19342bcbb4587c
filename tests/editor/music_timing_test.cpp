// The chart against its music, as pure arithmetic: the time of every row, the row of a song
// time, the tapped tempo, the guide rows of note onsets and a MIDI tempo map as BPM changes.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "editor/editor_session.h"
#include "editor/music_timing.h"
#include "tests/sound/midi_bytes.h"

using namespace qxe;

namespace {

EditorDocument WithBpms(std::initializer_list<std::pair<int, int>> bpms) {
    EditorDocument document;
    for (const auto& [position, bpm] : bpms) {
        document.bpmChange[position] = static_cast<std::int16_t>(bpm);
    }
    return document;
}

TEST(RowTimes, AreThePositionTimesOfTheGameAndTheirRowsComeBack) {
    const EditorDocument documents[] = {
        WithBpms({{0, 120}}),
        WithBpms({{0, 7}}),
        WithBpms({{0, 150}, {64, 97}, {65, 300}, {1000, 1}}),
        WithBpms({{0, 133}, {7, -5}, {9, 32767}}),
    };
    for (const EditorDocument& document : documents) {
        const std::vector<std::int64_t> times = RowTimes(document);
        ASSERT_EQ(times.size(), static_cast<std::size_t>(LastGridPosition + 1));
        for (int p = 0; p <= LastGridPosition; ++p) {
            ASSERT_EQ(times[p], PositionTime(document, p)) << p;
            const int row = RowAtSongTime(times, static_cast<double>(times[p]));
            // A step of 0 ms (32767 BPM) puts two rows on one time: the later one is heard.
            ASSERT_TRUE(row == p || (row > p && times[row] == times[p])) << p;
        }
        EXPECT_EQ(RowAtSongTime(times, -50.0), 0);
        EXPECT_EQ(RowAtSongTime(times, 1e12), LastGridPosition);
        // Just before a row's time: the last row whose time has come.
        const double justBefore = static_cast<double>(times[100]) - 0.5;
        const int row = RowAtSongTime(times, justBefore);
        EXPECT_LE(static_cast<double>(times[row]), justBefore);
        EXPECT_GT(static_cast<double>(times[row + 1]), justBefore);
    }
    EXPECT_TRUE(RowTimes(EditorDocument{}).empty());
    EXPECT_EQ(RowAtSongTime({}, 500.0), 0);
}

TEST(TappedBpm, MedianOfTheTapsWithMissedAndDoubledTapsLeftOut) {
    struct Case {
        const char* name;
        std::vector<std::int64_t> intervals;
        std::optional<int> bpm;
    };
    const Case cases[] = {
        {"eight steady taps", {500, 500, 500, 500, 500, 500, 500}, 120},
        {"seven taps are too few", {500, 500, 500, 500, 500, 500}, std::nullopt},
        {"jitter", {490, 510, 505, 495, 500, 512, 488, 500}, 120},
        {"a missed and a doubled tap", {600, 600, 1200, 600, 300, 300, 600, 600, 600}, 100},
        {"most taps wild", {500, 1700, 90, 40, 1300, 500, 700}, std::nullopt},
        {"all at once", {0, 0, 0, 0, 0, 0, 0}, std::nullopt},
        {"fast", {2, 2, 2, 2, 2, 2, 2}, 30000},
    };
    for (const Case& c : cases) {
        std::vector<std::int64_t> taps{1000};
        for (const std::int64_t interval : c.intervals) {
            taps.push_back(taps.back() + interval);
        }
        EXPECT_EQ(TappedBpm(taps), c.bpm) << c.name;
    }
}

TEST(TapCounter, APauseStartsANewCount) {
    TapCounter counter;
    std::optional<int> bpm;
    for (int n = 0; n < 8; ++n) {
        bpm = counter.Tap(n * 400);
    }
    EXPECT_EQ(bpm, 150);
    // After a pause, a count at another tempo: no answer until eight taps of it.
    const std::int64_t later = 7 * 400 + TapPauseMs;
    for (int n = 0; n < 7; ++n) {
        EXPECT_EQ(counter.Tap(later + n * 500), std::nullopt) << n;
    }
    EXPECT_EQ(counter.Tap(later + 7 * 500), 120);
    EXPECT_EQ(counter.Count(), 8);
    // A clock that went back starts again too.
    EXPECT_EQ(counter.Tap(0), std::nullopt);
    EXPECT_EQ(counter.Count(), 1);
}

TEST(GuideRows, EachOnsetInItsNearestRowOnce) {
    // 120 BPM: a row every 125 ms; from row 16 on 60 BPM, a row every 250 ms.
    const std::vector<std::int64_t> times = RowTimes(WithBpms({{0, 120}, {16, 60}}));
    const std::vector<double> onsets = {-70.0, -60.0,  0.0,    62.0,   63.0,   500.0,
                                        501.0, 1000.0, 2000.0, 2124.0, 2126.0, 1e9};
    const std::vector<int> rows = GuideRows(onsets, times);
    EXPECT_EQ(rows, (std::vector<int>{0, 1, 4, 8, 16, 17}));
    EXPECT_EQ(NextGuideRow(rows, 0), 1);
    EXPECT_EQ(NextGuideRow(rows, 8), 16);
    EXPECT_EQ(NextGuideRow(rows, 17), std::nullopt);
    EXPECT_TRUE(GuideRows(onsets, {}).empty());
}

TEST(MidiSong, TempoMapBecomesBpmChangesAndNotesBecomeOnsets) {
    // 480 ticks a quarter: a quarter is a beat of four positions.
    const std::string bytes =
        MidiFile(480, {Track({TempoAt(0, 500000), TempoAt(1920, 400000), TempoAt(1930, 300000),
                              TempoAt(480 * 600, 1000000)}),
                       Track({NoteAt(0, 60), NoteAt(480, 62, 96, Voice::Drum), NoteAt(1920, 64),
                              NoteAt(2400, 65, 96, Voice::Drum)})});
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const auto song = sound::ReadMidiSong(std::span(data, bytes.size()));
    ASSERT_TRUE(song) << song.error().what;
    // The change 10 ticks after position 16 rounds onto it and counts; the one at beat 600
    // (position 2400) lies beyond the grid.
    EXPECT_EQ(BpmChangesOfTempoMap(song->map),
              (std::vector<stage::BpmChange>{{0, 120}, {16, 200}}));
    const std::vector<double> all = sound::NoteOnsetsMs(*song, std::nullopt);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_DOUBLE_EQ(all[0], 0.0);
    EXPECT_DOUBLE_EQ(all[1], 500.0);
    EXPECT_DOUBLE_EQ(all[2], 2000.0);
    // 10 ticks at 400000 µs, then 470 at 300000 µs.
    EXPECT_NEAR(all[3], 2000.0 + 10 * 400.0 / 480 + 470 * 300.0 / 480, 1e-9);
    EXPECT_EQ(sound::NoteOnsetsMs(*song, 9), (std::vector<double>{all[1], all[3]}));
    EXPECT_TRUE(sound::NoteOnsetsMs(*song, 3).empty());
}

}  // namespace
