// Text typed into the box that holds the focus is taken in before every command and every
// scroll, also when neither moves the focus (an access key, the mouse wheel).
#include <regex>
#include <string>

#include "editor_fixture.h"
#include "stage/scramble.h"

using namespace qxe;

namespace {

using TypedTextTest = EditorTest;

// The saved line without its CR LF, unscrambled for a ".sdx" file.
std::string SavedLine(const std::string& path, SaveMode mode) {
    std::string bytes = ReadFileBytes(path);
    if (bytes.size() >= 2) {
        bytes.resize(bytes.size() - 2);
    }
    if (mode == SaveMode::Plain) {
        return bytes;
    }
    const auto plain = stage::UnscrambleStageText(bytes);
    return plain ? *plain : "(check failed)";
}

TEST_F(TypedTextTest, EveryCommandTakesTheFocusedBpmBoxInBeforeItRuns) {
    struct Case {
        EditorCommand command;
        int position;  // where the typed BPM stands afterwards
    };
    // Row 3 shows position 13; insert and delete act on row 0 (position 10), so they move the
    // typed BPM only when it was taken in before them.
    const Case cases[] = {
        {EditorCommand::New, 13},
        {EditorCommand::Load, 13},
        {EditorCommand::Save, 13},
        {EditorCommand::InsertRow, 14},
        {EditorCommand::DeleteRow, 12},
        {EditorCommand::Exit, 13},
        {EditorCommand::StartGame, 13},
        {EditorCommand::SaveScrambled, 13},
        {EditorCommand::MeasureDensity, 13},
        {EditorCommand::BrowseMusic, 13},
        {EditorCommand::BrowseBackground, 13},
        {EditorCommand::BrowseObjectPicture, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.command));
        NewDocument();
        // From here every question is answered No and every dialog cancelled: only the
        // command's own work and the taking in change the document.
        session.Scroll(10);
        session.MoveFocus(BpmBox{3});
        session.TypeBpmText(3, "160");
        EXPECT_EQ(session.RunCommand(c.command), AfterCommand::Stay);
        EXPECT_EQ(session.document().bpmChange[c.position], 160);
        for (int p : {12, 13, 14}) {
            if (p != c.position) {
                EXPECT_LE(session.document().bpmChange[p], 0) << p;
            }
        }
        session.MoveFocus(std::nullopt);
    }
}

TEST_F(TypedTextTest, ARefusedBpmKeepsTheFocusAndStopsWhatWouldActOnTheOldValue) {
    const EditorCommand commands[] = {
        EditorCommand::New,
        EditorCommand::Load,
        EditorCommand::Save,
        EditorCommand::InsertRow,
        EditorCommand::DeleteRow,
        EditorCommand::Exit,
        EditorCommand::StartGame,
        EditorCommand::SaveScrambled,
        EditorCommand::MeasureDensity,
        EditorCommand::BrowseMusic,
        EditorCommand::BrowseBackground,
        EditorCommand::BrowseObjectPicture,
    };
    EnterBpm(3, "120");
    session.Scroll(10);
    session.MoveFocus(BpmBox{3});
    const EditorDocument before = session.document();
    for (const EditorCommand command : commands) {
        SCOPED_TRACE(static_cast<int>(command));
        host.messages.clear();
        session.TypeBpmText(3, "150z");
        host.AnswerNextMessage(MessageAnswer::Yes);  // would answer the command's question
        EXPECT_EQ(session.RunCommand(command), AfterCommand::Stay);
        EXPECT_EQ(session.document(), before);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text,
                  "位置0013のBPM「150z」は数値ではありません。\r\n数値を入力してください。");
        EXPECT_EQ(session.view().rows[3].bpmText, "");
        EXPECT_EQ(session.focusedBox(), TextBox{BpmBox{3}});
        host.nextAnswers.clear();
    }
    EXPECT_TRUE(host.fileDialogs.empty());

    // A move of the focus, a scroll and the grid taking the keys are refused alike.
    host.messages.clear();
    session.CheckRow(5);
    session.TypeBpmText(3, "fast");
    EXPECT_EQ(session.MoveFocus(EndBox{}), TypedText::Refused);
    EXPECT_EQ(session.focusedBox(), TextBox{BpmBox{3}});
    session.TypeBpmText(3, "x");
    session.Scroll(30);
    EXPECT_EQ(session.topPosition(), 10);
    session.TypeBpmText(3, "y");
    EXPECT_EQ(session.FocusGrid(), TypedText::Refused);
    EXPECT_EQ(session.ChosenPosition(), 15);
    EXPECT_EQ(host.messages.size(), 3u);
    EXPECT_EQ(session.document(), before);

    // The box shows the value kept, which the next move takes in without a word.
    EXPECT_EQ(session.MoveFocus(EndBox{}), TypedText::Taken);
    EXPECT_EQ(host.messages.size(), 3u);
}

