// An MP3 song through the decoder: gapless where the encoder's header says how, every frame
// indexed at the open so that any time is reached to the sample, and a rate other than 100 %
// played through the time-stretch stage with the pitch kept.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "sound/song.h"

namespace sound {

stage::Result<std::unique_ptr<Song>, SongError> OpenMp3Song(const std::string& path,
                                                            int sampleRate);

// The lowest and highest sample of a stretch of a song, -1 to 1.
struct PeakPair {
    float low = 0.0F;
    float high = 0.0F;
};

// The outline of an MP3 for a waveform: the lowest and highest sample of every millisecond of
// the song, the channels mixed, song time 0 where the engine plays it (the lead left out); at
// most `maxMs` of it. Read whole at once: for a worker thread, not the output's.
stage::Result<std::vector<PeakPair>, SongError> ReadMp3Outline(const std::string& path,
                                                               std::size_t maxMs);

}  // namespace sound
