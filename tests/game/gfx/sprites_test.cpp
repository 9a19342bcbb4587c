/*
 * Tests the chip sheets that DrawBuiltInSprites draws for key types 0 to 2, each a one-row strip
 * of cells with a matching mask: a note disc, five lane marks and five pressed marks. The sheets
 * are drawn once on a simulated platform and shared by every test. Helpers cut out one cell, find
 * the label inside a ring by its green pixels, and tell which end of an arrow carries the head.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/gfx/sprites.h"
#include "tests/game/platform_fixture.h"

namespace {

constexpr int Cell = ChipCellSize;

// Copies cell number `cell` of a one-row sheet into a surface of its own; the tests use cell 0 as
// the note, 1 to 5 as lane marks and 6 to 10 as pressed marks.
Surface CellOf(const Surface& sheet, int cell) {
    Surface out(Cell, Cell);
    BlitCopy(sheet, cell * Cell, 0, Cell, Cell, out, 0, 0);
    return out;
}

class SpritesTest : public ::testing::Test {
  protected:
    // Both objects are created once for the suite through raw pointers and freed in
    // TearDownTestSuite, so every test reads the same sheets.
    static void SetUpTestSuite() {
        sim_ = new SimPlatform();
        surfaces_ = new GameSurfaces();
        DrawBuiltInSprites(*sim_, *surfaces_);
    }
    static void TearDownTestSuite() {
        delete surfaces_;
        delete sim_;
    }
    static const Surface& Sheet(int type) { return surfaces_->builtInSheets[type]; }
    static const Surface& Mask(int type) { return surfaces_->builtInMasks[type]; }

    static SimPlatform* sim_;
    static GameSurfaces* surfaces_;
};
SimPlatform* SpritesTest::sim_ = nullptr;
GameSurfaces* SpritesTest::surfaces_ = nullptr;

TEST_F(SpritesTest, MaskIsWhiteExactlyWhereTheSheetIsNotAndPressedCellsRepeatTheMarks) {
    for (int type = 0; type < 3; ++type) {
        const Surface& sheet = Sheet(type);
        const Surface& mask = Mask(type);
        ASSERT_EQ(sheet.width, 352);
        ASSERT_EQ(sheet.height, 32);
        ASSERT_EQ(mask.width, 352);
        ASSERT_EQ(mask.height, 32);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 352; ++x) {
                const Pixel m = mask.At(x, y);
                ASSERT_TRUE(m == White || m == Black) << type << " " << x << "," << y;
                // The note and the five lane marks are opaque exactly where the sheet is not
                // white; the five pressed cells have an all-white sheet and copy the mask of the
                // lane mark five cells to the left, so with 32-pixel cells x 200 reads the mask at
                // x 40.
                if (x < 6 * Cell) {
                    ASSERT_EQ(m == White, sheet.At(x, y) != White) << type << " " << x << "," << y;
                } else {
                    ASSERT_EQ(sheet.At(x, y), White) << type << " " << x << "," << y;
                    ASSERT_EQ(m, mask.At(x - 5 * Cell, y)) << type << " " << x << "," << y;
                }
            }
        }
    }
}

TEST_F(SpritesTest, NoteDiscIsYellowWithADarkRimAndTheSameForEveryType) {
    const Surface note = CellOf(Sheet(0), 0);
    EXPECT_EQ(note.At(15, 15), Yellow);
    EXPECT_EQ(note.At(0, 15), DarkYellow);
    EXPECT_EQ(note.At(31, 16), DarkYellow);
    EXPECT_EQ(note.At(15, 2), DarkYellow);
    EXPECT_EQ(note.At(15, 4), Yellow);  // the rim is 2 to 3 pixels wide
    EXPECT_EQ(note.At(0, 0), White);
    EXPECT_EQ(note.At(31, 31), White);
    EXPECT_EQ(CellOf(Sheet(1), 0), note);
    EXPECT_EQ(CellOf(Sheet(2), 0), note);
}

TEST_F(SpritesTest, LaneMarksAreGreenRingsTwoPixelsWide) {
    for (int type = 0; type < 3; ++type) {
        for (int lane = 0; lane < 5; ++lane) {
            const Surface mark = CellOf(Sheet(type), 1 + lane);
            // Points on each side of the ring are green, while points just inside the two-pixel
            // ring and the corners are white, and no third colour appears.
            for (auto [x, y] : {std::pair{0, 15}, {1, 16}, {31, 15}, {15, 0}, {16, 31}}) {
                EXPECT_EQ(mark.At(x, y), Green) << type << "/" << lane << " " << x << "," << y;
            }
            for (auto [x, y] : {std::pair{0, 0}, {3, 15}, {15, 3}, {31, 31}}) {
                EXPECT_EQ(mark.At(x, y), White) << type << "/" << lane << " " << x << "," << y;
            }
            for (int y = 0; y < 32; ++y) {
                for (int x = 0; x < 32; ++x) {
                    const Pixel p = mark.At(x, y);
                    ASSERT_TRUE(p == Green || p == White) << type << "/" << lane;
                }
            }
        }
    }
}

struct Centroid {
    int count = 0;
    double x = 0;
    double y = 0;
    int height = 0;
};

// The green pixels well inside the ring: the label.
Centroid LabelOf(const Surface& mark) {
    // top and bottom start beyond the cell, so the first green pixel sets both; with no label
    // pixels the centroid stays at zero.
    Centroid c;
    int top = 32, bottom = -1;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // A radius of 13 around the centre at 15.5 leaves out the ring, which reaches the
            // cell's edge; the sums then become offsets from that centre, so 0 means centred.
            if (std::hypot(x - 15.5, y - 15.5) < 13.0 && mark.At(x, y) == Green) {
                ++c.count;
                c.x += x;
                c.y += y;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (c.count > 0) {
        c.x = c.x / c.count - 15.5;
        c.y = c.y / c.count - 15.5;
        c.height = bottom - top + 1;
    }
    return c;
}

TEST_F(SpritesTest, LettersFollowTheKeyTypes) {
    for (int type = 0; type < 2; ++type) {
        for (int lane = 0; lane < 5; ++lane) {
            const Centroid label = LabelOf(CellOf(Sheet(type), 1 + lane));
            // Each label needs more than 30 pixels, a height of 14 to 18 rows and a centre within
            // 3 pixels of the cell's.
            EXPECT_GT(label.count, 30) << type << "/" << lane;
            EXPECT_GE(label.height, 14) << type << "/" << lane;
            EXPECT_LE(label.height, 18) << type << "/" << lane;
            EXPECT_LT(std::fabs(label.x), 3.0) << type << "/" << lane;
            EXPECT_LT(std::fabs(label.y), 3.0) << type << "/" << lane;
        }
    }
    // Type 0 is Z X C V B and type 1 is C V B N M: the same letter gives the same mark.
    EXPECT_EQ(CellOf(Sheet(0), 3), CellOf(Sheet(1), 1));  // C
    EXPECT_EQ(CellOf(Sheet(0), 4), CellOf(Sheet(1), 2));  // V
    EXPECT_EQ(CellOf(Sheet(0), 5), CellOf(Sheet(1), 3));  // B
    EXPECT_NE(CellOf(Sheet(0), 1), CellOf(Sheet(1), 1));  // Z, C
    EXPECT_NE(CellOf(Sheet(1), 4), CellOf(Sheet(1), 5));  // N, M
}

enum class Axis { Horizontal, Vertical };

// Which end of an arrow along an axis carries the head: -1 the low end (left or top), +1 the
// high end, 0 neither. The head is wider than 9 pixels across; the shaft is at most 6.
int HeadEnd(const Surface& mark, Axis axis) {
    // Counts green pixels across the mark at one position along the axis, skipping 4 pixels on
    // each side where the ring lies.
    auto width = [&](int along) {
        int w = 0;
        for (int across = 4; across < 28; ++across) {
            const int x = axis == Axis::Horizontal ? along : across;
            const int y = axis == Axis::Horizontal ? across : along;
            w += mark.At(x, y) == Green;
        }
        return w;
    };
    int lowMax = 0, highMax = 0;
    // Positions 6 to 13 form the low half and 18 to 25 the high half; one half must exceed 9 while
    // the other stays at most 6, otherwise no head is found.
    for (int along = 6; along <= 13; ++along) {
        lowMax = std::max(lowMax, width(along));
    }
    for (int along = 18; along <= 25; ++along) {
        highMax = std::max(highMax, width(along));
    }
    if (lowMax > 9 && highMax <= 6) {
        return -1;
    }
    if (highMax > 9 && lowMax <= 6) {
        return 1;
    }
    return 0;
}

TEST_F(SpritesTest, ArrowSetIsAnEmptyRingThenLeftUpDownRight) {
    // Type 2 begins with a ring holding no label at all; each of the four arrows needs over 80
    // label pixels, centred within 3 pixels.
    EXPECT_EQ(LabelOf(CellOf(Sheet(2), 1)).count, 0) << "Space: an empty ring";
    const Surface left = CellOf(Sheet(2), 2);
    const Surface up = CellOf(Sheet(2), 3);
    const Surface down = CellOf(Sheet(2), 4);
    const Surface right = CellOf(Sheet(2), 5);
    for (const Surface* arrow : {&left, &up, &down, &right}) {
        const Centroid label = LabelOf(*arrow);
        EXPECT_GT(label.count, 80);
        EXPECT_LT(std::fabs(label.x), 3.0);
        EXPECT_LT(std::fabs(label.y), 3.0);
    }
    EXPECT_EQ(HeadEnd(left, Axis::Horizontal), -1);
    EXPECT_EQ(HeadEnd(up, Axis::Vertical), -1);
    EXPECT_EQ(HeadEnd(down, Axis::Vertical), 1);
    EXPECT_EQ(HeadEnd(right, Axis::Horizontal), 1);
}

TEST_F(SpritesTest, PressedMarkDrawsWhiteShapesAndLeavesTheRestAlone) {
    const Pixel background = MakeRgb(40, 60, 200);
    for (int type = 0; type < 3; ++type) {
        for (int lane = 0; lane < 5; ++lane) {
            Surface dest(Cell, Cell, background);
            // Drawn through the mask over blue, a pressed cell turns the lane mark's green pixels
            // white and leaves every other pixel blue.
            BlitSprite(Sheet(type), Mask(type), (6 + lane) * Cell, 0, Cell, Cell, dest, 0, 0);
            const Surface up = CellOf(Sheet(type), 1 + lane);
            for (int y = 0; y < Cell; ++y) {
                for (int x = 0; x < Cell; ++x) {
                    ASSERT_EQ(dest.At(x, y), up.At(x, y) == Green ? White : background)
                        << type << "/" << lane << " " << x << "," << y;
                }
            }
        }
    }
}

TEST_F(SpritesTest, NoteOverBlackShowsTheDiscAndBlackOutside) {
    Surface dest(Cell, Cell, Black);
    BlitSprite(Sheet(1), Mask(1), 0, 0, Cell, Cell, dest, 0, 0);
    const Surface note = CellOf(Sheet(1), 0);
    for (int y = 0; y < Cell; ++y) {
        for (int x = 0; x < Cell; ++x) {
            ASSERT_EQ(dest.At(x, y), note.At(x, y) == White ? Black : note.At(x, y));
        }
    }
}

// A serif face that draws every letter as a block far larger than a cell.
class HugeLetterPlatform : public SimPlatform {
  public:
    // Fills far beyond any cell with the text colour, whatever position and string are passed.
    void DrawText(Surface& target, int, int, const TextStyle& style, std::string_view) override {
        FillBox(target, -1000, -1000, 1000, 1000, style.colour);
    }
};

TEST(SpritesOfAnyFace, ALetterLargerThanItsCellStaysInsideIt) {
    HugeLetterPlatform platform;
    SimPlatform normal;
    const Surface sheet = DrawChipSheet(platform, 0);
    const Surface usual = DrawChipSheet(normal, 0);
    ASSERT_EQ(sheet.width, ChipSheetWidth);
    // The note has no letter and so matches the normal face; a lane mark whose label floods the
    // whole cell is entirely green, and the flood reaches no neighbouring cell, so the pressed
    // cells stay white.
    EXPECT_EQ(CellOf(sheet, 0), CellOf(usual, 0)) << "the note";
    for (int cell = 1; cell <= 5; ++cell) {
        EXPECT_EQ(CellOf(sheet, cell), Surface(Cell, Cell, Green)) << "lane mark " << cell;
    }
    for (int cell = 6; cell <= 10; ++cell) {
        EXPECT_EQ(CellOf(sheet, cell), Surface(Cell, Cell, White)) << "pressed cell " << cell;
    }
}

}  // namespace
