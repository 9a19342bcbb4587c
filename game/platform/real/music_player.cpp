#include "game/platform/real/music_player.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "stage/file_io.h"

namespace {

// Small enough that music starts within about 12 ms of the call at 44.1 kHz.
constexpr int AudioBufferFrames = 512;
constexpr int SampleRate = 44100;

// A General MIDI soundfont installed on this machine, or empty. SDL_SOUNDFONTS, when set,
// wins, so a player can pick another one.
std::string FindSoundFont() {
    if (const char* chosen = std::getenv("SDL_SOUNDFONTS"); chosen != nullptr && *chosen) {
        return chosen;
    }
    const char* candidates[] = {
        "/usr/share/sounds/sf2/default-GM.sf2",
        "/usr/share/sounds/sf2/TimGM6mb.sf2",
        "/usr/share/sounds/sf2/FluidR3_GM.sf2",
        "/usr/share/soundfonts/default.sf2",
    };
    std::error_code error;
    for (const char* path : candidates) {
        if (std::filesystem::is_regular_file(path, error)) {
            return path;
        }
    }
    for (const char* folder : {"/usr/share/sounds/sf2", "/usr/share/soundfonts"}) {
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            if (entry.path().extension() == ".sf2") {
                return entry.path().string();
            }
        }
    }
    return {};
}

// The music file for the mixer, or nothing when it is missing or no regular file: opening a named
// pipe would wait for a writer, and the mixer reads a folder's size as 2^63 bytes and asks for
// them. The mixer streams the file while it plays, so it gets the file, not its bytes.
SDL_RWops* OpenMusicFile(const std::string& path) {
    if (!stage::IsReadableRegularFile(path)) {
        return nullptr;
    }
    return SDL_RWFromFile(path.c_str(), "rb");
}

// A 2 kHz tone of 15 ms that dies away: short enough to mark a beat exactly, clear over music.
std::vector<std::int16_t> ClickSamples(int frequency, int channels) {
    constexpr double Pitch = 2000.0;
    constexpr double Pi = 3.14159265358979323846;
    const int frames = frequency * 15 / 1000;
    std::vector<std::int16_t> samples;
    samples.reserve(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / frequency;
        const double fade = 1.0 - static_cast<double>(i) / frames;
        const auto value = static_cast<std::int16_t>(12000.0 * fade * std::sin(2 * Pi * Pitch * t));
        for (int c = 0; c < channels; ++c) {
            samples.push_back(value);
        }
    }
    return samples;
}

}  // namespace

MusicPlayer::~MusicPlayer() {
    Release();
}

void MusicPlayer::Start() {
    if (audioOpen_) {
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return;
    }
    Mix_Init(MIX_INIT_MID | MIX_INIT_MP3);
    if (const std::string soundFont = FindSoundFont(); !soundFont.empty()) {
        Mix_SetSoundFonts(soundFont.c_str());
    }
    if (Mix_OpenAudio(SampleRate, AUDIO_S16SYS, 2, AudioBufferFrames) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    audioOpen_ = true;
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // The output may differ from what was asked in rate and channels, never in format.
    if (Mix_QuerySpec(&frequency, &format, &channels) != 0 && format == AUDIO_S16SYS &&
        frequency > 0 && channels > 0) {
        clickSamples_ = ClickSamples(frequency, channels);
        click_ =
            Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(clickSamples_.data()),
                              static_cast<Uint32>(clickSamples_.size() * sizeof(std::int16_t)));
    }
}

void MusicPlayer::FreeClick() {
    if (click_ != nullptr) {
        Mix_HaltChannel(-1);
        Mix_FreeChunk(click_);
        click_ = nullptr;
    }
    clickSamples_.clear();
}

void MusicPlayer::Release() {
    StopAndFree();
    FreeClick();
    if (audioOpen_) {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioOpen_ = false;
    }
}

void MusicPlayer::StopAndFree() {
    if (music_ != nullptr) {
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
    kind_ = Kind::None;
}

void MusicPlayer::SetMidiMusic(const std::string& path) {
    // Stopping touches only MIDI music: after a play that reached its end the MP3 plays on
    // through the result screen. Starting MIDI ends whatever plays: there is one stream.
    if (path.empty()) {
        if (kind_ == Kind::Midi) {
            StopAndFree();
        }
        return;
    }
    StopAndFree();
    if (!audioOpen_) {
        return;
    }
    SDL_RWops* file = OpenMusicFile(path);
    if (file == nullptr) {
        return;
    }
    music_ = Mix_LoadMUSType_RW(file, MUS_MID, 1);
    if (music_ == nullptr) {
        return;
    }
    kind_ = Kind::Midi;
    Mix_VolumeMusic(MIX_MAX_VOLUME);
    Mix_PlayMusic(music_, 0);
}

Mp3OpenResult MusicPlayer::OpenMp3(const std::string& path) {
    StopAndFree();
    if (!audioOpen_) {
        return {false, Mp3NoAudioDevice};
    }
    SDL_RWops* file = OpenMusicFile(path);
    if (file == nullptr) {
        return {false, Mp3FileMissing};
    }
    music_ = Mix_LoadMUSType_RW(file, MUS_MP3, 1);
    if (music_ == nullptr) {
        return {false, Mp3NotDecodable};
    }
    kind_ = Kind::Mp3;
    return {true, 0};
}

void MusicPlayer::PlayMp3() {
    if (kind_ == Kind::Mp3) {
        Mix_PlayMusic(music_, 0);
    }
}

void MusicPlayer::SetMp3Volume(int left, int right) {
    if (kind_ != Kind::Mp3) {
        return;
    }
    // The mixer has one music volume; the two channels are averaged.
    const int percent = std::clamp((left + right) / 2, 0, 100);
    Mix_VolumeMusic(MIX_MAX_VOLUME * percent / 100);
}

void MusicPlayer::StopMp3() {
    if (kind_ == Kind::Mp3) {
        StopAndFree();
    }
}

MusicSeek MusicPlayer::Seek(std::uint32_t ms) {
    if (music_ == nullptr || Mix_PlayingMusic() == 0) {
        return MusicSeek::NotPossible;
    }
    return Mix_SetMusicPosition(static_cast<double>(ms) / 1000.0) == 0 ? MusicSeek::Done
                                                                       : MusicSeek::NotPossible;
}

void MusicPlayer::Click() {
    if (click_ != nullptr) {
        Mix_PlayChannel(-1, click_, 0);
    }
}

bool MusicPlayer::Playing() const {
    return audioOpen_ && Mix_PlayingMusic() != 0;
}
