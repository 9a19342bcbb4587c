// The chart grid: new document, refresh and scroll, note cells, BPM and end position boxes,
// property boxes, row insertion and deletion.
#include <array>
#include <optional>

#include "editor_fixture.h"

using namespace qxe;

namespace {

using GridTest = EditorTest;

// The lane whose cell in grid row r shows the mark, or nothing; fails on two marks.
std::optional<int> MarkedLane(const WindowView& view, int r) {
    // Scans every lane of the row. A cell that is not the mark must be empty, and a second mark
    // fails the test while the later lane is returned.
    std::optional<int> lane;
    for (int l = 0; l < stage::LaneCount; ++l) {
        if (view.rows[r].cells[l] == NoteMark) {
            EXPECT_FALSE(lane) << "row " << r << " shows two marks";
            lane = l;
        } else {
            EXPECT_EQ(view.rows[r].cells[l], "") << "row " << r << " lane " << l;
        }
    }
    return lane;
}

TEST_F(GridTest, StartsWithTheNewDocument) {
    const WindowView& view = session.view();
    EXPECT_EQ(view.caption, "QXE -Tovarinth Stage Editor- : NewData");
    EXPECT_EQ(view.property(PropertyBox::Stage), "NewStage");
    EXPECT_EQ(view.property(PropertyBox::Artist), "NoName");
    for (PropertyBox box :
         {PropertyBox::SubTitle, PropertyBox::Genre, PropertyBox::Music, PropertyBox::TitleBpm,
          PropertyBox::Background, PropertyBox::ObjectPicture}) {
        EXPECT_EQ(view.property(box), "") << static_cast<int>(box);
    }
    EXPECT_EQ(view.levelValue, 1);
    EXPECT_EQ(view.levelText, "1");
    EXPECT_EQ(view.endText, "1999");
    EXPECT_EQ(view.scrollValue, 0);
    EXPECT_FALSE(view.checkedRow);
    // Row captions are positions in four digits with leading zeros; row 0 reads "0000".
    for (int r = 0; r < GridRows; ++r) {
        char caption[8];
        std::snprintf(caption, sizeof caption, "%04d", r);
        EXPECT_TRUE(view.rows[r].visible);
        EXPECT_EQ(view.rows[r].caption, caption);
        EXPECT_FALSE(MarkedLane(view, r));
        EXPECT_EQ(view.rows[r].bpmText, "");
    }
    const EditorDocument& document = session.document();
    EXPECT_EQ(document.endPosition, 1999);
    // Every slot, including those past the grid, starts with no note and no BPM change.
    for (int p = 0; p < stage::PositionSlots; ++p) {
        ASSERT_EQ(document.lanes[p], stage::NoNote) << p;
        ASSERT_EQ(document.bpmChange[p], 0) << p;
    }
}

TEST_F(GridTest, ToggleCellSetsMovesAndRemovesTheNote) {
    session.Scroll(100);
    // Cell index row * LaneCount + lane. At top 100, row 3 is position 103, and lane 1 is stored
    // as 2.
    session.ToggleCell(3 * stage::LaneCount + 1);  // row 3, lane X
    EXPECT_EQ(session.document().lanes[103], 2);
    EXPECT_EQ(MarkedLane(session.view(), 3), 1);

    session.ToggleCell(3 * stage::LaneCount + 4);  // another cell of the same row moves the note
    EXPECT_EQ(session.document().lanes[103], 5);
    EXPECT_EQ(MarkedLane(session.view(), 3), 4);

    session.ToggleCell(3 * stage::LaneCount + 4);  // the marked cell removes it
    EXPECT_EQ(session.document().lanes[103], stage::NoNote);
    EXPECT_FALSE(MarkedLane(session.view(), 3));

    // Removing the only note leaves no note in any slot.
    for (int p = 0; p < stage::PositionSlots; ++p) {
        ASSERT_EQ(session.document().lanes[p], stage::NoNote) << p;
    }
}

TEST_F(GridTest, ScrollShowsTheNotesAndBpmsOfTheNewPositions) {
    session.ToggleCell(5 * stage::LaneCount + 2);  // position 5, lane C
    // At top 0, BPM box 5 is position 5. After Scroll(5) that position moves to grid row 0.
    EnterBpm(5, "150");
    session.Scroll(5);
    EXPECT_EQ(session.topPosition(), 5);
    EXPECT_EQ(session.view().rows[0].caption, "0005");
    EXPECT_EQ(MarkedLane(session.view(), 0), 2);
    EXPECT_EQ(session.view().rows[0].bpmText, "150");
    EXPECT_FALSE(MarkedLane(session.view(), 5));
    EXPECT_EQ(session.view().rows[5].bpmText, "");
}

TEST_F(GridTest, ScrollingToTheLastPositionShowsOnlyRowZero) {
    // Slot 2000 exists but is never shown, so at top 1999 rows 1 and beyond are hidden.
    session.Scroll(1999);
    EXPECT_TRUE(session.view().rows[0].visible);
    EXPECT_EQ(session.view().rows[0].caption, "1999");
    for (int r = 1; r < GridRows; ++r) {
        EXPECT_FALSE(session.view().rows[r].visible) << r;
    }
    session.Scroll(1990);
    // At top 1990, rows 0 to 9 show 1990 to 1999, and row 10 is already hidden.
    EXPECT_EQ(session.view().rows[9].caption, "1999");
    EXPECT_TRUE(session.view().rows[9].visible);
    EXPECT_FALSE(session.view().rows[10].visible);
}

enum class Refusal { None, NotANumber, OutOfRange };

struct BpmCase {
    const char* typed;
    std::int16_t stored;  // bpmChange afterwards (the position held 120 before)
    const char* shown;    // the box afterwards
    Refusal refusal = Refusal::None;
    const char* quoted = nullptr;  // how the message quotes the text, when not as typed
};

TEST_F(GridTest, CommitBpmCellTakesNumbersAndRefusesTheRestSayingWhy) {
    // Halves round to even: 128.5 gives 128 and 129.5 gives 130. Spaces around " 1e2 " are
    // accepted, and an empty box stores -1. 32767.5 is out of range, since it rounds to 32768.
    const BpmCase cases[] = {
        {"", -1, ""},
        {"0", 0, "0"},
        {"128.5", 128, "128.5"},
        {"129.5", 130, "129.5"},
        {" 1e2 ", 100, " 1e2 "},
        {"-5", -5, "-5"},
        {"32767", 32767, "32767"},
        {"-32768", -32768, "-32768"},
        // Refused: the box shows the stored value again, nothing changes and the author is told.
        {"abc", 120, "120", Refusal::NotANumber},
        {"150z", 120, "120", Refusal::NotANumber},
        {"1,5", 120, "120", Refusal::NotANumber},
        {"32768", 120, "120", Refusal::OutOfRange},
        {"-32769", 120, "120", Refusal::OutOfRange},
        {"32767.5", 120, "120", Refusal::OutOfRange},
        {"1e9", 120, "120", Refusal::OutOfRange},
        // A long text is quoted by its first 20 characters.
        {"１２３４５６７８９０１２３４５６７８９０１２３", 120, "120", Refusal::NotANumber,
         "１２３４５６７８９０１２３４５６７８９０…"},
    };
    for (const BpmCase& c : cases) {
        SCOPED_TRACE(c.typed);
        // At top 40, box 2 is position 42. Each case first stores 120 there and clears the
        // messages, so each refusal is checked on its own.
        session.Scroll(40);
        EnterBpm(2, "120");
        host.messages.clear();
        session.TypeBpmText(2, c.typed);
        const TypedText taken = session.CommitBpmCell(2);
        EXPECT_EQ(session.document().bpmChange[42], c.stored);
        // A taken text stays in the box as typed, for example "128.5". A refused one is replaced
        // by the stored value.
        EXPECT_EQ(session.view().rows[2].bpmText, c.shown);
        if (c.refusal == Refusal::None) {
            EXPECT_EQ(taken, TypedText::Taken);
            EXPECT_TRUE(host.messages.empty());
            continue;
        }
        EXPECT_EQ(taken, TypedText::Refused);
        const std::string why =
            c.refusal == Refusal::NotANumber
                ? "は数値ではありません。\r\n数値を入力してください。"
                : "は範囲外です。\r\n-32768から32767までの数値を入力してください。";
        const std::string text =
            std::string("位置0042のBPM「") + (c.quoted ? c.quoted : c.typed) + "」" + why;
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0], (Message{text, "TovarinthStageEditor", MessageIcon::Warning,
                                             MessageButtons::Ok}));
    }
}

