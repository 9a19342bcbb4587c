// The density measure and the level it suggests.
#include "editor_fixture.h"

using namespace qxe;

namespace {

TEST(LevelForDensityTest, EveryBoundOfTheTable) {
    struct Case {
        std::int32_t density;
        std::int16_t level;
    };
    // Each pair checks the two sides of one level bound: 99 and 100, 156 and 157, and so on up to
    // 557 and 558. Densities above 557, and negative ones, give level 10.
    const Case cases[] = {
        {0, 1},   {99, 1},  {100, 2},  {156, 2},   {157, 3},   {213, 3}, {214, 4},    {270, 4},
        {271, 5}, {327, 5}, {328, 6},  {384, 6},   {385, 7},   {441, 7}, {442, 8},    {499, 8},
        {500, 9}, {557, 9}, {558, 10}, {1000, 10}, {2000, 10}, {-1, 10}, {-1000, 10},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LevelForDensity(c.density), c.level) << "density " << c.density;
    }
}

class DensityTest : public EditorTest {
  protected:
    // Notes on the first `count` positions, lanes in turn.
    void FillNotes(int count) {
        for (int p = 0; p < count; ++p) {
            // Scrolling to p makes grid row 0 show position p. ToggleCell(p % LaneCount) then
            // writes a note at p on a lane that cycles through the lanes.
            session.Scroll(p);
            session.ToggleCell(p % stage::LaneCount);
        }
        session.Scroll(0);
    }
};

TEST_F(DensityTest, MeasuresNotesPerThousandPositionsOfTheEndPosition) {
    struct Case {
        int endPosition;
        int notes;
        std::int32_t density;
        std::int16_t level;
    };
    // Density is notes * 1000 / endPosition, truncated. For example 313 * 1000 / 1999 = 156.6
    // gives 156, 314 gives 157, and 99 * 1000 / 1000 gives 99.
    const Case cases[] = {
        {1999, 0, 0, 1},        {1999, 313, 156, 2}, {1999, 314, 157, 3}, {1999, 1000, 500, 9},
        {1999, 2000, 1000, 10}, {1000, 99, 99, 1},   {1000, 100, 100, 2}, {1000, 557, 557, 9},
        {1000, 558, 558, 10},   {1, 2, 2000, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.endPosition << " / " << c.notes);
        // Each case starts from a new document, so notes from the case before are gone.
        NewDocument();
        FillNotes(c.notes);
        EnterEnd(std::to_string(c.endPosition));
        EXPECT_EQ(ChartDensity(session.document()), c.density);
        host.messages.clear();
        session.MeasureDensity();
        ASSERT_EQ(host.messages.size(), 1u);
        // MeasureDensity posts exactly one question, built from the density and the level it
        // suggests.
        EXPECT_EQ(host.messages[0].text, DensityQuestion(c.density, c.level));
    }
}

TEST_F(DensityTest, NotesAfterTheEndPositionAreNotCounted) {
    FillNotes(20);
    EnterEnd("10");  // positions 0..10 hold 11 notes
    // Eleven notes over an end of 10 give 11 * 1000 / 10 = 1100.
    EXPECT_EQ(ChartDensity(session.document()), 1100);
}

TEST_F(DensityTest, AnEndPositionOfZeroDoesNotDivideByZero) {
    EnterEnd("0");
    EXPECT_EQ(ChartDensity(session.document()), 0);
    session.ToggleCell(3);
    // One note at position 0 with the end at 0 gives 1000, the value a divisor of 1 would give.
    EXPECT_EQ(ChartDensity(session.document()), 1000);
}

TEST_F(DensityTest, AsksInThreeLinesAndSetsTheLevelOnYes) {
    FillNotes(1000);
    // Nothing is queued on the host, so the question goes unanswered as Yes and the level stays 1.
    // The host counts one beep with it.
    session.MeasureDensity();  // answered No
    EXPECT_EQ(host.beeps, 1);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0],
              (Message{"この譜面の密度は 500/1000です。\r\n密度から計算したレベルは 9 です。\r\n"
                       "レベルを 9 に設定しますか？",
                       "TovarinthStageEditor", MessageIcon::Question, MessageButtons::YesNo}));
    EXPECT_EQ(session.document().header.level, 1);
    EXPECT_EQ(session.view().levelValue, 1);
    EXPECT_EQ(session.view().levelText, "1");

    // The Yes is queued before the call that asks, so it answers that question.
    host.AnswerNextMessage(MessageAnswer::Yes);
    session.MeasureDensity();
    EXPECT_EQ(session.document().header.level, 9);
    EXPECT_EQ(session.view().levelValue, 9);
    EXPECT_EQ(session.view().levelText, "9");
}

}  // namespace
