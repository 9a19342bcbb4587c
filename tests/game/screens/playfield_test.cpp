#include "game/screens/playfield.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/play/play_timing.h"
#include "tests/game/play_fixture.h"

namespace {

constexpr Pixel Red = MakeRgb(255, 0, 0);

struct Box {
    int x1 = 1000, y1 = 1000, x2 = -1, y2 = -1;
    bool operator==(const Box&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "(" << b.x1 << "," << b.y1 << ")-(" << b.x2 << "," << b.y2 << ")";
}

Box BoxOf(const Surface& image, Pixel colour) {
    Box box;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.At(x, y) == colour) {
                box = {std::min(box.x1, x), std::min(box.y1, y), std::max(box.x2, x),
                       std::max(box.y2, y)};
            }
        }
    }
    return box;
}

struct PlayfieldTest : PlayFixture, testing::Test {
    PlayfieldTest() {
        ApplyBpm(session.play.clock, 150);
        session.play.clock.position = 20;
    }

    // Notes become solid red squares and the lane marks vanish, so a note's place is exact.
    void UseSquareNotes() {
        GameSurfaces& s = session.surfaces;
        FillBox(s.spriteSheet, 0, 0, 31, 31, Red);
        FillBox(s.spriteSheet, 32, 0, ChipSheetWidth - 1, 31, White);
        FillBox(s.builtInMasks[0], 0, 0, 31, 31, White);
        FillBox(s.builtInMasks[0], 32, 0, ChipSheetWidth - 1, 31, Black);
    }

    const SimText* TextAt(int x, int y) const {
        const SimText* found = nullptr;
        for (const SimText& text : sim.Texts()) {
            if (text.x == x && text.y == y && text.onWindow) {
                found = &text;
            }
        }
        return found;
    }
};

TEST_F(PlayfieldTest, NotesStandWhereTheTrackPutsThem) {
    UseSquareNotes();
    // The note's top left on the composed playfield for lanes 1 to 5, and its y there.
    const struct {
        int offset;
        int x[5];
        int y;
    } rows[] = {
        {15, {136, 140, 144, 148, 152}, 272}, {8, {80, 112, 144, 176, 208}, 160},
        {1, {24, 84, 144, 204, 264}, 48},     {0, {16, 80, 144, 208, 272}, 32},
        {-3, {-8, 68, 144, 220, 296}, -16},
    };
    for (const auto& row : rows) {
        for (int lane = 1; lane <= 5; ++lane) {
            SCOPED_TRACE(testing::Message() << "offset " << row.offset << " lane " << lane);
            session.play.lanes = PlayLanes{};
            session.play.lanes.cells[20 + row.offset] = static_cast<std::uint8_t>(lane);
            DrawPlayFrame(session);
            // The playfield reaches the window 32 rows down; only its rows 0..287 are seen.
            const int x = row.x[lane - 1];
            const int top = row.y + 32;
            const Box expected{std::max(x, 0), std::max(top, 32), std::min(x + 31, 319),
                               std::min(top + 31, 319)};
            EXPECT_EQ(BoxOf(sim.WindowImage(), Red), expected);
        }
    }
}

TEST_F(PlayfieldTest, NearerNotesCoverFartherOnes) {
    UseSquareNotes();
    FillBox(session.surfaces.spriteSheet, 0, 0, 31, 31, Red);
    session.play.lanes.cells[20] = 3;  // (144, 64) on the window
    session.play.lanes.cells[21] = 3;  // (144, 80): drawn first, then covered where they overlap
    DrawPlayFrame(session);
    EXPECT_EQ(BoxOf(sim.WindowImage(), Red), (Box{144, 64, 175, 111}));
}

TEST_F(PlayfieldTest, ErasedNotesAreNotDrawn) {
    UseSquareNotes();
    session.play.lanes.cells[22] = 2;
    DrawPlayFrame(session);
    EXPECT_NE(BoxOf(sim.WindowImage(), Red), Box{});
    session.play.lanes.Erase(22);
    DrawPlayFrame(session);
    EXPECT_EQ(BoxOf(sim.WindowImage(), Red), Box{});
}

