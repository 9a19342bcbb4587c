#include "game/screens/result_screen.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/platform/common/text_renderer.h"
#include "game/play/play_result.h"
#include "game/screens/result_notes.h"
#include "tests/game/play_fixture.h"
#include "tests/game/text_boxes.h"

namespace {

struct ResultScreenTest : PlayFixture, testing::Test {};

// The page's own texts, without the practice notes of the right column.
std::vector<SimText> PageTexts(const SimPlatform& sim) {
    std::vector<SimText> texts = WindowTexts(sim);
    std::erase_if(texts, [](const SimText& t) { return t.x == NotesX; });
    return texts;
}

TEST_F(ResultScreenTest, FailedIsSpelledOutLetterByLetter) {
    const std::uint32_t start = sim.Now();
    ShowFailed(session);
    const std::vector<SimText> texts = WindowTexts(sim);
    ASSERT_EQ(texts.size(), 9u);
    const std::string letters = "FAILED...";
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(texts[i].text, letters.substr(i, 1));
        EXPECT_EQ(texts[i].x, 114 + 14 * static_cast<int>(i));
        EXPECT_EQ(texts[i].y, 140);
        EXPECT_EQ(texts[i].style.points, 20);
        EXPECT_EQ(texts[i].style.weight, FontWeight::Bold);
        EXPECT_EQ(texts[i].style.colour, Yellow);
        if (i > 0) {
            EXPECT_GE(texts[i].tick - texts[i - 1].tick, 150u);
        }
    }
    EXPECT_GE(sim.Now() - texts.back().tick, 2000u);
    EXPECT_LT(sim.Now() - start, 3500u);
    // Yellow letters on black, nothing else.
    const Surface& image = sim.WindowImage();
    EXPECT_GT(CountPixels(image, 114, 140, 240, 170, Yellow), 0);
    EXPECT_EQ(
        CountPixels(image, 0, 0, 319, 319, Yellow) + CountPixels(image, 0, 0, 319, 319, Black),
        320 * 320);
}

TEST_F(ResultScreenTest, TheTallyWithNumbersSevenWide) {
    session.chart.noteCount = 50;
    PlayTally& tally = session.play.tally;
    tally.greatCount = 29;
    tally.goodCount = 3;
    tally.okCount = 2;
    tally.shownScore = 1234567;
    tally.maxCombo = 17;
    sim.PressKey('Z', sim.Now() + 3000, sim.Now() + 3100);
    ShowResult(session);

    EXPECT_EQ(FiguresFor(tally, 50).badCount, 16);
    EXPECT_EQ(FiguresFor(tally, 50).greatRatio, 58);
    const struct {
        int x, y;
        const char* text;
    } expected[] = {
        {50, 10, "RESULT - RANK  C "},  // (58 + 3) × 100 / 50 = 122
        {70, 40, "NOTES"},
        {160, 40, "     50"},
        {70, 70, "GREAT"},
        {160, 70, "     29"},
        {70, 100, "GOOD"},
        {160, 100, "      3"},
        {70, 130, "OK"},
        {160, 130, "      2"},
        {70, 160, "BAD"},
        {160, 160, "     16"},
        {70, 190, "SCORE"},
        {160, 190, "1234567"},
        {32, 220, "MAXCOMBO"},
        {160, 220, "     17"},
        {32, 250, "GR.RATIO"},
        {160, 250, "     58%"},
    };
    const std::vector<SimText> texts = PageTexts(sim);
    ASSERT_EQ(texts.size(), std::size(expected) + 1);
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(texts[i].text, expected[i].text);
        EXPECT_EQ(texts[i].x, expected[i].x);
        EXPECT_EQ(texts[i].y, expected[i].y);
        EXPECT_EQ(texts[i].style.points, 18);
        EXPECT_EQ(texts[i].style.weight, FontWeight::Bold);
        EXPECT_EQ(texts[i].style.colour, i == 0 ? Green : White);
    }
    const SimText& prompt = texts.back();
    EXPECT_EQ(prompt.text, "Push  [Z]  Key To Music Select");
    EXPECT_EQ(prompt.x, 40);
    EXPECT_EQ(prompt.y, 290);
    EXPECT_EQ(prompt.style.points, 12);
    EXPECT_EQ(prompt.style.weight, FontWeight::Normal);
    EXPECT_EQ(prompt.style.colour, White);
}

TEST_F(ResultScreenTest, OnlyTheMidiMusicStops) {
    session.chart.noteCount = 1;
    sim.PressKey('Z', sim.Now() + 1500, sim.Now() + 1600);
    ShowResult(session);
    ASSERT_EQ(sim.MusicCalls().size(), 1u);
    EXPECT_EQ(sim.MusicCalls()[0].op, MusicOp::SetMidiMusic);
    EXPECT_EQ(sim.MusicCalls()[0].path, "");
}

