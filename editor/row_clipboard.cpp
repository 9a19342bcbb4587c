/*
 * Turns copied grid rows into one line of text and back. RowClipText writes the tag, the version
 * and the row count. For each row with a note it adds the row's index and lane letter, and for
 * each row with a BPM the index, @ and the BPM, all separated by single spaces. ReadRowClipText
 * checks the size, tag, version and count and builds that many empty rows. It then fills them
 * entry by entry, refusing any piece it cannot read, a row past the count, or a second note or BPM
 * for one row.
 */
#include "editor/row_clipboard.h"

#include <charconv>
#include <optional>

namespace qxe {

namespace {

constexpr const char* NotRowsMessage =
    "クリップボードの内容は譜面の行ではありません。\r\n"
    "譜面の行は、エディタで行を選んで Ctrl+C でコピーしたものだけ貼り付けられます。";
constexpr const char* OtherVersionMessage =
    "クリップボードの譜面の行は、この版のエディタが読めない形式のため、貼り付けられません。";
constexpr const char* DamagedMessage =
    "クリップボードの譜面の行が壊れているため、貼り付けられません。";

// A whole number of at most `maxDigits` digits, no sign, no leading zero but for "0" itself.
std::optional<int> ReadCount(std::string_view digits, std::size_t maxDigits) {
    // Refusing a leading zero gives each number a single spelling, so 07 is damaged while 0 is
    // read.
    if (digits.empty() || digits.size() > maxDigits || (digits.size() > 1 && digits[0] == '0')) {
        return std::nullopt;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view Blanks = " \t\r\n";
    const auto first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    // A text of blanks only, such as a bare line break, trims to empty and then fails the tag
    // check.
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

// Splits at single spaces; an empty piece (two spaces) is kept, so that the reader refuses it.
std::vector<std::string_view> Pieces(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const auto space = text.find(' ', start);
        // Example: 3, a space, 2, two spaces and 0 give the pieces 3, 2, an empty piece and 0.
        // When no space is left, space - start still takes the rest of the text.
        pieces.push_back(text.substr(start, space - start));
        if (space == std::string_view::npos) {
            return pieces;
        }
        start = space + 1;
    }
}

// Digits of a row, a BPM and a row count: 2001 rows need four, 32767 five.
constexpr std::size_t RowDigits = 4;
constexpr std::size_t BpmDigits = 5;

}  // namespace

std::string RowClipText(const RowClip& rows) {
    std::string text(RowClipTag);
    text += std::to_string(RowClipVersion) + " " + std::to_string(rows.size());
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const ClipRow& clip = rows[row];
        // A row with no note and no BPM writes no entry, yet it still counts in the total, so the
        // reader gives it back empty.
        if (clip.lane >= 1 && clip.lane <= stage::LaneCount) {
            // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on " " + a string.
            text += ' ';
            text += std::to_string(row);
            text += stage::LaneLetters[clip.lane - 1];
        }
        if (clip.bpm > 0) {
            text += ' ';
            text += std::to_string(row);
            text += '@';
            text += std::to_string(clip.bpm);
        }
    }
    return text;
}

stage::Result<RowClip, std::string> ReadRowClipText(std::string_view text) {
    // The size is checked before any other work, so an oversized clipboard text is refused as not
    // being rows.
    if (text.size() > MaxRowClipTextBytes) {
        return stage::Fail(std::string(NotRowsMessage));
    }
    text = Trimmed(text);
    if (text.substr(0, RowClipTag.size()) != RowClipTag) {
        return stage::Fail(std::string(NotRowsMessage));
    }
    const std::vector<std::string_view> pieces = Pieces(text.substr(RowClipTag.size()));
    if (pieces.size() < 2) {
        return stage::Fail(std::string(DamagedMessage));
    }
    const std::optional<int> version = ReadCount(pieces[0], BpmDigits);
    // An unreadable version also lands here, since nullopt never equals RowClipVersion.
    if (version != RowClipVersion) {
        return stage::Fail(std::string(OtherVersionMessage));
    }
    const std::optional<int> count = ReadCount(pieces[1], RowDigits);
    if (!count || *count < 1 || *count > stage::PositionSlots) {
        return stage::Fail(std::string(DamagedMessage));
    }
    RowClip rows(static_cast<std::size_t>(*count));
    for (std::size_t i = 2; i < pieces.size(); ++i) {
        const std::string_view entry = pieces[i];
        const auto mark = entry.find_first_not_of("0123456789");
        if (mark == std::string_view::npos) {
            return stage::Fail(std::string(DamagedMessage));
        }
        const std::optional<int> row = ReadCount(entry.substr(0, mark), RowDigits);
        // Row indices run from 0 to count - 1, the positions the writer used.
        if (!row || *row >= *count) {
            return stage::Fail(std::string(DamagedMessage));
        }
        ClipRow& clip = rows[static_cast<std::size_t>(*row)];
        const std::string_view rest = entry.substr(mark);
        if (rest.size() == 1 && stage::LaneLetters.find(rest[0]) != std::string_view::npos) {
            if (clip.lane != stage::NoNote) {
                return stage::Fail(std::string(DamagedMessage));  // a row holds one note
            }
            clip.lane = static_cast<std::uint8_t>(stage::LaneLetters.find(rest[0]) + 1);
            continue;
        }
        const std::optional<int> bpm =
            rest[0] == '@' ? ReadCount(rest.substr(1), BpmDigits) : std::nullopt;
        if (!bpm || *bpm < 1 || *bpm > INT16_MAX || clip.bpm != 0) {
            return stage::Fail(std::string(DamagedMessage));
        }
        clip.bpm = static_cast<std::int16_t>(*bpm);
    }
    return rows;
}

}  // namespace qxe
