#include "sound/rate_stretch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace {

constexpr int Rate = 44100;
constexpr int Channels = 2;

// Clicks (5 ms bursts of 3 kHz, much louder than the rest) at these song times, over a quiet
// 440 Hz sine that keeps the stretch busy between them.
std::vector<double> ClickTimesMs(double seconds) {
    std::vector<double> times;
    for (double ms = 250; ms < seconds * 1000 - 300; ms += 537) {
        times.push_back(ms);
    }
    return times;
}

std::vector<float> Song(double seconds, bool clicks) {
    const auto frames = static_cast<std::size_t>(seconds * Rate);
    std::vector<float> song(frames * Channels);
    for (std::size_t i = 0; i < frames; ++i) {
        const auto v = static_cast<float>(0.1 * std::sin(2 * std::numbers::pi * 440.0 * i / Rate));
        song[i * Channels] = v;
        song[i * Channels + 1] = -v;
    }
    if (clicks) {
        for (const double ms : ClickTimesMs(seconds)) {
            const auto at = static_cast<std::size_t>(std::llround(ms * Rate / 1000));
            for (std::size_t k = 0; k < Rate / 200 && at + k < frames; ++k) {
                const auto v =
                    static_cast<float>(0.8 * std::sin(2 * std::numbers::pi * 3000.0 * k / Rate));
                song[(at + k) * Channels] += v;
                song[(at + k) * Channels + 1] += v;
            }
        }
    }
    return song;
}

// Pushes in pieces of changing size (none a whole number of the stretch's own pieces) and
// pulls as a sound output does, then finishes and pulls the rest.
std::vector<float> Stretch(const std::vector<float>& song, int percent) {
    sound::RateStretch stretch(Channels, Rate, percent);
    std::vector<float> out;
    std::vector<float> buffer(1024 * Channels);
    const auto pull = [&] {
        while (const std::size_t got = stretch.Pull(buffer)) {
            out.insert(out.end(), buffer.begin(), buffer.begin() + got * Channels);
        }
    };
    std::size_t at = 0;
    for (std::size_t piece = 1; at < song.size(); piece = piece * 7 % 2003 + 1) {
        const std::size_t n = std::min(piece, song.size() - at);
        stretch.Push(std::span(song).subspan(at, n));
        at += n;
        pull();
    }
    stretch.Finish();
    pull();
    return out;
}

// The first sample of each click heard: louder than the sine can be, after 100 ms without one.
std::vector<double> OnsetsMs(const std::vector<float>& out) {
    std::vector<double> onsets;
    std::int64_t last = -Rate;
    for (std::size_t i = 0; i < out.size() / Channels; ++i) {
        if (std::fabs(out[i * Channels]) > 0.45F) {
            if (static_cast<std::int64_t>(i) - last > Rate / 10) {
                onsets.push_back(i * 1000.0 / Rate);
            }
            last = static_cast<std::int64_t>(i);
        }
    }
    return onsets;
}

// Upward zero crossings of the left channel per second over [from, to) s.
double FrequencyHz(const std::vector<float>& out, double from, double to) {
    const auto first = static_cast<std::size_t>(from * Rate);
    const auto last = static_cast<std::size_t>(to * Rate);
    int crossings = 0;
    for (std::size_t i = first + 1; i < last; ++i) {
        crossings += out[(i - 1) * Channels] < 0 && out[i * Channels] >= 0;
    }
    return crossings / (to - from);
}

