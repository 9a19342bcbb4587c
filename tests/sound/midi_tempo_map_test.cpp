// The MIDI tempo map: every tempo change of every track counted, hundreds of them as exact as
// one, and damaged files refused with a reason instead of read past their end.
#include "sound/midi_tempo_map.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/sound/midi_bytes.h"

namespace {

using sound::MidiTempoMap;
using sound::ReadMidiTempoMap;

auto Read(const std::string& bytes) {
    return ReadMidiTempoMap(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

TEST(MidiTempoMap, WithoutTempoEventsTheFileRunsAt120Bpm) {
    const auto map = Read(MidiFile(480, {Track({NoteAt(960, 60)})}));
    ASSERT_TRUE(map);
    EXPECT_DOUBLE_EQ(map->TickAt(1000.0), 960.0);
    EXPECT_DOUBLE_EQ(map->MsAt(480.0), 500.0);
    EXPECT_EQ(map->LastTick(), 960 + 96);
}

// 400 tempo changes spread over two tracks, each lasting 10 ticks at its own tempo: every one
// counts, in whichever track it stands.
TEST(MidiTempoMap, HundredsOfTempoChangesInAnyTrackAllCount) {
    std::vector<TimedEvent> first;
    std::vector<TimedEvent> second;
    double expectedMs = 0.0;
    for (int i = 0; i < 400; ++i) {
        const std::uint32_t micros = 300000 + static_cast<std::uint32_t>(i) * 1000;
        (i % 2 == 0 ? first : second).push_back(TempoAt(i * 10, micros));
        expectedMs += 10.0 * micros / 1000.0 / 96.0;
    }
    const auto map = Read(MidiFile(96, {Track(first), Track(second)}));
    ASSERT_TRUE(map);
    EXPECT_EQ(map->ChangeCount(), 400u);
    EXPECT_NEAR(map->MsAt(4000.0), expectedMs, 1e-6);
    EXPECT_NEAR(map->TickAt(expectedMs), 4000.0, 1e-6);
    for (const double ms : {0.0, 1.0, 777.7, 12345.6, expectedMs + 500.0}) {
        EXPECT_NEAR(map->MsAt(map->TickAt(ms)), ms, 1e-6) << ms;
    }
}

TEST(MidiTempoMap, SmpteDivisionIsAFixedTickLength) {
    // 25 frames a second, 40 ticks a frame: 1000 ticks a second.
    std::string file = MidiFile(96, {Track({NoteAt(0, 60)})});
    file[12] = static_cast<char>(256 - 25);
    file[13] = 40;
    const auto map = Read(file);
    ASSERT_TRUE(map);
    EXPECT_DOUBLE_EQ(map->TickAt(1500.0), 1500.0);
}

TEST(MidiTempoMap, DamagedFilesAreErrorsWithAReason) {
    const std::string good = MidiFile(96, {Track({TempoAt(0, 400000), NoteAt(96, 60)})});
    std::string zeroDivision = good;
    zeroDivision[12] = 0;
    zeroDivision[13] = 0;
    std::string zeroTempo = MidiFile(96, {Track({TempoAt(0, 0)})});
    std::string runningWithoutStatus = MidiFile(96, {RawTrack(std::string("\x00\x3C\x40", 3))});
    std::string endlessLength = MidiFile(96, {RawTrack(std::string("\xFF\xFF\xFF\xFF\x7F", 5))});
    std::string metaPastEnd = MidiFile(96, {RawTrack(std::string("\x00\xFF\x51\x7F\x07", 5))});
    std::string trackCut = good.substr(0, good.size() - 6);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"not MIDI", "RIFF....WAVEfmt "},
        {"header only", good.substr(0, 14)},
        {"header cut", good.substr(0, 10)},
        {"zero division", zeroDivision},
        {"zero tempo", zeroTempo},
        {"running status first", runningWithoutStatus},
        {"a time of five bytes", endlessLength},
        {"a meta event past the end", metaPastEnd},
        {"a track cut short", trackCut},
    };
    for (const auto& c : cases) {
        const auto map = Read(c.bytes);
        ASSERT_FALSE(map) << c.name;
        EXPECT_FALSE(map.error().what.empty()) << c.name;
    }
}

}  // namespace
