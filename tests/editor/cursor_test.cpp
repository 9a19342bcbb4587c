// The grid's cursor and keyboard charting on the session: moves, scrolling at the edges, the note
// keys, Space and Delete, and the row Insert and Delete act on.
#include <string>
#include <vector>

#include "editor_fixture.h"

namespace {

class CursorTest : public EditorTest {
  public:
    // Maps the stored value at each position to a letter: 0 prints '-', and 1 to 5 print Z, X, C,
    // V, B. PutNote(0) stores 1, so it reads as 'Z'.
    std::string Lanes(int from, int count) const {
        std::string text;
        for (int p = from; p < from + count; ++p) {
            text += "-ZXCVB"[session.document().lanes[p]];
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
    // Each step applies one move and then checks the position, lane and top row. A page is 20
    // rows: PageDown from 1 at top 0 gives 21 at top 20. End puts 1999 on the last grid row, so
    // top is 1999 - 19 = 1980. PageDown at 1999 only scrolls, to a top of 1999. Home returns to
    // position 0 but keeps lane 1.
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
    // The scroll bar value and CursorPosition must agree with the session's own top and cursor
    // after every move.
    for (const Step& step : steps) {
        session.MoveCursor(step.move);
        EXPECT_EQ(session.cursor().position, step.position);
        EXPECT_EQ(session.cursor().lane, step.lane);
        EXPECT_EQ(session.topPosition(), step.top);
        EXPECT_EQ(session.view().scrollValue, step.top);
        EXPECT_EQ(session.CursorPosition(), step.position);
    }
    // Ten Rights from lane 1 go past the last lane, and the lane is clamped to LaneCount - 1.
    for (int i = 0; i < 10; ++i) {
        session.MoveCursor(CursorMove::Right);
    }
    EXPECT_EQ(session.cursor().lane, stage::LaneCount - 1);

    // Down past the last row scrolls by one; up past the top row too.
    for (int i = 0; i < GridRows; ++i) {
        // The first GridRows - 1 Downs stay in view. The last one reaches position GridRows, so
        // the top becomes 1 and the cursor is drawn on the bottom row.
        session.MoveCursor(CursorMove::Down);
    }
    EXPECT_EQ(session.topPosition(), 1);
    EXPECT_EQ(session.view().rows[GridRows - 1].cursorLane, stage::LaneCount - 1);
    for (int i = 0; i < GridRows; ++i) {
        // GridRows Ups go back from position GridRows to 0. The top follows the cursor back to 0
        // once the cursor passes row 0.
        session.MoveCursor(CursorMove::Up);
    }
    EXPECT_EQ(session.cursor().position, 0);
    EXPECT_EQ(session.topPosition(), 0);
    EXPECT_EQ(session.view().rows[0].cursorLane, stage::LaneCount - 1);
    // Only the cursor's row carries a cursor lane, so row 1 shows none.
    EXPECT_FALSE(session.view().rows[1].cursorLane.has_value());
}

// With the end at 95, End stops there and puts 95 on the bottom row: 95 - 19 = 76 at the top.
TEST_F(CursorTest, EndGoesToTheEndPosition) {
    EnterEnd("95");
    session.MoveCursor(CursorMove::End);
    EXPECT_EQ(session.cursor().position, 95);
    EXPECT_EQ(session.topPosition(), 76);
}

// Each note key writes lane + 1 at the cursor and moves down one row. Keys 0, 1 and 4 fill
// positions 0 to 2 as Z, X, B and leave the cursor on 3.
TEST_F(CursorTest, NoteKeysPutOrRemoveAndMoveDown) {
    session.PutNote(0);
    session.PutNote(1);
    session.PutNote(4);
    EXPECT_EQ(Lanes(0, 4), "ZXB-");
    EXPECT_EQ(session.cursor().position, 3);
    session.MoveCursor(CursorMove::Home);
    session.PutNote(0);  // the same lane again removes it
    session.PutNote(2);  // another lane replaces it
    EXPECT_EQ(Lanes(0, 4), "-CB-");
    EXPECT_EQ(session.view().rows[1].cells[2], NoteMark);
    EXPECT_EQ(session.view().rows[1].cells[1], "");
    // Lane numbers below 0 or at LaneCount and above are ignored; the chart stays "-CB-".
    session.PutNote(-1);
    session.PutNote(stage::LaneCount);
    EXPECT_EQ(Lanes(0, 4), "-CB-");
}

// Two Rights put the cursor on lane 2, so Space writes C at position 0 and the cursor does not
// move.
TEST_F(CursorTest, SpaceTogglesTheCursorsLaneAndDeleteClearsTheRow) {
    session.MoveCursor(CursorMove::Right);
    session.MoveCursor(CursorMove::Right);
    session.ToggleCursorNote();
    EXPECT_EQ(Lanes(0, 1), "C");
    EXPECT_EQ(session.cursor().position, 0);
    session.ToggleCursorNote();
    EXPECT_EQ(Lanes(0, 1), "-");
    // PutNote moves the cursor to 1, so Up is needed to bring Delete back to position 0.
    session.PutNote(4);
    session.MoveCursor(CursorMove::Up);
    session.ClearCursorRow();
    EXPECT_EQ(Lanes(0, 1), "-");
    // Both toggles, the note key and the row clear each left one undo step; the cursor moves left
    // none.
    EXPECT_EQ(session.history().undoCount(), 4u);
}

TEST_F(CursorTest, TheLastRowTakesKeysWithoutGoingFurther) {
    // End puts the cursor on LastGridPosition, the last row a key can reach.
    session.MoveCursor(CursorMove::End);
    session.PutNote(2);
    session.PutNote(3);
    EXPECT_EQ(session.cursor().position, LastGridPosition);
    // The cursor stayed on the last row, so the second key replaced the first key's note.
    EXPECT_EQ(session.document().lanes[LastGridPosition], 4);
}

TEST_F(CursorTest, AClickMovesTheCursorToTheCell) {
    // After Scroll(40), cell index 7 * LaneCount + 3 is row 7, lane 3, which is position 47; it
    // stores 4.
    session.Scroll(40);
    session.ClickCell(7 * stage::LaneCount + 3);
    EXPECT_EQ(session.cursor(), (GridCursor{47, 3}));
    EXPECT_EQ(session.document().lanes[47], 4);
    session.Scroll(1999);
    // At a top of 1999 only row 0 is shown, so a click on row 1 changes neither the cursor nor the
    // chart.
    session.ClickCell(1 * stage::LaneCount);             // a hidden row: nothing
    EXPECT_EQ(session.cursor(), (GridCursor{1999, 3}));  // kept on the one row shown
    EXPECT_EQ(session.document().lanes[1999], stage::NoNote);
}

TEST_F(CursorTest, InsertAndDeleteActOnTheCursorsRowWithoutARowButton) {
    session.PutNote(0);
    session.PutNote(1);
    session.PutNote(2);
    // InsertRow opens an empty position at 2 and shifts C down to 3, giving "ZX-C-".
    session.MoveCursor(CursorMove::Up);  // on "C" at 2
    session.InsertRow();
    EXPECT_EQ(Lanes(0, 5), "ZX-C-");
    session.MoveCursor(CursorMove::Home);
    // The cursor is on 0, so DeleteRow removes Z and shifts the rest up.
    session.DeleteRow();
    EXPECT_EQ(Lanes(0, 4), "X-C-");
    // A chosen row button wins over the cursor.
    session.CheckRow(2);
    // Row 2 is position 2 at top 0, so C is deleted while the cursor is still on 0.
    session.DeleteRow();
    EXPECT_EQ(Lanes(0, 4), "X---");
}

TEST_F(CursorTest, RowsShowBeatsMeasuresAndTheEnd) {
    EnterEnd("6");
    // At top 14, grid row r shows position 14 + r. Positions 16 and 32 show as measures, 20 and 24
    // as beats, and 14, 15 and 17 as plain.
    session.Scroll(14);
    const std::vector<std::pair<int, RowKind>> kinds = {
        {0, RowKind::Plain}, {1, RowKind::Plain}, {2, RowKind::Measure}, {3, RowKind::Plain},
        {6, RowKind::Beat},  {10, RowKind::Beat}, {18, RowKind::Measure}};
    for (const auto& [row, kind] : kinds) {
        EXPECT_EQ(session.view().rows[row].kind, kind) << row;
    }
    EXPECT_FALSE(session.view().rows[0].endRow);
    session.Scroll(0);
    for (int r = 0; r < GridRows; ++r) {
        // At top 0, only row 6, the row of the end position 6, is marked as the end.
        EXPECT_EQ(session.view().rows[r].endRow, r == 6) << r;
    }
    // A new end moves the mark from row 6 to row 3.
    EnterEnd("3");
    EXPECT_TRUE(session.view().rows[3].endRow);
    EXPECT_FALSE(session.view().rows[6].endRow);
}

}  // namespace
