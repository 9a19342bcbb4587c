/*
 * Tests how the simulated platform draws text. Glyph pixels take only the text colour and start at
 * the pen; double-byte characters take two cells; size and weight change the glyphs; pen and style
 * stay set between prints; text is cut at the window's right edge; and the caption is limited in
 * length. The helpers find where a colour's pixels lie, cut off a surface's left columns, and
 * print onto a fresh surface filled with a known backdrop, so whole images can be compared for
 * equality. Each test builds its own PlatformGame, so no pen or style carries over from one test
 * to the next.
 */
#include <gtest/gtest.h>

#include "game/screens/canvas.h"
#include "game/screens/caption.h"
#include "tests/game/platform_fixture.h"

namespace {

// No text in these tests is drawn in this colour, so a pixel that is neither backdrop nor text
// colour shows drawing outside the glyphs.
const Pixel Backdrop = MakeRgb(10, 20, 30);

struct Box {
    // The starting bounds lie outside any real coordinate, so the first matching pixel sets all
    // four; with no match, count stays 0, left and top stay 1 << 20, and right and bottom stay -1.
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    int count = 0;
};

// Where pixels of a colour lie.
Box PixelsOf(const Surface& s, Pixel colour) {
    Box box;
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            if (s.At(x, y) == colour) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
                ++box.count;
            }
        }
    }
    return box;
}

// The part of a surface from column x on.
Surface RightOf(const Surface& s, int x) {
    // x must lie between 0 and s.width, and the result is s.width - x columns wide.
    Surface out(s.width - x, s.height);
    BlitCopy(s, x, 0, out.width, out.height, out, 0, 0);
    return out;
}

Surface Printed(SimPlatform& platform, const std::string& text, int points = 12,
                FontWeight weight = FontWeight::Normal) {
    // Printed with equal arguments gives equal surfaces, so tests can compare two prints whole;
    // the pen sits at (4, 2).
    Surface s(320, 40, Backdrop);
    platform.DrawText(s, 4, 2, TextStyle{points, weight, Yellow, TextFace::Gothic}, text);
    return s;
}

TEST(PlatformText, GlyphsOnlyInTheTextColourWithTheTopLeftAtThePen) {
    PlatformGame g;
    FillBox(g.session, 0, 0, 319, 319, Backdrop);
    SetTextSize(g.session, 12);
    SetTextColour(g.session, Cyan);
    MoveTextPen(g.session, 40, 236);
    PrintText(g.session, "Left&Right   - SELECT KEYTYPE");
    const Surface& image = WindowImage(g.session);
    const Box text = PixelsOf(image, Cyan);
    // The sum equals all 320 × 320 pixels only if no third colour appears, such as an edge blended
    // between glyph and backdrop.
    EXPECT_EQ(text.count + PixelsOf(image, Backdrop).count, 320 * 320)
        << "every pixel is either a glyph pixel or the untouched background";
    EXPECT_GE(text.left, 40);
    EXPECT_LE(text.left, 42);
    EXPECT_GE(text.top, 236);
    EXPECT_LE(text.top, 240);
    EXPECT_LE(text.bottom, 236 + 16);  // 12 points are 16 pixels
    // 29 characters of 8 pixels each.
    EXPECT_GE(text.right, 40 + 28 * 8);
    EXPECT_LT(text.right, 40 + 29 * 8);
}

TEST(PlatformText, DoubleByteCharactersAdvanceTwoCells) {
    PlatformGame g;
    // Two single-byte blanks take the room of one double-byte blank; half-width kana are single.
    EXPECT_EQ(Printed(g.platform, "  B"), Printed(g.platform, "\u3000B"));
    // From column 12 on (the pen at 4 plus one 8-pixel cell), only B is left, so the images match
    // if the kana takes one cell like the space.
    EXPECT_EQ(RightOf(Printed(g.platform, " B"), 12), RightOf(Printed(g.platform, "\uFF71B"), 12));
    EXPECT_NE(Printed(g.platform, " B"), Printed(g.platform, "  B"));
    // Help lines made of five-character key names line up their dashes.
    const Box a = PixelsOf(Printed(g.platform, "Space Key   -"), Yellow);
    const Box b = PixelsOf(Printed(g.platform, " [Z]  Key   -"), Yellow);
    // "Space" and " [Z] " are both five single-byte characters, so the dashes end at the same
    // column.
    EXPECT_EQ(a.right, b.right);
}

TEST(PlatformText, JapaneseTextDrawsRealGlyphs) {
    PlatformGame g;
    const Box kana = PixelsOf(Printed(g.platform, "ステージ"), Yellow);
    EXPECT_GT(kana.count, 40);
    // Four double-byte glyphs of 16-pixel cells from x = 4 end after the third cell, 52, and by
    // the fourth cell's end, 68.
    EXPECT_LE(kana.right, 4 + 4 * 16);
    EXPECT_GT(kana.right, 4 + 3 * 16);
}

TEST(PlatformText, DrawnTwiceShowsOnlyTheLaterColourOnGlyphPixels) {
    PlatformGame g;
    FillBox(g.session, 0, 0, 319, 319, Backdrop);
    SetTextSize(g.session, 14);
    MoveTextPen(g.session, 30, 55);
    SetTextColour(g.session, Green);
    PrintText(g.session, "[Genre]");
    const int greenPixels = PixelsOf(WindowImage(g.session), Green).count;
    SetTextColour(g.session, White);
    MoveTextPen(g.session, 30, 55);
    PrintText(g.session, "[Genre]");
    EXPECT_EQ(PixelsOf(WindowImage(g.session), Green).count, 0);
    // The white count equals the earlier green count only because both prints cover the same glyph
    // pixels and leave the rest alone.
    EXPECT_EQ(PixelsOf(WindowImage(g.session), White).count, greenPixels);
}

