// The glyphs of the text renderer at the sizes the screens use: letters keep their strokes apart
// in both weights, and bold text keeps the cells and the baseline of the regular face.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/platform/common/text_renderer.h"

namespace {

constexpr int ScreenSizes[] = {12, 14, 16, 18, 20};
constexpr FontWeight Weights[] = {FontWeight::Normal, FontWeight::Bold};
constexpr Pixel Ink = Yellow;
constexpr Pixel Paper = MakeRgb(10, 20, 30);
// Far enough from the top that glyph rows above the pen (accents, a bold cut's taller ascent)
// still land on the surface.
constexpr int PenX = 20;
constexpr int PenY = 30;

std::string Describe(int points, FontWeight weight) {
    return std::to_string(points) + (weight == FontWeight::Bold ? " pt bold" : " pt regular");
}

class TextGlyphs : public testing::Test {
  protected:
    void SetUp() override {
        auto opened = TextRenderer::Open();
        ASSERT_TRUE(opened.ok()) << opened.error();
        renderer_ = std::move(opened.value());
    }

    static TextStyle Style(int points, FontWeight weight) {
        return TextStyle{points, weight, Ink, TextFace::Gothic};
    }

    Surface Drawn(const std::string& text, int points, FontWeight weight, int x = PenX) {
        Surface s(400, 80, Paper);
        renderer_->DrawText(s, x, PenY, Style(points, weight), text);
        return s;
    }

    int Cell(int points, FontWeight weight) {
        return renderer_->Measure(Style(points, weight), "M");
    }

