/*
 * Opens a song by its kind: MIDI through the MIDI opener, any other kind through the MP3 opener,
 * both at the output rate.
 */
#include "sound/song.h"

#include "sound/midi_song.h"
#include "sound/mp3_song.h"

namespace sound {

stage::Result<std::unique_ptr<Song>, SongError> OpenSong(const std::string& path, SongKind kind,
                                                         int sampleRate) {
    return kind == SongKind::Midi ? OpenMidiSong(path, sampleRate) : OpenMp3Song(path, sampleRate);
}

}  // namespace sound
