// Any bytes through the game's stage reader, raw and decoded from CP932.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "stage/cp932.h"
#include "stage/stage_text.h"

namespace {

void Check(std::string_view text) {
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
        if (lane > 5 || (p >= stage->positionCount && lane != 0)) {
            std::abort();
        }
        notes += lane != 0;
    }
    if (notes != stage->noteCount) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Check(bytes);
    Check(stage::DecodeCp932(bytes));
    return 0;
}
