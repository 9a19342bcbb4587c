/*
 * Reads the plain stage line field by field with StageFieldReader. It takes nine header fields and
 * two reserved fields, then a body in which a numeric field starts a position,BPM pair and any
 * other field adds one lane for each character. Game and editor differ only through Rules, which
 * decide an empty level, and the pair keeper each passes to ReadStageText. The game keeps pairs in
 * the order found, up to MaxBpmChanges; the editor stores each BPM at its position. A failure
 * carries its reason and the 1-based number of the field.
 */
#include "stage/stage_text.h"

#include <algorithm>
#include <optional>

#include "stage/field_reader.h"

namespace stage {
namespace {

enum class Rules { Game, Editor };

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The leading "[blanks][sign]digits" of a text as a saturated 64-bit value; nothing without
// a digit. Saturation keeps huge digit runs out of range instead of overflowing.
std::optional<std::int64_t> LeadingInteger(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && IsBlank(text[at])) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    if (at >= text.size() || !IsDigit(text[at])) {
        return std::nullopt;
    }
    // E.g. " -0042" gives -42, while "99999999999" stops at 1,000,000, which FitsInt16 then
    // rejects.
    constexpr std::int64_t Saturated = 1'000'000;
    std::int64_t value = 0;
    for (; at < text.size() && IsDigit(text[at]); ++at) {
        value = std::min(value * 10 + (text[at] - '0'), Saturated);
    }
    return negative ? -value : value;
}

bool FitsInt16(std::int64_t value) {
    return value >= -32768 && value <= 32767;
}

std::optional<StageReadFailure> Failed(StageReadError reason, int field) {
    return StageReadFailure{reason, field};
}

// Reads `field` as a 16-bit number into `out`; the field must be numeric.
std::optional<StageReadFailure> ReadNumber(std::string_view text, int field, std::int16_t& out) {
    // A text without leading digits reads as 0; e.g. a BPM field "x" gives BPM 0.
    const std::int64_t value = LeadingInteger(text).value_or(0);
    if (!FitsInt16(value)) {
        return Failed(StageReadError::NumberOutOfRange, field);
    }
    out = static_cast<std::int16_t>(value);
    return std::nullopt;
}

// Fields 1 to 9, each stored the moment it has been read.
std::optional<StageReadFailure> ReadHeader(StageFieldReader& reader, Rules rules,
                                           StageHeader& header, int& fieldsRead) {
    std::string* const texts[] = {&header.stageName, &header.subTitle,  &header.genre,
                                  &header.artist,    &header.musicFile, &header.bgFile,
                                  &header.objFile,   &header.titleBpm};
    for (std::string* text : texts) {
        auto field = reader.NextField();
        if (!field) {
            // fieldsRead counts the texts stored so far, so a text that ends after three fields
            // reports field 4.
            return Failed(StageReadError::TextEnded, fieldsRead + 1);
        }
        *text = std::move(*field);
        ++fieldsRead;
    }
    constexpr int LevelField = HeaderFieldCount;
    const auto level = reader.NextField();
    if (!level) {
        return Failed(StageReadError::TextEnded, LevelField);
    }
    // Game rules refuse an empty level; editor rules take it as level 1.
    if (level->empty()) {
        if (rules == Rules::Game) {
            return Failed(StageReadError::LevelEmpty, LevelField);
        }
        header.level = 1;
    } else if (!IsNumericField(*level)) {
        return Failed(StageReadError::LevelNotNumeric, LevelField);
    } else if (auto failure = ReadNumber(*level, LevelField, header.level)) {
        return failure;
    }
    // fieldsRead reaches 9 only once the level is stored, so a failed level leaves it at 8 for
    // ReadStageHeaderFields.
    ++fieldsRead;
    return std::nullopt;
}

// Length of the UTF-8 character starting at `text[at]`; a byte that starts no well-formed
// character counts as a character of its own, so any bytes can be walked.
std::size_t CharacterLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // The lead byte gives the length: 0xE3 announces three bytes, and a stray continuation byte in
    // 0x80..0xBF counts as one.
    const std::size_t length = lead < 0x80    ? 1
                               : lead >= 0xF0 ? 4
                               : lead >= 0xE0 ? 3
                               : lead >= 0xC0 ? 2
                                              : 1;
    // A sequence cut short by the end of the text, or broken by a byte that is not a continuation,
    // counts as its lead byte alone. The bytes after it are then walked on their own.
    if (at + length > text.size()) {
        return 1;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) {
            return 1;
        }
    }
    return length;
}

std::uint8_t LaneOf(std::string_view character) {
    if (character.size() != 1) {
        return NoNote;  // double-byte and other non-ASCII characters are no note
    }
    char c = character[0];
    if (c >= 'a' && c <= 'z') {
        c = static_cast<char>(c - 'a' + 'A');
    }
    const std::size_t place = LaneLetters.find(c);
    // The lane is the letter's place in LaneLetters plus one, so lanes count from 1.
    return place == std::string_view::npos ? NoNote : static_cast<std::uint8_t>(place + 1);
}

