/*
 * Integer arithmetic for the window's scale: the first start's scale from the display height, the
 * notice when a requested scale is not shown, and the effect of each window key on the current
 * presentation.
 */
#include "game/settings/window_choice.h"

#include <algorithm>
#include <cstdint>

int FirstWindowScale(DisplaySize display) {
    // WindowSize k <= 0.6 h, in integers and 64 bits: 10 WindowSize k <= 6 h.
    const std::int64_t fitting = 6 * std::int64_t{display.height} / (10 * WindowSize);
    return static_cast<int>(std::clamp<std::int64_t>(fitting, MinWindowScale, MaxWindowScale));
}

std::optional<std::string> ScaleNotShownNotice(int asked, int shown, DisplaySize display) {
    if (shown == asked) {
        return std::nullopt;
    }
    // An unknown display size, with zero or a negative side, is named without its numbers.
    const std::string where = display.width > 0 && display.height > 0
                                  ? "the display (" + std::to_string(display.width) + " x " +
                                        std::to_string(display.height) + ")"
                                  : "the display";
    return "--scale " + std::to_string(asked) + " does not fit " + where +
           "; the window is shown at scale " + std::to_string(shown);
}

Presentation ApplyWindowKey(Presentation current, WindowKey key, DisplaySize display) {
    Presentation next = current;
    // While fullscreen, every key but the toggle leaves the presentation as it is.
    if (current.mode == WindowMode::Fullscreen && key != WindowKey::ToggleFullscreen) {
        return next;
    }
    switch (key) {
        case WindowKey::Smaller:
            // A scale of 1 stays 1.
            next.scale = std::max(current.scale - 1, MinWindowScale);
            break;
        case WindowKey::Larger: {
            const int most =
                std::min(LargestFittingScale(display.width, display.height), MaxWindowScale);
            // A scale kept from a larger display is not made larger still, nor smaller by F10.
            next.scale = std::max(current.scale, std::min(current.scale + 1, most));
            break;
        }
        case WindowKey::ToggleFullscreen:
            next.mode = current.mode == WindowMode::Fullscreen ? WindowMode::Windowed
                                                               : WindowMode::Fullscreen;
            break;
    }
    return next;
}
