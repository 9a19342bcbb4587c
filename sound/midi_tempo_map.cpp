#include "sound/midi_tempo_map.h"

#include <algorithm>
#include <optional>

namespace sound {

namespace {

// A file may hold thousands of tracks and tempo changes and still be a song; beyond these it is
// damaged or made to exhaust the reader.
constexpr std::size_t MaxTracks = 65535;
constexpr std::size_t MaxTempoChanges = 1'000'000;
constexpr std::size_t MaxEvents = 4'000'000;
// A tick beyond this cannot be reached in any song's length; a running sum past it is damage.
constexpr std::int64_t MaxTick = std::int64_t{1} << 40;

class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool Has(std::size_t n) const { return n <= bytes_.size() - at_; }
    std::size_t At() const { return at_; }
    std::uint8_t Byte() { return bytes_[at_++]; }
    std::uint32_t Big(int n) {
        std::uint32_t value = 0;
        for (int i = 0; i < n; ++i) {
            value = value << 8 | Byte();
        }
        return value;
    }
    // A variable-length number of at most four bytes; nothing when it runs off the end or on.
    bool VarLen(std::uint32_t& value) {
        value = 0;
        for (int i = 0; i < 4; ++i) {
            if (!Has(1)) {
                return false;
            }
            const std::uint8_t b = Byte();
            value = value << 7 | (b & 0x7Fu);
            if ((b & 0x80u) == 0) {
                return true;
            }
        }
        return false;
    }
    void Skip(std::size_t n) { at_ += n; }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

MidiReadError Damaged(const std::string& where) {
    return MidiReadError{"the MIDI file is damaged (" + where + ")"};
}

// One track's tempo changes and events, appended to `changes` and `events`, and the tick of its
// end; an error names the damage.
std::optional<MidiReadError> ReadTrack(std::span<const std::uint8_t> track,
                                       std::vector<TempoChange>& changes,
                                       std::vector<MidiEvent>& events, std::int64_t& tick) {
    Reader in(track);
    tick = 0;
    std::uint8_t status = 0;
    while (in.Has(1)) {
        std::uint32_t delta = 0;
        if (!in.VarLen(delta)) {
            return Damaged("an event's time");
        }
        tick += delta;
        if (tick > MaxTick) {
            return Damaged("a track runs beyond any song's length");
        }
        if (!in.Has(1)) {
            return Damaged("a track ends inside an event");
        }
        std::uint8_t first = in.Byte();
        if (first == 0xFF) {
            if (!in.Has(1)) {
                return Damaged("a meta event");
            }
            const std::uint8_t type = in.Byte();
            std::uint32_t length = 0;
            if (!in.VarLen(length) || !in.Has(length)) {
                return Damaged("a meta event's length");
            }
            if (type == 0x51 && length == 3) {
                const std::uint32_t micros = in.Big(3);
                if (micros == 0) {
                    return Damaged("a tempo of zero");
                }
                if (changes.size() >= MaxTempoChanges) {
                    return Damaged("too many tempo changes");
                }
                changes.push_back({tick, micros});
            } else {
                in.Skip(length);
            }
            if (type == 0x2F) {
                return std::nullopt;  // the end of the track
            }
            continue;
        }
        if (first == 0xF0 || first == 0xF7) {
            std::uint32_t length = 0;
            if (!in.VarLen(length) || !in.Has(length)) {
                return Damaged("a system exclusive event's length");
            }
            const std::size_t start = in.At();
            in.Skip(length);
            if (first == 0xF0) {
                const auto body = track.subspan(start, length);
                const std::size_t kept = !body.empty() && body.back() == 0xF7 ? length - 1 : length;
                events.push_back({tick, 0xF0, 0, 0, {body.begin(), body.begin() + kept}});
            }
            continue;
        }
        // A channel event, its status given or running on from the last one.
        MidiEvent event{tick, 0, 0, 0, {}};
        std::size_t dataRead = 0;
        if ((first & 0x80u) != 0) {
            status = first;
        } else if (status != 0) {
            event.data1 = first;  // the event's first data byte
            dataRead = 1;
        } else {
            return Damaged("a running status with no status before it");
        }
        event.status = status;
        const std::uint8_t kind = status & 0xF0u;
        const std::size_t length = kind == 0xC0 || kind == 0xD0 ? 1 : 2;
        if (!in.Has(length - dataRead)) {
            return Damaged("a track ends inside an event");
        }
        if (dataRead == 0) {
            event.data1 = in.Byte() & 0x7Fu;
            ++dataRead;
        }
        if (length == 2) {
            event.data2 = in.Byte() & 0x7Fu;
        }
        if (events.size() >= MaxEvents) {
            return Damaged("too many events");
        }
        events.push_back(std::move(event));
    }
    return std::nullopt;  // a track without its end marker: what it holds still counts
}

}  // namespace

MidiTempoMap::MidiTempoMap(int ticksPerQuarter, std::vector<TempoChange> changes,
                           std::int64_t lastTick)
    : ticksPerQuarter_(std::max(1, ticksPerQuarter)),
      changes_(std::move(changes)),
      lastTick_(lastTick) {
    std::stable_sort(changes_.begin(), changes_.end(),
                     [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
    if (changes_.empty() || changes_.front().tick != 0) {
        changes_.insert(changes_.begin(), TempoChange{});
    }
    msAt_.reserve(changes_.size());
    double ms = 0.0;
    for (std::size_t i = 0; i < changes_.size(); ++i) {
        if (i > 0) {
            ms += static_cast<double>(changes_[i].tick - changes_[i - 1].tick) *
                  static_cast<double>(changes_[i - 1].microsPerQuarter) / 1000.0 / ticksPerQuarter_;
        }
        msAt_.push_back(ms);
    }
}

double MidiTempoMap::TickAt(double ms) const {
    ms = std::max(0.0, ms);
    // The last change that has taken effect by then.
    const auto after = std::upper_bound(msAt_.begin(), msAt_.end(), ms);
    const auto i = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, after - msAt_.begin() - 1));
    return static_cast<double>(changes_[i].tick) +
           (ms - msAt_[i]) * 1000.0 * ticksPerQuarter_ /
               static_cast<double>(changes_[i].microsPerQuarter);
}

double MidiTempoMap::MsAt(double tick) const {
    tick = std::max(0.0, tick);
    const auto after = std::upper_bound(
        changes_.begin(), changes_.end(), tick,
        [](double t, const TempoChange& c) { return t < static_cast<double>(c.tick); });
    const auto i =
        static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, after - changes_.begin() - 1));
    return msAt_[i] + (tick - static_cast<double>(changes_[i].tick)) *
                          static_cast<double>(changes_[i].microsPerQuarter) / 1000.0 /
                          ticksPerQuarter_;
}

