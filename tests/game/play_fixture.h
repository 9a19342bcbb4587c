// A game on the simulated platform with the built-in sprites, for the play's screen and loop
// tests. The clock moves only when the code sleeps, so every virtual millisecond is one turn.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "game/gfx/sprites.h"
#include "game/platform/sim/sim_platform.h"
#include "game/screens/stage_loading.h"
#include "game/session.h"
#include "tests/game/platform_fixture.h"

inline SimOptions PlayOptions() {
    SimOptions options;
    options.pollsPerMs = 1000;
    options.maxFrames = 4000;
    return options;
}

struct PlayFixture {
    SimPlatform sim{PlayOptions()};
    Session session{sim};

    PlayFixture() {
        DrawBuiltInSprites(sim, session.surfaces);
        session.surfaces.spriteSheet = session.surfaces.builtInSheets[0];
        session.stageFolder = std::string(TOVAR_TEST_DATA) + "/play/";
    }

    // Loads a plain stage line as if the library's entry had been read for play.
    void LoadStage(std::string_view line) {
        auto chart = ChartFromStageText(line);
        ASSERT_TRUE(chart.has_value()) << line;
        session.chart = *chart;
        session.chart.loadedFile = "test.sdt";
    }
};

// The window coordinates of the colour's pixels inside a box, both corners included.
inline int CountPixels(const Surface& image, int x1, int y1, int x2, int y2, Pixel colour) {
    int count = 0;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            count += image.Contains(x, y) && image.At(x, y) == colour;
        }
    }
    return count;
}
