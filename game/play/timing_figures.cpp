/*
 * Sorts a copy of the errors to read the median, then sums them in 64 bits to get the mean and the
 * spread.
 */
#include "game/play/timing_figures.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The quotient rounded to the nearest integer, halves away from zero; count > 0.
std::int32_t RoundedQuotient(std::int64_t sum, std::int64_t count) {
    // Half the count added away from zero before the truncating division.
    const std::int64_t twice = 2 * sum + (sum >= 0 ? count : -count);
    // For example, a sum of −5 over a count of 2 gives twice = −12, and −12 / 4 truncates to −3,
    // so −2.5 rounds to −3.
    return static_cast<std::int32_t>(twice / (2 * count));
}

}  // namespace

std::optional<TimingFigures> FiguresOfErrors(std::span<const std::int32_t> errors) {
    if (errors.empty()) {
        return std::nullopt;
    }
    std::vector<std::int32_t> sorted(errors.begin(), errors.end());
    std::sort(sorted.begin(), sorted.end());
    const std::size_t n = sorted.size();
    TimingFigures figures;
    if (n % 2 == 1) {
        figures.median = sorted[n / 2];
    } else {
        // The two middle values are added in 64 bits, so two large errors cannot overflow.
        figures.median = RoundedQuotient(std::int64_t{sorted[n / 2 - 1]} + sorted[n / 2], 2);
    }
    std::int64_t sum = 0;
    for (const std::int32_t e : sorted) {
        sum += e;
    }
    const auto count = static_cast<std::int64_t>(n);
    figures.mean = RoundedQuotient(sum, count);
    double squares = 0;
    // The spread uses the unrounded mean and divides by the count, not by count − 1.
    const double exactMean = static_cast<double>(sum) / static_cast<double>(count);
    for (const std::int32_t e : sorted) {
        const double d = e - exactMean;
        squares += d * d;
    }
    figures.spread =
        static_cast<std::int32_t>(std::lround(std::sqrt(squares / static_cast<double>(count))));
    return figures;
}