    std::unique_ptr<TextRenderer> renderer_;
};

// How many separate stretches of ink one row (or column) of the surface holds, at most.
int MostRuns(const Surface& s, bool alongRows) {
    const int lines = alongRows ? s.height : s.width;
    const int length = alongRows ? s.width : s.height;
    int most = 0;
    for (int line = 0; line < lines; ++line) {
        int runs = 0;
        bool inside = false;
        for (int i = 0; i < length; ++i) {
            const bool ink = (alongRows ? s.At(i, line) : s.At(line, i)) == Ink;
            runs += ink && !inside;
            inside = ink;
        }
        most = std::max(most, runs);
    }
    return most;
}

struct InkBox {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    bool Empty() const { return right < 0; }
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

// Where the ink lies, from column from on up to column to (excluded).
InkBox InkWithin(const Surface& s, int from = 0, int to = 1 << 20) {
    InkBox box;
    for (int y = 0; y < s.height; ++y) {
        for (int x = std::max(from, 0); x < std::min(to, s.width); ++x) {
            if (s.At(x, y) == Ink) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        }
    }
    return box;
}

bool ColumnHasInk(const Surface& s, int x) {
    for (int y = 0; y < s.height; ++y) {
        if (s.At(x, y) == Ink) {
            return true;
        }
    }
    return false;
}

// Letters whose strokes lie one or two pixels apart at these sizes: thickening the regular
// glyphs fills the gaps ("CO▮BO:"), so the strokes are counted across the letter.
TEST_F(TextGlyphs, LettersKeepTheirStrokesApartAtEverySizeAndWeight) {
    struct Case {
        const char* letter;
        bool alongRows;  // the strokes lie side by side (rows) or one above the other (columns)
        int strokes;
    };
    const Case cases[] = {
        {"M", true, 3},  {"W", true, 3},  {"m", true, 3},  {"w", true, 3},
        {"E", false, 3}, {"B", false, 3}, {"S", false, 3}, {"e", false, 3},
    };
    for (const int points : ScreenSizes) {
        for (const FontWeight weight : Weights) {
            for (const Case& c : cases) {
                EXPECT_GE(MostRuns(Drawn(c.letter, points, weight), c.alongRows), c.strokes)
                    << "\"" << c.letter << "\" at " << Describe(points, weight);
            }
        }
    }
}

// "Version 2.06" must not read "2_06": the dot is a dot, with clear columns on both sides.
TEST_F(TextGlyphs, TheDotOfAVersionNumberStaysADot) {
    for (const int points : ScreenSizes) {
        for (const FontWeight weight : Weights) {
            const int cell = Cell(points, weight);
            const Surface s = Drawn("2.06", points, weight);
            const InkBox dot = InkWithin(s, PenX + cell, PenX + 2 * cell);
            ASSERT_FALSE(dot.Empty()) << Describe(points, weight);
            EXPECT_LE(dot.Width(), dot.Height() + 1) << Describe(points, weight);
            EXPECT_FALSE(ColumnHasInk(s, dot.left - 1)) << Describe(points, weight);
            EXPECT_FALSE(ColumnHasInk(s, dot.right + 1)) << Describe(points, weight);
            // It sits on the baseline, with the digits, not below them.
            const InkBox two = InkWithin(s, PenX, PenX + cell);
            EXPECT_LE(dot.bottom, two.bottom + 1) << Describe(points, weight);
            EXPECT_GT(dot.top, (two.top + two.bottom) / 2) << Describe(points, weight);
        }
    }
}

// Screen labels line up by counting cells, so bold text advances exactly as regular text does:
// one cell for a single-byte character and two for any other, whatever the bold face's own
// widths.
TEST_F(TextGlyphs, BoldTextAdvancesByTheCellsOfTheRegularFace) {
    for (const int points : ScreenSizes) {
        const int cell = Cell(points, FontWeight::Normal);
        ASSERT_GT(cell, points / 2) << points;  // 12 points are 16 pixels, a cell half that
        const TextStyle bold = Style(points, FontWeight::Bold);
        EXPECT_EQ(renderer_->Measure(bold, "SCORE:0"), 7 * cell) << points;
        EXPECT_EQ(renderer_->Measure(bold, "はじまりの朝"), 12 * cell) << points;
        EXPECT_EQ(renderer_->Measure(bold, "ｱｲｳ"), 3 * cell) << points;
        // The pixels agree with the measure: what follows blanks or wide characters is the
        // same glyph moved by whole cells.
        const Surface alone = Drawn("M", points, FontWeight::Bold, PenX + 3 * cell);
        EXPECT_EQ(Drawn("   M", points, FontWeight::Bold), alone) << points;
        EXPECT_EQ(Drawn("\u3000 M", points, FontWeight::Bold), alone) << points;
    }
}

// No bold glyph reaches into the neighbouring cell, where its strokes would run into the next
// letter's.
TEST_F(TextGlyphs, BoldGlyphsStayInsideTheirCells) {
    std::vector<std::string> texts;
    for (char c = '!'; c <= '~'; ++c) {
        texts.emplace_back(1, c);
    }
    for (const char* wide : {"朝", "嵐", "駆", "ジ", "ャ", "ン", "ル", "Ｗ", "Ｍ", "★"}) {
        texts.emplace_back(wide);
    }
    for (const int points : ScreenSizes) {
        const TextStyle bold = Style(points, FontWeight::Bold);
        for (const std::string& text : texts) {
            const int advance = renderer_->Measure(bold, text);
            const InkBox ink = InkWithin(Drawn(text, points, FontWeight::Bold));
            ASSERT_FALSE(ink.Empty()) << "\"" << text << "\" at " << points;
            EXPECT_GE(ink.left, PenX) << "\"" << text << "\" at " << points;
            EXPECT_LT(ink.right, PenX + advance) << "\"" << text << "\" at " << points;
        }
    }
}

// Bold and regular words in one line stand on one baseline, with the pen at their top left.
TEST_F(TextGlyphs, BoldStandsOnTheBaselineOfTheRegularFace) {
    for (const int points : ScreenSizes) {
        const InkBox regular = InkWithin(Drawn("HEM", points, FontWeight::Normal));
        const InkBox bold = InkWithin(Drawn("HEM", points, FontWeight::Bold));
        EXPECT_NEAR(bold.bottom, regular.bottom, 1) << points;
        EXPECT_NEAR(bold.top, regular.top, 2) << points;
        EXPECT_GE(bold.top, PenY) << points;
        EXPECT_LT(bold.bottom, PenY + points * 4 / 3) << points;  // one line at 96 dpi
    }
}

// Bold is heavier than regular in every letter, not only thicker in total.
TEST_F(TextGlyphs, BoldStrokesAreHeavier) {
    const auto inkCount = [](const Surface& s) {
        return std::count(s.pixels.begin(), s.pixels.end(), Ink);
    };
    for (const int points : ScreenSizes) {
        for (const char* letter : {"C", "O", "M", "B", "P", "W", "e", "2"}) {
            EXPECT_GT(inkCount(Drawn(letter, points, FontWeight::Bold)),
                      inkCount(Drawn(letter, points, FontWeight::Normal)))
                << "\"" << letter << "\" at " << points;
        }
    }
}

}  // namespace
