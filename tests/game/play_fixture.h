// A game on the simulated platform with the built-in sprites, for the play's screen and loop
// tests. The clock moves only when the code sleeps, so every virtual millisecond is one turn.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/gfx/sprites.h"
#include "game/platform/sim/sim_platform.h"
#include "game/play/play_timing.h"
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

// The song time of a position of the stage line's chart, as the play's schedule has it from
// position 0.
inline std::int64_t SongMsOfPosition(const std::string& stageLine, int position) {
    const auto chart = ChartFromStageText(stageLine);
    PlayClock start;
    start.schedule.phase = 0;
    ApplyBpm(start, chart->bpmChanges[0].bpm);
    start.schedule.nextChange = 1;
    return TicksSince(ClockAtPosition(start, position, chart->bpmChanges).stepStart,
                      start.stepStart);
}

// The judged notes of a play as judgement and position, in the order judged.
struct JudgementRecorder : PlayObserver {
    std::vector<std::pair<int, int>> judged;
    void NoteJudged(const PlayState&, const JudgedNote& note) override {
        judged.emplace_back(static_cast<int>(note.judgement), note.position);
    }
};
