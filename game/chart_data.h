// The stage loaded for play: header, lanes of positions 0 to 2000, BPM changes, note count.
// Filled by LoadStageForPlay; read by the play set-up and the play loop.
#pragma once

struct ChartData {};