// Reads header, reserved fields and body into `header` and `lanes`, handing each BPM pair to
// `keepPair` (position, BPM, field number of the position), whose failure ends the read; returns
// the number of positions read.
template <typename PairKeeper>
Result<int, StageReadFailure> ReadStageText(std::string_view text, Rules rules, StageHeader& header,
                                            std::array<std::uint8_t, PositionSlots>& lanes,
                                            PairKeeper&& keepPair) {
    StageFieldReader reader(text);
    int fieldsRead = 0;
    if (auto failure = ReadHeader(reader, rules, header, fieldsRead)) {
        return Fail(*failure);
    }
    // The two reserved fields are skipped unread but must be present.
    for (int reserved = 0; reserved < 2; ++reserved) {
        if (!reader.NextField()) {
            return Fail(StageReadFailure{StageReadError::TextEnded, reader.fieldsRead() + 1});
        }
    }
    int position = 0;
    while (!reader.AtEnd()) {
        const std::string field = reader.NextField().value_or("");
        // After NextField, fieldsRead() is the 1-based number of the field just read.
        const int fieldNumber = reader.fieldsRead();
        if (IsNumericField(field)) {
            std::int16_t pairPosition = 0;
            if (auto failure = ReadNumber(field, fieldNumber, pairPosition)) {
                return Fail(*failure);
            }
            // The BPM is the very next field, whatever its form; a text that ends after the
            // position fails with PairWithoutBpm at the following field number.
            const auto bpmField = reader.NextField();
            if (!bpmField) {
                return Fail(StageReadFailure{StageReadError::PairWithoutBpm, fieldNumber + 1});
            }
            std::int16_t bpm = 0;
            if (auto failure = ReadNumber(*bpmField, fieldNumber + 1, bpm)) {
                return Fail(*failure);
            }
            if (auto failure = keepPair(pairPosition, bpm, fieldNumber)) {
                return Fail(*failure);
            }
            // A pair takes up no position, so notes before and after it stay adjacent.
            continue;
        }
        for (std::size_t at = 0; at < field.size();) {
            const std::size_t length = CharacterLength(field, at);
            // Checked before each write, so exactly MaxPosition + 1 characters fit and one more
            // fails with ChartTooLong.
            if (position > MaxPosition) {
                return Fail(StageReadFailure{StageReadError::ChartTooLong, fieldNumber});
            }
            lanes[static_cast<std::size_t>(position)] =
                LaneOf(std::string_view(field).substr(at, length));
            ++position;
            at += length;
        }
    }
    return position;
}

}  // namespace

bool IsNumericField(std::string_view field) {
    field = Trimmed(field, SpacesAndTabs, TrimmedEnds::End);
    if (!field.empty() && (field.front() == '+' || field.front() == '-')) {
        field.remove_prefix(1);
    }
    if (field.empty()) {
        return false;
    }
    for (const char c : field) {
        if (!IsDigit(c)) {
            return false;
        }
    }
    return true;
}

StageHeaderRead ReadStageHeaderFields(std::string_view text) {
    StageHeaderRead read;
    StageFieldReader reader(text);
    // Reads with game rules; read.fieldsRead shows how far the header got, even when it fails.
    if (auto failure = ReadHeader(reader, Rules::Game, read.header, read.fieldsRead)) {
        read.failure = *failure;
        return read;
    }
    read.ok = true;
    return read;
}

Result<GameStageText, StageReadFailure> ReadStageTextForGame(std::string_view text) {
    GameStageText stage;
    const auto keepChange = [&stage](std::int16_t position, std::int16_t bpm,
                                     int) -> std::optional<StageReadFailure> {
        // Pairs beyond MaxBpmChanges are dropped without an error, and the game does not
        // range-check positions here.
        if (stage.bpmChanges.size() < static_cast<std::size_t>(MaxBpmChanges)) {
            stage.bpmChanges.push_back(BpmChange{position, bpm});
        }
        return std::nullopt;
    };
    auto positions = ReadStageText(text, Rules::Game, stage.header, stage.lanes, keepChange);
    if (!positions) {
        return Fail(positions.error());
    }
    stage.positionCount = static_cast<std::int16_t>(*positions);
    // Counts every slot of the lanes array, not only the first positionCount.
    stage.noteCount = static_cast<std::int32_t>(std::count_if(
        stage.lanes.begin(), stage.lanes.end(), [](std::uint8_t lane) { return lane != NoNote; }));
    return stage;
}

Result<EditorStageText, StageReadFailure> ReadStageTextForEditor(std::string_view text) {
    EditorStageText stage;
    // A later pair for a position replaces the earlier one.
    const auto setBpm = [&stage](std::int16_t position, std::int16_t bpm,
                                 int field) -> std::optional<StageReadFailure> {
        // The editor rejects a pair outside 0..MaxPosition and reports the field of its position.
        if (position < 0 || position > MaxPosition) {
            return StageReadFailure{StageReadError::PositionOutOfRange, field};
        }
        stage.bpm[static_cast<std::size_t>(position)] = bpm;
        return std::nullopt;
    };
    auto positions = ReadStageText(text, Rules::Editor, stage.header, stage.lanes, setBpm);
    if (!positions) {
        return Fail(positions.error());
    }
    // endPosition is the last position read: five note characters give 4, and a body without notes
    // gives -1.
    stage.endPosition = *positions - 1;
    return stage;
}

}  // namespace stage