TEST_F(TypedTextTest, TheSavedFileHoldsWhatTheFocusedBoxShows) {
    MakeSavable();
    struct Case {
        TextBox box;
        std::string typed;
        SaveMode mode;
        std::string expected;  // the saved line, as a pattern
    };
    const Case cases[] = {
        {EndBox{}, "20", SaveMode::Plain, "NewStage,.*,0,140,-{21}"},
        {PropertyBox::Stage, "Typed Name", SaveMode::Plain,
         "Typed Name,,Techno,NoName,night.mid,,,140,1,,,0,140,-{21}"},
        {BpmBox{5}, "150", SaveMode::Scrambled, "Typed Name,.*,0,140,5,150,-{21}"},
        {PropertyBox::TitleBpm, "140-150", SaveMode::Scrambled,
         "Typed Name,,Techno,NoName,night.mid,,,140-150,1,,,0,140,5,150,-{21}"},
    };
    int saved = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        session.MoveFocus(c.box);
        if (const BpmBox* bpm = std::get_if<BpmBox>(&c.box)) {
            session.TypeBpmText(bpm->row, c.typed);
        } else if (std::holds_alternative<EndBox>(c.box)) {
            session.TypeEndText(c.typed);
        } else {
            session.TypePropertyText(std::get<PropertyBox>(c.box), c.typed);
        }
        const std::string name = "typed" + std::to_string(saved++);
        host.AnswerNextFile(scratch.File(name));
        session.RunCommand(c.mode == SaveMode::Plain ? EditorCommand::Save
                                                     : EditorCommand::SaveScrambled);
        const std::string path = scratch.File(name + (c.mode == SaveMode::Plain ? ".sdt" : ".sdx"));
        const std::string line = SavedLine(path, c.mode);
        EXPECT_TRUE(std::regex_match(line, std::regex(c.expected))) << line;
        session.MoveFocus(std::nullopt);
    }
    // The end position of 20 stayed for the later saves.
    EXPECT_EQ(session.document().endPosition, 20);
}

TEST_F(TypedTextTest, ScrollTakesTheBoxInAtThePositionItWasTypedFor) {
    EnterBpm(4, "120");
    struct Case {
        const char* typed;
        std::int16_t stored;  // at position 4
    };
    const Case cases[] = {{"160", 160}, {"", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EnterBpm(4, "120");
        session.MoveFocus(BpmBox{4});
        session.TypeBpmText(4, c.typed);
        session.Scroll(3);
        EXPECT_EQ(session.document().bpmChange[4], c.stored);
        EXPECT_LE(session.document().bpmChange[7], 0);
        // Row 1 shows position 4 now, row 4 position 7.
        EXPECT_EQ(session.view().rows[1].bpmText, c.stored > 0 ? std::to_string(c.stored) : "");
        EXPECT_EQ(session.view().rows[4].bpmText, "");
        // Leaving the box later takes in what it shows now, for the position it shows.
        session.MoveFocus(std::nullopt);
        EXPECT_EQ(session.document().bpmChange[4], c.stored);
        EXPECT_LE(session.document().bpmChange[7], 0);
        session.Scroll(0);
    }
    // A text that is no BPM is refused and the grid stays, the box showing the value kept.
    EnterBpm(4, "120");
    session.MoveFocus(BpmBox{4});
    session.TypeBpmText(4, "fast");
    host.messages.clear();
    session.Scroll(3);
    EXPECT_EQ(session.topPosition(), 0);
    EXPECT_EQ(session.view().scrollValue, 0);
    EXPECT_EQ(session.view().rows[4].bpmText, "120");
    EXPECT_EQ(host.messages.size(), 1u);
    session.Scroll(3);  // the next turn of the wheel scrolls
    EXPECT_EQ(session.topPosition(), 3);
    EXPECT_EQ(session.document().bpmChange[4], 120);
    EXPECT_EQ(host.messages.size(), 1u);
}

TEST_F(TypedTextTest, TheBoxTheFocusLeavesIsTakenInAndNoLongerFollowed) {
    session.MoveFocus(PropertyBox::Genre);
    session.TypePropertyText(PropertyBox::Genre, "Tra");
    session.RunCommand(EditorCommand::StartGame);
    EXPECT_EQ(session.document().header.genre, "Tra");  // taken in, and the box keeps the focus
    session.TypePropertyText(PropertyBox::Genre, "Trance");
    session.MoveFocus(EndBox{});
    EXPECT_EQ(session.document().header.genre, "Trance");
    session.TypeEndText("40");
    session.MoveFocus(std::nullopt);  // a button, a scroll bar or a row button
    EXPECT_EQ(session.document().endPosition, 40);
    // No box holds the focus now: a command takes nothing in.
    session.TypePropertyText(PropertyBox::Genre, "unseen");
    session.TypeEndText("50");
    session.RunCommand(EditorCommand::StartGame);
    EXPECT_EQ(session.document().header.genre, "Trance");
    EXPECT_EQ(session.document().endPosition, 40);
}

TEST_F(TypedTextTest, ExitClosesAfterTakingTheTextIn) {
    session.MoveFocus(EndBox{});
    session.TypeEndText("30");
    // The typed text is unsaved work: the question about it is answered "保存しない".
    host.AnswerNextMessage(MessageAnswer::Discard);
    EXPECT_EQ(session.RunCommand(EditorCommand::Exit), AfterCommand::Close);
    EXPECT_EQ(session.document().endPosition, 30);
}

}  // namespace
