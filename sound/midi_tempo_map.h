// A standard MIDI file read by a small bounded reader: its timing (the division and every tempo
// change of every track, so that a song time in milliseconds becomes the file's tick and back)
// and the events the synthesiser plays, in the order they are due.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "stage/result.h"

namespace sound {

// Files beyond this are refused unread: a song's MIDI is a few hundred kilobytes at most.
inline constexpr std::size_t MaxMidiFileBytes = 16 * 1024 * 1024;

struct TempoChange {
    std::int64_t tick = 0;
    std::int64_t microsPerQuarter = 500000;  // 120 BPM, the file's tempo until its first change
};

class MidiTempoMap {
  public:
    // The division is ticks per quarter note (SMPTE divisions are turned into the same form).
    MidiTempoMap(int ticksPerQuarter, std::vector<TempoChange> changes, std::int64_t lastTick);

    // The tick that sounds `ms` after the file's start, with its fraction.
    double TickAt(double ms) const;
    // The milliseconds from the file's start to `tick`.
    double MsAt(double tick) const;
    int TicksPerQuarter() const { return ticksPerQuarter_; }
    std::size_t ChangeCount() const { return changes_.size(); }
    // Every tempo change by tick, the first at tick 0.
    const std::vector<TempoChange>& Changes() const { return changes_; }
    // The tick of the file's last event, in whichever track.
    std::int64_t LastTick() const { return lastTick_; }

  private:
    int ticksPerQuarter_ = 480;
    // Ordered by tick, the first at tick 0; msAt_[i] is when changes_[i] takes effect.
    std::vector<TempoChange> changes_;
    std::vector<double> msAt_;
    std::int64_t lastTick_ = 0;
};

// One event for the synthesiser: a channel message (status and its one or two data bytes) or a
// system exclusive message (status 0xF0, its bytes without the leading 0xF0 and closing 0xF7).
struct MidiEvent {
    std::int64_t tick = 0;
    std::uint8_t status = 0;
    std::uint8_t data1 = 0;
    std::uint8_t data2 = 0;
    std::vector<std::uint8_t> sysex;
};

// Why a file is no MIDI file this reader accepts, in words for a message.
struct MidiReadError {
    std::string what;
};

struct MidiSongData {
    MidiTempoMap map;
    std::vector<MidiEvent> events;  // by tick; at one tick in the order of the tracks
};

stage::Result<MidiSongData, MidiReadError> ReadMidiSong(std::span<const std::uint8_t> bytes);
stage::Result<MidiTempoMap, MidiReadError> ReadMidiTempoMap(std::span<const std::uint8_t> bytes);

// The MIDI channels, 0 to 15 (shown to people as 1 to 16).
inline constexpr int MidiChannels = 16;

// When each note of the song starts (a note-on with a velocity above 0), in ms from the file's
// start, in order: of every channel, or of one channel only.
std::vector<double> NoteOnsetsMs(const MidiSongData& song, std::optional<int> channel);

// A tempo in beats (quarter notes) per minute, rounded to whole beats.
int BeatsPerMinute(const TempoChange& change);

}  // namespace sound
