// The selection of rows on the session: selecting by each key and by a drag, copy, cut and paste
// (overwrite and merge), mirror, lane shift and moving rows, their bounds, each change a single
// step of the history, and the selection kept after a transform.
#include <functional>
#include <string>

#include "editor/row_clipboard.h"
#include "editor_fixture.h"

namespace {

// These helpers drive the session only through its keys and commands, as a user would. They read
// back the lanes, the selection and the number of undoable steps.
class SelectionTest : public EditorTest {
  public:
    // The lanes of `count` positions from `from`, "-" for none.
    std::string Lanes(int from, int count) const {
        std::string text;
        for (int p = from; p < from + count; ++p) {
            // Lane 0 prints "-", and lanes 1 to 5 print Z, X, C, V, B in that order, the same
            // letters the clip texts below use.
            text += "-ZXCVB"[session.document().lanes[p]];
        }
        return text;
    }
    // Notes from the cursor's row on, one key each ("-" leaves a row empty).
    void Chart(const std::string& lanes) {
        for (const char lane : lanes) {
            if (lane == '-') {
                session.MoveCursor(CursorMove::Down);
            } else {
                // The expectations show PutNote moving to the next row by itself, which is why
                // only "-" moves down by hand. For example, Chart("ZX") leaves Z on row 0 and X on
                // row 1.
                session.PutNote(static_cast<int>(stage::LaneLetters.find(lane)));
            }
        }
    }
    // This places the cursor with plain moves only, and a plain Down also drops any selection, as
    // a test below checks.
    void GoTo(int position) {
        session.MoveCursor(CursorMove::Home);
        for (int p = 0; p < position; ++p) {
            session.MoveCursor(CursorMove::Down);
        }
    }
    // Selects `count` rows from `from` with Shift+Down.
    void SelectDown(int from, int count) {
        // The anchor is `from` and the cursor ends on from + count - 1. For example, SelectDown(2,
        // 4) gives {2, 5} with the cursor on 5.
        GoTo(from);
        for (int i = 1; i < count; ++i) {
            session.ExtendSelection(CursorMove::Down);
        }
    }
    std::optional<RowRange> Selected() const { return session.Selection(); }
    // Tests compare this before and after an action to prove that the action added exactly one
    // step, or none.
    std::size_t Steps() const { return session.history().undoCount(); }
};

// The anchor stays at 30 and the range always spans anchor and cursor. PageDown from 29 lands on
// 49, a page of 20 rows, giving {30, 49}. Left and Right change nothing, End reaches the end
// position 95 and Home reaches row 0.
TEST_F(SelectionTest, EachShiftKeyStretchesTheSelectionFromWhereItStarted) {
    EnterEnd("95");
    GoTo(30);
    struct Step {
        CursorMove move;
        RowRange selected;
    };
    const Step steps[] = {
        {CursorMove::Down, {30, 31}},   {CursorMove::Down, {30, 32}},
        {CursorMove::Up, {30, 31}},     {CursorMove::Up, {30, 30}},
        {CursorMove::Up, {29, 30}},     {CursorMove::PageDown, {30, 49}},
        {CursorMove::PageUp, {29, 30}}, {CursorMove::Right, {29, 30}},
        {CursorMove::End, {30, 95}},    {CursorMove::Home, {0, 30}},
        {CursorMove::Left, {0, 30}},
    };
    for (const Step& step : steps) {
        session.ExtendSelection(step.move);
        EXPECT_EQ(Selected(), step.selected);
    }
    // The shown rows say which are selected.
    EXPECT_TRUE(session.view().rows[0].selected);
    // With the cursor at 0 the grid is scrolled to the top, so shown row i is position i, and the
    // rows checked lie inside {0, 30}.
    EXPECT_EQ(session.topPosition(), 0);
    EXPECT_TRUE(session.view().rows[GridRows - 1].selected);
    // Down moves the cursor from 0 to 1 while the anchor stays at 30, so row 0 leaves the
    // selection and its highlight goes.
    session.ExtendSelection(CursorMove::Down);
    EXPECT_EQ(Selected(), (RowRange{1, 30}));
    EXPECT_FALSE(session.view().rows[0].selected);
}

TEST_F(SelectionTest, APlainMoveAClickANoteKeyOrEscapeClearIt) {
    const std::function<void()> clears[] = {
        [&] { session.MoveCursor(CursorMove::Down); },
        [&] { session.MoveCursor(CursorMove::Right); },
        [&] { session.ClickCell(7); },
        [&] { session.PutNote(2); },
        [&] { session.ClearSelection(); },
        [&] { NewDocument(); },
    };
    // Each action is tried on a fresh selection of rows 2 to 4, and afterwards no shown row may
    // keep its highlight.
    for (const auto& clear : clears) {
        SelectDown(2, 3);
        ASSERT_TRUE(Selected());
        clear();
        EXPECT_FALSE(Selected());
        for (const GridRowView& row : session.view().rows) {
            EXPECT_FALSE(row.selected);
        }
    }
    // A scroll of the grid leaves it as it is.
    SelectDown(2, 3);
    // A scroll moves only the view, not anchor or cursor, so the range stays {2, 4}.
    session.Scroll(500);
    EXPECT_EQ(Selected(), (RowRange{2, 4}));
}

TEST_F(SelectionTest, SelectAllReachesTheEndPositionAndADragSelectsRows) {
    EnterEnd("40");
    session.SelectAll();
    EXPECT_EQ(Selected(), (RowRange{0, 40}));
    EXPECT_EQ(session.CursorPosition(), 40);
    // The drag's ends may come in either order. The range is ordered as {7, 12} and the cursor
    // lands on 7.
    session.SelectRows(12, 7);
    EXPECT_EQ(Selected(), (RowRange{7, 12}));
    EXPECT_EQ(session.CursorPosition(), 7);
    // A drag beyond the grid's ends stays on it.
    session.SelectRows(-5, 99999);
    EXPECT_EQ(Selected(), (RowRange{0, LastGridPosition}));
    // Nothing of this changed the document.
    EXPECT_EQ(Steps(), 1u);  // the end position typed
}

TEST_F(SelectionTest, CopyAndPasteOverwriteRowsAndTheirBpms) {
    EnterBpm(0, "140");
    Chart("ZXCVB");
    EnterBpm(2, "180");
    SelectDown(0, 5);
    // The text is a header and the row count, then offset plus lane letter for each note and
    // offset@bpm for each BPM change. Offsets count from the first selected row.
    const std::string copied = session.CopyRows();
    EXPECT_EQ(copied, "QXE-ROWS/1 5 0Z 0@140 1X 2C 2@180 3V 4B");
    GoTo(10);
    Chart("BBBBBBB");
    EnterBpm(13, "90");
    EnterBpm(16, "95");
    GoTo(10);
    const std::size_t steps = Steps();
    // The paste overwrites rows 10 to 14 whole, so row 12 takes 180 and row 13 loses its 90
    // because clip row 3 has no BPM. Rows 15 and 16 keep their B notes, and row 16 keeps its 95.
    session.PasteRows(copied, PasteMode::Overwrite);
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(Lanes(0, 20), "ZXCVB-----ZXCVBBB---");
    EXPECT_EQ(session.document().bpmChange[10], 140);
    EXPECT_EQ(session.document().bpmChange[12], 180);
    EXPECT_LE(session.document().bpmChange[13], 0) << "overwritten by a row without a BPM";
    EXPECT_EQ(session.document().bpmChange[16], 95) << "beyond the pasted rows";
    EXPECT_EQ(session.view().rows[12].bpmText, "180");
    // One undo brings back all five rows and the removed BPM, which shows the paste was a single
    // step.
    session.Undo();
    EXPECT_EQ(Lanes(10, 7), "BBBBBBB");
    EXPECT_EQ(session.document().bpmChange[13], 90);
}

TEST_F(SelectionTest, PasteMergingKeepsWhatTheClipboardLeavesEmpty) {
    EnterBpm(0, "140");
    Chart("Z-C-B");
    SelectDown(0, 5);
    const std::string copied = session.CopyRows();
    GoTo(20);
    Chart("XXXXX");
    GoTo(20);
    // Merge writes only what the clip holds. Rows 21 and 23 are empty in the clip, so their X
    // notes survive, giving ZXCXB.
    session.PasteRows(copied, PasteMode::Merge);
    EXPECT_EQ(Lanes(20, 5), "ZXCXB");
    EXPECT_EQ(session.document().bpmChange[20], 140);
    GoTo(20);
    // This three-row clip holds only a BPM at offset 1. It sets row 21 to 200 and touches no lane
    // and not row 20's 140.
    session.PasteRows("QXE-ROWS/1 3 1@200", PasteMode::Merge);
    EXPECT_EQ(Lanes(20, 5), "ZXCXB");
    EXPECT_EQ(session.document().bpmChange[20], 140);
    EXPECT_EQ(session.document().bpmChange[21], 200);
}

TEST_F(SelectionTest, CutClearsTheRowsInOneStepAndKeepsThem) {
    EnterBpm(0, "140");
    Chart("ZXCVB");
    SelectDown(1, 3);
    const std::size_t steps = Steps();
    // Cut returns what Copy would for rows 1 to 3 and then empties those rows in place. The rows
    // after them do not close up.
    const std::string cut = session.CutRows();
    EXPECT_EQ(cut, "QXE-ROWS/1 3 0X 1C 2V");
    EXPECT_EQ(Lanes(0, 6), "Z---B-");
    EXPECT_EQ(session.document().endPosition, LastGridPosition) << "no row is removed";
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(Selected(), (RowRange{1, 3}));
    session.Undo();
    EXPECT_EQ(Lanes(0, 6), "ZXCVB-");
}

TEST_F(SelectionTest, WithoutASelectionTheCursorsRowIsActedOn) {
    Chart("ZX");
    GoTo(1);
    EXPECT_EQ(session.CopyRows(), "QXE-ROWS/1 1 0X");
    // Row 1 is the cursor's row. Mirror turns its X into V, a right shift turns V into B, and a
    // move up swaps it with row 0 and takes the cursor along.
    session.MirrorRows();
    EXPECT_EQ(Lanes(0, 2), "ZV");
    session.ShiftLanes(LaneShift::Right);
    EXPECT_EQ(Lanes(0, 2), "ZB");
    session.MoveRows(RowMove::Up);
    EXPECT_EQ(Lanes(0, 2), "BZ");
    EXPECT_EQ(session.CursorPosition(), 0);
}

TEST_F(SelectionTest, TransformsAreOneStepEachAndKeepTheSelection) {
    struct Case {
        const char* name;
        std::function<void(EditorSession&)> transform;
        const char* lanes;  // positions 0 to 7 afterwards; rows 2 to 5 selected before
        RowRange selected;
    };
    // The chart is ZXCVBZCV with rows 2 to 5 (C V B Z) selected. Mirror swaps Z with B and X with
    // V and leaves C. Shifts stop at the edge lanes, so Z stays on a left shift and B stays on a
    // right one. A move carries the four rows one place, and the displaced row goes to the other
    // side.
    const Case cases[] = {
        {"mirror", [](EditorSession& s) { s.MirrorRows(); }, "ZXCXZBCV", {2, 5}},
        {"shift left", [](EditorSession& s) { s.ShiftLanes(LaneShift::Left); }, "ZXXCVZCV", {2, 5}},
        {"shift right",
         [](EditorSession& s) { s.ShiftLanes(LaneShift::Right); },
         "ZXVBBXCV",
         {2, 5}},
        {"move up", [](EditorSession& s) { s.MoveRows(RowMove::Up); }, "ZCVBZXCV", {1, 4}},
        {"move down", [](EditorSession& s) { s.MoveRows(RowMove::Down); }, "ZXCCVBZV", {3, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewDocument();
        Chart("ZXCVBZCV");
        SelectDown(2, 4);
        const int cursorBefore = session.CursorPosition();
        const std::size_t steps = Steps();
        c.transform(session);
        EXPECT_EQ(Lanes(0, 8), c.lanes);
        EXPECT_EQ(Steps(), steps + 1);
        EXPECT_EQ(Selected(), c.selected);
        // The cursor starts on 5 and moves by as much as the range's first row moved, for example
        // to 4 for a move up.
        EXPECT_EQ(session.CursorPosition(), cursorBefore + c.selected.first - 2);
        session.Undo();
        EXPECT_EQ(Lanes(0, 8), "ZXCVBZCV");
        session.Redo();
        EXPECT_EQ(Lanes(0, 8), c.lanes);
    }
}

TEST_F(SelectionTest, MovedRowsTakeTheirBpmsAndTheRowBesideGoesAcross) {
    EnterBpm(0, "140");
    EnterBpm(3, "170");
    Chart("ZXCV");
    SelectDown(1, 2);
    // Rows 1 and 2 go down one. Row 3 crosses to row 1, taking its V and its BPM 170, so row 3 is
    // left without a BPM.
    session.MoveRows(RowMove::Down);
    EXPECT_EQ(Lanes(0, 4), "ZVXC");
    EXPECT_EQ(session.document().bpmChange[1], 170);
    EXPECT_LE(session.document().bpmChange[3], 0);
    EXPECT_EQ(session.document().bpmChange[0], 140);
}

TEST_F(SelectionTest, BoundsOfPasteAndMove) {
    const std::string fiveRows = "QXE-ROWS/1 5 0Z 4B";
    // A paste reaching the last slot goes in and takes the end position along.
    GoTo(LastGridPosition);
    session.MoveCursor(CursorMove::Up);
    session.MoveCursor(CursorMove::Up);
    session.MoveCursor(CursorMove::Up);  // 1996: rows 1996 to 2000
    // Offset 4 of the five-row clip lands on stage::MaxPosition, so the end position is pushed
    // there and no warning is shown.
    session.PasteRows(fiveRows, PasteMode::Overwrite);
    EXPECT_EQ(session.document().lanes[stage::MaxPosition], 5);
    EXPECT_EQ(session.document().endPosition, stage::MaxPosition);
    EXPECT_TRUE(host.messages.empty());
    // One row further is refused with a message, and nothing changes.
    session.MoveCursor(CursorMove::Down);
    // One row lower, the clip would end past stage::MaxPosition. The whole document is kept so
    // that equality proves nothing was written.
    const EditorDocument before = session.document();
    const std::size_t steps = Steps();
    session.PasteRows(fiveRows, PasteMode::Overwrite);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].text.find("2000"), std::string::npos);
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(session.document(), before);
    EXPECT_EQ(Steps(), steps);

    // Rows on the grid's last row cannot go down; on its first, up (a beep).
    GoTo(LastGridPosition);
    // Moving down from the last grid row gives a second message, while moving up from row 0 only
    // beeps. Neither adds a step.
    session.MoveRows(RowMove::Down);
    EXPECT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(session.document(), before);
    GoTo(0);
    session.MoveRows(RowMove::Up);
    EXPECT_EQ(host.beeps, 1);
    EXPECT_EQ(session.document(), before);
    EXPECT_EQ(Steps(), steps);
}

TEST_F(SelectionTest, RowsPastTheEndPositionMoveIt) {
    EnterEnd("11");
    GoTo(10);
    // Rows 10 to 14 are written, so the end position moves from 11 to the last pasted row, 14, and
    // the shown end text follows.
    session.PasteRows("QXE-ROWS/1 5 0Z", PasteMode::Overwrite);
    EXPECT_EQ(session.document().endPosition, 14);
    EXPECT_EQ(session.view().endText, "14");
    SelectDown(13, 2);
    // Rows 13 and 14 move to 14 and 15, so the end follows the last moved row to 15.
    session.MoveRows(RowMove::Down);
    EXPECT_EQ(session.document().endPosition, 15);
    // Rows wholly beyond the end leave it where it is.
    SelectDown(40, 2);
    session.MoveRows(RowMove::Down);
    EXPECT_EQ(session.document().endPosition, 15);
    // A paste inside the chart leaves it too.
    GoTo(0);
    session.PasteRows("QXE-ROWS/1 2 1B", PasteMode::Overwrite);
    EXPECT_EQ(session.document().endPosition, 15);
    // The move of empty rows changed nothing and is no step.
    session.Undo();
    session.Undo();
    EXPECT_EQ(session.document().endPosition, 14);
    session.Undo();
    EXPECT_EQ(session.document().endPosition, 11);
}

TEST_F(SelectionTest, AForeignOrDamagedTextIsRefusedWithAMessage) {
    Chart("ZX");
    const EditorDocument before = session.document();
    // Each text fails in its own way: it is empty, lacks a header, is a bare note list, has an
    // unknown version, has an offset 3 outside a count of 3, has a count too large to read, has a
    // negative count, or is longer than MaxRowClipTextBytes.
    const std::string texts[] = {
        "",
        "hello",
        "ZXCVB",
        "QXE-ROWS/2 3 0Z",
        "QXE-ROWS/1 3 3Z",
        "QXE-ROWS/1 99999999999999999999 0Z",
        "QXE-ROWS/1 -3 0Z",
        std::string(MaxRowClipTextBytes + 1, ' ') + "QXE-ROWS/1 1 0Z",
    };
    for (const std::string& text : texts) {
        session.PasteRows(text, PasteMode::Overwrite);
        session.PasteRows(text, PasteMode::Merge);
    }
    // Both paste modes refuse every text, so there is one warning per attempt, sixteen in all.
    EXPECT_EQ(host.messages.size(), 2 * std::size(texts));
    for (const Message& message : host.messages) {
        // Every refusal uses the application title as caption and a warning icon, and contains the
        // same fixed word in its text.
        EXPECT_EQ(message.caption, AppTitle);
        EXPECT_EQ(message.icon, MessageIcon::Warning);
        EXPECT_NE(message.text.find("クリップボード"), std::string::npos);
    }
    EXPECT_EQ(session.document(), before);
}

}  // namespace
