// Unsaved work is never replaced or left without the author's word: New, Load, Exit and the close
// box first ask whether to save it (Cancel, what Enter answers, keeps it), and the recovery copy
// goes only with work that was saved or discarded. Without unsaved work each keeps its own
// question, or none.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "editor/recovery_copy.h"
#include "editor_fixture.h"

namespace {

namespace fs = std::filesystem;

const Message UnsavedQuestion{"保存されていない変更があります。\r\n保存しますか？", AppTitle,
                              MessageIcon::Warning, MessageButtons::SaveDiscardCancel,
                              DefaultAnswer::Cancel};

// One run of the editor over the shared scratch and state folders.
struct Editing {
    explicit Editing(const ProgramPlace& place)
        : session(host, place, stage::MakeRandomByteSource(3)) {
        session.StartUp();
    }
    ScriptedHost host;
    EditorSession session;
};

// A command that would replace the document or end the editor, and how to tell that it did.
struct Command {
    const char* name;
    // Queues what the command's own dialogs answer once it goes on (the file to load).
    std::function<void(Editing&, const std::string& stage)> answerDialogs;
    // Runs it; true when it went through.
    std::function<bool(Editing&, const std::string& stage)> run;
};

const Command Commands[] = {
    {"New", [](Editing&, const std::string&) {},
     [](Editing& e, const std::string&) {
         e.session.RunCommand(EditorCommand::New);
         return e.session.document() == EditorDocument{};
     }},
    {"Load", [](Editing& e, const std::string& stage) { e.host.AnswerNextFile(stage); },
     [](Editing& e, const std::string& stage) {
         e.session.RunCommand(EditorCommand::Load);
         return e.session.filePath() == stage && !e.session.HasUnsavedChanges();
     }},
    {"Exit", [](Editing&, const std::string&) {},
     [](Editing& e, const std::string&) {
         return e.session.RunCommand(EditorCommand::Exit) == AfterCommand::Close;
     }},
    {"the close box", [](Editing&, const std::string&) {},
     [](Editing& e, const std::string&) { return e.session.CloseWindow(); }},
};

class UnsavedWorkTest : public EditorTest {
  public:
    UnsavedWorkTest() {
        MakeSavable();
        stagePath = SaveAs("other.sdt");
    }

    ProgramPlace Place() const { return ProgramPlace{scratch.Text(), state.Text() + "qxe/"}; }
    std::string CopyPath() const { return state.Text() + "qxe/" + RecoveryFileName; }
    bool CopyExists() const { return fs::exists(CopyPath()); }

    // A fresh editor with unsaved work: a note key and a BPM typed, the copy written.
    std::unique_ptr<Editing> StartWithUnsavedWork() {
        fs::remove_all(state.Text() + "qxe/");
        auto editing = std::make_unique<Editing>(Place());
        editing->session.PutNote(2);
        editing->session.TypeBpmText(0, "150");
        editing->session.CommitBpmCell(0);
        editing->session.KeepRecoveryCopy();
        EXPECT_TRUE(CopyExists());
        return editing;
    }

