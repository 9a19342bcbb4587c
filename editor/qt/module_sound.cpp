/*
 * Loads the sound module once, on first need, and keeps either the module or the reason it failed.
 * ModuleSound::Sound is the single way in: ReadMp3Outline and ModuleMusic::Open both go through
 * it. ModuleMusic makes its output at the first Open that reaches the module; Start then reports
 * an error without an output, while Stop, HeardMs and Tick do nothing.
 */
#include "editor/qt/module_sound.h"

#include <type_traits>
#include <utility>

#include "stage/install_places.h"
#include "stage/program_module.h"

namespace qxe {

namespace {

stage::Result<std::unique_ptr<EditorSound>, std::string> LoadSoundModule(
    const std::string& programFolder) {
    // Breaks the build if the entry point's signature drifts from what LoadModule is asked to
    // call.
    static_assert(std::is_same_v<SoundModuleOpen, EditorSound* (*)(int)>);
    return stage::LoadModule<EditorSound>(
        stage::EditorModuleFolder(programFolder, SoundModuleFile) + SoundModuleFile,
        SoundModuleEntry, SoundModuleVersion, "not the editor's sound module",
        "the sound module of another build of the editor");
}

std::string CannotPlay(const std::string& why) {
    return "音を出せません (" + why + ")";
}

}  // namespace

ModuleSound::ModuleSound(std::string programFolder) : programFolder_(std::move(programFolder)) {}

stage::Result<EditorSound*, std::string> ModuleSound::Sound() {
    // call_once keeps concurrent first calls from loading twice; a failed load is not retried, so
    // every later call gets the same stored error.
    std::call_once(loaded_, [this] {
        auto loaded = LoadSoundModule(programFolder_);
        if (loaded) {
            sound_ = std::move(*loaded);
        } else {
            loadError_ = loaded.error();
        }
    });
    // A null module means the load failed and loadError_ holds why.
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
            // The output stays null, so a later Open asks again and gets the same cached error.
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
