// The editor's sound module: the sound engine and the MP3 reader, loaded by the editor when the
// music first plays or a waveform is first read.
#include "editor/qt/sound_module.h"

#include <type_traits>

#include "editor/qt/engine_music.h"

namespace {

class EngineSound : public qxe::EditorSound {
  public:
    std::unique_ptr<qxe::MusicOutput> NewMusicOutput() override {
        return std::make_unique<qxe::EngineMusic>();
    }
    stage::Result<std::vector<sound::PeakPair>, std::string> ReadMp3Outline(
        const std::string& path, std::size_t maxMs) override {
        auto outline = sound::ReadMp3Outline(path, maxMs);
        if (!outline) {
            return stage::Fail(outline.error().what);
        }
        return std::move(*outline);
    }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) qxe::EditorSound* qxe_open_sound(int version) {
    if (version != qxe::SoundModuleVersion) {
        return nullptr;
    }
    return new EngineSound();
}

static_assert(std::is_same_v<decltype(&qxe_open_sound), qxe::SoundModuleOpen>);