TEST_F(PlayfieldTest, TheTrackPastTheLastPositionIsEmpty) {
    UseSquareNotes();
    session.play.clock.position = 1998;
    session.play.lanes.cells[2000] = 5;  // offset 2; offsets 3 to 16 lie past the lane array
    DrawPlayFrame(session);
    EXPECT_EQ(BoxOf(sim.WindowImage(), Red), (Box{256, 96, 287, 127}));
}

TEST_F(PlayfieldTest, LaneMarksLightOnlyForHeldKeys) {
    sim.HoldKey('Z', 0);
    sim.HoldKey('V', 0);
    DrawPlayFrame(session);
    const Surface& image = sim.WindowImage();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const int x = 64 * i + 16;
        const int green = CountPixels(image, x, 64, x + 31, 95, Green);
        const int white = CountPixels(image, x, 64, x + 31, 95, White);
        const bool held = i == 0 || i == 3;
        EXPECT_EQ(green > 0, !held);
        EXPECT_EQ(white > 0, held);
    }
}

// The drawing takes the held keys and the judgement text's time from its view alone: what the
// platform's keys and clock say plays no part once the view is made.
TEST_F(PlayfieldTest, TheViewAloneDecidesTheLaneMarksAndTheJudgementText) {
    JudgementFlash& flash = session.play.flash;
    flash.flashJudgement = Judgement::Good;
    flash.flashLane = 1;
    flash.flashTick = sim.Now();
    sim.Sleep(5000);      // long gone by the platform's clock
    sim.HoldKey('Z', 0);  // lane 1 held on the platform, not in the view
    LaneKeys held{};
    held[2] = true;
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown);
        sim.ClearTexts();
        const GameSurfaces& s = session.surfaces;
        const PlayfieldView view{
            .play = session.play,
            .mode = PlayMode::Normal,
            .background = s.background,
            .sheet = s.spriteSheet,
            .mask = s.builtInMasks[0],
            .keysHeld = held,
            .judgementShown = shown,
        };
        Canvas canvas = CanvasOf(session);
        DrawPlayfield(canvas, view);
        const SimText* text = TextAt(72, 44);
        EXPECT_EQ(text != nullptr, shown);
        if (text != nullptr) {
            EXPECT_EQ(text->text, "GOOD!");
        }
        const Surface& image = sim.WindowImage();
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            const int x = 64 * i + 16;
            EXPECT_EQ(CountPixels(image, x, 64, x + 31, 95, White) > 0, i == 2);
        }
    }
}

TEST_F(PlayfieldTest, BackdropAndHeaderBandComeFromTheBackground) {
    Surface& bg = session.surfaces.background;
    FillBox(bg, 0, 0, 319, 31, MakeRgb(0, 0, 200));
    FillBox(bg, 0, 32, 319, 319, MakeRgb(0, 90, 0));
    DrawPlayFrame(session);
    const Surface& image = sim.WindowImage();
    EXPECT_EQ(image.At(318, 2), MakeRgb(0, 0, 200));
    EXPECT_EQ(image.At(318, 150), MakeRgb(0, 90, 0));
    EXPECT_EQ(image.At(2, 319), MakeRgb(0, 90, 0));
}

TEST_F(PlayfieldTest, HeaderTexts) {
    session.play.tally.shownScore = 1234;
    session.play.tally.combo = 7;
    DrawPlayFrame(session);
    const struct {
        int x, y;
        const char* text;
    } expected[] = {{16, 4, "SCORE:1234"}, {188, 4, "COMBO:7"}, {224, 296, "BPM:150"}};
    for (const auto& e : expected) {
        const SimText* text = TextAt(e.x, e.y);
        ASSERT_NE(text, nullptr) << e.text;
        EXPECT_EQ(text->text, e.text);
        EXPECT_EQ(text->style.points, 16);
        EXPECT_EQ(text->style.weight, FontWeight::Bold);
        EXPECT_EQ(text->style.colour, White);
    }
}

