// What the editor and its sound module agree on: the module's file, beside the editor or in the
// install's module folder, and the one function it offers. The sound libraries come with the
// module, loaded at the first playback or waveform, so that the window shows without them. The
// version changes whenever EditorSound does, so that a module of another build is refused
// instead of called wrongly.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "editor/music_output.h"
#include "sound/mp3_song.h"
#include "stage/result.h"

namespace qxe {

class EditorSound {
  public:
    virtual ~EditorSound() = default;
    // The stage's music on the sound output, with the assist tick (EngineMusic).
    virtual std::unique_ptr<MusicOutput> NewMusicOutput() = 0;
    // The outline of an MP3 for the waveform (sound::ReadMp3Outline), or why not.
    virtual stage::Result<std::vector<sound::PeakPair>, std::string> ReadMp3Outline(
        const std::string& path, std::size_t maxMs) = 0;
};

inline constexpr const char* SoundModuleFile = "qxe_sound.so";
inline constexpr const char* SoundModuleEntry = "qxe_open_sound";
inline constexpr int SoundModuleVersion = 1;

// The entry: a new EditorSound for the caller to own, or nothing when `version` is not the
// module's.
using SoundModuleOpen = EditorSound* (*)(int version);

}  // namespace qxe
