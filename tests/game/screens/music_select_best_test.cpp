// The music select screen over a records file: stepping through stages with a best and without,
// and changing the mode, every turn shows exactly what a screen opened afresh on that stage and
// mode shows; no best, rank or "NO RECORD" of the stage or mode before is left on it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/records/stage_identity.h"
#include "game/screens/loading_screen.h"
#include "game/screens/music_select.h"
#include "game/screens/record_keeping.h"
#include "game/screens/stage_library.h"
#include "tests/game/library_fixture.h"
#include "tests/game/records_fixture.h"

namespace {

constexpr int KeyC = 'C';  // forward
constexpr int KeyX = 'X';  // back
constexpr int KeyV = 'V';  // mode

std::string StageLine(const std::string& name) {
    return name + ",Sub,Genre,Artist,,,,120,2,,,0,120,--Z-------Z---";
}

// Where the best stands, beside the second and third help lines, to the window's edge.
struct Area {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
constexpr Area BestArea{256, 240, WindowSize - 1, 282};

struct TurnFrame {
    std::size_t selected = 0;
    PlayMode mode = PlayMode::Normal;
    Surface image;
    std::optional<PracticeSection> practice;  // PRACTICE, a normal play that loops a section
};

// Whether the frame shows the select screen's panel (the loading screen does not).
bool ShowsPanel(const Surface& image) {
    return image.At(20, 50) == White && image.At(299, 214) == White;
}

// The first difference inside the area, or "" when there is none.
std::string FirstDifference(const Surface& seen, const Surface& fresh, const Area& area) {
    for (int y = area.top; y <= area.bottom; ++y) {
        for (int x = area.left; x <= area.right; ++x) {
            if (seen.At(x, y) != fresh.At(x, y)) {
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        }
    }
    return "";
}

// Four stages: a best in normal and in EASY, none at all, a best in normal only, a best in EASY
// only; the bests have different ranks and scores of different lengths.
struct BestsGame : LibraryGame {
    RecordsFolder records;

    BestsGame() {
        const std::string names[] = {"Alpha", "Beta", "Gamma", "Delta"};
        const char* files[] = {"a.sdt", "b.sdt", "c.sdt", "d.sdt"};
        for (int n = 0; n < 4; ++n) {
            WritePlain(files[n], StageLine(names[n]));
        }
        auto book = records::OpenSqliteRecordBook(records.path);
        const struct {
            int stage;
            records::RecordedMode mode;
            std::int64_t score;
            const char* rank;
        } bests[] = {
            {0, records::RecordedMode::Normal, 144200, "MAX"},
            {0, records::RecordedMode::Easy, 7, "F"},
            {2, records::RecordedMode::Normal, 3850, "SS"},
            {3, records::RecordedMode::Easy, 1234567, "A"},
        };
        for (const auto& best : bests) {
            records::PlayRecord play = SamplePlay(best.score);
            play.stageId = records::StageIdentityOfText(StageLine(names[best.stage]));
            play.mode = best.mode;
            play.rank = best.rank;
            play.ending = records::PlayEnding::Finished;
            EXPECT_TRUE(book->Add(play).ok());
        }
        ScanStageFolder(session);
        session.records.book = records::OpenSqliteRecordBook(records.path);
    }
};

// The first turn of a select screen opened on the stage and mode, in a game of its own over the
// same stage folder and records.
Surface FreshTurn(const BestsGame& shown, std::size_t selected, PlayMode mode,
                  std::optional<PracticeSection> practice) {
    SimPlatform platform{OptionsFor(shown.folder)};
    Session session{platform, shown.folder.Text()};
    ScanStageFolder(session);
    session.records.book = records::OpenSqliteRecordBook(shown.records.path);
    session.library.selected = selected;
    session.playMode = mode;
    session.practice = practice;
    platform.PressKey('Z', platform.Now() + 50, platform.Now() + 300);
    RunMusicSelect(session);
    for (const SimFrame& frame : platform.Frames()) {
        if (frame.cause == FrameCause::Present && ShowsPanel(frame.image)) {
            return frame.image;
        }
    }
    ADD_FAILURE() << "the fresh screen showed no turn";
    return Surface(WindowSize, WindowSize);
}

TEST(MusicSelectBest, EveryTurnShowsWhatAFreshScreenShowsForItsStageAndMode) {
    BestsGame g;
    ASSERT_EQ(g.session.library.count(), 4u);
    ASSERT_EQ(g.session.library.entries[0].header.stageName, "Alpha");

    // One key per turn: through every stage and round to the first, in each mode, and back.
    const std::vector<int> keys = {KeyC, KeyC, KeyC, KeyC, KeyV, KeyC, KeyC, KeyC, KeyC, KeyV,
                                   KeyC, KeyC, KeyC, KeyC, KeyV, KeyX, KeyX, KeyV, KeyX, KeyV};
    std::vector<TurnFrame> turns;
    g.platform.SetFrameObserver([&](const SimFrame& frame) {
        if (frame.cause != FrameCause::Present || !ShowsPanel(frame.image)) {
            return;
        }
        // Drawn before the turn's keys act: the stage and mode shown are the game's now.
        turns.push_back(
            {g.session.library.selected, g.session.playMode, frame.image, g.session.practice});
        const std::size_t turn = turns.size() - 1;
        const int key = turn < keys.size() ? keys[turn] : 'Z';
        g.platform.PressKey(key, frame.tick, frame.tick + (key == 'Z' ? 300 : 3));
    });
    RunMusicSelect(g.session);
    ASSERT_EQ(turns.size(), keys.size() + 1);

    int withBest = 0;
    for (std::size_t n = 0; n < turns.size(); ++n) {
        const TurnFrame& turn = turns[n];
        SCOPED_TRACE("turn " + std::to_string(n + 1) + ": stage " + std::to_string(turn.selected) +
                     ", mode " + std::to_string(static_cast<int>(turn.mode)));
        const Surface fresh = FreshTurn(g, turn.selected, turn.mode, turn.practice);
        EXPECT_EQ(FirstDifference(turn.image, fresh, BestArea), "") << "in the best's area";
        EXPECT_EQ(FirstDifference(turn.image, fresh, {0, 0, WindowSize - 1, WindowSize - 1}), "");
        // The area is not blank in every turn: the comparison sees bests and "NO RECORD".
        const bool drawn =
            FirstDifference(fresh, Surface(WindowSize, WindowSize, Black), BestArea) != "";
        withBest += drawn ? 1 : 0;
        if (turn.mode == PlayMode::Auto) {
            EXPECT_FALSE(drawn) << "AUTO shows no best";
        } else {
            EXPECT_TRUE(drawn) << "a best or \"NO RECORD\" in normal and EASY";
        }
    }
    EXPECT_GT(withBest, 8);
    EXPECT_TRUE(g.platform.MessageBoxes().empty());
}

}  // namespace
