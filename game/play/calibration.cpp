/*
 * Builds the calibration click track as a standard MIDI file in memory, names the file it is
 * written to, and measures each press against the nearest click. ClickTrackMidi first writes the
 * track's events with the helpers below (variable-length delta times and big-endian fields), then
 * wraps them in a header chunk and a track chunk, whose length is known only once the events
 * exist. AddPress maps a press to a click, keeps its error, and stops counting once
 * CountedPressesNeeded presses are in.
 */
#include "game/play/calibration.h"

#include <algorithm>
#include <array>

#include "stage/own_files.h"

namespace {

constexpr int TicksPerBeat = 480;
// One beat is one click interval, so at 480 ticks per beat 480 ticks last 500 ms.
constexpr std::uint32_t MicrosecondsPerBeat = ClickIntervalMs * 1000;
constexpr std::uint8_t PercussionNoteOn = 0x99;  // channel 10
constexpr std::uint8_t PercussionNoteOff = 0x89;
constexpr std::uint8_t SideStick = 37;
constexpr int ClickTicks = TicksPerBeat / 8;  // how long each click is held

// MIDI variable-length quantity: 7-bit groups, most significant first, each but the last with its
// top bit set; 960 gives 0x87 0x40. Five bytes hold any 32-bit value.
void PutVariableLength(std::string& out, std::uint32_t value) {
    std::array<std::uint8_t, 5> bytes{};
    int count = 0;
    do {
        bytes[static_cast<std::size_t>(count++)] = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (count > 0) {
        const auto byte = bytes[static_cast<std::size_t>(--count)];
        out += static_cast<char>(count > 0 ? (byte | 0x80) : byte);
    }
}

void PutBigEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

void PutEvent(std::string& out, std::uint32_t delta, std::initializer_list<std::uint8_t> bytes) {
    PutVariableLength(out, delta);
    for (const std::uint8_t b : bytes) {
        out += static_cast<char>(b);
    }
}

}  // namespace

std::string ClickTrackMidi() {
    std::string track;
    PutEvent(track, 0, {0xFF, 0x51, 0x03});
    PutBigEndian(track, MicrosecondsPerBeat, 3);
    // Ticks before the first click: 1000 / 500 * 480 = 960, one second at this tempo.
    const std::uint32_t lead = FirstClickMs / ClickIntervalMs * TicksPerBeat;
    for (int i = 0; i < ClickCount; ++i) {
        // Each later note-on follows the previous note-off by 480 - 60 = 420 ticks, so the clicks
        // start exactly one beat apart.
        const std::uint32_t delta = i == 0 ? lead : TicksPerBeat - ClickTicks;
        PutEvent(track, delta, {PercussionNoteOn, SideStick, 127});
        PutEvent(track, ClickTicks, {PercussionNoteOff, SideStick, 0});
    }
    PutEvent(track, 0, {0xFF, 0x2F, 0x00});

    std::string file = "MThd";
    PutBigEndian(file, 6, 4);
    PutBigEndian(file, 0, 2);  // one track
    PutBigEndian(file, 1, 2);
    PutBigEndian(file, TicksPerBeat, 2);
    file += "MTrk";
    // The chunk length counts only the event bytes after it, which is why the track is built
    // before the file.
    PutBigEndian(file, static_cast<std::uint32_t>(track.size()), 4);
    return file + track;
}

std::optional<std::string> ClickTrackPath(const stage::UserVariables& variables) {
    const std::optional<std::string> runtime = stage::UserRuntimeFolder(variables);
    if (!runtime) {
        return std::nullopt;
    }
    return *runtime + "tovar_orb/click.mid";
}

CalibrationRun::Press CalibrationRun::AddPress(std::int32_t msAfterStart) {
    const std::int32_t lastClick = FirstClickMs + (ClickCount - 1) * ClickIntervalMs;
    // The nearest click, halves to the later one; before the first and after the last the
    // nearest is the end one.
    const std::int32_t index =
        (std::clamp(msAfterStart, FirstClickMs, lastClick) - FirstClickMs + ClickIntervalMs / 2) /
        ClickIntervalMs;
    const std::int32_t error = msAfterStart - (FirstClickMs + index * ClickIntervalMs);
    // At 1240 ms the index is (240 + 250) / 500 = 0 and the error is +240, counted. At 500 ms the
    // press is clamped to the first click and the error is -500, ignored. Once the run is complete
    // every press is ignored, however close.
    if (error > FarthestCountedMs || error < -FarthestCountedMs || Complete()) {
        ++ignored_;
        return Press::Ignored;
    }
    errors_.push_back(error);
    return Press::Counted;
}
