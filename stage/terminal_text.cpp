/*
 * Decodes UTF-8 one character at a time and rebuilds the text for printing. DecodeUtf8At gives
 * each character's code point and byte length, or marks a single byte as stray. SafeCut walks the
 * text with it, copying well-formed non-control characters and writing "?" for the rest.
 * TerminalSafe and TerminalSafeCut both go through SafeCut and differ only in the character limit
 * and in whether a line feed is kept.
 */
#include "stage/terminal_text.h"

namespace stage {

namespace {

bool IsControl(char32_t c) {
    // C0 includes tab, CR and LF, so with LineBreaks::Replace these become "?" too.
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0);
}

std::string SafeCut(std::string_view text, std::size_t maxCharacters, LineBreaks breaks) {
    std::string safe;
    std::size_t characters = 0;
    std::size_t at = 0;
    // Counts characters, not bytes. TerminalSafe passes text.size() as the limit, which never
    // stops the loop early, because each character takes at least one byte.
    for (; at < text.size() && characters < maxCharacters; ++characters) {
        const Utf8Character c = DecodeUtf8At(text, at);
        const bool keptBreak = breaks == LineBreaks::Keep && c.value == U'\n';
        if (c.valid && (keptBreak || !IsControl(c.value))) {
            safe.append(text.substr(at, c.length));
        } else {
            safe += '?';
        }
        at += c.length;
    }
    // The ellipsis is added only when the limit ended the loop before the text did.
    if (at < text.size()) {
        safe += "...";
    }
    return safe;
}

}  // namespace

Utf8Character DecodeUtf8At(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // A stray has length 1, so the scan resumes at the very next byte and each bad byte becomes
    // its own "?".
    const Utf8Character stray{lead, 1, false};
    if (lead < 0x80) {
        return {lead, 1, true};
    }
    const std::size_t length = (lead >> 5) == 0x6    ? 2
                               : (lead >> 4) == 0xE  ? 3
                               : (lead >> 3) == 0x1E ? 4
                                                     : 0;
    if (length == 0 || at + length > text.size()) {
        return stray;
    }
    // 0x7F >> length keeps the lead's payload bits. For "é" (C3 A9): C3 & 0x1F = 3, then (3 << 6)
    // | 0x29 = 0xE9.
    char32_t value = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) {
            return stray;
        }
        value = (value << 6) | (next & 0x3F);
    }
    // The shortest form only, and no surrogate or value past Unicode's last.
    constexpr char32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < Least[length] || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) {
        return stray;
    }
    return {value, length, true};
}

std::string TerminalSafe(std::string_view text, LineBreaks breaks) {
    return SafeCut(text, text.size(), breaks);
}

std::string TerminalSafeCut(std::string_view text, std::size_t maxCharacters) {
    return SafeCut(text, maxCharacters, LineBreaks::Replace);
}

}  // namespace stage
