// Where the select screen's preview of a stage's music starts. The stage line has no field for
// it, so it is taken from the chart: the start of the first measure that holds the most notes
// of any measure, as a rule where the song gets going (its chorus), not a quiet intro.
#pragma once

#include <cstdint>

#include "game/play/chart_data.h"

// Song ms of the start of the chart's first densest measure (stage::PositionsPerMeasure
// positions from position 0 on), on the play's schedule. 0 for a chart without notes or whose
// first BPM cannot be scheduled.
std::uint32_t PreviewStartMs(const ChartData& chart);