TEST(RateStretch, ClicksComeAtTheirSongTimeScaled) {
    // Where each click is heard, ms after its place t × 100/percent: at slow rates the stretch
    // repeats short pieces, so a click's first copy may come a piece early; at fast rates a
    // piece is partly skipped, and a click may come a little late.
    const struct {
        int percent;
        double earliest;
        double latest;
    } cases[] = {{50, -9.0, 1.0}, {75, -3.0, 1.0}, {150, -1.0, 3.0}};
    const double seconds = 12;
    const std::vector<float> song = Song(seconds, true);
    const std::vector<double> times = ClickTimesMs(seconds);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        const std::vector<double> onsets = OnsetsMs(Stretch(song, c.percent));
        ASSERT_EQ(onsets.size(), times.size());
        double sum = 0;
        for (std::size_t i = 0; i < times.size(); ++i) {
            const double error = onsets[i] - times[i] * 100 / c.percent;
            EXPECT_GE(error, c.earliest) << "click " << i;
            EXPECT_LE(error, c.latest) << "click " << i;
            sum += error;
        }
        // No drift: the clicks' mean place is where it belongs.
        EXPECT_LT(std::fabs(sum / static_cast<double>(times.size())), 6.5);
    }
}

TEST(RateStretch, TheOutputIsTheInputsLengthAtTheRateAndKeepsThePitch) {
    const double seconds = 4;
    const std::vector<float> song = Song(seconds, false);
    const std::size_t frames = song.size() / Channels;
    for (const int percent : {50, 75, 100, 125, 150}) {
        SCOPED_TRACE(percent);
        const std::vector<float> out = Stretch(song, percent);
        EXPECT_EQ(out.size() / Channels, (frames * 100 + percent / 2) / percent);
        const double heard = seconds * 100 / percent;
        EXPECT_NEAR(FrequencyHz(out, 0.5, heard - 0.5), 440.0, 3.0);
        // The right channel is still the left one's opposite: the channels stay apart.
        const std::size_t mid = out.size() / 2 / Channels * Channels;
        EXPECT_NEAR(out[mid], -out[mid + 1], 1e-3F);
    }
}

TEST(RateStretch, AtTheWrittenTempoEverySampleIsPassedUnchanged) {
    std::vector<float> song(10007 * Channels + 1);  // one sample of a frame left over
    for (std::size_t i = 0; i < song.size(); ++i) {
        song[i] = static_cast<float>(std::sin(0.37 * static_cast<double>(i)) * 0.9);
    }
    const std::vector<float> out = Stretch(song, 100);
    ASSERT_EQ(out.size(), song.size() - 1);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), song.begin()));
}

TEST(RateStretch, TinyAndEmptyPushesAndPulls) {
    for (const int percent : {50, 100, 150}) {
        SCOPED_TRACE(percent);
        sound::RateStretch stretch(Channels, Rate, percent);
        std::vector<float> one(1, 0.5F);
        std::vector<float> out(64);
        stretch.Push({});
        EXPECT_EQ(stretch.Pull(out), 0U);
        EXPECT_EQ(stretch.Pull(std::span(out).first(1)), 0U);  // less than a frame
        EXPECT_EQ(stretch.Pull({}), 0U);
        // A frame given one sample at a time, 3000 times: 1500 frames in all.
        for (int i = 0; i < 3000; ++i) {
            stretch.Push(one);
        }
        stretch.Finish();
        stretch.Push(one);  // after the end: ignored
        std::size_t total = 0;
        while (const std::size_t got = stretch.Pull(out)) {
            total += got;
        }
        EXPECT_EQ(total, (1500U * 100 + static_cast<unsigned>(percent) / 2) /
                             static_cast<unsigned>(percent));
        // Nothing in: nothing out, at once and after the end.
        sound::RateStretch empty(Channels, Rate, percent);
        empty.Finish();
        EXPECT_EQ(empty.Pull(out), 0U);
    }
}

TEST(RateStretch, ValuesOutOfRangeAreTakenWithinIt) {
    // Channels, rate and percent far outside their ranges make a working stretch, not a crash.
    for (const int channels : {-5, 0, 1, 9, 1000}) {
        for (const int percent : {-100, 0, 49, 151, 100000}) {
            sound::RateStretch stretch(channels, -1, percent);
            std::vector<float> song(8 * 4096, 0.25F);
            stretch.Push(song);
            stretch.Finish();
            std::vector<float> out(4096);
            std::size_t total = 0;
            while (const std::size_t got = stretch.Pull(out)) {
                total += got;
            }
            EXPECT_GT(total, 0U) << channels << " channels at " << percent;
        }
    }
}

}  // namespace
