#include "editor/waveform.h"

#include <algorithm>
#include <cmath>

namespace qxe {

namespace {

sound::PeakPair Joined(const sound::PeakPair& a, const sound::PeakPair& b) {
    return sound::PeakPair{std::min(a.low, b.low), std::max(a.high, b.high)};
}

}  // namespace

Waveform::Waveform(std::vector<sound::PeakPair> perMs) {
    levels_.push_back(std::move(perMs));
    while (levels_.back().size() > 1) {
        const std::vector<sound::PeakPair>& finer = levels_.back();
        std::vector<sound::PeakPair> coarser((finer.size() + 1) / 2);
        for (std::size_t i = 0; i < coarser.size(); ++i) {
            coarser[i] =
                2 * i + 1 < finer.size() ? Joined(finer[2 * i], finer[2 * i + 1]) : finer[2 * i];
        }
        levels_.push_back(std::move(coarser));
    }
}

double Waveform::LengthMs() const {
    return static_cast<double>(levels_.front().size());
}

std::optional<sound::PeakPair> Waveform::Peak(double fromMs, double toMs) const {
    if (!(fromMs < LengthMs()) || !(toMs > 0.0) || !(toMs > fromMs)) {
        return std::nullopt;
    }
    // The milliseconds lo to hi - 1, from the coarsest entries that lie wholly inside them: at
    // each level an entry at an odd end belongs to no coarser one inside, so it is taken there.
    auto lo = static_cast<std::size_t>(std::max(fromMs, 0.0));
    auto hi = std::max(lo + 1, static_cast<std::size_t>(std::ceil(std::min(toMs, LengthMs()))));
    std::optional<sound::PeakPair> peak;
    const auto take = [&peak](const sound::PeakPair& entry) {
        peak = peak ? Joined(*peak, entry) : entry;
    };
    for (std::size_t level = 0; lo < hi && level < levels_.size(); ++level) {
        const std::vector<sound::PeakPair>& entries = levels_[level];
        if (lo % 2 == 1) {
            take(entries[lo++]);
        }
        if (hi % 2 == 1 && lo < hi) {
            take(entries[--hi]);
        }
        // What is left is even at both ends: whole entries of the next level.
        lo /= 2;
        hi /= 2;
    }
    return peak;
}

}  // namespace qxe
