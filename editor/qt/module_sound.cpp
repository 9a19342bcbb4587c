#include "editor/qt/module_sound.h"

#include <dlfcn.h>

#include <utility>

#include "stage/install_places.h"

namespace qxe {

namespace {

std::string LoaderError(const std::string& fallback) {
    const char* error = dlerror();
    return error != nullptr ? std::string(error) : fallback;
}

stage::Result<std::unique_ptr<EditorSound>, std::string> LoadSoundModule(
    const std::string& programFolder) {
    // A path with a slash: dlopen looks nowhere else, whatever the environment says.
    std::string path = stage::EditorModuleFolder(programFolder, SoundModuleFile) + SoundModuleFile;
    if (path.find('/') == std::string::npos) {
        path = "./" + path;
    }
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        return stage::Fail(LoaderError(path + ": cannot be loaded"));
    }
    auto open = reinterpret_cast<SoundModuleOpen>(dlsym(module, SoundModuleEntry));
    if (open == nullptr) {
        std::string why = LoaderError(path + ": not the editor's sound module");
        dlclose(module);
        return stage::Fail(why);
    }
    EditorSound* sound = open(SoundModuleVersion);
    if (sound == nullptr) {
        dlclose(module);
        return stage::Fail(path + ": the sound module of another build of the editor");
    }
    return std::unique_ptr<EditorSound>(sound);
}

std::string CannotPlay(const std::string& why) {
    return "音を出せません (" + why + ")";
}

}  // namespace

ModuleSound::ModuleSound(std::string programFolder) : programFolder_(std::move(programFolder)) {}

stage::Result<EditorSound*, std::string> ModuleSound::Sound() {
    std::call_once(loaded_, [this] {
        auto loaded = LoadSoundModule(programFolder_);
        if (loaded) {
            sound_ = std::move(*loaded);
        } else {
            loadError_ = loaded.error();
        }
    });
    if (sound_ == nullptr) {
        return stage::Fail(loadError_);
    }
    return sound_.get();
}

std::optional<std::vector<sound::PeakPair>> ModuleSound::ReadMp3Outline(const std::string& path,
                                                                        std::size_t maxMs) {
    const auto sound = Sound();
    if (!sound) {
        return std::nullopt;
    }
    auto outline = (*sound)->ReadMp3Outline(path, maxMs);
    if (!outline) {
        return std::nullopt;
    }
    return std::move(*outline);
}

std::optional<std::string> ModuleMusic::Open(const std::string& path, MusicFormat format) {
    if (music_ == nullptr) {
        const auto sound = sound_.Sound();
        if (!sound) {
            return CannotPlay(sound.error());
        }
        music_ = (*sound)->NewMusicOutput();
    }
    return music_->Open(path, format);
}

std::optional<std::string> ModuleMusic::Start(std::uint32_t songMs, int percent) {
    if (music_ == nullptr) {
        return CannotPlay("no song is open");
    }
    return music_->Start(songMs, percent);
}

void ModuleMusic::Stop() {
    if (music_ != nullptr) {
        music_->Stop();
    }
}

std::optional<double> ModuleMusic::HeardMs() {
    if (music_ == nullptr) {
        return std::nullopt;
    }
    return music_->HeardMs();
}

void ModuleMusic::Tick() {
    // The ticks go over the music, which has opened the module by then.
    if (music_ != nullptr) {
        music_->Tick();
    }
}

}  // namespace qxe
