#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/platform/common/text_renderer.h"
#include "game/play/practice_loop.h"
#include "game/play/scroll_speed.h"
#include "game/play/song_clock.h"
#include "game/screens/loading_screen.h"
#include "game/screens/music_select.h"
#include "game/screens/record_keeping.h"
#include "game/screens/records_warning.h"

#include <stdlib.h>
#include "tests/game/library_fixture.h"
#include "tests/game/text_boxes.h"

namespace {

// Lane keys of key type 0.
constexpr int KeyZ = 'Z';  // decide
constexpr int KeyX = 'X';  // back
constexpr int KeyC = 'C';  // forward
constexpr int KeyV = 'V';  // mode
constexpr int KeyB = 'B';  // key configuration

std::string StageLine(const std::string& name, int level = 3) {
    return name + ",Sub " + name + ",Genre,Artist,m.mid,,,150," + std::to_string(level) +
           ",,,0,150,Z-X";
}

// Turns are counted by the frames the screen presents, one per turn (counting from 1). A
// decide held after turn n returns at the top of turn n + 1, before its frame.
struct SelectGame : LibraryGame {
    struct Press {
        int turn = 0;
        int key = 0;
        std::uint32_t from = 0;   // ms after that turn's frame
        std::uint32_t until = 0;  // ms after that turn's frame
    };
    std::vector<Press> script;
    int turns = 0;

    void PressAfterTurn(int turn, int key, std::uint32_t from, std::uint32_t until) {
        script.push_back({turn, key, from, until});
    }
    // Down for 3 ms right after the turn's frame: seen by that turn's key tests only.
    void PressInTurn(int turn, int key) { PressAfterTurn(turn, key, 0, 3); }
    // Held from 50 ms after the turn's frame until the next turn has begun: that turn decides.
    void DecideAfterTurn(int turn, int key = 'Z') { PressAfterTurn(turn, key, 50, 250); }
    void Restart() {
        script.clear();
        turns = 0;
    }

