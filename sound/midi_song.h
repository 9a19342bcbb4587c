// A MIDI song through the synthesiser's own file player, timed by the samples it renders so that
// every event lands on its frame; a start time becomes a tick through the file's tempo map.
#pragma once

#include <memory>
#include <string>

#include "sound/song.h"

namespace sound {

stage::Result<std::unique_ptr<Song>, SongError> OpenMidiSong(const std::string& path,
                                                             int sampleRate);

}  // namespace sound
