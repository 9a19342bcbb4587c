// Frames saved as PNG files read back pixel for pixel through the picture loader.
#include <gtest/gtest.h>

#include <string>

#include "game/platform/common/picture_loader.h"
#include "game/platform/common/picture_saver.h"
#include "tests/common/temp_folder.h"

namespace {

// Every value of every channel, in changing combinations, so that a swapped, shifted or
// rounded channel shows.
Surface Pattern(int width, int height) {
    Surface image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.At(x, y) = MakeRgb(x + y, 3 * x + 7 * y, (x * 5) ^ (y * 11));
        }
    }
    return image;
}

TEST(SavePngFile, ReadsBackWithTheSamePixels) {
    const TempFolder temp;
    ASSERT_FALSE(temp.path.empty());
    struct Case {
        int width;
        int height;
    };
    for (const Case c : {Case{320, 320}, Case{1, 1}, Case{700, 1}, Case{1, 300}, Case{257, 3}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const Surface image = Pattern(c.width, c.height);
        const std::string file = temp.File("frame.png");
        const auto saved = SavePngFile(image, file);
        ASSERT_TRUE(saved.ok()) << saved.error();
        const std::optional<Surface> read = DecodePngFile(file);
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, image);
    }
}

TEST(SavePngFile, WritesRedGreenAndBlueWithoutAlpha) {
    const TempFolder temp;
    ASSERT_FALSE(temp.path.empty());
    ASSERT_TRUE(SavePngFile(Pattern(4, 4), temp.File("frame.png")).ok());
    const std::string bytes = ReadFileBytes(temp.path / "frame.png");
    // The header chunk follows the 8-byte signature, its length and its type: width, height,
    // then the bit depth and the colour type (2: RGB; 6 would carry an alpha that a viewer
    // takes for fully transparent, as the top byte of our pixels is 0).
    ASSERT_GT(bytes.size(), 26u);
    EXPECT_EQ(bytes.substr(12, 4), "IHDR");
    EXPECT_EQ(bytes[24], 8);
    EXPECT_EQ(bytes[25], 2);
}

TEST(SavePngFile, SaysWhyTheFileCannotBeWritten) {
    const TempFolder temp;
    ASSERT_FALSE(temp.path.empty());
    Surface shortOfPixels(4, 4);
    shortOfPixels.pixels.resize(15);
    Surface negative;
    negative.width = -3;
    negative.height = 2;
    struct Case {
        const char* what;
        Surface image;
        std::string file;
    };
    const Case cases[] = {
        {"no folder", Pattern(8, 8), temp.File("missing/frame.png")},
        {"a folder's name", Pattern(8, 8), temp.path.string()},
        {"an empty image", Surface(), temp.File("empty.png")},
        {"a negative width", negative, temp.File("negative.png")},
        {"too few pixels", shortOfPixels, temp.File("short.png")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto saved = SavePngFile(c.image, c.file);
        ASSERT_FALSE(saved.ok());
        EXPECT_NE(saved.error().find(c.file), std::string::npos) << saved.error();
    }
    EXPECT_FALSE(std::filesystem::exists(temp.path / "empty.png"));
    EXPECT_FALSE(std::filesystem::exists(temp.path / "short.png"));
}

}  // namespace
