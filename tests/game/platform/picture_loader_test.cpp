/*
 * Tests the platform's two picture loaders. LoadPngPicture returns an optional surface and fails
 * silently. LoadPicture returns a PictureResult that holds either a picture or an error naming the
 * file and the reason. The fixed pictures come from the test data folder. Other files are written
 * into the game's temporary folder, some of them only headers that claim a size. Each test builds
 * its own PlatformGame, so no state carries from one test to the next.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "game/platform/common/picture_loader.h"
#include "tests/game/picture_fixture.h"
#include "tests/game/platform_fixture.h"

namespace {

// Every fixed picture is named by appending to this prefix, the TOVAR_TEST_DATA folder plus
// "platform/".
const std::string Data = std::string(TOVAR_TEST_DATA) + "/platform/";

// A GIF whose first image has its own size, after a comment: the decoder allocates the image's
// size, not the screen's.
std::string GifWithImage(std::uint16_t screenWidth, std::uint16_t screenHeight,
                         std::uint16_t imageWidth, std::uint16_t imageHeight) {
    // GifHeaderClaiming leaves the packed field at zero, so there is no global colour table and
    // the image block can follow straight after the screen descriptor.
    std::string gif = GifHeaderClaiming(screenWidth, screenHeight);
    // Extension introducer 0x21 with the comment label 0xFE, one sub-block of 3 bytes holding
    // "abc", then the 0x00 terminator. The loader has to skip this block before it reaches the
    // image descriptor.
    gif += std::string(
        "\x21\xFE\x03"
        "abc"
        "\x00",
        7);  // a comment in one sub-block
    // Image descriptor 0x2C, with the image's left and top positions both 0.
    gif += std::string("\x2C\x00\x00\x00\x00", 5);
    picture_fixture::PutLittle(gif, imageWidth, 2);
    picture_fixture::PutLittle(gif, imageHeight, 2);
    // No local colour table, an LZW minimum code size of 2, one 2-byte data sub-block and its
    // terminator, then the trailer 0x3B.
    return gif + std::string("\x00\x02\x02\x44\x01\x00\x3B", 7);
}

TEST(PlatformPictures, PngTakesThePicturesSizeAndPixels) {
    PlatformGame g;
    const std::optional<Surface> picture = g.platform.LoadPngPicture(Data + "pic.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 4);
    EXPECT_EQ(picture->height, 3);
    // pic.png is 4 x 3, so At(3, 2) is its last column and last row.
    EXPECT_EQ(picture->At(0, 0), MakeRgb(255, 0, 0));
    EXPECT_EQ(picture->At(3, 2), MakeRgb(0, 0, 255));
}

TEST(PlatformPictures, PngTransparencyHasNoEffect) {
    PlatformGame g;
    const std::optional<Surface> picture = g.platform.LoadPngPicture(Data + "alpha.png");
    ASSERT_TRUE(picture);
    // Whatever alpha alpha.png holds, the pixel is expected back as its red, green and blue alone.
    EXPECT_EQ(picture->At(0, 0), MakeRgb(10, 20, 30));
}

TEST(PlatformPictures, AnyPngFailureGivesNothing) {
    PlatformGame g;
    // The empty name loads Data itself, a folder. The PNG loader also refuses pic.gif and
    // bitmap_named.png, though LoadPicture reads both.
    for (const char* name : {"missing.png", "truncated.png", "bitmap_named.png", "pic.gif", ""}) {
        EXPECT_FALSE(g.platform.LoadPngPicture(Data + name)) << name;
    }
    // No failure may show a message box.
    EXPECT_TRUE(g.platform.MessageBoxes().empty());
}

TEST(PlatformPictures, TheOtherLoaderReadsBitmapsGifsAndJpegs) {
    PlatformGame g;
    for (const char* name : {"pic.bmp", "pic.gif", "bitmap_named.png"}) {
        const PictureResult result = g.platform.LoadPicture(Data + name);
        ASSERT_TRUE(result.picture) << name << ": " << result.error;
        EXPECT_EQ(result.picture->width, 4) << name;
        EXPECT_EQ(result.picture->At(0, 0), MakeRgb(255, 0, 0)) << name;
        EXPECT_EQ(result.picture->At(3, 2), MakeRgb(0, 0, 255)) << name;
    }
    // JPEG is lossy, so its green is checked within 3 of 128 rather than exactly.
    const PictureResult jpeg = g.platform.LoadPicture(Data + "pic.jpg");
    ASSERT_TRUE(jpeg.picture) << jpeg.error;
    EXPECT_EQ(jpeg.picture->width, 8);
    EXPECT_NEAR(GreenOf(jpeg.picture->At(4, 4)), 128, 3);
}

TEST(PlatformPictures, TheOtherLoaderSaysWhyItFailed) {
    PlatformGame g;
    for (const char* name : {"missing.bmp", "truncated.png", "tone.mp3"}) {
        const PictureResult result = g.platform.LoadPicture(Data + name);
        EXPECT_FALSE(result.picture) << name;
        // Every error quotes the full path it was given.
        EXPECT_NE(result.error.find(Data + name), std::string::npos) << result.error;
    }
}

TEST(PlatformPictures, ALoadedBackgroundSmallerThanTheWindowCopiesAsBlackBeyondIt) {
    PlatformGame g;
    g.session.surfaces.background = *g.platform.LoadPngPicture(Data + "pic.png");
    FillBox(g.platform.WindowImage(), 0, 0, 319, 319, White);
    // The copy starts at source row 1, so window (0, 0) is picture (0, 1) and is red; window (3,
    // 1) is picture (3, 2), which is blue. Window (4, 0) and (0, 2) read from beyond the 4 x 3
    // picture and come out black. Window row 256 lies below the 256 copied rows, so it keeps its
    // white.
    BlitCopy(g.session.surfaces.background, 0, 1, 320, 256, g.platform.WindowImage(), 0, 0);
    EXPECT_EQ(g.platform.WindowImage().At(0, 0), MakeRgb(255, 0, 0));
    EXPECT_EQ(g.platform.WindowImage().At(3, 1), MakeRgb(0, 0, 255));
    EXPECT_EQ(g.platform.WindowImage().At(4, 0), Black);
    EXPECT_EQ(g.platform.WindowImage().At(0, 2), Black);
    EXPECT_EQ(g.platform.WindowImage().At(0, 256), White);
}

TEST(PlatformPictures, PicturesOfAnyShapeWithinTheLimitTakeTheirSize) {
    PlatformGame g;
    // Each shape goes past 320 in one side or is tiny, yet all stay far under the 16777216-pixel
    // limit.
    const struct { int width, height; } shapes[] = {{1, 1}, {2000, 1}, {1, 3000}, {321, 319}};
    for (const auto& shape : shapes) {
        const std::string path = g.folder.Text() + "shape.png";
        WriteFileBytes(path, PngOfColour(shape.width, shape.height, Cyan));
        // The same file goes through both loaders. The check on the last pixel proves the whole
        // size was decoded.
        for (const std::optional<Surface>& picture :
             {g.platform.LoadPngPicture(path), g.platform.LoadPicture(path).picture}) {
            ASSERT_TRUE(picture) << shape.width << " x " << shape.height;
            EXPECT_EQ(picture->width, shape.width);
            EXPECT_EQ(picture->height, shape.height);
            EXPECT_EQ(picture->At(shape.width - 1, shape.height - 1), Cyan);
        }
    }
}

// A folder or a named pipe under a picture's name is no picture: neither loader waits for a
// writer or tries to decode it, and the other loader names the file.
TEST(PlatformPictures, OnlyRegularFilesAreRead) {
    PlatformGame g;
    const std::string folder = g.folder.Text() + "folder.png";
    const std::string pipe = g.folder.Text() + "pipe.png";
    std::filesystem::create_directory(folder);
    // Opening a FIFO to read blocks until some writer opens it, so a loader that opened it would
    // hang this test.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // A folder, a pipe and a missing file all give the same opening words; only the reason that
    // follows differs.
    for (const std::string& path : {folder, pipe, g.folder.Text() + "gone.png"}) {
        EXPECT_FALSE(g.platform.LoadPngPicture(path)) << path;
        const PictureResult result = g.platform.LoadPicture(path);
        EXPECT_FALSE(result.picture) << path;
        EXPECT_NE(result.error.find("The picture " + path + " could not be read: "),
                  std::string::npos)
            << result.error;
    }
    EXPECT_NE(g.platform.LoadPicture(pipe).error.find("not a file that can be read"),
              std::string::npos);
    EXPECT_NE(g.platform.LoadPicture(g.folder.Text() + "gone.png").error.find("no such file"),
              std::string::npos);
    // A link to a picture is that picture.
    const std::string link = g.folder.Text() + "link.png";
    // The link points at the fixed 4 x 3 picture.
    std::filesystem::create_symlink(Data + "pic.png", link);
    EXPECT_TRUE(g.platform.LoadPngPicture(link));
    EXPECT_TRUE(g.platform.LoadPicture(link).picture);
}

// A small file can claim a picture of gigabytes. The size in its header refuses it before the
// decoder allocates anything; only the other loader says why.
TEST(PlatformPictures, PicturesClaimingMoreThanTheLimitAreRefusedBeforeDecoding) {
    PlatformGame g;
    // Each case gives a file name, the file's bytes, and the size the error must quote.
    const struct {
        const char* name;
        std::string bytes;
        const char* size;
    } cases[] = {
        {"just over.png", PngHeaderClaiming(4097, 4096), "4097 x 4096"},
        {"huge.png", PngHeaderClaiming(100000, 100000), "100000 x 100000"},
        {"widest.png", PngHeaderClaiming(0x7FFFFFFF, 0x7FFFFFFF), "2147483647 x 2147483647"},
        {"beyond the format.png", PngHeaderClaiming(0xFFFFFFFF, 0xFFFFFFFF),
         "4294967295 x 4294967295"},
        {"one row.png", PngHeaderClaiming(16777217, 1), "16777217 x 1"},
        {"huge.gif", GifWithImage(65535, 65535, 1, 1), "65535 x 65535"},
        {"huge image on a small screen.gif", GifWithImage(1, 1, 65535, 65535), "65535 x 65535"},
        {"wide screen, tall image.gif", GifWithImage(5000, 1, 1, 5000), "5000 x 5000"},
        {"huge.bmp", BmpHeaderClaiming(100000, 100000), "100000 x 100000"},
        {"top down.bmp", BmpHeaderClaiming(5000, -5000), "5000 x 5000"},
        {"lowest height.bmp", BmpHeaderClaiming(2, INT32_MIN), "2 x 2147483648"},
        {"huge.jpg", JpegHeaderClaiming(65535, 65535), "65535 x 65535"},
    };
    // Examples: 4097 x 4096 is 16781312, just over 4096 x 4096 = 16777216, and 16777217 x 1 is
    // over by one. The top-down BMP's -5000 is quoted as 5000. INT32_MIN is quoted as 2147483648,
    // which no 32-bit signed int holds. For GIFs the quoted size is the larger width and the
    // larger height of screen and image, so a 5000 x 1 screen with a 1 x 5000 image gives 5000 x
    // 5000.
    for (const auto& c : cases) {
        const std::string path = g.folder.Text() + c.name;
        WriteFileBytes(path, c.bytes);
        const PictureResult result = g.platform.LoadPicture(path);
        EXPECT_FALSE(result.picture) << c.name;
        EXPECT_NE(result.error.find(path), std::string::npos) << result.error;
        EXPECT_NE(result.error.find(std::string(c.size) + " pixels, more than the 16777216"),
                  std::string::npos)
            << result.error;
        // The PNG loader refuses these too, without a reason.
        EXPECT_FALSE(g.platform.LoadPngPicture(path)) << c.name;
    }
    // This pins the limit to 4096 x 4096, which the cases above are built around.
    EXPECT_EQ(MaxPicturePixels, 16777216);
    // At the limit the header passes, and the decoder finds the data missing.
    const std::string atLimit = g.folder.Text() + "at limit.png";
    // Exactly 4096 x 4096 passes the size check, so the failure must come from the missing pixel
    // data.
    WriteFileBytes(atLimit, PngHeaderClaiming(4096, 4096));
    const PictureResult result = g.platform.LoadPicture(atLimit);
    EXPECT_FALSE(result.picture);
    EXPECT_EQ(result.error.find("more than"), std::string::npos) << result.error;
}

// A picture whose size the header does not tell could claim any: it is not decoded at all. A
// 19-byte PPM claiming 20000 x 20000 cost 1.2 GB and 8 s in its decoder.
TEST(PlatformPictures, PicturesOfUntoldSizeAreNotDecoded) {
    // None of these headers give a size that can be checked, so each must fail with exactly the
    // reason listed.
    PlatformGame g;
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"bomb.ppm", "P6\n20000 20000\n255\n", "it is no PNG, GIF, BMP or JPEG picture"},
        {"screen only.gif", GifHeaderClaiming(4, 3), "its size cannot be read"},
        {"no frame.jpg", std::string("\xFF\xD8\xFF\xD9", 4), "its size cannot be read"},
    };
    for (const auto& c : cases) {
        const std::string path = g.folder.Text() + c.name;
        WriteFileBytes(path, c.bytes);
        EXPECT_EQ(g.platform.LoadPicture(path).error,
                  "The picture " + path + " could not be read: " + c.reason);
        EXPECT_FALSE(g.platform.LoadPngPicture(path)) << c.name;
    }
    // Within the limit a GIF's first image, not its screen, is what is decoded.
    const std::string small = g.folder.Text() + "small.gif";
    // The screen is exactly at the limit and the image is 2 x 2. Only the absence of a size
    // refusal is checked, not whether decoding succeeds.
    WriteFileBytes(small, GifWithImage(4096, 4096, 2, 2));
    const PictureResult result = g.platform.LoadPicture(small);
    EXPECT_EQ(result.error.find("more than"), std::string::npos) << result.error;
}

}  // namespace
