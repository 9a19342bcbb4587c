#include "game/platform/real/music_player.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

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

// The tick clock (SDL's milliseconds, which Ticks reads) at a reading of the performance counter,
// with its fraction. Found from the moment the tick changes, read between two counter readings
// close together, so it is exact to a few microseconds instead of to a millisecond; a thread that
// was preempted in between tries again. Costs a spin of about a millisecond. The two clocks may
// run apart by a millisecond over seconds, so the counter is converted soon after it was read.
double TickAt(std::uint64_t counter) {
    const double perMs = static_cast<double>(SDL_GetPerformanceFrequency()) / 1000.0;
    const auto closeTogether = static_cast<std::uint64_t>(perMs / 20.0);  // 50 microseconds
    double tickAtCounter = 0.0;
    for (int attempt = 0; attempt < 5; ++attempt) {
        const std::uint64_t before = SDL_GetTicks64();
        std::uint64_t stillBefore = SDL_GetPerformanceCounter();
        std::uint64_t tick = before;
        std::uint64_t after = stillBefore;
        while (tick == before) {
            stillBefore = after;
            tick = SDL_GetTicks64();
            after = SDL_GetPerformanceCounter();
        }
        // The tick changed between the two readings: take their middle.
        const double sinceEdge =
            static_cast<double>(static_cast<std::int64_t>(counter - stillBefore)) -
            static_cast<double>(after - stillBefore) / 2.0;
        tickAtCounter = static_cast<double>(tick) + sinceEdge / perMs;
        if (after - stillBefore <= closeTogether) {
            break;
        }
    }
    return tickAtCounter;
}

// The synthesiser sounds a note about 88 frames (2.0 ms at 44.1 kHz) after its note-on, whatever
// the drum or instrument of the General MIDI soundfont, and it plays each event at the first of its
// 64-frame blocks that starts at or after the event's time: on average half a block later. Both
// were measured on the synthesiser's output.
constexpr double MidiLeadMs = (88.0 + 32.0) * 1000.0 / SampleRate;

// What every MP3 decoder and the usual encoders put before the first sample of the sound, in
// samples of the stream: the encoder's 576, the decoder's 529.
constexpr int Mp3EncoderDelay = 576;
constexpr int Mp3DecoderDelay = 529;

// The milliseconds of the MP3's start that precede its sound as the decoder plays it. A stream
// whose first frame carries the encoder's header with its delay (an "Info" or "Xing" frame with
// the LAME extension) is decoded without both delays: nothing precedes the sound. Without that
// header the decoder plays both delays. Anything that cannot be read as an MP3 start counts as 0.
double Mp3LeadMs(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::array<unsigned char, 8192> bytes{};
    const auto readFrom = [&](std::streamoff offset) {
        file.clear();
        file.seekg(offset);
        file.read(reinterpret_cast<char*>(bytes.data()), bytes.size());
        return static_cast<std::size_t>(std::max<std::streamsize>(0, file.gcount()));
    };
    std::size_t size = readFrom(0);
    // An ID3v2 tag first (a cover picture can make it large): ten bytes, then its size in four
    // 7-bit bytes, then a footer if flagged. The first frame is read from behind it.
    if (size >= 10 && bytes[0] == 'I' && bytes[1] == 'D' && bytes[2] == '3') {
        const std::streamoff tagEnd =
            10 +
            static_cast<std::streamoff>((bytes[6] & 0x7Fu) << 21 | (bytes[7] & 0x7Fu) << 14 |
                                        (bytes[8] & 0x7Fu) << 7 | (bytes[9] & 0x7Fu)) +
            ((bytes[5] & 0x10) != 0 ? 10 : 0);
        size = readFrom(tagEnd);
    }
    std::size_t at = 0;
    while (at + 4 <= size && !(bytes[at] == 0xFF && (bytes[at + 1] & 0xE0) == 0xE0)) {
        ++at;
    }
    if (at + 4 > size) {
        return 0.0;
    }
    const int version = (bytes[at + 1] >> 3) & 3;  // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    const int layer = (bytes[at + 1] >> 1) & 3;    // 1 layer III
    const int rateIndex = (bytes[at + 2] >> 2) & 3;
    if (version == 1 || layer != 1 || rateIndex == 3) {
        return 0.0;
    }
    constexpr std::array<int, 3> Mpeg1Rates = {44100, 48000, 32000};
    const int rate = Mpeg1Rates[static_cast<std::size_t>(rateIndex)] / (version == 3   ? 1
                                                                        : version == 2 ? 2
                                                                                       : 4);
    const bool mono = (bytes[at + 3] >> 6) == 3;
    const bool crc = (bytes[at + 1] & 1) == 0;
    const std::size_t sideInfo = version == 3 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    std::size_t tag = at + 4 + (crc ? 2 : 0) + sideInfo;
    const double both = (Mp3EncoderDelay + Mp3DecoderDelay) * 1000.0 / rate;
    const auto text = [&](std::size_t from, std::string_view what) {
        return from + what.size() <= size &&
               std::string_view(reinterpret_cast<const char*>(&bytes[from]), what.size()) == what;
    };
    if (!text(tag, "Xing") && !text(tag, "Info")) {
        return both;
    }
    if (tag + 8 > size) {
        return both;
    }
    const unsigned flags = bytes[tag + 7];
    tag += 8;
    tag += (flags & 1) != 0 ? 4 : 0;    // frame count
    tag += (flags & 2) != 0 ? 4 : 0;    // byte count
    tag += (flags & 4) != 0 ? 100 : 0;  // seek table
    tag += (flags & 8) != 0 ? 4 : 0;    // quality
    // The LAME extension names its encoder and holds the delay 21 bytes further on.
    return text(tag, "LAME") && tag + 24 <= size ? 0.0 : both;
}

