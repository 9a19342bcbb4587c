// A stage made in the editor, saved plain and scrambled, as the game's library and stage load
// see it: both forms give the same header and the same chart.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

// The game's headers first: the editor fixture brings the editor's names into the global
// namespace, where the game has message types of the same names.
#include "game/gfx/sprites.h"
#include "game/platform/sim/sim_platform.h"
#include "game/play/play_timing.h"
#include "game/screens/loading_screen.h"
#include "game/screens/play_loop.h"
#include "game/screens/stage_library.h"
#include "game/screens/stage_loading.h"
#include "game/session.h"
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
    EXPECT_EQ(fromPlain.bpmChanges[0].position, 0);
    EXPECT_EQ(fromPlain.bpmChanges[0].bpm, 96);
    EXPECT_EQ(fromPlain.bpmChanges[1].position, 12);
    EXPECT_EQ(fromPlain.bpmChanges[1].bpm, 192);
    EXPECT_EQ(fromPlain.bpmChanges[2].bpm, 0);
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

// The ms from the play's start at which the game's play loop reaches each position of the
// chart (its frame is presented), position 0 being the start.
std::vector<std::int64_t> PlayedPositionTimes(const std::string& stageText) {
    SimOptions options;
    options.pollsPerMs = 1000;  // one turn a virtual millisecond
    options.maxFrames = 0;
    SimPlatform sim(options);
    Session session(sim);
    DrawBuiltInSprites(sim, session.surfaces);
    session.surfaces.spriteSheet = session.surfaces.builtInSheets[0];
    const std::optional<ChartData> chart = ChartFromStageText(stageText);
    if (!chart) {
        ADD_FAILURE() << "the game cannot read " << stageText;
        return {};
    }
    session.chart = *chart;
    session.playMode = PlayMode::Auto;
    session.play.lanes.cells = session.chart.lanes;
    session.play.clock = PlayClock{};
    EXPECT_EQ(ApplyBpm(session.play.clock, session.chart.bpmChanges[0].bpm), BpmOutcome::Applied);
    const Tick start = sim.Now();
    session.play.clock.stepStart = start;
    std::vector<std::int64_t> times{0};
    sim.SetFrameObserver([&](const SimFrame& frame) {
        if (frame.cause == FrameCause::Present &&
            session.play.clock.position == static_cast<int>(times.size())) {
            times.push_back(TicksSince(frame.tick, start));
        }
    });
    RunPlayLoop(session);
    return times;
}

// The time the editor shows at the top of the grid, with row N at the top.
std::string EditorRowTime(EditorSession& editor, int position) {
    editor.Scroll(position);
    return editor.view().topTime;
}

// The editor's times of rows and the game's play clock count the same milliseconds, through
// BPM changes of every kind: the time shown for row N is when the game's play of the chart
// reaches position N. The game plays the chart as the editor saves it (as a test play hands it
// over); the file as written, whose list the editor takes in position order, reaches each
// position when the stage's timing rule says, changes out of list order included.
TEST_F(EditorToGameTest, TheEditorsRowTimesAreWhenThePlayReachesTheRows) {
    constexpr int Positions = 48;
    const struct {
        const char* name;
        const char* pairs;
    } cases[] = {
        {"140 throughout", "0,140"},
        {"140, 130, 150", "0,140,10,130,20,150"},
        {"changes on neighbouring rows", "0,150,1,130,2,140,3,150,30,130"},
        {"a change to 0 passed over", "0,140,8,0,16,130,24,150"},
        {"out of order", "0,140,24,150,12,130,36,140"},
        {"the first change listed late", "16,130,0,140,32,150"},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++round;
        const std::string text = std::string("Timing,,Test,NoName,absent.mid,,,140,1,,,") +
                                 c.pairs + "," + std::string(Positions, '-') + "\r\n";
        const std::string written = scratch.File("written" + std::to_string(round) + ".sdt");
        std::ofstream(written, std::ios::binary) << text;
        LoadFrom(written);
        std::ifstream savedFile(SaveAs("saved" + std::to_string(round) + ".sdt", SaveMode::Plain),
                                std::ios::binary);
        const std::string saved((std::istreambuf_iterator<char>(savedFile)),
                                std::istreambuf_iterator<char>());

        const std::vector<std::int64_t> playOfSaved = PlayedPositionTimes(saved);
        const std::vector<std::int64_t> playOfWritten = PlayedPositionTimes(text);
        ASSERT_GE(playOfSaved.size(), static_cast<std::size_t>(Positions)) << saved;
        ASSERT_GE(playOfWritten.size(), static_cast<std::size_t>(Positions)) << text;
        const auto writtenStage = stage::ReadStageTextForGame(text);
        ASSERT_TRUE(writtenStage.ok());
        for (int n = 0; n < Positions; ++n) {
            SCOPED_TRACE(n);
            const auto at = static_cast<std::size_t>(n);
            EXPECT_EQ(EditorRowTime(session, n), TimeText(playOfSaved[at]));
            EXPECT_EQ(stage::PositionTimeMs(writtenStage->bpmChanges, n), playOfWritten[at]);
        }
    }
}

}  // namespace