    explicit SelectGame(int stages) {
        platform.SetFrameObserver([this](const SimFrame& frame) {
            // A turn's frame shows the panel; the loading and key configuration screens do not.
            if (frame.cause != FrameCause::Present || frame.image.At(20, 50) != White ||
                frame.image.At(299, 214) != White) {
                return;
            }
            ++turns;
            for (const Press& p : script) {
                if (p.turn == turns) {
                    platform.PressKey(p.key, frame.tick + p.from, frame.tick + p.until);
                }
            }
        });
        for (int n = 0; n < stages; ++n) {
            // Appended, not "s" + ...: GCC 12 at -O3 warns (-Wrestrict) inside std::string's
            // insert, which a literal + string concatenation calls.
            std::string file = "s";
            file += std::to_string(10 + n) + ".sdt";
            std::string title = "Stage";
            title += std::to_string(n);
            WritePlain(file, StageLine(title));
        }
        ScanStageFolder(session);
        platform.ClearTexts();
        turns = 0;
    }
    // Texts drawn on the window at (x, y), in drawing order.
    std::vector<SimText> TextsAt(int x, int y) const {
        std::vector<SimText> found;
        for (const SimText& t : platform.Texts()) {
            if (t.x == x && t.y == y && t.onWindow) {
                found.push_back(t);
            }
        }
        return found;
    }
    std::string LastTextAt(int x, int y) const {
        const std::vector<SimText> found = TextsAt(x, y);
        return found.empty() ? "" : found.back().text;
    }
};

TEST(RunMusicSelect, ShowsTheSelectedStage) {
    SelectGame g(4);
    g.session.library.entries[1].header.level = 10;
    g.session.library.entries[1].header.titleBpm = "120-180";
    g.session.library.selected = 1;
    g.DecideAfterTurn(2);
    RunMusicSelect(g.session);
    EXPECT_EQ(g.session.library.selected, 1);
    EXPECT_EQ(g.platform.Caption(), "Tovarinth ORB Ver2.06");

    struct Expected {
        int x, y;
        std::string text;
        int points;
        Pixel colour;
        FontWeight weight;
    };
    const Expected expected[] = {
        {50, 16, "MUSIC SELECT", 18, Cyan, FontWeight::Normal},
        {30, 55, "[Genre]", 14, Green, FontWeight::Normal},
        {225, 55, "  2/  4", 14, White, FontWeight::Normal},
        {30, 80, "Stage1", 16, Yellow, FontWeight::Bold},
        {30, 105, "Sub Stage1", 12, Yellow, FontWeight::Bold},
        {30, 135, "LEVEL :★★★★★★★★★★", 14, White, FontWeight::Normal},
        {30, 160, "ARTIST:Artist", 14, White, FontWeight::Normal},
        {30, 185, "BPM   :120-180", 14, White, FontWeight::Normal},
        {40, 296, "Enter Key   - CHANGE FOLDER", 12, White, FontWeight::Normal},
    };
    for (const Expected& e : expected) {
        const std::vector<SimText> texts = g.TextsAt(e.x, e.y);
        ASSERT_FALSE(texts.empty()) << e.text;
        EXPECT_EQ(texts.back().text, e.text);
        EXPECT_EQ(texts.back().style.points, e.points) << e.text;
        EXPECT_EQ(texts.back().style.colour, e.colour) << e.text;
        EXPECT_EQ(texts.back().style.weight, e.weight) << e.text;
    }
    // The panel's frame and its black inside.
    const Surface& window = g.platform.WindowImage();
    EXPECT_EQ(window.At(20, 50), White);
    EXPECT_EQ(window.At(299, 214), White);
    EXPECT_EQ(window.At(160, 50), White);
    EXPECT_EQ(window.At(21, 213), Black);
}

TEST(RunMusicSelect, StepKeysWrapAtBothEnds) {
    struct Case {
        int stages;
        std::size_t from;
        std::vector<int> keys;  // pressed together for one turn
        std::size_t to;
    };
    const Case cases[] = {
        {3, 0, {KeyX}, 2},       {3, 2, {KeyC}, 0}, {3, 1, {KeyC}, 2}, {3, 1, {KeyX}, 0},
        {3, 1, {KeyX, KeyC}, 1}, {1, 0, {KeyX}, 0}, {1, 0, {KeyC}, 0},
    };
    for (const Case& c : cases) {
        SelectGame g(c.stages);
        g.session.library.selected = c.from;
        for (int key : c.keys) {
            g.PressInTurn(1, key);
        }
        g.DecideAfterTurn(2);
        RunMusicSelect(g.session);
        EXPECT_EQ(g.session.library.selected, c.to) << c.stages << " stages from " << c.from;
    }
}

TEST(RunMusicSelect, OneStageShowsOneOfOne) {
    SelectGame g(1);
    g.PressInTurn(1, KeyX);
    g.PressInTurn(2, KeyC);
    g.DecideAfterTurn(3);
    RunMusicSelect(g.session);
    for (const SimText& t : g.TextsAt(225, 55)) {
        EXPECT_EQ(t.text, "  1/  1");
    }
    EXPECT_FALSE(g.TextsAt(225, 55).empty());
}

TEST(RunMusicSelect, HeldStepKeyRepeatsAboutTenTimesASecond) {
    SelectGame g(30);
    g.PressAfterTurn(1, KeyX, 50, 1050);
    g.DecideAfterTurn(14);
    RunMusicSelect(g.session);
    // Back from the first stage wraps to the last, then goes on backwards.
    const int steps = 30 - g.session.library.selected;
    EXPECT_GE(steps, 9);
    EXPECT_LE(steps, 11);
}

TEST(RunMusicSelect, ModeStepsOncePerPressWithItsTitleAndColour) {
    struct Step {
        PlayMode mode;
        const char* title;
        Pixel colour;
        int x;
    };
    const Step steps[] = {
        {PlayMode::Easy, "MUSIC SELECT [EASY]", Green, 50},
        {PlayMode::Auto, "MUSIC SELECT [AUTO]", SpringGreen, 50},
        // PRACTICE plays in normal mode, looping a section; its longer title starts further left.
        {PlayMode::Normal, "MUSIC SELECT [PRACTICE]", Yellow, 40},
        {PlayMode::Normal, "MUSIC SELECT", Cyan, 50},
    };
    SelectGame g(2);
    for (const Step& step : steps) {
        // A long press: the mode still moves by one step only.
        g.Restart();
        g.PressAfterTurn(1, KeyV, 50, 600);
        g.DecideAfterTurn(3);
        RunMusicSelect(g.session);
        EXPECT_EQ(g.session.playMode, step.mode) << step.title;
        EXPECT_EQ(g.session.practice.has_value(),
                  std::string_view(step.title).ends_with("[PRACTICE]"))
            << step.title;
        const std::vector<SimText> titles = g.TextsAt(step.x, 16);
        ASSERT_FALSE(titles.empty());
        EXPECT_EQ(titles.back().text, step.title);
        EXPECT_EQ(titles.back().style.colour, step.colour);
        EXPECT_EQ(titles.back().style.points, 18);
        g.platform.ClearTexts();
    }
}

// With the longest choices (PRACTICE, the highest rate, the longest scroll time, the last
// measures) every text of a turn stays inside the window and clear of the others.
TEST(RunMusicSelect, EveryTextStandsClearOfTheOthersWithTheWidestChoices) {
    auto fonts = TextRenderer::Open();
    ASSERT_TRUE(fonts) << fonts.error();
    SelectGame g(1);
    g.session.practice = PracticeSection{LastPossibleMeasure, LastPossibleMeasure};
    g.session.playRate = MaxRate;
    g.session.preferences.values.scrollMs = MaxScrollMs;
    g.DecideAfterTurn(1);
    RunMusicSelect(g.session);
    const std::vector<TextBox> boxes = WindowTextBoxes(g.platform, *fonts.value());
    ASSERT_GT(boxes.size(), 10u);
    EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(),
                            [](const TextBox& b) { return b.text.ends_with("[PRACTICE]"); }));
    ExpectInsideAndApart(boxes);
}

