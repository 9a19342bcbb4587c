// A MIDI song through the synthesiser, sequenced here from the file's own events: each event is
// handed to the synthesiser at the output frame of its song time (through the tempo map, every
// tempo change counted, scaled by the rate), so a start at any time and any rate is exact.
#pragma once

#include <memory>
#include <string>

#include "sound/song.h"

namespace sound {

stage::Result<std::unique_ptr<Song>, SongError> OpenMidiSong(const std::string& path,
                                                             int sampleRate);

}  // namespace sound
