// What the editor window's controls show, decided by EditorSession; the window copies it into
// its widgets. Texts typed by the user are mirrored here before the commit that takes them in.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <variant>

#include "stage/stage_text.h"

namespace qxe {

inline constexpr int GridRows = 20;
// Note cells are numbered row by row: cell k stands in row k / LaneCount, lane k % LaneCount + 1.
inline constexpr int GridCells = GridRows * stage::LaneCount;

// The note cell mark.
inline constexpr const char* NoteMark = "●";

// The property boxes, in the order of the property frame.
enum class PropertyBox {
    Stage,
    SubTitle,
    Genre,
    Artist,
    Music,
    TitleBpm,
    Background,
    ObjectPicture
};
inline constexpr int PropertyBoxCount = 8;

// The label beside each property box; the save's messages name a box by it too.
inline constexpr std::array<const char*, PropertyBoxCount> PropertyLabels = {
    "ｽﾃｰｼﾞ名", "副題", "ｼﾞｬﾝﾙ", "作曲者名", "音楽ﾌｧｲﾙ", "BPM", "BG", "OBJ画像"};
inline const char* PropertyLabel(PropertyBox box) {
    return PropertyLabels[static_cast<int>(box)];
}

// The boxes that take typed text in: a BPM box of a grid row, the end position box and the
// property boxes.
struct BpmBox {
    int row = 0;
    bool operator==(const BpmBox&) const = default;
};
struct EndBox {
    bool operator==(const EndBox&) const = default;
};
using TextBox = std::variant<BpmBox, EndBox, PropertyBox>;

// How a row's button is marked so that the eye finds the beats (every 4th position) and the
// measures (every 16th).
enum class RowKind { Plain, Beat, Measure };

// Time shown above the row buttons when no BPM is set yet.
inline constexpr const char* NoTimeText = "-:--.---";

struct GridRowView {
    bool visible = true;
    std::string caption;  // the row button: the position, four digits
    RowKind kind = RowKind::Plain;
    bool endRow = false;                              // the row of the end position
    std::optional<int> cursorLane;                    // the cursor's lane when it is on this row
    bool selected = false;                            // the row is one of the selected rows
    std::array<std::string, stage::LaneCount> cells;  // NoteMark or empty, lane 1 first
    std::string bpmText;
    // The loudest and quietest sample of the MP3 in the row's time, -1 to 1, while the
    // waveform is shown.
    struct WavePeak {
        float low = 0.0F;
        float high = 0.0F;
        bool operator==(const WavePeak&) const = default;
    };
    std::optional<WavePeak> wave;
    bool playLine = false;  // the row the music is heard at, while it plays
    bool guide = false;     // a note of the MIDI song starts in this row
};

struct WindowView {
    std::string caption;
    std::array<GridRowView, GridRows> rows;
    std::optional<int> checkedRow;  // the row button that is on, if any
    std::string topTime;            // "m:ss.mmm" of the top row
    int scrollValue = 0;            // the grid's scroll bar
    std::array<std::string, PropertyBoxCount> propertyText;
    int levelValue = 1;  // the level bar
    std::string levelText;
    std::string endText;
    bool launchEnabled = false;
    std::string launchReason;  // why the game cannot be started, when it cannot
    std::string playbackText;  // the playback's state and rate, beside the grid

    std::string& property(PropertyBox box) { return propertyText[static_cast<int>(box)]; }
    const std::string& property(PropertyBox box) const {
        return propertyText[static_cast<int>(box)];
    }
};

}  // namespace qxe
