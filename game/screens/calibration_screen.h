// The timing calibration screen, reached from the music select screen: a steady click through
// the music player, the player's presses measured against it, and the median offered as the
// timing offset of the preferences file.
#pragma once

#include <cstdint>
#include <optional>

#include "game/play/timing_figures.h"
#include "game/screens/canvas.h"
#include "game/session.h"

enum class CalibrationEnd { Kept, Left };

// Runs until Space keeps the measured median as the offset (only once enough presses counted)
// or Escape leaves with the offset unchanged. Stops the click on its way out.
CalibrationEnd RunCalibration(Session& session);

// What the screen shows at one moment.
struct CalibrationView {
    int counted = 0;
    int ignored = 0;
    std::optional<TimingFigures> figures;  // once enough presses counted
    std::int32_t offsetNow = 0;
    bool clickPlaying = false;  // false: the click track could not be written
};

void DrawCalibration(Canvas& canvas, const CalibrationView& view);
