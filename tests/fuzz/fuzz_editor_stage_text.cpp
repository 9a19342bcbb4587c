// Any bytes through the editor's stage reader; what it loads must build a line that reads back
// to the same chart.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "stage/stage_line.h"
#include "stage/stage_text.h"
#include "stage_text_input.h"

void CheckStageText(std::string_view text) {
    const auto stage = stage::ReadStageTextForEditor(text);
    if (!stage) {
        return;
    }
    if (stage->endPosition < -1 || stage->endPosition > stage::MaxPosition) {
        std::abort();
    }
    if (stage->endPosition < 0) {
        return;
    }
    stage::StageLineDocument document;
    document.endPosition = stage->endPosition;
    document.bpm = stage->bpm;
    document.lanes = stage->lanes;
    document.header.level = stage->header.level;
    // Texts are left empty: the header's own round trip is the field check's business.
    const auto again = stage::ReadStageTextForEditor(stage::BuildStageLine(document));
    if (!again || again->endPosition != stage->endPosition || again->lanes != stage->lanes) {
        std::abort();
    }
    for (int p = 0; p <= stage->endPosition; ++p) {
        const auto k = static_cast<std::size_t>(p);
        if (again->bpm[k] != (stage->bpm[k] > 0 ? stage->bpm[k] : 0)) {
            std::abort();
        }
    }
}
