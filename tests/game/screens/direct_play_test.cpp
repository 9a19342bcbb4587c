// The start-up of a play straight from the command line, which the game's --play and
// tovar-replay share, and the reading of its stage before any window.
#include "game/screens/direct_play.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "game/platform/sim/sim_platform.h"
#include "tests/common/temp_folder.h"

namespace {

// For each play mode the set-up keeps the mode, ends the program after the result, and uses the
// given keys in place of saved ones. It takes the stage folder from the file path, sets the
// caption, draws the built-in sheets and initialises MP3 playback exactly once.
TEST(DirectPlay, TheStartUpIsThePlaysOwnWithTheKeysItIsGiven) {
    for (const PlayMode mode : {PlayMode::Normal, PlayMode::Easy, PlayMode::Auto}) {
        SimPlatform sim;
        Session session(sim);
        // 12 is the position the play starts from, the field the trace below prints as from.
        const DirectPlay play{"charts/night/night.sdt", 12, mode};
        PrepareDirectPlay(session, play, KeyConfig{KeyStringOfType(2), 2});

        EXPECT_EQ(session.playMode, mode);
        EXPECT_EQ(session.afterResult, AfterResult::EndProgram);
        EXPECT_EQ(session.keyConfig.keyType, 2);
        EXPECT_EQ(session.keyConfig.keyString, KeyStringOfType(2));
        EXPECT_EQ(session.stageFolder, "charts/night/");
        EXPECT_EQ(sim.Caption(), "Tovarinth ORB Ver2.06");
        EXPECT_GT(session.surfaces.builtInSheets[0].width, 0);
        const auto& calls = sim.MusicCalls();
        EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                                [](const MusicCall& call) { return call.op == MusicOp::Mp3Init; }),
                  1);
    }
}

// StageFolderOf keeps the path up to and including its last slash, and a bare name gives "./".
// MediaFolderOf adds a trailing slash only when one is missing.
TEST(DirectPlay, TheStageFolderIsTheFilesOwn) {
    EXPECT_EQ(StageFolderOf("night.sdt"), "./");
    EXPECT_EQ(StageFolderOf("a/night.sdt"), "a/");
    EXPECT_EQ(StageFolderOf("/x/y/night.sdt"), "/x/y/");
    EXPECT_EQ(MediaFolderOf("/x/y"), "/x/y/");
    EXPECT_EQ(MediaFolderOf("/x/y/"), "/x/y/");
}

TEST(DirectPlay, TheStageIsReadBeforeAnyWindowAndAWrongOneIsAWrongArgument) {
    TempFolder folder;
    const std::string stage = folder.File("short.sdt");
    // The last field, Z-X-C, is five positions long, so positionCount is 5 and from 4 is the last
    // start accepted; from 5 below is out of range.
    std::ofstream(stage, std::ios::binary) << "Short,,Test,,absent.mid,,,120,1,,,0,120,Z-X-C\r\n";
    const std::string notStage = folder.File("text.sdt");
    std::ofstream(notStage, std::ios::binary) << "not a stage\r\n";

    const auto read = ReadDirectPlayStage(DirectPlay{stage, 4, PlayMode::Auto});
    ASSERT_TRUE(std::holds_alternative<ChartData>(read));
    EXPECT_EQ(std::get<ChartData>(read).loadedFile, "short.sdt");
    EXPECT_EQ(std::get<ChartData>(read).positionCount, 5);

    // The wrong cases are a start past the stage's end, a file that is not a stage, a missing
    // file, and a media folder that is missing or is a file. Each must come back as an
    // ArgumentError rather than a chart.
    for (const DirectPlay& wrong :
         {DirectPlay{stage, 5, PlayMode::Auto}, DirectPlay{notStage, 0, PlayMode::Normal},
          DirectPlay{folder.File("missing.sdt"), 0, PlayMode::Normal},
          // The media folder must be a folder: missing, or a file.
          DirectPlay{stage, 0, PlayMode::Normal, NormalRate, folder.File("gone")},
          DirectPlay{stage, 0, PlayMode::Normal, NormalRate, stage}}) {
        SCOPED_TRACE(wrong.file + " from " + std::to_string(wrong.from));
        EXPECT_TRUE(std::holds_alternative<ArgumentError>(ReadDirectPlayStage(wrong)));
    }
}

}  // namespace
