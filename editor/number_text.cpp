#include "editor/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace qxe {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Length of the run of digits in `text` from `from` on.
std::size_t DigitRun(std::string_view text, std::size_t from) {
    std::size_t end = from;
    while (end < text.size() && IsDigit(text[end])) {
        ++end;
    }
    return end - from;
}

// Length of the sign at `from`: 1 for "+" or "-", else 0.
std::size_t SignLength(std::string_view text, std::size_t from) {
    return from < text.size() && (text[from] == '+' || text[from] == '-') ? 1 : 0;
}

// Length of the decimal at the start of `text` (sign, mantissa, exponent), or 0 when none.
std::size_t DecimalLength(std::string_view text) {
    std::size_t i = SignLength(text, 0);
    std::size_t digits = DigitRun(text, i);
    i += digits;
    if (i < text.size() && text[i] == '.') {
        const std::size_t fraction = DigitRun(text, i + 1);
        i += 1 + fraction;
        digits += fraction;
    }
    if (digits == 0) {
        return 0;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        const std::size_t exponentStart = i + 1 + SignLength(text, i + 1);
        const std::size_t exponentDigits = DigitRun(text, exponentStart);
        if (exponentDigits == 0) {
            return 0;
        }
        i = exponentStart + exponentDigits;
    }
    return i;
}

}  // namespace

std::optional<double> ParseNumber(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    const std::size_t length = DecimalLength(text);
    if (length == 0 || length != text.size()) {
        return std::nullopt;
    }
    // from_chars takes no leading "+" and ignores the locale, which a desktop program may have
    // changed; the sign is handled here.
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        return std::nullopt;
    }
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::optional<std::int16_t> RoundToInt16(double value) {
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    // nearbyint rounds in the current mode, which is round-half-to-even unless changed.
    const double rounded = std::nearbyint(value);
    if (rounded < -32768.0 || rounded > 32767.0) {
        return std::nullopt;
    }
    return static_cast<std::int16_t>(rounded);
}

std::string PositionText(int position) {
    char text[16] = {};
    std::snprintf(text, sizeof text, "%04d", position);
    return text;
}

std::string BpmText(std::int16_t bpm) {
    return bpm > 0 ? std::to_string(bpm) : std::string();
}

}  // namespace qxe
