// How far ahead of its mark a note appears on the playfield: by default one measure's positions
// at the BPM in force (so a faster song scrolls faster), or a fixed time in milliseconds that the
// player chose, the same at every BPM. Used by the select screen and the play (keys 1 and 2), the
// playfield and tovar-replay.
#pragma once

#include <cstdint>
#include <string>

// The time a note is in view before its mark, in ms; 0 is the default, one measure ahead.
inline constexpr std::int32_t MeasureScroll = 0;
inline constexpr std::int32_t MinScrollMs = 200;
inline constexpr std::int32_t MaxScrollMs = 4000;
inline constexpr std::int32_t ScrollStepMs = 100;

enum class ScrollStep { Shorter, Longer };

// A setting as the play uses it: MeasureScroll, or a time held within MinScrollMs..MaxScrollMs.
std::int32_t ScrollInUse(std::int32_t scrollMs);

// The next setting in that direction, on the ScrollStepMs grid and within the range.
// measureMs is how long the default's look-ahead lasts now (one measure at the BPM in force),
// where a step from the default starts, so the first step changes the look by one step only.
std::int32_t StepScroll(std::int32_t scrollMs, ScrollStep step, std::int32_t measureMs);

// "1 MEAS" (one measure ahead) for the default, else the time in tenths of a second ("1.5s"):
// what the select screen shows.
std::string ScrollText(std::int32_t scrollMs);
