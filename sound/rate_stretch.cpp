#include "sound/rate_stretch.h"

#include <soundtouch/SoundTouch.h>

#include <algorithm>

namespace sound {

namespace {

constexpr int MinChannels = 1;
constexpr int MaxChannels = 8;
constexpr int MinSampleRate = 8000;
constexpr int MaxSampleRate = 192000;
constexpr int MinPercent = 50;
constexpr int MaxPercent = 150;

// The stretch's pieces: short, so that an onset lands within a few ms of its place (a piece is
// repeated at a slow rate and skipped in part at a fast one), at some cost of smoothness.
constexpr int SequenceMs = 8;
constexpr int SeekWindowMs = 2;
constexpr int OverlapMs = 2;

}  // namespace

struct RateStretch::Stretcher {
    soundtouch::SoundTouch touch;
};

RateStretch::RateStretch(int channels, int sampleRate, int percent)
    : channels_(std::clamp(channels, MinChannels, MaxChannels)),
      percent_(std::clamp(percent, MinPercent, MaxPercent)) {
    if (percent_ == 100) {
        return;
    }
    stretcher_ = std::make_unique<Stretcher>();
    soundtouch::SoundTouch& touch = stretcher_->touch;
    touch.setChannels(static_cast<unsigned>(channels_));
    touch.setSampleRate(
        static_cast<unsigned>(std::clamp(sampleRate, MinSampleRate, MaxSampleRate)));
    touch.setTempo(percent_ / 100.0);
    touch.setSetting(SETTING_SEQUENCE_MS, SequenceMs);
    touch.setSetting(SETTING_SEEKWINDOW_MS, SeekWindowMs);
    touch.setSetting(SETTING_OVERLAP_MS, OverlapMs);
}

RateStretch::~RateStretch() = default;

void RateStretch::Push(std::span<const float> interleaved) {
    if (finished_ || interleaved.empty()) {
        return;
    }
    const auto channels = static_cast<std::size_t>(channels_);
    // Whole frames only: a frame begun in the last push is completed first.
    if (!pending_.empty()) {
        const std::size_t take = std::min(channels - pending_.size(), interleaved.size());
        pending_.insert(pending_.end(), interleaved.begin(), interleaved.begin() + take);
        interleaved = interleaved.subspan(take);
        if (pending_.size() < channels) {
            return;
        }
        const std::vector<float> frame = std::move(pending_);
        pending_.clear();
        Push(frame);
    }
    const std::size_t whole = interleaved.size() / channels * channels;
    pending_.assign(interleaved.begin() + whole, interleaved.end());
    if (whole == 0) {
        return;
    }
    framesIn_ += whole / channels;
    if (!stretcher_) {
        // What was pulled already is dropped before more is kept.
        passed_.erase(passed_.begin(), passed_.begin() + static_cast<std::ptrdiff_t>(passedRead_));
        passedRead_ = 0;
        passed_.insert(passed_.end(), interleaved.begin(), interleaved.begin() + whole);
        return;
    }
    // In pieces, so that no count outgrows the library's unsigned frame counts.
    constexpr std::size_t PieceFrames = std::size_t{1} << 20;
    for (std::size_t at = 0; at < whole; at += PieceFrames * channels) {
        const std::size_t frames = std::min(PieceFrames, (whole - at) / channels);
        stretcher_->touch.putSamples(interleaved.data() + at, static_cast<unsigned>(frames));
    }
}

void RateStretch::Finish() {
    if (finished_) {
        return;
    }
    finished_ = true;
    pending_.clear();
    if (stretcher_) {
        // Pushes the last pieces out; the silence it adds after them is cut in Pull.
        stretcher_->touch.flush();
    }
}

std::size_t RateStretch::Pull(std::span<float> interleaved) {
    const auto channels = static_cast<std::size_t>(channels_);
    std::size_t frames = interleaved.size() / channels;
    if (frames == 0) {
        return 0;
    }
    if (!stretcher_) {
        frames = std::min(frames, (passed_.size() - passedRead_) / channels);
        std::copy_n(passed_.begin() + static_cast<std::ptrdiff_t>(passedRead_), frames * channels,
                    interleaved.begin());
        passedRead_ += frames * channels;
        framesOut_ += frames;
        return frames;
    }
    if (finished_) {
        // The output is the input's length at the rate, not what the flush's padding adds.
        const std::uint64_t total = (framesIn_ * 100 + static_cast<std::uint64_t>(percent_) / 2) /
                                    static_cast<std::uint64_t>(percent_);
        frames = static_cast<std::size_t>(std::min<std::uint64_t>(frames, total - framesOut_));
        if (frames == 0) {
            return 0;
        }
    }
    const unsigned got = stretcher_->touch.receiveSamples(
        interleaved.data(), static_cast<unsigned>(std::min<std::size_t>(frames, 1U << 20)));
    framesOut_ += got;
    return got;
}

}  // namespace sound