// Numbers far wider than the header's room run to the window's right edge and are cut there.
TEST_F(PlayfieldTest, HeaderTextsWiderThanTheWindowAreCutAtItsEdge) {
    session.play.tally.shownScore = INT32_MAX;
    session.play.tally.combo = INT32_MAX;
    ApplyBpm(session.play.clock, 32767);
    DrawPlayFrame(session);
    const Surface& window = sim.WindowImage();
    EXPECT_EQ(TextAt(188, 4)->text, "COMBO:2147483647");
    EXPECT_EQ(TextAt(224, 296)->text, "BPM:32767");
    EXPECT_GT(CountPixels(window, 312, 4, 319, 24, White), 0) << "the combo reaches the edge";
    EXPECT_GT(CountPixels(window, 296, 296, 319, 319, White), 0) << "the BPM reaches the edge";
    // The gauge is drawn after the texts: the frame went on to its end.
    EXPECT_EQ(window.At(8, 25), White);
    EXPECT_EQ(window.At(309, 30), White);
}

TEST_F(PlayfieldTest, TheJudgementTextStaysFor500Ms) {
    JudgementFlash& flash = session.play.flash;
    flash.flashJudgement = Judgement::Great;
    flash.flashLane = 4;
    flash.flashTick = sim.Now();
    sim.Sleep(499);
    DrawPlayFrame(session);
    const SimText* text = TextAt(264, 44);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "GREAT!");
    EXPECT_EQ(text->style.points, 12);
    EXPECT_EQ(text->style.weight, FontWeight::Bold);
    EXPECT_EQ(text->style.colour, White);

    sim.ClearTexts();
    sim.Sleep(1);
    DrawPlayFrame(session);
    EXPECT_EQ(TextAt(264, 44), nullptr);
}

// The play keeps the judgement; the frame writes it, " OK! " with its blank on each side.
TEST_F(PlayfieldTest, EachJudgementShowsItsTextAboveItsLane) {
    const struct {
        Judgement judgement;
        const char* text;
    } cases[] = {
        {Judgement::Great, "GREAT!"}, {Judgement::Good, "GOOD!"}, {Judgement::Ok, " OK! "}};
    for (const auto& c : cases) {
        sim.ClearTexts();
        JudgementFlash& flash = session.play.flash;
        flash.flashJudgement = c.judgement;
        flash.flashLane = 2;
        flash.flashTick = sim.Now();
        DrawPlayFrame(session);
        const SimText* text = TextAt(136, 44);
        ASSERT_NE(text, nullptr) << c.text;
        EXPECT_EQ(text->text, c.text);
    }
    sim.ClearTexts();
    session.play.flash = JudgementFlash{};
    DrawPlayFrame(session);
    EXPECT_EQ(TextAt(-56, 44), nullptr) << "no judgement yet, no text";
    EXPECT_EQ(sim.Texts().size(), 3u) << "score, combo and BPM only";
}

TEST_F(PlayfieldTest, GaugeFill) {
    const struct {
        std::int16_t gauge;
        int lastFilled;
    } cases[] = {{24, 80}, {100, 308}, {1, 11}, {0, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gauge);
        session.play.tally.gauge = c.gauge;
        DrawPlayFrame(session);
        const Surface& image = sim.WindowImage();
        for (int y = 26; y <= 29; ++y) {
            EXPECT_EQ(CountPixels(image, 8, y, c.lastFilled, y, White), c.lastFilled - 7);
            EXPECT_EQ(CountPixels(image, c.lastFilled + 1, y, 308, y, White), 0);
            EXPECT_EQ(image.At(309, y), White);  // the outline's right edge
        }
        EXPECT_EQ(CountPixels(image, 8, 30, 309, 30, White), 302);  // the outline's bottom edge
    }
}

TEST_F(PlayfieldTest, AnEmptyGaugeIsStillDrawnAndTheFrameShown) {
    session.play.tally.gauge = 0;
    const std::size_t before = sim.FrameCount();
    DrawPlayFrame(session);
    EXPECT_EQ(session.play.clock.endReason, EndReason::Running);  // failing is the rules' business
    EXPECT_EQ(sim.FrameCount(), before + 1);
}

