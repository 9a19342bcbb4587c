// What Form1's controls show, decided by ModProgram; the form copies it into its widgets.
// Texts typed by the user are mirrored here before the commit that takes them in.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <variant>

namespace qxe {

inline constexpr int GridRows = 20;
inline constexpr int Lanes = 5;
inline constexpr int GridCells = GridRows * Lanes;

// The note cell mark.
inline constexpr const char* NoteMark = "●";

// The property boxes, in the order of the property frame.
enum class PropertyBox { Stage, SubTitle, Genre, Artist, Music, TitleBpm, Bg, ObjPic };
inline constexpr int PropertyBoxCount = 8;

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

struct GridRowView {
    bool visible = true;
    std::string caption;                   // the row button: the position, four digits
    std::array<std::string, Lanes> cells;  // NoteMark or empty
    std::string bpmText;
};

struct FormView {
    std::string caption;
    std::array<GridRowView, GridRows> rows;
    std::optional<int> checkedRow;  // the row button that is on, if any
    int scrollValue = 0;            // vscMeter
    std::array<std::string, PropertyBoxCount> propertyText;
    int levelValue = 1;  // hscLevel
    std::string levelText;
    std::string endText;
    bool launchEnabled = false;

    std::string& property(PropertyBox box) { return propertyText[static_cast<int>(box)]; }
    const std::string& property(PropertyBox box) const {
        return propertyText[static_cast<int>(box)];
    }
};

}  // namespace qxe