    std::string stagePath;
};

TEST_F(UnsavedWorkTest, EachAsksFirstAndEnterKeepsTheWork) {
    for (const Command& command : Commands) {
        SCOPED_TRACE(command.name);
        auto e = StartWithUnsavedWork();
        const EditorDocument work = e->session.document();
        command.answerDialogs(*e, stagePath);
        // Nothing queued: the scripted host answers Cancel, as Enter does on the real box.
        EXPECT_FALSE(command.run(*e, stagePath));
        ASSERT_EQ(e->host.messages.size(), 1u);
        EXPECT_EQ(e->host.messages[0], UnsavedQuestion);
        EXPECT_TRUE(e->host.fileDialogs.empty());
        EXPECT_EQ(e->session.document(), work);
        EXPECT_TRUE(e->session.HasUnsavedChanges());
        EXPECT_TRUE(CopyExists());
        // The copy still follows the work after the question.
        e->session.PutNote(3);
        EXPECT_TRUE(e->session.RecoveryCopyBehind());
    }
}

TEST_F(UnsavedWorkTest, DiscardGoesOnAndOnlyThenTheCopyGoes) {
    for (const Command& command : Commands) {
        SCOPED_TRACE(command.name);
        auto e = StartWithUnsavedWork();
        e->host.AnswerNextMessage(MessageAnswer::Discard);
        command.answerDialogs(*e, stagePath);
        EXPECT_TRUE(command.run(*e, stagePath));
        // The answer was the decision: no second question.
        ASSERT_EQ(e->host.messages.size(), 1u);
        EXPECT_EQ(e->host.messages[0], UnsavedQuestion);
        EXPECT_FALSE(CopyExists());
        // Nothing brings the discarded work's copy back on the way out.
        e->session.KeepRecoveryCopy();
        EXPECT_EQ(e->session.FollowRecoveryCopy(0), std::nullopt);
        EXPECT_EQ(e->session.FollowRecoveryCopy(60000), std::nullopt);
        EXPECT_FALSE(CopyExists());
    }
}

TEST_F(UnsavedWorkTest, SaveSavesFirstAndACancelledSaveKeepsTheWork) {
    int saved = 0;
    for (const Command& command : Commands) {
        SCOPED_TRACE(command.name);
        auto e = StartWithUnsavedWork();
        e->session.TypePropertyText(PropertyBox::Genre, "G");
        e->session.CommitProperty(PropertyBox::Genre);
        e->session.TypePropertyText(PropertyBox::Music, "m.mid");
        e->session.CommitProperty(PropertyBox::Music);
        // Set, so that the save's default for it changes nothing.
        e->session.TypePropertyText(PropertyBox::TitleBpm, "150");
        e->session.CommitProperty(PropertyBox::TitleBpm);
        const EditorDocument work = e->session.document();

        // The save dialog cancelled: the command does not go on.
        e->host.AnswerNextMessage(MessageAnswer::Save);
        EXPECT_FALSE(command.run(*e, stagePath));
        ASSERT_EQ(e->host.fileDialogs.size(), 1u);
        EXPECT_EQ(e->host.fileDialogs[0].kind, FileDialogKind::Save);
        EXPECT_EQ(e->session.document(), work);
        EXPECT_TRUE(CopyExists());

        const std::string path = scratch.File("saved" + std::to_string(++saved) + ".sdt");
        e->host.AnswerNextMessage(MessageAnswer::Save);
        e->host.AnswerNextFile(path);
        command.answerDialogs(*e, stagePath);
        EXPECT_TRUE(command.run(*e, stagePath));
        ASSERT_TRUE(fs::exists(path));
        EXPECT_FALSE(CopyExists());
        // The saved file holds the work: loaded into another editor, it is the same chart.
        Editing reader(Place());
        reader.host.AnswerNextFile(path);
        reader.session.LoadStage();
        EXPECT_EQ(reader.session.document().lanes, work.lanes);
        EXPECT_EQ(reader.session.document().bpmChange[0], 150);
    }
}

TEST_F(UnsavedWorkTest, AScrambledStageIsSavedScrambledAgain) {
    MakeSavable();
    SaveAs("secret.sdx", SaveMode::Scrambled);
    session.PutNote(1);
    host.fileDialogs.clear();
    host.AnswerNextMessage(MessageAnswer::Save);
    session.NewCommand();  // the save dialog is cancelled: nothing happens
    ASSERT_EQ(host.fileDialogs.size(), 1u);
    EXPECT_NE(host.fileDialogs[0].filter.find("*.sdx"), std::string::npos);
    EXPECT_TRUE(session.HasUnsavedChanges());
}

TEST_F(UnsavedWorkTest, WithoutUnsavedWorkTheQuestionsStayAsTheyWere) {
    struct Case {
        const char* name;
        std::function<void(Editing&)> run;
        std::optional<Message> asked;
    };
    const Case cases[] = {
        {"New", [](Editing& e) { e.session.RunCommand(EditorCommand::New); },
         Message{"新規作成します。よろしいですか？", AppTitle, MessageIcon::Question,
                 MessageButtons::YesNo, DefaultAnswer::Yes}},
        {"Exit", [](Editing& e) { e.session.RunCommand(EditorCommand::Exit); },
         Message{"終了しますか？", AppTitle, MessageIcon::Question, MessageButtons::YesNo,
                 DefaultAnswer::Yes}},
        {"Load", [](Editing& e) { e.session.RunCommand(EditorCommand::Load); }, std::nullopt},
        {"the close box", [](Editing& e) { EXPECT_TRUE(e.session.CloseWindow()); }, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editing e(Place());
        // Unsaved once, then undone: nothing is unsaved any more.
        e.session.PutNote(0);
        e.session.Undo();
        c.run(e);
        if (c.asked) {
            ASSERT_EQ(e.host.messages.size(), 1u);
            EXPECT_EQ(e.host.messages[0], *c.asked);
        } else {
            EXPECT_TRUE(e.host.messages.empty());
        }
    }
}

TEST_F(UnsavedWorkTest, TheCloseBoxTakesTheTypedTextInFirst) {
    fs::remove_all(state.Text() + "qxe/");
    Editing e(Place());
    e.session.MoveFocus(TextBox{PropertyBox::Artist});
    e.session.TypePropertyText(PropertyBox::Artist, "作曲者");
    EXPECT_FALSE(e.session.CloseWindow());
    ASSERT_EQ(e.host.messages.size(), 1u);
    EXPECT_EQ(e.host.messages[0], UnsavedQuestion);
    EXPECT_EQ(e.session.document().header.artist, "作曲者");
}

}  // namespace