TEST_F(PlayfieldTest, NoGaugeInEasyMode) {
    session.playMode = PlayMode::Easy;
    session.play.tally.gauge = 0;
    DrawPlayFrame(session);
    const Surface& image = sim.WindowImage();
    EXPECT_EQ(CountPixels(image, 0, 26, 319, 30, White), 0);
    EXPECT_EQ(CountPixels(image, 309, 25, 309, 30, White), 0);
    EXPECT_EQ(session.play.clock.endReason, EndReason::Running);
}

}  // namespace

namespace {

// The red box of a lone note `ahead` positions ahead on lane `lane`, at the scroll time.
Box NoteBoxAt(PlayfieldTest& t, int lane, int ahead, std::int32_t scrollMs) {
    t.session.preferences.values.scrollMs = scrollMs;
    t.session.play.lanes = PlayLanes{};
    t.session.play.lanes.cells[static_cast<std::size_t>(20 + ahead)] =
        static_cast<std::uint8_t>(lane);
    DrawPlayFrame(t.session);
    return BoxOf(t.sim.WindowImage(), Red);
}

}  // namespace

// At 150 BPM a position lasts 100 ms, so the default looks 1600 ms ahead: that time chosen
// gives the default's frame, and other times space the same track wider or closer.
TEST_F(PlayfieldTest, AScrollTimeMovesOnlyHowFarAheadNotesAppear) {
    UseSquareNotes();
    for (int lane = 1; lane <= 5; ++lane) {
        for (int ahead = TrackNear; ahead <= TrackFar; ++ahead) {
            SCOPED_TRACE(testing::Message() << "lane " << lane << " ahead " << ahead);
            EXPECT_EQ(NoteBoxAt(*this, lane, ahead, 1600),
                      NoteBoxAt(*this, lane, ahead, MeasureScroll));
        }
    }
    const struct {
        std::int32_t scrollMs;
        int ahead;
        int sameAsDefaultAhead;  // where the default draws the note; none: not drawn at all
    } cases[] = {
        {800, 4, 8},    {800, 8, 16},   {800, 0, 0}, {800, -1, -2}, {3200, 16, 8},  {3200, 30, 15},
        {3200, 32, 16}, {3200, -6, -3}, {200, 1, 8}, {400, 3, 12},  {4000, 40, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scrollMs << " ms, " << c.ahead << " ahead");
        EXPECT_EQ(NoteBoxAt(*this, 3, c.ahead, c.scrollMs),
                  NoteBoxAt(*this, 3, c.sameAsDefaultAhead, MeasureScroll));
    }
    // Beyond the look-ahead, or further back than the track's near end, a note is not drawn.
    for (const auto& [scrollMs, ahead] :
         {std::pair{800, 9}, std::pair{800, -2}, std::pair{3200, 33}, std::pair{200, 3}}) {
        SCOPED_TRACE(testing::Message() << scrollMs << " ms, " << ahead << " ahead");
        EXPECT_EQ(NoteBoxAt(*this, 2, ahead, scrollMs), Box{});
    }
}

// A fast BPM with the longest time looks thousands of positions ahead: the drawing stays within
// the chart's positions and still puts the far notes on the track.
TEST_F(PlayfieldTest, ALongScrollTimeAtAFastBpmStaysInTheChart) {
    UseSquareNotes();
    ApplyBpm(session.play.clock, 30000);
    const int stepLength = std::max(session.play.clock.stepLength, 1);
    ASSERT_GT(MaxScrollMs / stepLength, stage::MaxPosition) << "not fast enough to test it";
    session.play.clock.position = 0;
    session.preferences.values.scrollMs = MaxScrollMs;
    session.play.lanes.cells[2000] = 4;
    DrawPlayFrame(session);
    const Box far = BoxOf(sim.WindowImage(), Red);
    const double lookAhead = static_cast<double>(MaxScrollMs) / stepLength;
    EXPECT_EQ(far.y1, std::lround(2000.0 * TrackFar / lookAhead * RowPitch) + 32 + 32);
    session.play.lanes.cells[0] = 1;
    DrawPlayFrame(session);
    EXPECT_EQ(BoxOf(sim.WindowImage(), Red).x1, FirstLaneX);
}
