// The grid's cursor and keyboard charting on the model: moves, scrolling at the edges, the note
// keys, Space and Delete, and the row Insert and Delete act on.
#include <string>
#include <vector>

#include "editor_fixture.h"

namespace {

class CursorTest : public EditorTest {
  public:
    std::string Lanes(int from, int count) const {
        std::string text;
        for (int p = from; p < from + count; ++p) {
            text += "-ZXCVB"[model.document().lanes[p]];
        }
        return text;
    }
};

TEST_F(CursorTest, MovesStayOnTheGridAndScrollItAtTheEdges) {
    struct Step {
        CursorMove move;
        int position;
        int lane;
        int top;
    };
    const Step steps[] = {
        {CursorMove::Up, 0, 0, 0},
        {CursorMove::Left, 0, 0, 0},
        {CursorMove::Right, 0, 1, 0},
        {CursorMove::Down, 1, 1, 0},
        {CursorMove::PageDown, 21, 1, 20},
        {CursorMove::PageUp, 1, 1, 0},
        {CursorMove::End, 1999, 1, 1980},
        {CursorMove::Down, 1999, 1, 1980},
        {CursorMove::PageDown, 1999, 1, 2000 - 1},
        {CursorMove::Home, 0, 1, 0},
    };
    for (const Step& step : steps) {
        model.MoveCursor(step.move);
        EXPECT_EQ(model.cursor().position, step.position);
        EXPECT_EQ(model.cursor().lane, step.lane);
        EXPECT_EQ(model.topPosition(), step.top);
        EXPECT_EQ(model.view().scrollValue, step.top);
        EXPECT_EQ(model.CursorPosition(), step.position);
    }
    for (int i = 0; i < 10; ++i) {
        model.MoveCursor(CursorMove::Right);
    }
    EXPECT_EQ(model.cursor().lane, stage::LaneCount - 1);

    // Down past the last row scrolls by one; up past the top row too.
    for (int i = 0; i < GridRows; ++i) {
        model.MoveCursor(CursorMove::Down);
    }
    EXPECT_EQ(model.topPosition(), 1);
    EXPECT_EQ(model.view().rows[GridRows - 1].cursorLane, stage::LaneCount - 1);
    for (int i = 0; i < GridRows; ++i) {
        model.MoveCursor(CursorMove::Up);
    }
    EXPECT_EQ(model.cursor().position, 0);
    EXPECT_EQ(model.topPosition(), 0);
    EXPECT_EQ(model.view().rows[0].cursorLane, stage::LaneCount - 1);
    EXPECT_FALSE(model.view().rows[1].cursorLane.has_value());
}

TEST_F(CursorTest, EndGoesToTheEndPosition) {
    EnterEnd("95");
    model.MoveCursor(CursorMove::End);
    EXPECT_EQ(model.cursor().position, 95);
    EXPECT_EQ(model.topPosition(), 76);
}

TEST_F(CursorTest, NoteKeysPutOrRemoveAndMoveDown) {
    model.PutNote(0);
    model.PutNote(1);
    model.PutNote(4);
    EXPECT_EQ(Lanes(0, 4), "ZXB-");
    EXPECT_EQ(model.cursor().position, 3);
    model.MoveCursor(CursorMove::Home);
    model.PutNote(0);  // the same lane again removes it
    model.PutNote(2);  // another lane replaces it
    EXPECT_EQ(Lanes(0, 4), "-CB-");
    EXPECT_EQ(model.view().rows[1].cells[2], NoteMark);
    EXPECT_EQ(model.view().rows[1].cells[1], "");
    model.PutNote(-1);
    model.PutNote(stage::LaneCount);
    EXPECT_EQ(Lanes(0, 4), "-CB-");
}

TEST_F(CursorTest, SpaceTogglesTheCursorsLaneAndDeleteClearsTheRow) {
    model.MoveCursor(CursorMove::Right);
    model.MoveCursor(CursorMove::Right);
    model.ToggleCursorNote();
    EXPECT_EQ(Lanes(0, 1), "C");
    EXPECT_EQ(model.cursor().position, 0);
    model.ToggleCursorNote();
    EXPECT_EQ(Lanes(0, 1), "-");
    model.PutNote(4);
    model.MoveCursor(CursorMove::Up);
    model.ClearCursorRow();
    EXPECT_EQ(Lanes(0, 1), "-");
    EXPECT_EQ(model.history().undoCount(), 4u);
}

TEST_F(CursorTest, TheLastRowTakesKeysWithoutGoingFurther) {
    model.MoveCursor(CursorMove::End);
    model.PutNote(2);
    model.PutNote(3);
    EXPECT_EQ(model.cursor().position, LastGridPosition);
    // The cursor stayed on the last row, so the second key replaced the first key's note.
    EXPECT_EQ(model.document().lanes[LastGridPosition], 4);
}

TEST_F(CursorTest, AClickMovesTheCursorToTheCell) {
    model.Scroll(40);
    model.ClickCell(7 * stage::LaneCount + 3);
    EXPECT_EQ(model.cursor(), (GridCursor{47, 3}));
    EXPECT_EQ(model.document().lanes[47], 4);
    model.Scroll(1999);
    model.ClickCell(1 * stage::LaneCount);             // a hidden row: nothing
    EXPECT_EQ(model.cursor(), (GridCursor{1999, 3}));  // kept on the one row shown
    EXPECT_EQ(model.document().lanes[1999], stage::NoNote);
}

TEST_F(CursorTest, InsertAndDeleteActOnTheCursorsRowWithoutARowButton) {
    model.PutNote(0);
    model.PutNote(1);
    model.PutNote(2);
    model.MoveCursor(CursorMove::Up);  // on "C" at 2
    model.InsertRow();
    EXPECT_EQ(Lanes(0, 5), "ZX-C-");
    model.MoveCursor(CursorMove::Home);
    model.DeleteRow();
    EXPECT_EQ(Lanes(0, 4), "X-C-");
    // A chosen row button wins over the cursor.
    model.CheckRow(2);
    model.DeleteRow();
    EXPECT_EQ(Lanes(0, 4), "X---");
}

TEST_F(CursorTest, RowsShowBeatsMeasuresAndTheEnd) {
    EnterEnd("6");
    model.Scroll(14);
    const std::vector<std::pair<int, RowKind>> kinds = {
        {0, RowKind::Plain}, {1, RowKind::Plain}, {2, RowKind::Measure}, {3, RowKind::Plain},
        {6, RowKind::Beat},  {10, RowKind::Beat}, {18, RowKind::Measure}};
    for (const auto& [row, kind] : kinds) {
        EXPECT_EQ(model.view().rows[row].kind, kind) << row;
    }
    EXPECT_FALSE(model.view().rows[0].endRow);
    model.Scroll(0);
    for (int r = 0; r < GridRows; ++r) {
        EXPECT_EQ(model.view().rows[r].endRow, r == 6) << r;
    }
    EnterEnd("3");
    EXPECT_TRUE(model.view().rows[3].endRow);
    EXPECT_FALSE(model.view().rows[6].endRow);
}

}  // namespace