TEST(PlatformText, SizeAndWeightChangeTheGlyphs) {
    PlatformGame g;
    const Box small = PixelsOf(Printed(g.platform, "MUSIC", 12), Yellow);
    const Box large = PixelsOf(Printed(g.platform, "MUSIC", 18), Yellow);
    const Box bold = PixelsOf(Printed(g.platform, "MUSIC", 12, FontWeight::Bold), Yellow);
    EXPECT_GT(large.bottom - large.top, small.bottom - small.top);
    EXPECT_GT(large.right - large.left, small.right - small.left);
    EXPECT_GT(bold.count, small.count);
}

TEST(PlatformText, ThePenAndStyleStayUntilSetAgain) {
    PlatformGame g;
    SetTextSize(g.session, 16);
    SetTextWeight(g.session, FontWeight::Bold);
    SetTextColour(g.session, Yellow);
    MoveTextPen(g.session, 30, 80);
    PrintText(g.session, "A");
    // With no MoveTextPen between them, B is recorded at the same pen point as A: printing does
    // not move the pen.
    PrintText(g.session, "B");
    ASSERT_EQ(g.platform.Texts().size(), 2u);
    const SimText& second = g.platform.Texts()[1];
    EXPECT_EQ(second.x, 30);
    EXPECT_EQ(second.y, 80);
    EXPECT_EQ(second.style.points, 16);
    EXPECT_EQ(second.style.weight, FontWeight::Bold);
    EXPECT_EQ(second.style.colour, Yellow);
    EXPECT_TRUE(second.onWindow);
}

std::string Repeat(const std::string& text, int count) {
    std::string out;
    for (int n = 0; n < count; ++n) {
        out += text;
    }
    return out;
}

// PrintText cuts a text at the window's right edge before drawing it: what the window shows is
// exactly what drawing the whole text shows, and no more than a window's width of characters
// is drawn, however long the text.
TEST(PlatformText, ATextPastTheRightEdgeShowsExactlyWhatTheWholeTextWould) {
    const struct {
        const char* what;
        int x;
        std::string text;
    } cases[] = {
        {"ASCII", 30, Repeat("Night Train (Extended Club Mix) ", 3000)},
        {"Japanese", 30, Repeat("夜行列車（エクステンデッド・クラブ・ミックス）", 3000)},
        {"mixed widths from the left edge", 0, Repeat("ｱ夜a", 400)},
        {"malformed bytes", 10, Repeat("a\xE3\x81\x82\xE3\x81\x80\x80\xFF\xE3", 200)},
        {"pen left of the window", -300, Repeat("LEVEL :★", 200)},
        {"pen at the last column", 319, Repeat("W", 50)},
        {"pen beyond the right edge", 400, Repeat("W", 50)},
        {"empty", 30, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlatformGame g;
        FillBox(g.session, 0, 0, 319, 319, Backdrop);
        SetTextSize(g.session, 16);
        SetTextWeight(g.session, FontWeight::Bold);
        SetTextColour(g.session, Yellow);
        MoveTextPen(g.session, c.x, 80);
        PrintText(g.session, c.text);
        Surface whole(320, 320, Backdrop);
        // The reference draws the whole text straight onto the surface, without PrintText's
        // cutting, so any difference shows the cut changed the image.
        g.platform.DrawText(whole, c.x, 80, g.session.textPen.style, c.text);
        EXPECT_EQ(WindowImage(g.session), whole);

        const std::string& drawn = g.platform.Texts().front().text;
        EXPECT_EQ(c.text.compare(0, drawn.size(), drawn), 0) << "the start of the text";
        int characters = 0;
        for (char byte : drawn) {
            // A byte not of the form 10xxxxxx starts a UTF-8 character. The bound is one character
            // per visible column: 320 - 30 = 290 for most cases, 0 for a pen at 400.
            characters += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
        }
        EXPECT_LE(characters, std::max(0, 320 - c.x));
    }
}

TEST(PlatformText, TheCaptionKeepsItsFirst1024Characters) {
    const std::string japanese = Repeat("夜", 5000);
    const struct {
        const char* what;
        std::string caption;
        std::string expected;
    } cases[] = {
        {"short", "Tovarinth ORB Ver2.06", "Tovarinth ORB Ver2.06"},
        {"empty", "", ""},
        {"exactly 1024", Repeat("a", 1024), Repeat("a", 1024)},
        {"1025", Repeat("a", 1025), Repeat("a", 1024)},
        {"Japanese", japanese, japanese.substr(0, 1024 * 3)},
        {"a character split at the end", Repeat("a", 1023) + "\xE5\xA4",
         Repeat("a", 1023) + "\xE5\xA4"},
    };
    // A 夜 is three UTF-8 bytes, so 1024 of them are 3072 bytes; an unfinished sequence after 1023
    // characters is kept as it stands.
    EXPECT_EQ(MaxCaptionCharacters, 1024u);
    for (const auto& c : cases) {
        PlatformGame g;
        SetCaption(g.session, c.caption);
        EXPECT_EQ(g.platform.Caption(), c.expected) << c.what;
    }
}

}  // namespace