stage::Result<MidiSongData, MidiReadError> ReadMidiSong(std::span<const std::uint8_t> bytes) {
    Reader in(bytes);
    if (!in.Has(14) || in.Big(4) != 0x4D546864u) {  // "MThd"
        return stage::Fail(MidiReadError{"not a MIDI file"});
    }
    const std::uint32_t headerLength = in.Big(4);
    if (headerLength < 6 || !in.Has(headerLength)) {
        return stage::Fail(Damaged("its header"));
    }
    in.Big(2);  // the format: every track's tempo changes count, whatever it is
    const std::uint32_t trackCount = in.Big(2);
    const std::uint32_t division = in.Big(2);
    in.Skip(headerLength - 6);
    int ticksPerQuarter = 0;
    if ((division & 0x8000u) != 0) {
        // SMPTE: frames per second and ticks per frame, a fixed tick length; as a tempo of 120
        // BPM, that is ticks per half second.
        const int fps = 256 - static_cast<int>(division >> 8);
        const int perFrame = static_cast<int>(division & 0xFFu);
        ticksPerQuarter = fps * perFrame / 2;
    } else {
        ticksPerQuarter = static_cast<int>(division);
    }
    if (ticksPerQuarter <= 0) {
        return stage::Fail(Damaged("a division of zero"));
    }
    if (trackCount == 0 || trackCount > MaxTracks) {
        return stage::Fail(Damaged("no tracks"));
    }
    std::vector<TempoChange> changes;
    std::vector<MidiEvent> events;
    std::int64_t lastTick = 0;
    std::uint32_t tracksRead = 0;
    while (tracksRead < trackCount && in.Has(8)) {
        const std::uint32_t type = in.Big(4);
        const std::uint32_t length = in.Big(4);
        if (!in.Has(length)) {
            // A file cut short: the part that is there is read, the rest is missing.
            if (type != 0x4D54726Bu) {
                break;
            }
            return stage::Fail(Damaged("it ends inside a track"));
        }
        if (type == 0x4D54726Bu) {  // "MTrk"; other chunks are skipped
            std::int64_t trackEnd = 0;
            if (auto error = ReadTrack(bytes.subspan(in.At(), length), changes, events, trackEnd)) {
                return stage::Fail(*error);
            }
            lastTick = std::max(lastTick, trackEnd);
            ++tracksRead;
        }
        in.Skip(length);
    }
    if (tracksRead == 0) {
        return stage::Fail(Damaged("no tracks"));
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const MidiEvent& a, const MidiEvent& b) { return a.tick < b.tick; });
    return MidiSongData{MidiTempoMap(ticksPerQuarter, std::move(changes), lastTick),
                        std::move(events)};
}

stage::Result<MidiTempoMap, MidiReadError> ReadMidiTempoMap(std::span<const std::uint8_t> bytes) {
    auto song = ReadMidiSong(bytes);
    if (!song) {
        return stage::Fail(song.error());
    }
    return std::move(song->map);
}

std::vector<double> NoteOnsetsMs(const MidiSongData& song, std::optional<int> channel) {
    std::vector<double> onsets;
    for (const MidiEvent& event : song.events) {
        const bool noteOn = (event.status & 0xF0) == 0x90 && event.data2 > 0;
        if (noteOn && (!channel || (event.status & 0x0F) == *channel)) {
            onsets.push_back(song.map.MsAt(static_cast<double>(event.tick)));
        }
    }
    return onsets;
}

int BeatsPerMinute(const TempoChange& change) {
    // The reader keeps a tempo's microseconds as the file's 24 bits: never 0 in a read map.
    const std::int64_t micros = std::max<std::int64_t>(change.microsPerQuarter, 1);
    return static_cast<int>((60'000'000 + micros / 2) / micros);
}

}  // namespace sound
