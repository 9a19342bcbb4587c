// Reading a plain stage text (already decoded to UTF-8) with the game's or the editor's rules.
// Used by the game's library scan (header only) and stage load, and by the editor's load.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "stage/result.h"

namespace stage {

// Chart positions run from 0 to MaxPosition; a chart holds at most PositionSlots positions.
inline constexpr int MaxPosition = 2000;
inline constexpr int PositionSlots = MaxPosition + 1;
// The game keeps at most this many BPM changes, one for each position slot; further pairs are
// read and dropped.
inline constexpr int MaxBpmChanges = PositionSlots;
// A chart has five lanes. Everywhere a position's note is one number: NoNote (0) or the lane
// 1 to LaneCount, whose letter is LaneLetters[lane - 1]; any other character is no note.
inline constexpr int LaneCount = 5;
inline constexpr std::uint8_t NoNote = 0;
inline constexpr std::string_view LaneLetters = "ZXCVB";
static_assert(LaneLetters.size() == LaneCount);

// Fields 1 to 9 of a stage line.
struct StageHeader {
    std::string stageName;   // field 1
    std::string subTitle;    // field 2
    std::string genre;       // field 3
    std::string artist;      // field 4
    std::string musicFile;   // field 5
    std::string bgFile;      // field 6
    std::string objFile;     // field 7
    std::string titleBpm;    // field 8, text shown as is, never used as a number
    std::int16_t level = 0;  // field 9

    bool operator==(const StageHeader&) const = default;
};
inline constexpr int HeaderFieldCount = 9;

enum class StageReadError {
    TextEnded,           // the text ended before field 11 was read
    LevelEmpty,          // game only: field 9 is empty
    LevelNotNumeric,     // field 9 is not a number
    NumberOutOfRange,    // a level, pair position or BPM outside -32768..32767
    PairWithoutBpm,      // the text ended after a pair's position
    ChartTooLong,        // a note string reaches beyond position 2000
    PositionOutOfRange,  // editor only: a pair position outside 0..2000
};

struct StageReadFailure {
    StageReadError reason = StageReadError::TextEnded;
    int field = 0;  // number of the field (from 1) that could not be read or was wrong
};

// Numbers. A field is numeric when it is, apart from blanks at its end, an optional "+" or "-"
// followed by one or more ASCII digits (the writer writes only unsigned decimals). Fractions,
// exponents and other notations are not numeric: such a field is read as a note string. A
// BPM field takes its leading number (blanks, optional sign, digits; anything after, a fraction
// included, is ignored, so "150.9" is 150) and 0 when it has none. Level, pair position and BPM
// must lie within -32768..32767.
bool IsNumericField(std::string_view field);

// Header read for the library scan: fields 1 to 9 only, nothing after the level. The fields
// are stored as read, so after a failure the header keeps those read before it (level 0 unless
// field 9 was read).
struct StageHeaderRead {
    StageHeader header;
    int fieldsRead = 0;  // 0..9, the fields stored in `header`
    bool ok = false;
    StageReadFailure failure;  // meaningful only when !ok
};
StageHeaderRead ReadStageHeaderFields(std::string_view text);

struct BpmChange {
    std::int16_t position = 0;
    std::int16_t bpm = 0;
    bool operator==(const BpmChange&) const = default;
};

// What the game plays from. `lanes` is 0 for no note and 1..5 for lanes 1 ("Z") to 5 ("B");
// positions from positionCount on are 0.
struct GameStageText {
    StageHeader header;
    std::vector<BpmChange> bpmChanges;  // in file order, at most MaxBpmChanges; not sorted
    std::array<std::uint8_t, PositionSlots> lanes{};
    std::int32_t noteCount = 0;
    std::int16_t positionCount = 0;  // positions read, 0 to 2001
};

// Game rules: an empty or non-numeric level fails; any pair position is accepted; the first
// MaxBpmChanges pairs are kept and later ones read and dropped; a note string reaching beyond
// position 2000 fails.
Result<GameStageText, StageReadFailure> ReadStageTextForGame(std::string_view text);

// What the editor loads. `level` of an empty field 9 is 1; the reader does not check 1..10
// (the editor's load refuses other levels itself).
struct EditorStageText {
    StageHeader header;
    std::array<std::int16_t, PositionSlots> bpm{};    // per position; 0 where no pair set it
    std::array<std::uint8_t, PositionSlots> lanes{};  // 0 no note, 1..5 lane
    int endPosition = -1;  // positions read - 1; -1 when the text holds no position at all
};

// Editor rules: a later pair for a position replaces the earlier one; a pair position outside
// 0..2000 fails; a note string reaching beyond position 2000 fails.
Result<EditorStageText, StageReadFailure> ReadStageTextForEditor(std::string_view text);

}  // namespace stage
