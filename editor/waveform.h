// The waveform of an MP3 beside the grid: the outline of every millisecond (sound/mp3_song.h)
// gathered into coarser levels once, so that the peak of any stretch of the song, a row of any
// BPM, is read from at most two entries of each level.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "sound/mp3_song.h"

namespace qxe {

// The longest song the outline is read for: a stage of two thousand slow rows may last longer,
// and its rows beyond this show no waveform.
inline constexpr std::size_t MaxWaveformMs = 30 * 60 * 1000;

class Waveform {
  public:
    explicit Waveform(std::vector<sound::PeakPair> perMs);

    // The lowest and highest sample from `fromMs` to `toMs` of the song, nothing outside it.
    std::optional<sound::PeakPair> Peak(double fromMs, double toMs) const;
    double LengthMs() const;

  private:
    // levels_[k] holds the peaks of 2^k ms each; level 0 is the outline itself.
    std::vector<std::vector<sound::PeakPair>> levels_;
};

}  // namespace qxe
