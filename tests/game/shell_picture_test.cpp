/*
 * Checks the platform's two picture loaders against small fixture files, and what a loaded picture
 * does once it is drawn. LoadPngPicture returns an optional surface and stays silent on any
 * failure, while LoadPicture returns a PictureResult whose error text names the path that failed.
 * Each test builds its own ShellGame, so every test gets a fresh simulated platform and temporary
 * stage folder. The last test stores a loaded PNG as the game's background surface and copies a
 * rectangle larger than that picture onto the window image.
 */
#include <gtest/gtest.h>

#include "shell_fixture.h"

namespace {

// The trailing slash lets each test append a bare file name to the fixture folder.
const std::string Data = std::string(TOVAR_TEST_DATA) + "/shell/";

TEST(ShellPictures, PngTakesThePicturesSizeAndPixels) {
    ShellGame g;
    const std::optional<Surface> picture = g.platform.LoadPngPicture(Data + "pic.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 4);
    EXPECT_EQ(picture->height, 3);
    // The two corners pin the pixel order: (0,0) is the top-left and (3,2) the bottom-right pixel
    // of the 4 by 3 picture.
    EXPECT_EQ(picture->At(0, 0), MakeRgb(255, 0, 0));
    EXPECT_EQ(picture->At(3, 2), MakeRgb(0, 0, 255));
}

TEST(ShellPictures, PngTransparencyHasNoEffect) {
    ShellGame g;
    const std::optional<Surface> picture = g.platform.LoadPngPicture(Data + "alpha.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->At(0, 0), MakeRgb(10, 20, 30));
}

TEST(ShellPictures, AnyPngFailureGivesNothing) {
    ShellGame g;
    // The empty name makes the path the folder itself; bitmap_named.png is decoded by LoadPicture
    // below yet refused here, so a .png name alone is not enough for this loader.
    for (const char* name : {"missing.png", "truncated.png", "bitmap_named.png", "pic.gif", ""}) {
        EXPECT_FALSE(g.platform.LoadPngPicture(Data + name)) << name;
    }
    // A failing load raises no message box: the empty optional is the only signal the caller gets.
    EXPECT_TRUE(g.platform.MessageBoxes().empty());
}

TEST(ShellPictures, TheOtherLoaderReadsBitmapsGifsAndJpegs) {
    ShellGame g;
    for (const char* name : {"pic.bmp", "pic.gif", "bitmap_named.png"}) {
        const PictureResult result = g.platform.LoadPicture(Data + name);
        ASSERT_TRUE(result.picture) << name << ": " << result.error;
        EXPECT_EQ(result.picture->width, 4) << name;
        EXPECT_EQ(result.picture->At(0, 0), MakeRgb(255, 0, 0)) << name;
        EXPECT_EQ(result.picture->At(3, 2), MakeRgb(0, 0, 255)) << name;
    }
    const PictureResult jpeg = g.platform.LoadPicture(Data + "pic.jpg");
    ASSERT_TRUE(jpeg.picture) << jpeg.error;
    EXPECT_EQ(jpeg.picture->width, 8);
    // JPEG is lossy, so the green channel at (4,4) may be off by up to 3 from 128.
    EXPECT_NEAR(GreenOf(jpeg.picture->At(4, 4)), 128, 3);
}

TEST(ShellPictures, TheOtherLoaderSaysWhyItFailed) {
    ShellGame g;
    for (const char* name : {"missing.bmp", "truncated.png", "tone.mp3"}) {
        const PictureResult result = g.platform.LoadPicture(Data + name);
        EXPECT_FALSE(result.picture) << name;
        // Whatever the reason (a missing file, a truncated PNG or a sound file), the error text
        // must contain the full path that was asked for.
        EXPECT_NE(result.error.find(Data + name), std::string::npos) << result.error;
    }
}

TEST(ShellPictures, ALoadedBackgroundSmallerThanTheWindowCopiesAsBlackBeyondIt) {
    ShellGame g;
    g.game.surfaces.PicBG = *g.platform.LoadPngPicture(Data + "pic.png");
    FillBox(g.platform.WindowImage(), 0, 0, 319, 319, White);
    // The copy starts at source row 1, so window row 0 takes picture row 1 and window row 1 takes
    // row 2, the picture's last; source pixels past x 3 or y 2 come out black, and window rows
    // from 256 on stay white because the rectangle is 256 rows tall.
    BlitCopy(g.game.surfaces.PicBG, 0, 1, 320, 256, g.platform.WindowImage(), 0, 0);
    EXPECT_EQ(g.platform.WindowImage().At(0, 0), MakeRgb(255, 0, 0));
    EXPECT_EQ(g.platform.WindowImage().At(3, 1), MakeRgb(0, 0, 255));
    EXPECT_EQ(g.platform.WindowImage().At(4, 0), Black);
    EXPECT_EQ(g.platform.WindowImage().At(0, 2), Black);
    EXPECT_EQ(g.platform.WindowImage().At(0, 256), White);
}

}  // namespace
