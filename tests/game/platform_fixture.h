// A game on the simulated platform whose default stage folder is a fresh temporary folder,
// removed afterwards. Used by the platform tests.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/platform/sim/sim_platform.h"
#include "game/session.h"
#include "tests/common/temp_folder.h"

inline SimOptions OptionsFor(const TempFolder& folder) {
    SimOptions options;
    options.defaultStageFolder = folder.Text();
    return options;
}

struct PlatformGame {
    TempFolder folder;
    SimPlatform platform{OptionsFor(folder)};
    Session session{platform, folder.Text()};
};

// The texts printed on the window image, in order (not those drawn on hidden surfaces).
inline std::vector<SimText> WindowTexts(const SimPlatform& platform) {
    std::vector<SimText> texts;
    for (const SimText& t : platform.Texts()) {
        if (t.onWindow) {
            texts.push_back(t);
        }
    }
    return texts;
}
