// The player's choice of how large the game's WindowSize x WindowSize picture is shown: the
// scale a first start takes from the display, which scales fit it, and what the window keys (F9,
// F10, F11, Alt+Enter) make of the current choice. Pure arithmetic; the platform shows the
// result and the preferences file keeps it.
#pragma once

#include <optional>
#include <string>

#include "game/platform/game_window.h"
#include "game/platform/input.h"

inline constexpr int MinWindowScale = 1;
inline constexpr int MaxWindowScale = 16;

// The first start's scale: the largest k whose window fits in 60 % of the display's height;
// 1 when the display is unknown or smaller, never more than MaxWindowScale.
int FirstWindowScale(DisplaySize display);

// What the player is told when the scale asked for with --scale is more than the display holds
// and the window shows a smaller one; none when it shows the scale asked for.
std::optional<std::string> ScaleNotShownNotice(int asked, int shown, DisplaySize display);

// F9 one step smaller (not below 1), F10 one step larger (not beyond the display); both change
// nothing while fullscreen, whose picture already takes the largest scale that fits. The
// fullscreen key toggles the mode and keeps the windowed scale for the way back.
Presentation ApplyWindowKey(Presentation current, WindowKey key, DisplaySize display);
