/*
 * Folds UTF-8 text for search by walking it byte by byte. A three-byte sequence that codes a
 * full-width form becomes its ASCII byte, lowered if it is a letter, and the ideographic space
 * becomes a space. Every other byte is kept, with ASCII capitals lowered. ContainsFolded folds
 * both the text and the query, then searches for one in the other.
 */
#include "stage/search_text.h"

#include <cstdint>

namespace stage {

namespace {

constexpr char32_t FullWidthFirst = 0xFF01;  // "！"
constexpr char32_t FullWidthLast = 0xFF5E;   // "～"
// Shifts a full-width code to its ASCII form: U+FF21 ("Ａ") minus 0xFEE0 gives 0x41, 'A'.
constexpr char32_t FullWidthOffset = 0xFF01 - 0x21;
constexpr char32_t IdeographicSpace = 0x3000;

char LowerAscii(char32_t c) {
    if (c >= 'A' && c <= 'Z') {
        return static_cast<char>(c - 'A' + 'a');
    }
    return static_cast<char>(c);
}

// A three-byte sequence at `at` (the full-width forms and the ideographic space are all three
// bytes long), or none.
bool ThreeByteCodeAt(std::string_view text, std::size_t at, char32_t& code) {
    // Needs three bytes from `at` on: in a text of 5 bytes, at = 3 fails because index 5 does not
    // exist.
    if (at + 2 >= text.size()) {
        return false;
    }
    const auto b0 = static_cast<std::uint8_t>(text[at]);
    const auto b1 = static_cast<std::uint8_t>(text[at + 1]);
    const auto b2 = static_cast<std::uint8_t>(text[at + 2]);
    // The lead byte must be 1110xxxx and the next two 10xxxxxx; their low 4, 6 and 6 bits are then
    // joined into the code.
    if ((b0 & 0xF0) != 0xE0 || (b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) {
        return false;
    }
    code = (static_cast<char32_t>(b0 & 0x0F) << 12) | (static_cast<char32_t>(b1 & 0x3F) << 6) |
           static_cast<char32_t>(b2 & 0x3F);
    return true;
}

}  // namespace

std::string FoldForSearch(std::string_view text) {
    std::string folded;
    folded.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        char32_t code = 0;
        if (ThreeByteCodeAt(text, at, code) &&
            ((code >= FullWidthFirst && code <= FullWidthLast) || code == IdeographicSpace)) {
            folded += code == IdeographicSpace ? ' ' : LowerAscii(code - FullWidthOffset);
            at += 3;
            continue;
        }
        // Bytes of other characters pass one at a time, including the lead byte of a longer
        // sequence, so non-ASCII text comes out byte for byte the same.
        folded += LowerAscii(static_cast<unsigned char>(text[at]));
        ++at;
    }
    return folded;
}

bool ContainsFolded(std::string_view text, std::string_view query) {
    return FoldForSearch(text).find(FoldForSearch(query)) != std::string::npos;
}

}  // namespace stage
