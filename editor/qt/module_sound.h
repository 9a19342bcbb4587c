// The editor's sound through its sound module (sound_module.h), loaded at the first use: the
// music output the session plays through, and the MP3 outline of the waveform. When the module
// cannot be loaded, playback says why as when the output cannot open, and the waveform stays
// empty. The module stays loaded to the end of the program.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "editor/music_output.h"
#include "editor/qt/sound_module.h"
#include "stage/result.h"

namespace qxe {

class ModuleSound {
  public:
    // The module is looked for beside the editor in `programFolder` (ending in "/"), else in the
    // install's module folder relative to it.
    explicit ModuleSound(std::string programFolder);
    ModuleSound(const ModuleSound&) = delete;
    ModuleSound& operator=(const ModuleSound&) = delete;

    // The module's sound, loaded at the first call from any thread, or why it cannot be had.
    stage::Result<EditorSound*, std::string> Sound();
    // sound::ReadMp3Outline through the module; nothing when the module or the file fails.
    std::optional<std::vector<sound::PeakPair>> ReadMp3Outline(const std::string& path,
                                                               std::size_t maxMs);

  private:
    std::string programFolder_;
    std::once_flag loaded_;
    std::unique_ptr<EditorSound> sound_;
    std::string loadError_;
};

// The MusicOutput of the module, made when a song first opens.
class ModuleMusic : public MusicOutput {
  public:
    explicit ModuleMusic(ModuleSound& sound) : sound_(sound) {}

    std::optional<std::string> Open(const std::string& path, MusicFormat format) override;
    std::optional<std::string> Start(std::uint32_t songMs, int percent) override;
    void Stop() override;
    std::optional<double> HeardMs() override;
    void Tick() override;

  private:
    ModuleSound& sound_;
    std::unique_ptr<MusicOutput> music_;
};

}  // namespace qxe