TEST_F(GridTest, RefusedBpmTextShowsEmptyWhenNoChangeIsStored) {
    EnterBpm(4, "0");
    // The refusal puts back the stored 0, which the box shows as empty.
    EnterBpm(4, "fast");
    EXPECT_EQ(session.document().bpmChange[4], 0);
    EXPECT_EQ(session.view().rows[4].bpmText, "");
    // Zero and negative numbers mean no change: the grid shows them empty after a refresh.
    EnterBpm(5, "-3");
    // Scrolling away and back redraws rows 4 and 5 from the document.
    session.Scroll(1);
    session.Scroll(0);
    EXPECT_EQ(session.view().rows[4].bpmText, "");
    EXPECT_EQ(session.view().rows[5].bpmText, "");
}

TEST_F(GridTest, CommitEndPositionTakesZeroTo1999) {
    struct Case {
        const char* typed;
        int stored;
        const char* shown;
    };
    // Halves round to even: 10.5 gives 10 and 11.5 gives 12. -0.4 rounds to 0 and is taken, but
    // -0.6 and 1999.5 round outside 0 to 1999 and are refused. A refusal restores "500" in the box
    // and keeps the end at 500.
    const Case cases[] = {
        {"1999.4", 1999, "1999.4"}, {"0", 0, "0"},        {"10.5", 10, "10.5"},
        {"11.5", 12, "11.5"},       {"-0.4", 0, "-0.4"},  {"1999.5", 500, "500"},
        {"-1", 500, "500"},         {"-0.6", 500, "500"}, {"2000", 500, "500"},
        {"", 500, "500"},           {"end", 500, "500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Every case starts from an end of 500, so a refusal can be seen keeping it.
        EnterEnd("500");
        EnterEnd(c.typed);
        EXPECT_EQ(session.document().endPosition, c.stored);
        EXPECT_EQ(session.view().endText, c.shown);
    }
}

TEST_F(GridTest, TypedTextReachesTheDocumentOnlyThroughItsCommit) {
    session.TypeBpmText(0, "180");
    session.TypeEndText("100");
    session.TypePropertyText(PropertyBox::Genre, "Trance");
    // The typed texts are only in their boxes; the document still holds 0, 1999 and an empty
    // genre.
    EXPECT_EQ(session.document().bpmChange[0], 0);
    EXPECT_EQ(session.document().endPosition, 1999);
    EXPECT_EQ(session.document().header.genre, "");
    session.ToggleCell(7);  // a note cell takes no focus and commits nothing
    EXPECT_EQ(session.document().bpmChange[0], 0);
    EXPECT_EQ(session.view().rows[0].bpmText, "180");
}

TEST_F(GridTest, PropertyBoxesStoreTheirTextAsTyped) {
    // Member pointers pair each box with the header field it writes, so one loop checks all eight.
    const std::array<std::pair<PropertyBox, std::string stage::StageHeader::*>, 8> boxes = {{
        {PropertyBox::Stage, &stage::StageHeader::stageName},
        {PropertyBox::SubTitle, &stage::StageHeader::subTitle},
        {PropertyBox::Genre, &stage::StageHeader::genre},
        {PropertyBox::Artist, &stage::StageHeader::artist},
        {PropertyBox::Music, &stage::StageHeader::musicFile},
        {PropertyBox::TitleBpm, &stage::StageHeader::titleBpm},
        {PropertyBox::Background, &stage::StageHeader::bgFile},
        {PropertyBox::ObjectPicture, &stage::StageHeader::objFile},
    }};
    for (const auto& [box, field] : boxes) {
        // Leading and trailing spaces in each text must be stored as they are.
        const std::string text = "  text of " + std::to_string(static_cast<int>(box)) + " ";
        EnterProperty(box, text);
        EXPECT_EQ(session.document().header.*field, text);
    }
    // An empty text is stored too, even for the stage name.
    EnterProperty(PropertyBox::Stage, "");
    EXPECT_EQ(session.document().header.stageName, "");
}

TEST_F(GridTest, LevelBarSetsTheLevelAndItsNumber) {
    session.SetLevel(7);
    EXPECT_EQ(session.document().header.level, 7);
    EXPECT_EQ(session.view().levelText, "7");
    EXPECT_EQ(session.view().levelValue, 7);
}

TEST_F(GridTest, LevelBarKeysRaiseRightAndUpAndLowerLeftAndDown) {
    session.SetLevel(5);
    // Right and Up add 1, Left and Down take 1, PageUp adds 2 and PageDown takes 2. Home gives 1
    // and End gives 10, and every step is clamped to 1 to 10. So from 10, PageDown gives 8.
    const std::pair<CursorMove, int> steps[] = {
        {CursorMove::Right, 6},    {CursorMove::Up, 7},      {CursorMove::Left, 6},
        {CursorMove::Down, 5},     {CursorMove::PageUp, 7},  {CursorMove::PageDown, 5},
        {CursorMove::Home, 1},     {CursorMove::Left, 1},    {CursorMove::Down, 1},
        {CursorMove::PageDown, 1}, {CursorMove::End, 10},    {CursorMove::Right, 10},
        {CursorMove::Up, 10},      {CursorMove::PageUp, 10}, {CursorMove::PageDown, 8},
    };
    for (const auto& [key, level] : steps) {
        SCOPED_TRACE(static_cast<int>(key));
        session.MoveLevel(key);
        EXPECT_EQ(session.document().header.level, level);
        EXPECT_EQ(session.view().levelValue, level);
        EXPECT_EQ(session.view().levelText, std::to_string(level));
    }
}

TEST_F(GridTest, EnterInABpmBoxTakesItInAndPutsTheCursorOnItsRow) {
    // "150", Enter, "z": the BPM is kept and the note goes on the same row.
    session.Scroll(40);
    // After Scroll(40) the cursor is at position 40, and Right puts it on lane 1.
    session.MoveCursor(CursorMove::Right);
    session.MoveFocus(BpmBox{6});
    session.TypeBpmText(6, "150");
    // Enter commits box 6, position 46, and moves the cursor to that row while keeping lane 1.
    EXPECT_EQ(session.EnterBpmCell(6), TypedText::Taken);
    EXPECT_EQ(session.document().bpmChange[46], 150);
    EXPECT_EQ(session.cursor(), (GridCursor{46, 1}));
    EXPECT_EQ(session.view().rows[6].cursorLane, 1);
    EXPECT_EQ(session.FocusGrid(), TypedText::Taken);
    // Key 0 stores 1 at 46 next to the BPM and moves the cursor to 47.
    session.PutNote(0);
    EXPECT_EQ(session.document().lanes[46], 1);
    EXPECT_EQ(session.document().bpmChange[46], 150);
    EXPECT_EQ(session.view().rows[6].bpmText, "150");
    EXPECT_TRUE(host.messages.empty());

    // A refused text leaves the cursor and the focus where they are.
    session.MoveFocus(BpmBox{2});
    session.TypeBpmText(2, "150z");
    EXPECT_EQ(session.EnterBpmCell(2), TypedText::Refused);
    EXPECT_EQ(session.cursor(), (GridCursor{47, 1}));
    EXPECT_EQ(session.focusedBox(), TextBox{BpmBox{2}});
    // The refused "150z" stores nothing, so position 42 still holds no change.
    EXPECT_EQ(session.document().bpmChange[42], 0);
    EXPECT_EQ(host.messages.size(), 1u);
}

TEST_F(GridTest, InsertAndDeleteWithANoteAt1999UseSlot2000) {
    session.Scroll(1990);
    // At top 1990, row 9 is position 1999.
    session.ToggleCell(9 * stage::LaneCount + 3);  // position 1999, lane V
    EnterBpm(9, "170");
    session.Scroll(0);
    session.ToggleCell(0);                         // position 0, lane Z
    session.ToggleCell(6 * stage::LaneCount + 2);  // position 6
    EnterBpm(6, "90");
    const EditorDocument before = session.document();

    // Row 4 is chosen, so the insert happens at position 4, between the notes at 0 and 6.
    session.CheckRow(4);
    session.InsertRow();
    const EditorDocument& inserted = session.document();
    // Position 4 is left empty, and everything from there moves down one slot. The note and BPM at
    // 6 move to 7, and those at 1999 move to slot 2000.
    EXPECT_EQ(inserted.lanes[0], 1);
    EXPECT_EQ(inserted.lanes[4], stage::NoNote);
    EXPECT_EQ(inserted.lanes[6], stage::NoNote);
    EXPECT_EQ(inserted.lanes[7], 3);
    EXPECT_EQ(inserted.bpmChange[7], 90);
    EXPECT_EQ(inserted.lanes[stage::MaxPosition], 4);  // out of sight
    EXPECT_EQ(inserted.bpmChange[stage::MaxPosition], 170);
    EXPECT_EQ(MarkedLane(session.view(), 7), 2);
    EXPECT_EQ(session.view().rows[7].bpmText, "90");
    // The end moves with the chart, into the last slot, so the note there is still saved.
    EXPECT_EQ(inserted.endPosition, stage::MaxPosition);
    EXPECT_EQ(session.view().endText, "2000");
    // The insert does not scroll the grid.
    EXPECT_EQ(session.topPosition(), 0);

    // Row 4 is still chosen, so DeleteRow removes the inserted position. Every slot up to
    // LastGridPosition returns to its earlier value, slot 2000 is cleared and the end goes back to
    // 1999.
    session.DeleteRow();
    for (int p = 0; p <= LastGridPosition; ++p) {
        ASSERT_EQ(session.document().lanes[p], before.lanes[p]) << p;
        ASSERT_EQ(session.document().bpmChange[p], before.bpmChange[p]) << p;
    }
    EXPECT_EQ(session.document().lanes[stage::MaxPosition], stage::NoNote);
    EXPECT_EQ(session.document().bpmChange[stage::MaxPosition], 0);
    EXPECT_EQ(session.document().endPosition, 1999);
}

TEST_F(GridTest, InsertKeepsTheBpmChangeOnBothPositions) {
    EnterBpm(3, "150");
    session.CheckRow(3);
    session.InsertRow();
    // Unlike a note, whose old position is left empty, the BPM change stays at 3 and is also
    // copied to 4.
    EXPECT_EQ(session.document().bpmChange[3], 150);
    EXPECT_EQ(session.document().bpmChange[4], 150);
}

TEST_F(GridTest, WithNoRowChosenInsertAndDeleteActOnTheCursorKeptOnTheTopRow) {
    EXPECT_FALSE(session.ChosenPosition());
    // Scrolling to 50 brings the cursor onto the top row, position 50, so the insert acts there.
    session.Scroll(50);
    session.ToggleCell(0 * stage::LaneCount + 1);  // position 50
    session.ToggleCell(1 * stage::LaneCount + 2);  // position 51
    session.InsertRow();
    // The insert leaves 50 empty and shifts the notes at 50 and 51 to 51 and 52.
    EXPECT_EQ(session.document().lanes[50], stage::NoNote);
    EXPECT_EQ(session.document().lanes[51], 2);
    EXPECT_EQ(session.document().lanes[52], 3);
    // The first delete removes the empty 50, and the second removes the X that moved back to 50.
    session.DeleteRow();
    session.DeleteRow();
    EXPECT_EQ(session.document().lanes[50], 3);
    EXPECT_EQ(session.document().lanes[51], stage::NoNote);
}

TEST_F(GridTest, AHiddenRowCannotBeChosen) {
    session.Scroll(1990);
    // At top 1990, row 15 would be position 2005, which is past the last shown row.
    session.CheckRow(15);  // position 2005: no such row is shown
    EXPECT_FALSE(session.ChosenPosition());
    EXPECT_FALSE(session.view().checkedRow);
    session.CheckRow(9);
    EXPECT_EQ(session.ChosenPosition(), 1999);
    session.CheckRow(GridRows);
    // Indexes outside 0 to GridRows - 1 are ignored and keep the earlier choice of 1999.
    session.CheckRow(-1);
    EXPECT_EQ(session.ChosenPosition(), 1999);
}

TEST_F(GridTest, NewAnsweredNoChangesNothingAndYesResets) {
    // Saved, so that New asks its own question rather than the one about unsaved work.
    session.ToggleCell(0);
    MakeSavable();
    EnterProperty(PropertyBox::Genre, "Rock");
    SaveAs("rock.sdt");
    host.messages.clear();
    // Nothing is queued on the host, so New's question is not answered Yes and the document stays
    // as saved.
    session.NewCommand();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], (Message{"新規作成します。よろしいですか？", "TovarinthStageEditor",
                                         MessageIcon::Question, MessageButtons::YesNo}));
    EXPECT_EQ(session.document().lanes[0], 1);
    EXPECT_EQ(session.document().header.genre, "Rock");

    host.AnswerNextMessage(MessageAnswer::Yes);
    // The scroll shows that a confirmed New also brings the grid back to the top.
    session.Scroll(300);
    session.NewCommand();
    EXPECT_EQ(session.document().lanes[0], stage::NoNote);
    EXPECT_EQ(session.document().header.genre, "");
    EXPECT_EQ(session.view().property(PropertyBox::Genre), "");
    EXPECT_EQ(session.topPosition(), 0);
    EXPECT_EQ(session.view().scrollValue, 0);
    EXPECT_EQ(session.view().rows[0].caption, "0000");
}

TEST_F(GridTest, ExitAsksAndEndsOnlyOnYes) {
    // With no answer queued, Exit returns false and the program keeps running.
    EXPECT_FALSE(session.ExitCommand());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], (Message{"終了しますか？", "TovarinthStageEditor",
                                         MessageIcon::Question, MessageButtons::YesNo}));
    host.AnswerNextMessage(MessageAnswer::Yes);
    EXPECT_TRUE(session.ExitCommand());
}

}  // namespace
