// Standard MIDI files written byte by byte for the sound tests: tracks of timed events.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One event at an absolute tick, its bytes after the delta time.
struct TimedEvent {
    std::uint32_t tick = 0;
    std::string bytes;
};

inline std::string VarLen(std::uint32_t value) {
    std::string out(1, static_cast<char>(value & 0x7F));
    while ((value >>= 7) != 0) {
        out.insert(out.begin(), static_cast<char>(0x80 | (value & 0x7F)));
    }
    return out;
}

inline std::string BigEndian(std::uint32_t value, int bytes) {
    std::string out;
    for (int i = bytes - 1; i >= 0; --i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return out;
}

inline TimedEvent TempoAt(std::uint32_t tick, std::uint32_t microsPerQuarter) {
    return {tick, std::string("\xFF\x51\x03", 3) + BigEndian(microsPerQuarter, 3)};
}

// A note at the tick, a piano on channel 1 or a drum on channel 10; its note-off follows
// `length` ticks later, before the track's next event.
enum class Voice { Piano, Drum };
inline TimedEvent NoteAt(std::uint32_t tick, int key, int length = 96, Voice voice = Voice::Piano) {
    const char channel = voice == Voice::Drum ? 9 : 0;
    std::string on(1, static_cast<char>(0x90 | channel));
    on += static_cast<char>(key);
    on += static_cast<char>(100);
    on += VarLen(static_cast<std::uint32_t>(length));
    on += std::string(1, static_cast<char>(0x80 | channel)) + static_cast<char>(key) +
          static_cast<char>(64);
    return {tick, on};
}

inline std::string RawTrack(const std::string& body) {
    return "MTrk" + BigEndian(static_cast<std::uint32_t>(body.size()), 4) + body;
}

// The events in tick order (each given in order), then the end of the track.
inline std::string Track(const std::vector<TimedEvent>& events) {
    std::string body;
    std::uint32_t at = 0;
    for (const TimedEvent& event : events) {
        body += VarLen(event.tick - at) + event.bytes;
        at = event.tick;
        // A note's own note-off lies inside its bytes: count its delta into the track's time.
        if (event.bytes.size() > 3 && (static_cast<unsigned char>(event.bytes[0]) & 0xF0) == 0x90) {
            std::uint32_t length = 0;
            std::size_t i = 3;
            while (i < event.bytes.size()) {
                const auto b = static_cast<unsigned char>(event.bytes[i++]);
                length = length << 7 | (b & 0x7Fu);
                if ((b & 0x80u) == 0) {
                    break;
                }
            }
            at += length;
        }
    }
    body += std::string("\x00\xFF\x2F\x00", 4);
    return RawTrack(body);
}

inline std::string MidiFile(int ticksPerQuarter, const std::vector<std::string>& tracks) {
    std::string file = "MThd" + BigEndian(6, 4) + BigEndian(tracks.size() > 1 ? 1 : 0, 2) +
                       BigEndian(static_cast<std::uint32_t>(tracks.size()), 2) +
                       BigEndian(static_cast<std::uint32_t>(ticksPerQuarter), 2);
    for (const std::string& track : tracks) {
        file += track;
    }
    return file;
}
