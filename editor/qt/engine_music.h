// The editor's MusicOutput over the shared sound engine: the stage's music on the sound output,
// at a rate with its pitch kept, and the song time heard now from the frames the output played.
// The assist tick goes to an output of its own, opened at the first tick, so that it never
// disturbs the music's stream or its clock.
#pragma once

#include <cstdint>
#include <vector>

#include "editor/music_output.h"
#include "sound/engine.h"

namespace qxe {

class EngineMusic : public MusicOutput {
  public:
    EngineMusic() = default;
    ~EngineMusic() override;
    EngineMusic(const EngineMusic&) = delete;
    EngineMusic& operator=(const EngineMusic&) = delete;

    std::optional<std::string> Open(const std::string& path, MusicFormat format) override;
    std::optional<std::string> Start(std::uint32_t songMs, int percent) override;
    void Stop() override;
    std::optional<double> HeardMs() override;
    void Tick() override;

  private:
    sound::Engine engine_;
    std::uint32_t tickDevice_ = 0;  // SDL's audio device of the ticks, 0 until the first
    std::vector<std::int16_t> tickSound_;
};

}  // namespace qxe
