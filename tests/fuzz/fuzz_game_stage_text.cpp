// Any bytes through the game's stage reader, raw and decoded from CP932.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "stage/stage_text.h"
#include "stage_text_input.h"

// Input that the reader rejects is not checked. A loaded stage must keep its position count and
// BPM changes within the table limits, leave every slot past the count empty, and have a noteCount
// equal to the number of filled slots.
void CheckStageText(std::string_view text) {
    const auto stage = stage::ReadStageTextForGame(text);
    if (!stage) {
        return;
    }
    if (stage->positionCount < 0 || stage->positionCount > stage::PositionSlots ||
        stage->bpmChanges.size() > static_cast<std::size_t>(stage::MaxBpmChanges)) {
        std::abort();
    }
    int notes = 0;
    for (int p = 0; p < stage::PositionSlots; ++p) {
        const int lane = stage->lanes[static_cast<std::size_t>(p)];
        // A lane above LaneCount is out of range; NoNote marks an empty slot.
        if (lane > stage::LaneCount || (p >= stage->positionCount && lane != stage::NoNote)) {
            std::abort();
        }
        notes += lane != stage::NoNote;
    }
    if (notes != stage->noteCount) {
        std::abort();
    }
}
