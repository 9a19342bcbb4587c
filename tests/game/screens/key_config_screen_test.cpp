/*
 * Drives the key configuration screen on the simulated platform with scripted presses. Left and
 * Right step through the key types and wrap around, and a held arrow repeats. Space decides and
 * writes setting.dat. Entry waits until Space, Shift, Control and the lane keys are released. The
 * page draws its title, help lines, arrows and the current type's marks. A save that fails warns
 * but keeps the choice, and a window close unwinds with an exception.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "game/gfx/sprites.h"
#include "game/screens/key_config_screen.h"
#include "tests/game/platform_fixture.h"

namespace {

// A game at the key configuration screen, with the built-in sprites drawn.
struct KeyConfigScreen : PlatformGame {
    std::uint32_t t0 = 0;

    // keyType selects both the key string and the stored type; t0 is the clock after set-up, and
    // the presses are timed from it.
    explicit KeyConfigScreen(int keyType = 0) {
        DrawBuiltInSprites(platform, session.surfaces);
        session.keyConfig = {KeyStringOfType(keyType), static_cast<std::int16_t>(keyType)};
        t0 = platform.Now();
    }
    // setting.dat sits in the game folder as the type, a comma, the quoted key string and CRLF.
    std::string SettingsBytes() const { return ReadFileBytes(folder.path / "setting.dat"); }
};

// Stepping left from type 0 wraps round to type 2; the saved line follows the format above.
TEST(PlatformKeyConfigScreen, LeftFromTypeZeroGivesTheArrowSet) {
    KeyConfigScreen s(0);
    s.platform.PressKey(Vk::Left, s.t0, s.t0 + 50);
    s.platform.PressKey(Vk::Space, s.t0 + 300, s.t0 + 400);
    RunKeyConfig(s.session);
    EXPECT_EQ(s.session.keyConfig.keyType, 2);
    EXPECT_EQ(s.session.keyConfig.keyString, " %&('");
    EXPECT_EQ(s.SettingsBytes(), "2,\" %&('\"\r\n");
}

TEST(PlatformKeyConfigScreen, RightFromTheArrowSetGivesTypeZero) {
    KeyConfigScreen s(2);
    // Right is a lane key of the arrow set: press it after the entry waits.
    s.platform.PressKey(Vk::Right, s.t0 + 50, s.t0 + 150);
    s.platform.PressKey(Vk::Space, s.t0 + 400, s.t0 + 500);
    RunKeyConfig(s.session);
    EXPECT_EQ(s.session.keyConfig.keyType, 0);
    EXPECT_EQ(s.session.keyConfig.keyString, "ZXCVB");
    EXPECT_EQ(s.SettingsBytes(), "0,\"ZXCVB\"\r\n");
}

TEST(PlatformKeyConfigScreen, BothArrowsOrNoneLeaveTheType) {
    KeyConfigScreen s(1);
    // Both arrows held together from t0 to t0 + 350 step neither way.
    s.platform.PressKey(Vk::Left, s.t0, s.t0 + 350);
    s.platform.PressKey(Vk::Right, s.t0, s.t0 + 350);
    s.platform.PressKey(Vk::Space, s.t0 + 600, s.t0 + 700);
    RunKeyConfig(s.session);
    EXPECT_EQ(s.session.keyConfig.keyType, 1);
    EXPECT_EQ(s.SettingsBytes(), "1,\"CVBNM\"\r\n") << "Space saves also when nothing changed";
}

TEST(PlatformKeyConfigScreen, AHeldArrowStepsTenTimesASecond) {
    KeyConfigScreen s(0);
    // Held for 1000 ms, the arrow steps ten times: from type 0 that ends on 10 mod 3 = 1.
    s.platform.PressKey(Vk::Right, s.t0, s.t0 + 1000);
    s.platform.PressKey(Vk::Space, s.t0 + 1200, s.t0 + 1300);
    RunKeyConfig(s.session);
    EXPECT_EQ(s.session.keyConfig.keyType, 10 % 3);
}

TEST(PlatformKeyConfigScreen, ASpaceHeldOnEntryIsWaitedOut) {
    KeyConfigScreen s(0);
    // Space held from entry until t0 + 500 does not decide. Left at 550 steps 0 to 2, and only
    // Space at 900 decides.
    s.platform.PressKey(Vk::Space, s.t0, s.t0 + 500);
    s.platform.PressKey(Vk::Left, s.t0 + 550, s.t0 + 650);
    s.platform.PressKey(Vk::Space, s.t0 + 900, s.t0 + 1000);
    RunKeyConfig(s.session);
    EXPECT_GE(s.platform.Now(), s.t0 + 900) << "decided only on the second press";
    EXPECT_EQ(s.session.keyConfig.keyType, 2);
    ASSERT_FALSE(WindowTexts(s.platform).empty());
    EXPECT_GE(WindowTexts(s.platform).front().tick, s.t0 + 500) << "the page waits for the release";
}

TEST(PlatformKeyConfigScreen, EntryWaitsForShiftControlAndTheLaneKeys) {
    // Each key is held until t0 + 300, so the Space at 100 to 200 comes while entry is still
    // waiting and is ignored; the decision comes only at 500.
    for (int key : {Vk::Shift, Vk::Control, int{'Z'}, int{'B'}}) {
        KeyConfigScreen s(0);
        s.platform.PressKey(key, s.t0, s.t0 + 300);
        s.platform.PressKey(Vk::Space, s.t0 + 100, s.t0 + 200);  // while still waiting
        s.platform.PressKey(Vk::Space, s.t0 + 500, s.t0 + 600);
        RunKeyConfig(s.session);
        EXPECT_GE(s.platform.Now(), s.t0 + 500) << key;
    }
}

TEST(PlatformKeyConfigScreen, PageShowsTitleHelpArrowsAndTheMarksOfTheCurrentType) {
    KeyConfigScreen s(1);
    s.platform.PressKey(Vk::Space, s.t0 + 250, s.t0 + 400);
    RunKeyConfig(s.session);
    const Surface& shown = s.platform.Frames().back().image;
    // The marks of cells 1 to 5 between the arrows: each ring's left edge at row 15.
    for (int lane = 0; lane < 5; ++lane) {
        EXPECT_EQ(shown.At(80 + 32 * lane, 112 + 15), Green) << lane;
        EXPECT_EQ(shown.At(80 + 32 * lane + 1, 112), Black) << lane;
    }
    // The 160 by 32 strip at (80, 112) must match, pixel for pixel, sheet 1's region from x 32
    // masked onto black.
    Surface marks(160, 32);
    BlitCopy(shown, 80, 112, 160, 32, marks, 0, 0);
    Surface expected(160, 32, Black);
    BlitSprite(s.session.surfaces.builtInSheets[1], s.session.surfaces.builtInMasks[1], 32, 0, 160,
               32, expected, 0, 0);
    EXPECT_EQ(marks, expected);

    struct Line {
        int x, y, points;
        Pixel colour;
        const char* text;
    };
    const Line lines[] = {
        {70, 20, 18, Cyan, "KEY CONFIG MODE"},
        {40, 236, 12, White, "Left&Right   - SELECT KEYTYPE"},
        {40, 254, 12, White, "Space  Key   - DECIDE"},
        {40, 272, 12, White, "G      Key   - CONTROLLER"},
        {56, 120, 12, White, "←"},
        {248, 120, 12, White, "→"},
    };
    // The texts must match this list in draw order and in number, so an extra or moved line fails.
    const std::vector<SimText> texts = WindowTexts(s.platform);
    ASSERT_EQ(texts.size(), std::size(lines));
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        const SimText& t = texts[i];
        EXPECT_EQ(t.text, lines[i].text);
        EXPECT_EQ(t.x, lines[i].x) << t.text;
        EXPECT_EQ(t.y, lines[i].y) << t.text;
        EXPECT_EQ(t.style.points, lines[i].points) << t.text;
        EXPECT_EQ(t.style.colour, lines[i].colour) << t.text;
        EXPECT_EQ(t.style.weight, FontWeight::Normal) << t.text;
    }
    // The glyphs are on the shown image, in their colours, where the pen put them.
    int cyan = 0;
    // The box spans 26 rows and 15 × 12 columns from the title's origin; more than 100 cyan pixels
    // shows its glyphs were drawn.
    for (int y = 20; y < 20 + 26; ++y) {
        for (int x = 70; x < 70 + 15 * 12; ++x) {
            cyan += shown.At(x, y) == Cyan;
        }
    }
    EXPECT_GT(cyan, 100);
}

// A folder at setting.dat's path makes the write fail. One warning box names that path, and Right
// has still moved the type from 0 to 1.
TEST(PlatformKeyConfigScreen, ASaveThatCannotWriteWarnsAndTheGameGoesOn) {
    KeyConfigScreen s(0);
    std::filesystem::create_directories(s.folder.path / "setting.dat" / "inside");
    s.platform.PressKey(Vk::Right, s.t0, s.t0 + 50);
    s.platform.PressKey(Vk::Space, s.t0 + 300, s.t0 + 400);
    RunKeyConfig(s.session);
    ASSERT_EQ(s.platform.MessageBoxes().size(), 1u);
    const SimMessageBox& box = s.platform.MessageBoxes()[0];
    EXPECT_EQ(box.caption, "Tovarinth ORB");
    EXPECT_EQ(box.icon, MessageIcon::Warning);
    EXPECT_NE(box.text.find(s.folder.Text() + "setting.dat"), std::string::npos) << box.text;
    EXPECT_EQ(s.session.keyConfig.keyType, 1) << "the chosen keys hold for this run";
    EXPECT_EQ(s.session.keyConfig.keyString, "CVBNM");
}

// A close request at t0 + 250 throws WindowClosed out of RunKeyConfig before any decision, so no
// setting.dat is written.
TEST(PlatformKeyConfigScreen, ClosingTheWindowUnwinds) {
    KeyConfigScreen s(0);
    s.platform.RequestCloseAt(s.t0 + 250);
    EXPECT_THROW(RunKeyConfig(s.session), WindowClosed);
    EXPECT_FALSE(std::filesystem::exists(s.folder.path / "setting.dat"));
}

}  // namespace
