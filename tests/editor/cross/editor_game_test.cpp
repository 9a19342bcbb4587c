// A stage made in the editor, saved plain and scrambled, as the game's library and stage load
// see it: both forms give the same header and the same chart.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

// The game's headers first: the editor fixture brings the editor's names into the global
// namespace, where the game has message types of the same names.
#include "game/session.h"
#include "game/platform/sim/sim_platform.h"
#include "game/screens/loading_screen.h"
#include "game/screens/stage_library.h"
#include "game/screens/stage_loading.h"
// clang-format off
#include "../editor_fixture.h"
// clang-format on

using namespace qxe;

namespace {

using EditorToGameTest = EditorTest;

// What a program prints on its standard output, and its exit status.
struct ProgramRun {
    std::string output;
    int status = -1;
};

ProgramRun RunProgram(const std::string& command) {
    ProgramRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        run.output += buffer;
    }
    run.status = ::pclose(pipe);
    return run;
}

SimOptions OptionsFor(const TempFolder& folder) {
    SimOptions options;
    options.defaultStageFolder = folder.Text();
    return options;
}

TEST_F(EditorToGameTest, PlainAndScrambledFilesGiveTheSameHeaderAndChart) {
    EnterProperty(PropertyBox::Stage, "星の海");
    EnterProperty(PropertyBox::SubTitle, "Long Version");
    EnterProperty(PropertyBox::Genre, "ｱﾝﾋﾞｴﾝﾄ");
    EnterProperty(PropertyBox::Artist, "作曲者");
    EnterProperty(PropertyBox::Music, "sea.mp3");
    EnterProperty(PropertyBox::Background, "sea.png");
    session.SetLevel(6);
    EnterBpm(0, "96");
    EnterBpm(12, "192");
    for (int p = 0; p < 20; p += 3) {
        session.ToggleCell(p * stage::LaneCount + p % stage::LaneCount);
    }
    EnterEnd("40");
    SaveAs("sea.sdt", SaveMode::Plain);
    SaveAs("sea.sdx", SaveMode::Scrambled);
    ASSERT_EQ(host.messages.size(), 2u);

    SimPlatform platform(OptionsFor(scratch));
    Session gameSession(platform, scratch.Text());
    ScanStageFolder(gameSession);
    ASSERT_EQ(gameSession.library.entries.size(), 2u);
    LibraryEntry plain = gameSession.library.entries[0];
    LibraryEntry scrambled = gameSession.library.entries[1];
    EXPECT_EQ(plain.fileName, "sea.sdt");
    EXPECT_EQ(scrambled.fileName, "sea.sdx");
    scrambled.fileName = plain.fileName;
    EXPECT_EQ(plain, scrambled);
    EXPECT_EQ(plain.header.stageName, "星の海");
    EXPECT_EQ(plain.header.genre, "ｱﾝﾋﾞｴﾝﾄ");
    EXPECT_EQ(plain.header.titleBpm, "96");
    EXPECT_EQ(plain.header.level, 6);

    gameSession.library.selected = 0;
    LoadStageForPlay(gameSession);
    ASSERT_EQ(gameSession.chart.loadedFile, "sea.sdt");
    ChartData fromPlain = gameSession.chart;
    gameSession.library.selected = 1;
    LoadStageForPlay(gameSession);
    ASSERT_EQ(gameSession.chart.loadedFile, "sea.sdx");
    ChartData fromScrambled = gameSession.chart;
    fromScrambled.loadedFile = fromPlain.loadedFile;
    EXPECT_TRUE(fromPlain == fromScrambled);

    EXPECT_EQ(fromPlain.positionCount, 41);
    EXPECT_EQ(fromPlain.noteCount, 7);
    for (int p = 0; p <= 40; ++p) {
        EXPECT_EQ(fromPlain.lanes[p], session.document().lanes[p]) << p;
    }
    EXPECT_EQ(fromPlain.bpmChangePos[0], 0);
    EXPECT_EQ(fromPlain.bpmChangeBpm[0], 96);
    EXPECT_EQ(fromPlain.bpmChangePos[1], 12);
    EXPECT_EQ(fromPlain.bpmChangeBpm[1], 192);
    EXPECT_EQ(fromPlain.bpmChangeBpm[2], 0);
}

TEST_F(EditorToGameTest, PlainAndScrambledFilesReplayAlike) {
    EnterProperty(PropertyBox::Genre, "Test");
    EnterProperty(PropertyBox::Music, "absent.mid");  // the simulated play needs no music
    EnterBpm(0, "180");
    EnterBpm(10, "90");
    for (int p = 0; p < 20; p += 2) {
        session.ToggleCell(p * stage::LaneCount + (p / 2) % stage::LaneCount);
    }
    EnterEnd("23");
    SaveAs("replay.sdt", SaveMode::Plain);
    SaveAs("replay.sdx", SaveMode::Scrambled);

    for (const char* mode : {"auto", "normal"}) {
        SCOPED_TRACE(mode);
        const std::string options = std::string(" --mode ") + mode;
        const ProgramRun plain =
            RunProgram("'" TOVAR_REPLAY "' '" + scratch.File("replay.sdt") + "'" + options);
        const ProgramRun scrambled =
            RunProgram("'" TOVAR_REPLAY "' '" + scratch.File("replay.sdx") + "'" + options);
        EXPECT_EQ(plain.status, 0) << plain.output;
        EXPECT_EQ(scrambled.status, 0) << scrambled.output;
        EXPECT_NE(plain.output.find("positions: 24\n"), std::string::npos) << plain.output;
        EXPECT_NE(plain.output.find("notes: 10\n"), std::string::npos) << plain.output;
        EXPECT_EQ(plain.output, scrambled.output);
    }
}

}  // namespace