TEST(RunMusicSelect, ChosenModeSurvivesTheNextVisit) {
    SelectGame g(1);
    g.session.playMode = PlayMode::Auto;
    g.DecideAfterTurn(1);
    RunMusicSelect(g.session);
    EXPECT_EQ(g.session.playMode, PlayMode::Auto);
    EXPECT_EQ(g.LastTextAt(50, 16), "MUSIC SELECT [AUTO]");
}

TEST(RunMusicSelect, HelpLinesFollowTheKeyType) {
    struct Case {
        int keyType;
        int decideKey;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {0,
         KeyZ,
         {" [Z]  Key   - DECIDE", " [X] & [C]  - SELECT MUSIC", " [V]  Key   - CHANGE MODE",
          " [B]  Key   - KEY CONFIG", "Enter Key   - CHANGE FOLDER"}},
        {2,
         Vk::Space,
         {"Space Key   - DECIDE", "Left &Up    - SELECT MUSIC", "Down  Key   - CHANGE MODE",
          "Right Key   - KEY CONFIG", "Enter Key   - CHANGE FOLDER"}},
    };
    for (const Case& c : cases) {
        SelectGame g(1);
        g.session.keyConfig = {KeyStringOfType(c.keyType), static_cast<std::int16_t>(c.keyType)};
        g.DecideAfterTurn(1, c.decideKey);
        RunMusicSelect(g.session);
        for (std::size_t n = 0; n < c.lines.size(); ++n) {
            EXPECT_EQ(g.LastTextAt(40, 224 + 18 * static_cast<int>(n)), c.lines[n]);
        }
        // The calibration key beside the first line, clear of its longest text (20 characters
        // of 8 pixels from x 40).
        EXPECT_EQ(g.LastTextAt(CalibrationHelpX, 224), "F7 - TIMING");
        EXPECT_GE(CalibrationHelpX, 40 + 20 * 8 + 8);
    }
}

TEST(RunMusicSelect, F7OpensTheCalibrationAndEscapeComesBack) {
    TempFolder runtime;
    const char* before = getenv("XDG_RUNTIME_DIR");
    const std::string saved = before != nullptr ? before : "";
    setenv("XDG_RUNTIME_DIR", runtime.path.c_str(), 1);
    SelectGame g(2);
    g.PressInTurn(1, Vk::F7);
    // The calibration's own first frame also shows the panel's frame: it is turn 2.
    g.PressAfterTurn(2, Vk::Escape, 300, 400);
    g.DecideAfterTurn(3);
    RunMusicSelect(g.session);
    if (before != nullptr) {
        setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    } else {
        unsetenv("XDG_RUNTIME_DIR");
    }

    EXPECT_EQ(g.LastTextAt(50, 16), "MUSIC SELECT");
    const std::vector<SimText> titles = g.TextsAt(50, 16);
    EXPECT_TRUE(std::any_of(titles.begin(), titles.end(),
                            [](const SimText& t) { return t.text == "TIMING CALIBRATION"; }));
    // The click played and was stopped on the way out.
    const std::vector<MusicCall>& calls = g.platform.MusicCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].path, runtime.File("tovar_orb/click.mid"));
    EXPECT_EQ(calls[1].path, "");
    EXPECT_EQ(g.session.preferences.values.offsetMs, 0);
    EXPECT_EQ(g.session.library.selected, 0);
}

