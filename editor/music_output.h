// The sound the editor plays the stage's music through: the shared sound engine in the editor
// (editor/engine_music.*), a scripted clock in the tests. The session asks it what song time is
// being heard, so that the play line follows the sound, not a timer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qxe {

enum class MusicFormat { Midi, Mp3 };

class MusicOutput {
  public:
    virtual ~MusicOutput() = default;

    // Opens the song, not yet playing, in place of any other; why not, when it cannot.
    virtual std::optional<std::string> Open(const std::string& path, MusicFormat format) = 0;
    // Plays the open song from `songMs` at `percent` of its tempo, the pitch kept; why not.
    virtual std::optional<std::string> Start(std::uint32_t songMs, int percent) = 0;
    virtual void Stop() = 0;
    // The song time heard now, in ms; nothing when stopped or after the song's end.
    virtual std::optional<double> HeardMs() = 0;
    // A short tick over the music, at once: the assist tick of a note row.
    virtual void Tick() = 0;
};

}  // namespace qxe