// Frames the output plays before the one the mixer hands it now. A sound card or a sound server
// first plays out the buffer it holds, one mix long; the disk writer writes the mix at once, and
// the dummy output drops it. What a sound server or a device adds beyond that, SDL does not tell.
int QueuedFrames(int mixFrames) {
    const char* driver = SDL_GetCurrentAudioDriver();
    const std::string_view name = driver != nullptr ? driver : "";
    return name == "disk" || name == "dummy" ? 0 : mixFrames;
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
    Mp3Free();
}

void MusicPlayer::Mp3Init() {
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
    int channels = 2;
    Uint16 format = AUDIO_S16SYS;
    const bool specKnown = Mix_QuerySpec(&rate_, &format, &channels) != 0;
    frameBytes_ = std::max(1, channels * static_cast<int>(SDL_AUDIO_BITSIZE(format)) / 8);
    framesMixed_ = 0;
    startSeen_ = false;
    startPending_ = false;
    Mix_SetPostMix(&MusicPlayer::AfterMix, this);
    audioOpen_ = true;
    // The output may differ from what was asked in rate and channels, never in format.
    if (specKnown && format == AUDIO_S16SYS && rate_ > 0 && channels > 0) {
        clickSamples_ = ClickSamples(rate_, channels);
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

void MusicPlayer::Mp3Free() {
    StopAndFree();
    FreeClick();
    if (audioOpen_) {
        Mix_SetPostMix(nullptr, nullptr);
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
    leadMs_ = MidiLeadMs;
    Mix_VolumeMusic(MIX_MAX_VOLUME);
    WatchStart();
    if (Mix_PlayMusic(music_, 0) != 0) {
        startPending_ = false;
    }
}

Mp3OpenResult MusicPlayer::Mp3Open(const std::string& path) {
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
    leadMs_ = Mp3LeadMs(path);
    return {true, 0};
}

void MusicPlayer::Mp3Play() {
    if (kind_ == Kind::Mp3) {
        // Halted first, so that no mix of the music before its new start counts as its start.
        Mix_HaltMusic();
        WatchStart();
        if (Mix_PlayMusic(music_, 0) != 0) {
            startPending_ = false;
        }
    }
}

void MusicPlayer::Mp3SetVolume(int left, int right) {
    if (kind_ != Kind::Mp3) {
        return;
    }
    // The mixer has one music volume; the two channels are averaged.
    const int percent = std::clamp((left + right) / 2, 0, 100);
    Mix_VolumeMusic(MIX_MAX_VOLUME * percent / 100);
}

void MusicPlayer::Mp3Stop() {
    if (kind_ == Kind::Mp3) {
        StopAndFree();
    }
}

MusicSeek MusicPlayer::SeekMusic(std::uint32_t ms) {
    if (music_ == nullptr || Mix_PlayingMusic() == 0) {
        return MusicSeek::NotPossible;
    }
    return Mix_SetMusicPosition(static_cast<double>(ms) / 1000.0) == 0 ? MusicSeek::Done
                                                                       : MusicSeek::NotPossible;
}

void MusicPlayer::PlayClick() {
    if (click_ != nullptr) {
        Mix_PlayChannel(-1, click_, 0);
    }
}

bool MusicPlayer::Playing() const {
    return audioOpen_ && Mix_PlayingMusic() != 0;
}

void MusicPlayer::WatchStart() {
    startTick_.reset();
    startSeen_ = false;
    startPending_ = true;
}

// Runs on the mixer's thread after every mix, before the output takes the mix. The music is
// mixed from the first frame of a mix on, so the first mix in which it plays holds its first
// sample in its first frame.
void MusicPlayer::AfterMix(void* player, std::uint8_t*, int bytes) {
    auto& self = *static_cast<MusicPlayer*>(player);
    if (self.startPending_ && Mix_PlayingMusic() != 0) {
        self.startCounter_ = SDL_GetPerformanceCounter();
        self.startFrame_ = self.framesMixed_;
        self.startPending_ = false;
        self.startSeen_ = true;
    }
    const int frames = bytes / self.frameBytes_;
    self.mixFrames_ = frames;
    self.framesMixed_ += static_cast<std::uint64_t>(frames);
}

std::optional<MusicStartRecord> MusicPlayer::LastStart() const {
    if (!startSeen_) {
        return std::nullopt;
    }
    return MusicStartRecord{startFrame_, startTick_.value_or(TickAt(startCounter_)), rate_,
                            framesMixed_};
}

std::int32_t MusicPlayer::MusicOnsetDelay(std::uint32_t now) {
    if (!audioOpen_ || kind_ == Kind::None) {
        return 0;
    }
    // The mixer takes the music up at its next mix, one buffer (about 12 ms) away; an output that
    // has stalled is not waited for.
    constexpr int MaxWaitMs = 200;
    for (int waited = 0; startPending_ && waited < MaxWaitMs; ++waited) {
        SDL_Delay(1);
    }
    if (!startSeen_ || rate_ <= 0) {
        return 0;
    }
    startTick_ = TickAt(startCounter_);
    const std::optional<MusicStartRecord> start = LastStart();
    const double outputMs = QueuedFrames(mixFrames_) * 1000.0 / start->rate;
    const double onset = start->tick + outputMs + leadMs_;
    // The tick counter wraps after 2^32 ms; the onset's tick wraps with it.
    const auto onsetTick =
        static_cast<std::uint32_t>(static_cast<std::uint64_t>(std::llround(onset)));
    constexpr std::int32_t MaxDelayMs = 1000;
    return std::clamp(static_cast<std::int32_t>(onsetTick - now), -MaxDelayMs, MaxDelayMs);
}