TEST(RunMusicSelect, FolderDialogRescansOnlyWhenThePathChanged) {
    struct Case {
        const char* what;
        bool answerOther;  // otherwise the answer below
        std::optional<std::string> answer;
        bool rescans;
    };
    for (int n = 0; n < 3; ++n) {
        SelectGame g(3);
        TempFolder other;
        WriteFileBytes(other.path / "x.sdt", StageLine("Other") + "\r\n");
        WriteFileBytes(other.path / "y.sdt", StageLine("Other2") + "\r\n");
        const Case c = std::vector<Case>{
            {"cancel", false, std::nullopt, false},
            {"same folder", false, g.folder.Text(), false},
            {"another folder", true, std::nullopt, true},
        }[static_cast<std::size_t>(n)];
        g.platform.QueueFolderAnswer(c.answerOther ? other.Text() : c.answer);
        g.session.library.selected = 2;
        // Enter held over several turns opens one dialog: the screen waits for its release.
        g.PressAfterTurn(1, Vk::Enter, 0, 300);
        g.DecideAfterTurn(2);
        RunMusicSelect(g.session);

        EXPECT_EQ(g.platform.FolderDialogCount(), 1u) << c.what;
        int loading = 0;
        for (const SimText& t : g.platform.Texts()) {
            loading += t.text == "NOW LOADING..." ? 1 : 0;
        }
        EXPECT_EQ(loading, c.rescans ? 1 : 0) << c.what;
        if (c.rescans) {
            EXPECT_EQ(g.session.stageFolder, other.Text());
            EXPECT_EQ(g.session.library.selected, 0);
            ASSERT_EQ(g.session.library.entries.size(), 2u);
            EXPECT_EQ(g.LastTextAt(30, 80), "Other");
        } else {
            EXPECT_EQ(g.session.stageFolder, g.folder.Text()) << c.what;
            EXPECT_EQ(g.session.library.selected, 2) << c.what;
            EXPECT_EQ(g.session.library.entries.size(), 3u);
        }
    }
}

TEST(RunMusicSelect, EmptyLibrarySaysSoAndOnlyTheFolderDialogLeadsOn) {
    SelectGame g(0);
    ASSERT_EQ(g.session.library.lastIndex(), -1);
    TempFolder other;
    WriteFileBytes(other.path / "x.sdt", StageLine("Found") + "\r\n");
    g.platform.QueueFolderAnswer(other.Text());
    g.PressAfterTurn(1, KeyZ, 0, 300);  // decides nothing
    g.PressAfterTurn(1, KeyX, 0, 300);
    g.PressAfterTurn(1, KeyV, 0, 3);
    g.PressInTurn(5, Vk::Enter);
    g.DecideAfterTurn(6);
    RunMusicSelect(g.session);

    EXPECT_EQ(g.turns, 6) << "only the decide after the folder change returns";
    EXPECT_EQ(g.session.playMode, PlayMode::Easy) << "the mode still changes";
    EXPECT_EQ(g.platform.FolderDialogCount(), 1u);
    EXPECT_EQ(g.session.library.selected, 0);
    EXPECT_EQ(g.session.library.entries[0].header.stageName, "Found");
    bool saidEmpty = false;
    bool saidEnter = false;
    bool saidNoneOfNone = false;
    for (const SimText& t : g.platform.Texts()) {
        saidEmpty |= t.text == "NO STAGE IN THIS FOLDER";
        saidEnter |= t.text == "Push Enter Key To Change Folder";
        saidNoneOfNone |= t.text == "  0/  0";
    }
    EXPECT_TRUE(saidEmpty);
    EXPECT_TRUE(saidEnter);
    EXPECT_TRUE(saidNoneOfNone);
    EXPECT_TRUE(g.platform.MessageBoxes().empty());
}

