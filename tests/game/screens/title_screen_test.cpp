/*
 * Tests the title screen on the simulated platform. ShowTitle sets the caption, draws its texts
 * over the title picture and returns on a Space press. Shift runs the key configuration first and
 * then brings the title back as a second variant. Each test schedules its key presses on the
 * simulated clock before ShowTitle runs. Afterwards the helpers search the recorded texts by
 * content, position, style and the tick at which each text was drawn.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "game/platform/common/picture_loader.h"
#include "game/screens/title_screen.h"
#include "tests/game/library_fixture.h"

namespace {

// The last text drawn on the window with this content, if any.
std::optional<SimText> LastText(const SimPlatform& platform, const std::string& text) {
    std::optional<SimText> found;
    for (const SimText& t : platform.Texts()) {
        if (t.text == text && t.onWindow) {
            // Each later match overwrites the earlier one, so the result is the last matching text
            // in drawing order. Texts not drawn on the window are skipped.
            found = t;
        }
    }
    return found;
}

// Counts every recorded text with this content, on the window or not. Each fresh drawing of the
// page therefore adds one to the count.
int CountTexts(const SimPlatform& platform, const std::string& text) {
    int count = 0;
    for (const SimText& t : platform.Texts()) {
        count += t.text == text ? 1 : 0;
    }
    return count;
}

// Looks only at the last drawing of the text, and expects every title text at 12 points.
void ExpectText(const SimPlatform& platform, const std::string& text, int x, int y, Pixel colour,
                FontWeight weight) {
    const std::optional<SimText> t = LastText(platform, text);
    // A failed ASSERT returns from this helper, so the dereferences below never reach an empty
    // optional.
    ASSERT_TRUE(t.has_value()) << text;
    EXPECT_EQ(t->x, x) << text;
    EXPECT_EQ(t->y, y) << text;
    EXPECT_EQ(t->style.points, 12) << text;
    EXPECT_EQ(t->style.colour, colour) << text;
    EXPECT_EQ(t->style.weight, weight) << text;
}

// Copies the real title picture from the source data into the game folder, so ShowTitle has a
// picture to draw. A plain LibraryGame has none.
struct TitleGame : LibraryGame {
    TitleGame() {
        std::filesystem::copy_file(TOVAR_SOURCE_DATA "/titlebg.png", folder.path / "titlebg.png");
    }
};

TEST(ShowTitle, FirstVariantOverTheTitlePicture) {
    TitleGame g;
    const std::uint32_t start = g.platform.Now();
    // Space goes down 300 ms after now and up at 350 ms. If ShowTitle returned before start + 300,
    // it would have left without the key.
    g.platform.PressKey(Vk::Space, start + 300, start + 350);
    ShowTitle(g.session);
    EXPECT_GE(g.platform.Now(), start + 300) << "returns on Space only";
    EXPECT_EQ(g.platform.Caption(), "Tovarinth ORB Ver2.06");

    ExpectText(g.platform, "The Simple Music Game", 64, 10, Green, FontWeight::Bold);
    ExpectText(g.platform, "Version 2.06", 160, 190, Yellow, FontWeight::Bold);
    ExpectText(g.platform, "Push Space Key To Start Game", 35, 220, Cyan, FontWeight::Bold);
    ExpectText(g.platform, "Push Shift Key To Key Config", 35, 240, Cyan, FontWeight::Bold);
    ExpectText(g.platform, stage::CreditLine, 30, 280, White, FontWeight::Bold);
    // The second variant's heading must not appear on a first showing.
    EXPECT_EQ(CountTexts(g.platform, "The Near Music Game"), 0);

    // Rows 64 to 319 of the picture fill rows 0 to 255; the rest stays black.
    const std::optional<Surface> picture = DecodePngFile(g.folder.Text() + "titlebg.png");
    ASSERT_TRUE(picture.has_value());
    const Surface& window = g.platform.WindowImage();
    // Each sampled window pixel must equal the picture pixel 64 rows lower. For example, window
    // (5, 150) is compared with picture (5, 214). The samples cover both ends of rows 0 and 255.
    for (const auto& [x, y] : {std::pair{0, 0}, {319, 0}, {5, 150}, {300, 255}, {0, 255}}) {
        EXPECT_EQ(window.At(x, y), picture->At(x, y + 64)) << x << "," << y;
    }
    // Rows from 256 down are expected black, down to the corner (319, 319).
    for (const auto& [x, y] : {std::pair{0, 256}, {319, 319}, {10, 300}, {0, 319}}) {
        EXPECT_EQ(window.At(x, y), Black) << x << "," << y;
    }
}

TEST(ShowTitle, WithoutTitlePictureShowsTheTextsOnBlack) {
    LibraryGame g;
    // There is no title picture here, and Space is pressed 50 ms ahead so the screen can end.
    g.platform.PressKey(Vk::Space, g.platform.Now() + 50, g.platform.Now() + 80);
    ShowTitle(g.session);
    EXPECT_EQ(g.platform.WindowImage().At(0, 0), Black);
    EXPECT_EQ(g.platform.WindowImage().At(200, 120), Black);
    EXPECT_TRUE(LastText(g.platform, "Push Space Key To Start Game").has_value());
    // A missing title picture must not raise a message box.
    EXPECT_TRUE(g.platform.MessageBoxes().empty());
}

TEST(ShowTitle, SpaceHeldAtEntryShowsThePromptsOnlyAfterReleaseAndStartsOnTheNextPress) {
    TitleGame g;
    const std::uint32_t start = g.platform.Now();
    // Space is down from tick 0 until start + 200, so it is already held when ShowTitle begins.
    // The prompts must appear between the release and the second press. Only the press at start +
    // 400 may end the screen.
    g.platform.PressKey(Vk::Space, 0, start + 200);
    g.platform.PressKey(Vk::Space, start + 400, start + 450);
    ShowTitle(g.session);
    const std::optional<SimText> prompt = LastText(g.platform, "Push Space Key To Start Game");
    ASSERT_TRUE(prompt.has_value());
    EXPECT_GE(prompt->tick, start + 200);
    EXPECT_LT(prompt->tick, start + 400);
    EXPECT_GE(g.platform.Now(), start + 400);
    // The picture and the version text were visible while Space was still held.
    const std::optional<SimText> version = LastText(g.platform, "Version 2.06");
    ASSERT_TRUE(version.has_value());
    EXPECT_LT(version->tick, start + 200);
}

TEST(ShowTitle, KeyConfigurationBringsBackTheSecondVariantAndWaitsForANewSpace) {
    TitleGame g;
    const std::uint32_t start = g.platform.Now();
    // Shift is pressed and released before any Space, so the key configuration opens first.
    g.platform.PressKey(Vk::Shift, start + 100, start + 150);
    // Space decides the key configuration and is still held when the title comes back.
    g.platform.PressKey(Vk::Space, start + 600, start + 900);
    // A fresh press after the held Space was released at 900. Only this press may end the title.
    g.platform.PressKey(Vk::Space, start + 1200, start + 1250);
    ShowTitle(g.session);

    // The key configuration is expected to have saved exactly these bytes, with a CRLF line end,
    // into setting.dat in the game folder.
    EXPECT_EQ(ReadFileBytes(g.folder.path / "setting.dat"), "0,\"ZXCVB\"\r\n")
        << "the key configuration ran and saved";
    EXPECT_GE(g.platform.Now(), start + 1200) << "the deciding Space does not start the game";
    EXPECT_EQ(g.platform.Caption(), "Tovarinth ORB Ver2.06");
    ExpectText(g.platform, "The Near Music Game", 72, 20, Green, FontWeight::Bold);
    // The first variant's heading is drawn once, and the start prompt twice: once for each time
    // the title is shown.
    EXPECT_EQ(CountTexts(g.platform, "The Simple Music Game"), 1);
    EXPECT_EQ(CountTexts(g.platform, "Push Space Key To Start Game"), 2);
    const std::optional<SimText> prompt = LastText(g.platform, "Push Space Key To Start Game");
    ASSERT_TRUE(prompt.has_value());
    // The second prompt waits for the release of the deciding Space at start + 900.
    EXPECT_GE(prompt->tick, start + 900);
    // The page was drawn afresh: the picture is back where the key configuration drew.
    const std::optional<Surface> picture = DecodePngFile(g.folder.Text() + "titlebg.png");
    ASSERT_TRUE(picture.has_value());
    // Window (100, 125) is compared with picture (100, 189), following the same 64-row offset as
    // the first test.
    EXPECT_EQ(g.platform.WindowImage().At(100, 125), picture->At(100, 125 + 64));
}

}  // namespace
