/*
 * Finds a soundfont path: the first entry of SDL_SOUNDFONTS when it is set and non-empty, else the
 * first listed file that exists, else the first .sf2 found in two folders, else empty.
 */
#include "sound/soundfont.h"

#include <cstdlib>
#include <filesystem>

namespace sound {

std::string ChosenSoundFont() {
    // The variable the game has always honoured; the first of a colon-separated list.
    if (const char* chosen = std::getenv("SDL_SOUNDFONTS"); chosen != nullptr && *chosen) {
        const std::string list = chosen;
        // Without a colon, find gives npos and the whole value is kept.
        return list.substr(0, list.find(':'));
    }
    const char* candidates[] = {
        "/usr/share/sounds/sf2/TimGM6mb.sf2",
        "/usr/share/sounds/sf2/default-GM.sf2",
        "/usr/share/sounds/sf2/FluidR3_GM.sf2",
        "/usr/share/soundfonts/default.sf2",
    };
    // Passed to each filesystem call so that a missing file or folder counts as a miss rather than
    // throwing.
    std::error_code error;
    for (const char* path : candidates) {
        if (std::filesystem::is_regular_file(path, error)) {
            return path;
        }
    }
    for (const char* folder : {"/usr/share/sounds/sf2", "/usr/share/soundfonts"}) {
        // The directory's order is unspecified.
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            if (entry.path().extension() == ".sf2") {
                return entry.path().string();
            }
        }
    }
    return {};
}

}  // namespace sound
