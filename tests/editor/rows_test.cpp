// Rows inserted and deleted on the session: the position they act on (a chosen row button's, which
// scrolling keeps, else the cursor's), the end position that follows them, the insert that would
// push work beyond the last slot, and the save that names what lies beyond the end.
#include <filesystem>
#include <string>

#include "editor_fixture.h"

using namespace qxe;

namespace {

class RowsTest : public EditorTest {
  public:
    std::string Lanes(int from, int count) const {
        std::string text;
        for (int p = from; p < from + count; ++p) {
            text += "-ZXCVB"[session.document().lanes[p]];
        }
        return text;
    }
    // Puts a note of lane "Z" at position p, wherever the grid stands.
    void PutNoteAt(int p) {
        const int top = session.topPosition();
        session.Scroll(p);
        session.ToggleCell(0);
        session.Scroll(top);
    }
    void MoveCursorTo(int position) {
        session.MoveCursor(CursorMove::Home);
        for (int p = 0; p < position; ++p) {
            session.MoveCursor(CursorMove::Down);
        }
    }
};

TEST_F(RowsTest, TheCursorsRowIsThePositionEvenAfterScrolling) {
    PutNoteAt(30);
    MoveCursorTo(30);
    session.Scroll(20);  // the cursor's row now stands tenth on the screen
    session.InsertRow();
    EXPECT_EQ(Lanes(29, 4), "--Z-");
    session.Scroll(25);
    session.DeleteRow();
    EXPECT_EQ(Lanes(29, 4), "-Z--");
}

TEST_F(RowsTest, AChosenRowIsAPositionThatScrollingKeeps) {
    PutNoteAt(25);
    PutNoteAt(30);
    MoveCursorTo(30);
    session.Scroll(10);
    session.CheckRow(15);  // position 25
    EXPECT_EQ(session.ChosenPosition(), 25);
    EXPECT_EQ(session.view().checkedRow, 15);

    // Marked where it is shown, and nowhere while it is not.
    session.Scroll(20);
    EXPECT_EQ(session.view().checkedRow, 5);
    session.Scroll(200);
    EXPECT_FALSE(session.view().checkedRow);
    EXPECT_EQ(session.ChosenPosition(), 25);

    // Insert and Delete act on position 25 wherever the grid stands, time after time.
    session.InsertRow();
    session.InsertRow();
    EXPECT_EQ(Lanes(25, 8), "--Z----Z");
    session.Scroll(24);
    EXPECT_EQ(session.view().checkedRow, 1);
    session.DeleteRow();
    EXPECT_EQ(Lanes(25, 7), "-Z----Z");
    EXPECT_EQ(session.ChosenPosition(), 25);
}

TEST_F(RowsTest, TheChoiceIsGivenUpWhenTheAuthorTurnsToTheCursor) {
    struct Case {
        const char* name;
        void (*turn)(EditorSession&);
    };
    const Case cases[] = {
        {"cursor key", [](EditorSession& m) { m.MoveCursor(CursorMove::Down); }},
        {"page key", [](EditorSession& m) { m.MoveCursor(CursorMove::PageDown); }},
        {"note key", [](EditorSession& m) { m.PutNote(2); }},
        {"cell click", [](EditorSession& m) { m.ClickCell(7 * stage::LaneCount + 1); }},
        {"grid focused", [](EditorSession& m) { m.FocusGrid(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.Scroll(0);
        session.CheckRow(3);
        ASSERT_EQ(session.ChosenPosition(), 3);
        c.turn(session);
        EXPECT_FALSE(session.ChosenPosition());
        EXPECT_FALSE(session.view().checkedRow);
        EXPECT_EQ(session.RowCommandPosition(), session.CursorPosition());
    }
    // Scrolling, the wheel's or the bar's, is no turn to the cursor.
    session.CheckRow(3);
    session.Scroll(300);
    session.Scroll(0);
    EXPECT_EQ(session.ChosenPosition(), 3);
    // Another chart has no chosen row.
    MakeSavable();
    const std::string path = SaveAs("chosen.sdt");
    LoadFrom(path);
    EXPECT_FALSE(session.ChosenPosition());
    session.CheckRow(3);
    NewDocument();
    EXPECT_FALSE(session.ChosenPosition());
    EXPECT_FALSE(session.view().checkedRow);
}

TEST_F(RowsTest, TheEndPositionFollowsRowsInsertedAndDeletedBeforeIt) {
    EnterEnd("100");
    struct Step {
        bool insert;
        int at;
        int end;  // the end position afterwards
    };
    const Step steps[] = {
        {true, 50, 101},    // before the end
        {true, 101, 102},   // at the end: the end's row moves down, and the end with it
        {true, 103, 102},   // after the end: nothing of the chart moves
        {false, 103, 102},  // after the end
        {false, 102, 101},  // the end's own row: the chart is one shorter
        {false, 0, 100},    // before the end
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(step.at) + (step.insert ? " insert" : " delete"));
        MoveCursorTo(step.at);
        step.insert ? session.InsertRow() : session.DeleteRow();
        EXPECT_EQ(session.document().endPosition, step.end);
        EXPECT_EQ(session.view().endText, std::to_string(step.end));
    }
    // An undo takes the end back with the rows.
    session.Undo();
    EXPECT_EQ(session.document().endPosition, 101);
    EXPECT_EQ(session.view().endText, "101");

    EnterEnd("0");
    MoveCursorTo(0);
    session.DeleteRow();
    EXPECT_EQ(session.document().endPosition, 0);
}

TEST_F(RowsTest, InsertedRowsKeepEveryNoteInTheSavedFile) {
    MakeSavable(150);
    EnterEnd("240");
    for (int p = 0; p <= 240; ++p) {
        PutNoteAt(p);
    }
    MoveCursorTo(100);
    for (int i = 0; i < 3; ++i) {
        session.InsertRow();
    }
    const std::string path = SaveAs("all.sdt");
    EXPECT_TRUE(host.messages.size() == 1u && host.messages[0].buttons == MessageButtons::Ok)
        << "the save asked something";
    const std::string line = ReadFileBytes(path);
    const std::string notes = line.substr(line.rfind(',') + 1);
    EXPECT_EQ(notes, std::string(100, 'Z') + "---" + std::string(141, 'Z') + "\r\n");
}

TEST_F(RowsTest, AnInsertThatWouldPushWorkBeyondTheLastSlotIsRefused) {
    struct Case {
        bool note;
        bool bpm;
        const char* what;
    };
    const Case cases[] = {
        {true, false, "ノート"},
        {false, true, "BPM"},
        {true, true, "ノートとBPM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewDocument();
        session.Scroll(1990);
        if (c.note) {
            session.ToggleCell(9 * stage::LaneCount + 2);  // position 1999
        }
        if (c.bpm) {
            EnterBpm(9, "180");
        }
        MoveCursorTo(1500);
        session.InsertRow();  // 1999 moves into the last slot, the end with it
        ASSERT_EQ(session.document().endPosition, stage::MaxPosition);
        const EditorDocument before = session.document();
        const std::size_t steps = session.history().undoCount();
        host.messages.clear();

        session.InsertRow();
        EXPECT_EQ(session.document(), before);
        EXPECT_EQ(session.history().undoCount(), steps);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0],
                  (Message{std::string("位置2000の") + c.what +
                               "が範囲外に押し出されるため、1行挿入できません。",
                           "TovarinthStageEditor", MessageIcon::Warning, MessageButtons::Ok}));
        // Deleting a row makes room again.
        session.DeleteRow();
        session.InsertRow();
        EXPECT_EQ(host.messages.size(), 1u);
    }
}

TEST_F(RowsTest, EmptyPositionsArePushedBeyondTheLastSlotWithoutAQuestion) {
    MoveCursorTo(10);
    session.InsertRow();
    session.InsertRow();  // the end stays in the last slot
    EXPECT_EQ(session.document().endPosition, stage::MaxPosition);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(RowsTest, TheSaveNamesEveryKindOfWorkBeyondTheEndAndEnterKeepsIt) {
    MakeSavable(150);
    EnterEnd("20");
    for (int p = 21; p <= 40; p += 2) {
        PutNoteAt(p);  // ten notes: six named, four counted
    }
    session.Scroll(20);
    EnterBpm(4, "170");  // position 24

    session.SaveStage(SaveMode::Plain);  // the question answered No, as Enter does
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0],
              (Message{"終了位置0020より後ろの次のデータは保存されません。\r\n"
                       "ノート: 位置0021, 0023, 0025, 0027, 0029, 0031 ほか4か所\r\n"
                       "BPM: 位置0024\r\nこのまま保存しますか？",
                       "TovarinthStageEditor", MessageIcon::Warning, MessageButtons::YesNo,
                       DefaultAnswer::No}));
    EXPECT_TRUE(host.fileDialogs.empty());
    EXPECT_TRUE(session.HasUnsavedChanges());
    EXPECT_EQ(session.document().header.titleBpm, "");  // nothing changed by the save

    host.AnswerNextMessage(MessageAnswer::Yes);
    const std::string path = SaveAs("cut.sdt");
    EXPECT_TRUE(std::filesystem::exists(path));
}

}  // namespace