TEST(RunMusicSelect, KeyConfigurationChangesTheHelpLinesAndHeldKeysDoNotAct) {
    SelectGame g(3);
    g.PressInTurn(1, KeyB);
    g.PressAfterTurn(1, Vk::Left, 300, 400);  // key type 0 -> 2
    // Space decides the key configuration and is held on: under key type 2 it is the decide key,
    // so the select screen must wait for its release before its next turn.
    g.PressAfterTurn(1, Vk::Space, 600, 1000);
    g.DecideAfterTurn(2, Vk::Space);
    RunMusicSelect(g.session);
    EXPECT_EQ(g.session.keyConfig.keyType, 2);
    EXPECT_EQ(g.turns, 2);
    EXPECT_EQ(g.LastTextAt(40, 224), "Space Key   - DECIDE");
    EXPECT_EQ(g.session.library.selected, 0);
}

std::string Repeat(const std::string& text, int count) {
    std::string out;
    for (int n = 0; n < count; ++n) {
        out += text;
    }
    return out;
}

int CountColour(const Surface& image, int x1, int y1, int x2, int y2, Pixel colour) {
    int count = 0;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            count += image.At(x, y) == colour;
        }
    }
    return count;
}

int Characters(const std::string& utf8) {
    int count = 0;
    for (char c : utf8) {
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }
    return count;
}

