// An MP3 song through the decoder: gapless where the encoder's header says how, every frame
// indexed at the open so that any time is reached to the sample, and a rate other than 100 %
// played through the time-stretch stage with the pitch kept.
#pragma once

#include <memory>
#include <string>

#include "sound/song.h"

namespace sound {

stage::Result<std::unique_ptr<Song>, SongError> OpenMp3Song(const std::string& path,
                                                            int sampleRate);

}  // namespace sound
