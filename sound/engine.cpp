#include "sound/engine.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace sound {

namespace {

// Small enough that music starts within about 12 ms of the call at 44.1 kHz.
constexpr int AudioBufferFrames = 512;
constexpr int SampleRate = 44100;
// Frames rendered at once into the float scratch buffer.
constexpr std::size_t ScratchFrames = 1024;

// The tick clock (SDL's milliseconds, which the game reads) at a reading of the performance
// counter, with its fraction. Found from the moment the tick changes, read between two counter
// readings close together, so it is exact to a few microseconds instead of to a millisecond; a
// thread that was preempted in between tries again. Costs a spin of about a millisecond. The two
// clocks may run apart by a millisecond over seconds, so the counter is converted soon after it
// was read.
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

// Frames the output plays before the one it is handed now. A sound card or a sound server first
// plays out the buffer it holds, one fill long; the disk writer writes the fill at once, and the
// dummy output drops it. What a sound server or a device adds beyond that, SDL does not tell.
int QueuedFrames(int mixFrames) {
    const char* driver = SDL_GetCurrentAudioDriver();
    const std::string_view name = driver != nullptr ? driver : "";
    return name == "disk" || name == "dummy" ? 0 : mixFrames;
}

// Holds the output's lock while the main thread changes what the output's thread reads.
class Locked {
  public:
    explicit Locked(std::uint32_t device) : device_(device) {
        if (device_ != 0) {
            SDL_LockAudioDevice(device_);
        }
    }
    ~Locked() {
        if (device_ != 0) {
            SDL_UnlockAudioDevice(device_);
        }
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

  private:
    std::uint32_t device_;
};

}  // namespace

Engine::~Engine() {
    CloseOutput();
}

bool Engine::OpenOutput() {
    if (device_ != 0) {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = SampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = OutputChannels;
    want.samples = AudioBufferFrames;
    want.callback = &Engine::Fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    // SDL converts the channels and the format; the songs render at the output's own rate.
    const SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0 || have.freq <= 0) {
        if (device != 0) {
            SDL_CloseAudioDevice(device);
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    rate_ = have.freq;
    scratch_.assign(ScratchFrames * OutputChannels, 0.0F);
    framesMixed_ = 0;
    startSeen_ = false;
    startPending_ = false;
    active_ = false;
    device_ = device;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void Engine::CloseOutput() {
    if (device_ == 0) {
        return;
    }
    SDL_CloseAudioDevice(device_);  // waits for a fill under way
    device_ = 0;
    active_ = false;
    startPending_ = false;
    song_.reset();
    kind_.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::optional<SongError> Engine::Open(const std::string& path, SongKind kind) {
    Close();
    if (device_ == 0) {
        return SongError{SongFailure::NotDecodable, "there is no sound output"};
    }
    auto song = OpenSong(path, kind, rate_);
    if (!song) {
        return song.error();
    }
    const Locked lock(device_);
    song_ = std::move(*song);
    kind_ = kind;
    return std::nullopt;
}

void Engine::Close() {
    std::unique_ptr<Song> closing;
    {
        const Locked lock(device_);
        active_ = false;
        startPending_ = false;
        loopFrames_ = 0;
        fadeInFrames_ = 0;
        loopFadeOutFrames_ = 0;
        fadeOutFrames_ = 0;
        fadeOutLeft_ = 0;
        closing = std::move(song_);
        kind_.reset();
    }
}

void Engine::SetRate(int percent) {
    ratePercent_ = std::clamp(percent, MinRatePercent, MaxRatePercent);
}

std::optional<SongError> Engine::Start(std::uint32_t ms) {
    if (device_ == 0 || song_ == nullptr) {
        return SongError{SongFailure::NotDecodable, "no song is open"};
    }
    {
        const Locked lock(device_);
        active_ = false;
        startPending_ = false;
    }
    // The output's thread leaves the song alone while it is neither active nor pending.
    auto lead = song_->Cue(ms, ratePercent_);
    if (!lead) {
        return lead.error();
    }
    const Locked lock(device_);
    leadMs_ = *lead;
    startMs_ = ms;
    startPercent_ = ratePercent_;
    startTick_.reset();
    startSeen_ = false;
    startPending_ = true;
    return std::nullopt;
}

std::uint64_t Engine::FramesOfMs(std::uint32_t ms) const {
    return static_cast<std::uint64_t>(ms) * static_cast<std::uint64_t>(std::max(rate_, 0)) / 1000;
}

std::optional<SongError> Engine::StartLoop(std::uint32_t ms, std::uint32_t loopMs,
                                           std::uint32_t fadeInMs, std::uint32_t fadeOutMs) {
    {
        const Locked lock(device_);
        active_ = false;
        startPending_ = false;
        const std::uint64_t loop = FramesOfMs(loopMs);
        loopFrames_ = loop;
        // Each fade at most half the loop, so the two never overlap.
        fadeInFrames_ = std::min(FramesOfMs(fadeInMs), loop / 2);
        loopFadeOutFrames_ = std::min(FramesOfMs(fadeOutMs), loop / 2);
        loopPlayed_ = 0;
        fadeOutFrames_ = 0;
        fadeOutLeft_ = 0;
    }
    return Start(ms);
}

void Engine::FadeOut(std::uint32_t ms) {
    const Locked lock(device_);
    if (!active_ && !startPending_) {
        return;
    }
    const std::uint64_t frames = FramesOfMs(ms);
    if (frames == 0) {
        active_ = false;
        startPending_ = false;
        return;
    }
    fadeOutFrames_ = frames;
    fadeOutLeft_ = frames;
}

void Engine::Stop() {
    const Locked lock(device_);
    active_ = false;
    startPending_ = false;
}

void Engine::SetVolume(int percent) {
    volume_ = std::clamp(percent, 0, 100);
}

// Runs on the output's thread whenever it needs sound. A start is taken up at the first frame
// of a fill, so the first fill in which a song plays holds its first sample in its first frame.
void Engine::Fill(void* engine, std::uint8_t* stream, int bytes) {
    auto& self = *static_cast<Engine*>(engine);
    const auto frames =
        static_cast<std::size_t>(std::max(0, bytes)) / (sizeof(std::int16_t) * OutputChannels);
    if (self.startPending_) {
        self.startCounter_ = SDL_GetPerformanceCounter();
        self.startFrame_ = self.framesMixed_;
        self.startPending_ = false;
        self.startSeen_ = true;
        self.active_ = true;
    }
    self.FillFrames(reinterpret_cast<std::int16_t*>(stream), frames);
    self.mixFrames_ = static_cast<int>(frames);
    self.framesMixed_ += frames;
}

void Engine::FillFrames(std::int16_t* out, std::size_t frames) {
    std::size_t done = 0;
    const float gain = 32767.0F * static_cast<float>(volume_.load()) / 100.0F;
    const bool shaped = loopFrames_ > 0 || fadeOutFrames_ > 0;
    while (done < frames && active_ && song_ != nullptr) {
        // A shaped sound renders frame by frame, so a loop turns at its exact frame.
        const std::size_t chunk = shaped ? 1 : std::min(frames - done, ScratchFrames);
        const float shape = shaped ? EnvelopeOfNextFrame() : 1.0F;
        if (!active_) {
            break;
        }
        const std::span<float> scratch(scratch_.data(), chunk * OutputChannels);
        const std::size_t rendered = song_->Render(scratch);
        for (std::size_t i = 0; i < rendered * OutputChannels; ++i) {
            const float value = std::clamp(scratch[i] * gain * shape, -32768.0F, 32767.0F);
            out[done * OutputChannels + i] = static_cast<std::int16_t>(std::lrint(value));
        }
        done += rendered;
        if (rendered < chunk) {
            if (loopFrames_ > 0 && loopPlayed_ > 1) {
                loopPlayed_ = loopFrames_;  // a song shorter than the loop starts over
                continue;
            }
            active_ = false;  // the song has ended
        }
    }
    std::fill(out + done * OutputChannels, out + frames * OutputChannels, std::int16_t{0});
}

float Engine::EnvelopeOfNextFrame() {
    float shape = 1.0F;
    const std::uint64_t loop = loopFrames_;
    if (loop > 0) {
        if (loopPlayed_ >= loop) {
            // Back to the loop's start. The song was cued there once already, so this cannot
            // fail for want of the time; any failure ends the loop.
            loopPlayed_ = 0;
            if (!startMs_ || !song_->Cue(*startMs_, startPercent_).ok()) {
                active_ = false;
                return 0.0F;
            }
        }
        const std::uint64_t fadeIn = fadeInFrames_;
        const std::uint64_t fadeOut = loopFadeOutFrames_;
        if (loopPlayed_ < fadeIn) {
            shape = static_cast<float>(loopPlayed_) / static_cast<float>(fadeIn);
        } else if (loop - loopPlayed_ < fadeOut) {
            shape = static_cast<float>(loop - loopPlayed_) / static_cast<float>(fadeOut);
        }
        ++loopPlayed_;
    }
    const std::uint64_t fadeTotal = fadeOutFrames_;
    if (fadeTotal > 0) {
        const std::uint64_t left = fadeOutLeft_;
        if (left == 0) {
            active_ = false;
            fadeOutFrames_ = 0;
            return 0.0F;
        }
        shape *= static_cast<float>(left) / static_cast<float>(fadeTotal);
        fadeOutLeft_ = left - 1;
    }
    return shape;
}

double Engine::OutputMs(std::uint64_t frames) const {
    return rate_ > 0 ? static_cast<double>(frames) * 1000.0 / rate_ : 0.0;
}

std::optional<std::uint32_t> Engine::StartedAt() const {
    return startMs_;
}

std::optional<double> Engine::SongTimeMixed() const {
    if (!startMs_) {
        return std::nullopt;
    }
    if (!startSeen_) {
        return static_cast<double>(*startMs_);
    }
    const double outputMs = OutputMs(framesMixed_ - startFrame_);
    return *startMs_ + std::max(0.0, outputMs - leadMs_) * startPercent_ / 100.0;
}

std::optional<double> Engine::SongTimeHeardNow() const {
    const std::optional<double> mixed = SongTimeMixed();
    if (!mixed || !startSeen_) {
        return mixed;
    }
    const double queuedMs = OutputMs(static_cast<std::uint64_t>(QueuedFrames(mixFrames_)));
    return std::max(static_cast<double>(*startMs_), *mixed - queuedMs * startPercent_ / 100.0);
}

std::optional<StartRecord> Engine::LastStart() const {
    if (!startSeen_) {
        return std::nullopt;
    }
    return StartRecord{startFrame_, startTick_.value_or(TickAt(startCounter_)), rate_,
                       framesMixed_};
}

std::int32_t Engine::OnsetDelay(std::uint32_t now) {
    if (device_ == 0 || song_ == nullptr || !startMs_) {
        return 0;
    }
    // The output takes the start up at its next fill, one buffer (about 12 ms) away; an output
    // that has stalled is not waited for.
    constexpr int MaxWaitMs = 200;
    for (int waited = 0; startPending_ && waited < MaxWaitMs; ++waited) {
        SDL_Delay(1);
    }
    if (!startSeen_ || rate_ <= 0) {
        return 0;
    }
    startTick_ = TickAt(startCounter_);
    const double outputMs = OutputMs(static_cast<std::uint64_t>(QueuedFrames(mixFrames_)));
    const double onset = *startTick_ + outputMs + leadMs_;
    // The tick counter wraps after 2^32 ms; the onset's tick wraps with it.
    const auto onsetTick =
        static_cast<std::uint32_t>(static_cast<std::uint64_t>(std::llround(onset)));
    constexpr std::int32_t MaxDelayMs = 1000;
    return std::clamp(static_cast<std::int32_t>(onsetTick - now), -MaxDelayMs, MaxDelayMs);
}

}  // namespace sound
