// The rate's time stretch on stereo 44.1 kHz music-like audio (a chord with a click on every
// beat): the CPU it takes per second of audio while streaming, as a sound output pulls it in
// buffers of 1024 frames (target: a few ms, beside the play loop on the same machine); and the
// time to stretch a whole 3-minute song at once (target at most 1 s).
#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <numbers>
#include <vector>

#include "sound/rate_stretch.h"

namespace {

constexpr int Rate = 44100;
constexpr int Channels = 2;

std::vector<float> Music(double seconds) {
    const auto frames = static_cast<std::size_t>(seconds * Rate);
    std::vector<float> music(frames * Channels);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / Rate;
        double v = 0;
        for (const double hz : {220.0, 277.2, 329.6, 440.0}) {
            v += 0.1 * std::sin(2 * std::numbers::pi * hz * t);
        }
        // A click on every beat of 120 BPM.
        if (i % (Rate / 2) < Rate / 200) {
            v += 0.5 * std::sin(2 * std::numbers::pi * 3000.0 * t);
        }
        music[i * Channels] = static_cast<float>(v);
        music[i * Channels + 1] = static_cast<float>(v * 0.8);
    }
    return music;
}

// Streams the audio through the stretch in pushes of 1024 frames, pulling as it goes.
std::size_t StreamThrough(const std::vector<float>& music, int percent) {
    sound::RateStretch stretch(Channels, Rate, percent);
    std::vector<float> buffer(1024 * Channels);
    std::size_t frames = 0;
    for (std::size_t at = 0; at < music.size(); at += buffer.size()) {
        const std::size_t n = std::min(buffer.size(), music.size() - at);
        stretch.Push(std::span(music).subspan(at, n));
        while (const std::size_t got = stretch.Pull(buffer)) {
            frames += got;
        }
    }
    stretch.Finish();
    while (const std::size_t got = stretch.Pull(buffer)) {
        frames += got;
    }
    return frames;
}

void StreamTenSeconds(benchmark::State& state) {
    const std::vector<float> music = Music(10);
    const auto percent = static_cast<int>(state.range(0));
    const std::clock_t start = std::clock();
    for (auto _ : state) {
        benchmark::DoNotOptimize(StreamThrough(music, percent));
    }
    const double cpuMs = 1000.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    state.counters["cpu_ms_per_audio_s"] = cpuMs / (10.0 * static_cast<double>(state.iterations()));
}
BENCHMARK(StreamTenSeconds)
    ->Arg(50)
    ->Arg(75)
    ->Arg(100)
    ->Arg(125)
    ->Arg(150)
    ->Unit(benchmark::kMillisecond);

void PrepareThreeMinuteSong(benchmark::State& state) {
    const std::vector<float> music = Music(180);
    const auto percent = static_cast<int>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(StreamThrough(music, percent));
    }
}
BENCHMARK(PrepareThreeMinuteSong)->Arg(50)->Arg(75)->Arg(150)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
