#include "editor/qt/engine_music.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <numbers>

namespace qxe {

namespace {

constexpr int TickRate = 44100;
// A 25 ms burst of 2 kHz dying away: short and high, heard over the music.
constexpr int TickFrames = TickRate / 40;
constexpr double TickHz = 2000.0;
constexpr double TickDecayMs = 6.0;
constexpr double TickLevel = 12000.0;
// Ticks queued beyond this much are dropped: a stalled output never piles them up.
constexpr std::uint32_t MaxQueuedTickBytes = TickFrames * sizeof(std::int16_t) * 4;

}  // namespace

EngineMusic::~EngineMusic() {
    if (tickDevice_ != 0) {
        SDL_CloseAudioDevice(tickDevice_);
    }
    engine_.CloseOutput();
}

std::optional<std::string> EngineMusic::Open(const std::string& path, MusicFormat format) {
    // SDL would turn the termination signals into quit events for an event loop the editor
    // does not run, and the editor would no longer end on them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (!engine_.OpenOutput()) {
        return std::string("音を出せません (") + SDL_GetError() + ")";
    }
    const auto error = engine_.Open(
        path, format == MusicFormat::Mp3 ? sound::SongKind::Mp3 : sound::SongKind::Midi);
    if (error) {
        return error->what;
    }
    return std::nullopt;
}

std::optional<std::string> EngineMusic::Start(std::uint32_t songMs, int percent) {
    engine_.SetRate(percent);
    if (const auto error = engine_.Start(songMs)) {
        return error->what;
    }
    return std::nullopt;
}

void EngineMusic::Stop() {
    engine_.Stop();
}

std::optional<double> EngineMusic::HeardMs() {
    if (!engine_.Playing()) {
        return std::nullopt;
    }
    return engine_.SongTimeHeardNow();
}

void EngineMusic::Tick() {
    if (tickDevice_ == 0) {
        SDL_AudioSpec want{};
        want.freq = TickRate;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 256;
        tickDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (tickDevice_ == 0) {
            return;
        }
        tickSound_.resize(TickFrames);
        for (int i = 0; i < TickFrames; ++i) {
            const double ms = i * 1000.0 / TickRate;
            tickSound_[i] = static_cast<std::int16_t>(
                TickLevel * std::sin(2.0 * std::numbers::pi * TickHz * ms / 1000.0) *
                std::exp(-ms / TickDecayMs));
        }
        SDL_PauseAudioDevice(tickDevice_, 0);
    }
    if (SDL_GetQueuedAudioSize(tickDevice_) < MaxQueuedTickBytes) {
        SDL_QueueAudio(tickDevice_, tickSound_.data(),
                       static_cast<std::uint32_t>(tickSound_.size() * sizeof(std::int16_t)));
    }
}

}  // namespace qxe