// Every header text far wider than the window, in ASCII and in Japanese, and levels from the
// least to the most a 16-bit field holds: each stage is shown with its texts running to the
// window's right edge and cut there.
TEST(RunMusicSelect, OverLongTextsAndExtremeLevelsRunToTheEdgeAndAreCutThere) {
    const std::string ascii = Repeat("Night Train (Extended Club Mix) ", 40);
    const std::string japanese = Repeat("夜行列車（エクステンデッド・クラブ・ミックス）", 40);
    const struct {
        const char* what;
        std::string text;
        int level;
        bool starsToTheEdge;
    } cases[] = {
        {"ASCII, level 32767", ascii, 32767, true},
        {"Japanese, level 32767", japanese, 32767, true},
        {"ASCII, level 13", ascii, 13, true},
        {"Japanese, level -32768", japanese, -32768, false},
        {"empty texts, level 0", "", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SelectGame g(0);
        const std::string& t = c.text;
        g.WritePlain("s.sdt", t + "," + t + "," + t + "," + t + ",m.mid,,," + t + "," +
                                  std::to_string(c.level) + ",,,0,150,Z");
        ScanStageFolder(g.session);
        g.platform.ClearTexts();
        ASSERT_EQ(g.session.library.entries[0].header.stageName, t);
        g.DecideAfterTurn(1);
        RunMusicSelect(g.session);

        const Surface& window = g.platform.WindowImage();
        const bool texts = !t.empty();
        // The name (yellow, 16 points at y 80) and the artist (white at y 160) reach the edge.
        EXPECT_EQ(CountColour(window, 300, 80, 319, 100, Yellow) > 0, texts);
        EXPECT_EQ(CountColour(window, 300, 160, 319, 178, White) > 0, texts);
        EXPECT_EQ(CountColour(window, 300, 135, 319, 153, White) > 0, c.starsToTheEdge);
        // Only the characters that can reach the window are handed to the text renderer.
        for (const SimText& text : g.platform.Texts()) {
            EXPECT_LE(Characters(text.text), 320 - text.x) << text.text.substr(0, 40);
        }
        const std::string level = g.LastTextAt(30, 135);
        EXPECT_EQ(level.substr(0, 7), "LEVEL :");
        EXPECT_EQ(Characters(level), 7 + std::clamp(c.level, 0, 320 - 30 - 7));
        // The panel's frame and the help lines below it are drawn after the texts.
        EXPECT_EQ(window.At(20, 214), White);
        EXPECT_EQ(g.LastTextAt(40, 296), "Enter Key   - CHANGE FOLDER");
    }
}

// A folder may hold more stages than a 16-bit number counts: every one of them is reachable,
// the wrap joins the true last stage to the first, and the counter shows the last three digits.
TEST(RunMusicSelect, AFolderOfMoreStagesThanSixteenBitsCountWrapsAtItsTrueEnds) {
    constexpr std::size_t Stages = 70000;
    const struct {
        std::size_t from;
        int key;
        std::size_t to;
        const char* counter;  // after the step
    } cases[] = {
        {0, KeyX, Stages - 1, "000/000"}, {Stages - 1, KeyC, 0, "  1/000"},
        {32766, KeyC, 32767, "768/000"},  {32767, KeyC, 32768, "769/000"},
        {32768, KeyX, 32767, "768/000"},  {Stages - 2, KeyC, Stages - 1, "000/000"},
        {65535, KeyC, 65536, "537/000"},
    };
    for (const auto& c : cases) {
        SelectGame g(1);
        g.session.library.entries.resize(Stages, g.session.library.entries[0]);
        g.session.library.entries.back().header.stageName = "The last";
        g.session.library.selected = c.from;
        g.PressInTurn(1, c.key);
        g.DecideAfterTurn(2);
        RunMusicSelect(g.session);
        EXPECT_EQ(g.session.library.selected, c.to) << c.from;
        EXPECT_EQ(g.LastTextAt(225, 55), c.counter) << c.from;
        EXPECT_EQ(g.LastTextAt(30, 80), c.to == Stages - 1 ? "The last" : "Stage0") << c.from;
    }
}

// Records that answer the first look-up and fail every later one, as a file that breaks while
// the game runs.
class BreakingBook : public records::RecordBook {
  public:
    records::DbResult<records::NewRecord> Add(const records::PlayRecord&) override {
        return records::NewRecord::No;
    }
    records::DbResult<std::optional<records::BestReplay>> BestReplayOf(
        const std::string&, records::RecordedMode) override {
        return stage::Fail(records::DbError{11, "database disk image is malformed"});
    }
    records::DbResult<records::RecentMeasures> RecentMeasuresOf(const std::string&, int) override {
        return stage::Fail(records::DbError{11, "database disk image is malformed"});
    }
    records::DbResult<std::optional<records::BestOfStage>> BestOf(const std::string&,
                                                                  records::RecordedMode) override {
        if (++asked_ == 1) {
            return std::optional<records::BestOfStage>{};
        }
        return stage::Fail(records::DbError{11, "database disk image is malformed"});
    }

  private:
    int asked_ = 0;
};

// Enter that closes a box is still down when the game looks at its keys again: it must not go
// on to open the stage folder dialog. A later press of Enter still does.
TEST(RunMusicSelect, EnterThatClosedTheRecordsWarningOpensNoFolderDialog) {
    SelectGame g(3);
    g.session.records.book = std::make_unique<BreakingBook>();
    g.PressInTurn(1, KeyC);
    // Down before the next turn's look-up warns, held until well after the box.
    g.PressAfterTurn(1, Vk::Enter, 50, 300);
    g.PressInTurn(5, Vk::Enter);
    g.DecideAfterTurn(6);
    RunMusicSelect(g.session);

    ASSERT_EQ(g.MessageTexts().size(), 1u);
    EXPECT_EQ(g.MessageTexts()[0].rfind(RecordsWarning, 0), 0u) << g.MessageTexts()[0];
    EXPECT_EQ(g.turns, 6);
    EXPECT_EQ(g.platform.FolderDialogCount(), 1u) << "only the press after the box opens it";
}

TEST(RunMusicSelect, EnterThatClosedTheKeySettingWarningOpensNoFolderDialog) {
    SelectGame g(2);
    // "setting.dat" cannot be written where a folder of that name stands.
    std::filesystem::create_directory(g.folder.path / "setting.dat");
    g.PressInTurn(1, KeyB);
    // Space decides the key configuration; the box it brings is closed with Enter, held on.
    g.PressAfterTurn(1, Vk::Space, 300, 450);
    g.PressAfterTurn(1, Vk::Enter, 300, 800);
    g.DecideAfterTurn(3);
    RunMusicSelect(g.session);

    ASSERT_EQ(g.MessageTexts().size(), 1u);
    EXPECT_NE(g.MessageTexts()[0].find("setting.dat"), std::string::npos) << g.MessageTexts()[0];
    EXPECT_EQ(g.turns, 3);
    EXPECT_EQ(g.platform.FolderDialogCount(), 0u);
}

TEST(PositionText, RightAlignedInThreeCharacters) {
    struct Case {
        std::size_t number;
        const char* text;
    };
    const Case cases[] = {{0, "  0"},    {7, "  7"},     {42, " 42"},    {999, "999"},
                          {1000, "000"}, {12345, "345"}, {32768, "768"}, {SIZE_MAX, "615"}};
    for (const Case& c : cases) {
        EXPECT_EQ(RightAlign3(c.number), c.text) << c.number;
    }
}

}  // namespace
