#include <cmath>

#include "editor/editor_session.h"

namespace qxe {

std::int16_t LevelForDensity(std::int32_t density) {
    // Upper bounds of levels 1 to 9; level 1 spans 100 values, 2 to 7 span 57 and 8 and 9
    // span 58. Everything above, and a negative density, is level 10.
    static constexpr std::int32_t UpperBound[] = {99, 156, 213, 270, 327, 384, 441, 499, 557};
    if (density < 0) {
        return 10;
    }
    std::int16_t level = 1;
    for (const std::int32_t bound : UpperBound) {
        if (density <= bound) {
            return level;
        }
        ++level;
    }
    return 10;
}

std::int32_t ChartDensity(const EditorDocument& document) {
    std::int32_t count = 0;
    for (int p = 0; p <= document.endPosition && p < stage::PositionSlots; ++p) {
        if (document.lanes[p] != stage::NoNote) {
            ++count;
        }
    }
    // The divisor is the end position, not the number of positions; a chart that ends at
    // position 0 is divided by 1 instead of 0.
    const int divisor = document.endPosition > 0 ? document.endPosition : 1;
    return static_cast<std::int32_t>(std::floor(static_cast<double>(count * 1000) / divisor));
}

std::string DensityQuestion(std::int32_t density, std::int16_t level) {
    const std::string levelText = std::to_string(level);
    return "この譜面の密度は " + std::to_string(density) + "/1000です。\r\n" +
           "密度から計算したレベルは " + levelText + " です。\r\n" + "レベルを " + levelText +
           " に設定しますか？";
}

void EditorSession::MeasureDensity() {
    const std::int32_t density = ChartDensity(document_);
    const std::int16_t level = LevelForDensity(density);
    host_.Beep();
    const Message question{DensityQuestion(density, level), AppTitle, MessageIcon::Question,
                           MessageButtons::YesNo};
    if (host_.ShowMessage(question) == MessageAnswer::Yes) {
        SetLevel(level);
    }
}

}  // namespace qxe
