// A song the engine plays: a MIDI file through the synthesiser or an MP3 through the decoder,
// rendered as interleaved stereo float frames at the output's rate, from any song time and at
// any rate. The engine calls Cue on its own thread while the song is not rendering, and Render
// from the output's thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "stage/result.h"

namespace sound {

inline constexpr int OutputChannels = 2;
// The lowest and highest rate, in percent of the written tempo, and the step between rates.
inline constexpr int MinRatePercent = 50;
inline constexpr int MaxRatePercent = 150;

enum class SongKind { Midi, Mp3 };

// Why a song did not open or cannot start where asked; `what` is for a message.
enum class SongFailure {
    FileMissing,   // no regular file that can be opened for reading
    NotDecodable,  // damaged, cut short before any sound, or not of its kind
    CannotSeek,    // the time cannot be reached exactly in this file
    BeyondEnd,     // the time lies after the song's end
};
struct SongError {
    SongFailure failure = SongFailure::NotDecodable;
    std::string what;
};

class Song {
  public:
    virtual ~Song() = default;
    // Makes the next rendered frame the song time `ms`, at `percent` of the written tempo.
    // Answers how many milliseconds of output lie between that frame and the sound of that time
    // (what the format or the synthesiser puts before it), or why it cannot start there.
    virtual stage::Result<double, SongError> Cue(std::uint32_t ms, int percent) = 0;
    // Fills frames from the cued time on; fewer than asked when the song has ended.
    virtual std::size_t Render(std::span<float> interleaved) = 0;
};

// Opens a song of that kind for output at `sampleRate` frames per second.
stage::Result<std::unique_ptr<Song>, SongError> OpenSong(const std::string& path, SongKind kind,
                                                         int sampleRate);

}  // namespace sound