TEST_F(ResultScreenTest, AChartWithoutNotesGetsRatioZeroAndRankF) {
    session.chart.noteCount = 0;
    sim.PressKey('Z', sim.Now() + 1500, sim.Now() + 1600);
    ShowResult(session);
    const std::vector<SimText> texts = WindowTexts(sim);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].text, "RESULT - RANK  F ");
    EXPECT_EQ(texts[16].text, "      0%");  // GR.RATIO
    EXPECT_EQ(texts[10].text, "      0");   // BAD
}

TEST_F(ResultScreenTest, AKeyHeldFromThePlayDoesNotSkipTheScreen) {
    session.chart.noteCount = 3;
    session.play.tally.greatCount = 1;
    const std::uint32_t start = sim.Now();
    sim.PressKey('Z', start, start + 2500);         // held from the last note
    sim.PressKey('Z', start + 4000, start + 4050);  // the press that ends the screen
    ShowResult(session);
    ASSERT_FALSE(sim.Frames().empty());
    const SimFrame* shown = nullptr;
    for (const SimFrame& frame : sim.Frames()) {
        if (frame.cause == FrameCause::Present) {
            shown = &frame;
        }
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_GE(shown->tick, start + 2500);
    EXPECT_LT(shown->tick, start + 2510);
    EXPECT_GE(sim.Now(), start + 4000);
    EXPECT_LT(sim.Now(), start + 4010);
}

// Every text of the result page in its own place, measured with the game's own fonts: the
// labelled timing line, "NEW RECORD!" and the prompt of either kind never cover one another or
// the rows, and stay inside the window, with the widest figures a play can give (seven-digit
// counts and score; timing errors of five digits, as a chart of 1 BPM with the largest offset
// makes them).
TEST_F(ResultScreenTest, EveryTextStandsClearOfTheOthersWithTheWidestFigures) {
    auto fonts = TextRenderer::Open();
    ASSERT_TRUE(fonts) << fonts.error();
    PlayTally tally;
    tally.greatCount = 2001;
    tally.goodCount = 2001;
    tally.okCount = 2001;
    tally.shownScore = 9999999;
    tally.maxCombo = 2001;
    const struct {
        TimingFigures timing;
        AfterResult after;
    } cases[] = {
        {{30300, -15300, 0}, AfterResult::MusicSelect},
        {{-15300, 30300, 0}, AfterResult::EndProgram},
        {{0, 0, 0}, AfterResult::MusicSelect},
    };
    for (const auto& c : cases) {
        sim.ClearTexts();
        Canvas canvas = CanvasOf(session);
        DrawResult(canvas, tally, FiguresFor(tally, 9999999), 9999999, c.timing,
                   ResultPrompt(KeyName(session.keyConfig, 0), c.after));
        DrawNewRecord(canvas);
        // The right column at its fullest: two measures missed by every note of ten plays of
        // the longest chart, a timing place and the offset note.
        records::WeakSpots spots;
        spots.plays = 10;
        spots.measures.assign(126, records::MeasureCounts{0, 0, 0, 160});
        spots.weakest = {124, 125};
        DrawWeakSpots(canvas, spots, PractiseKey::Offered);
        DrawTimingPlace(canvas, TimingPlace::Centred);
        DrawOffsetNote(canvas, -300, false);
        const std::vector<TextBox> boxes = WindowTextBoxes(sim, *fonts.value());
        ASSERT_EQ(boxes.size(), 20u + 5u + 2u + 3u);
        ExpectInsideAndApart(boxes);
    }
}

TEST_F(ResultScreenTest, ThePromptSaysWhereTheKeyLeads) {
    EXPECT_EQ(ResultPrompt(" [Z] ", AfterResult::MusicSelect), "Push  [Z]  Key To Music Select");
    EXPECT_EQ(ResultPrompt("Space", AfterResult::EndProgram), "Push Space Key To Quit");
    // A play started with --play ends the program from its result screen.
    session.afterResult = AfterResult::EndProgram;
    session.chart.noteCount = 1;
    sim.PressKey('Z', sim.Now() + 1500, sim.Now() + 1600);
    EXPECT_EQ(ShowResult(session), AfterPlay::MusicSelect);
    EXPECT_EQ(PageTexts(sim).back().text, "Push  [Z]  Key To Quit");
    EXPECT_EQ(PageTexts(sim).back().y, 290);
}

}  // namespace
