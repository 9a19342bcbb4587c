// The recovery copy of unsaved work: written while there are unsaved changes, removed by a save,
// New or Load that leaves none, offered at the next start and restored exactly; a damaged or
// huge copy never hurts the editor.
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "editor/recovery_copy.h"
#include "editor_fixture.h"

namespace {

// Adds a second session, `next`, that stands for a later run of the editor on the same place. It
// is built here but started only through StartNext, so it reads the recovery copy as the first
// session left it at that moment.
class RecoveryTest : public EditorTest {
  public:
    RecoveryTest() {
        next = std::make_unique<EditorSession>(nextHost, Place(), stage::MakeRandomByteSource(1));
    }

    // The second field is the state folder, and CopyPath builds on the same string, so CopyPath is
    // where the tests expect a session made with this place to keep its copy.
    ProgramPlace Place() const { return ProgramPlace{scratch.Text(), state.Text() + "qxe/"}; }
    std::string CopyPath() const { return state.Text() + "qxe/" + RecoveryFileName; }
    bool CopyExists() const { return std::filesystem::exists(CopyPath()); }

    // A later run of the editor, started with the copy that this one left.
    EditorSession& StartNext(MessageAnswer answer) {
        // The answer is queued before StartUp because StartUp asks its question while it runs.
        nextHost.AnswerNextMessage(answer);
        next->StartUp();
        return *next;
    }

    // A host of its own, so that message counts on the later run see only what that start asked.
    ScriptedHost nextHost;
    std::unique_ptr<EditorSession> next;
};

TEST_F(RecoveryTest, WrittenOnlyWhileThereAreUnsavedChanges) {
    // Nothing has changed yet, so keeping a copy writes no file.
    session.KeepRecoveryCopy();
    EXPECT_FALSE(CopyExists());
    session.PutNote(2);
    session.KeepRecoveryCopy();
    ASSERT_TRUE(CopyExists());
    // ReadRecoveryText gives an optional copy, empty when the text cannot be read; the document it
    // holds must equal the live one.
    const auto copy = ReadRecoveryText(ReadFileBytes(CopyPath()));
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(copy->document, session.document());
    // Undone back to the document as it started: nothing is unsaved, so no copy.
    session.Undo();
    session.KeepRecoveryCopy();
    EXPECT_FALSE(CopyExists());
}

TEST_F(RecoveryTest, RestoredExactlyAtTheNextStart) {
    MakeSavable(160);
    // These values hold a comma, double quotes, a leading space and non-ASCII text, and each must
    // come back unchanged through the copy's text.
    EnterProperty(PropertyBox::Stage, "夜明けの歌, 第二番");
    EnterProperty(PropertyBox::SubTitle, "\"引用\"");
    EnterProperty(PropertyBox::Artist, " 前に空白");
    EnterProperty(PropertyBox::Background, "絵.png");
    EnterBpm(5, "175");
    session.SetLevel(8);
    session.PutNote(0);
    session.PutNote(4);
    EnterEnd("3");
    session.MoveCursor(CursorMove::End);
    session.MoveCursor(CursorMove::PageDown);
    session.PutNote(1);  // beyond the end position: kept too
    const EditorDocument unsaved = session.document();
    session.KeepRecoveryCopy();

    EditorSession& restored = StartNext(MessageAnswer::Yes);
    ASSERT_EQ(nextHost.messages.size(), 1u);
    EXPECT_EQ(nextHost.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(nextHost.messages[0].caption, AppTitle);
    EXPECT_EQ(restored.document(), unsaved);
    // The restored work still counts as unsaved, so the caption shows the never-saved name with a
    // star, and the copy is not removed.
    EXPECT_TRUE(restored.HasUnsavedChanges());
    EXPECT_EQ(restored.view().caption, std::string(CaptionPrefix) + "NewData *");
    EXPECT_EQ(restored.view().property(PropertyBox::Stage), "夜明けの歌, 第二番");
    EXPECT_EQ(restored.view().endText, "3");
    EXPECT_TRUE(CopyExists());  // still unsaved
}

TEST_F(RecoveryTest, TheFileItCameFromComesBackInTheCaption) {
    MakeSavable();
    const std::string path = SaveAs("曲.sdt");
    // The save left nothing unsaved, so no copy is there before the note is put.
    EXPECT_FALSE(CopyExists());
    session.PutNote(3);
    session.KeepRecoveryCopy();
    EditorSession& restored = StartNext(MessageAnswer::Yes);
    // The copy carries the path of the file the work came from, and the restored session takes it
    // back, caption included.
    EXPECT_EQ(restored.filePath(), path);
    EXPECT_EQ(restored.view().caption, std::string(CaptionPrefix) + "曲.sdt *");
}

TEST_F(RecoveryTest, NoRemovesTheCopy) {
    session.PutNote(1);
    session.KeepRecoveryCopy();
    EditorSession& fresh = StartNext(MessageAnswer::No);
    // Declining the offer starts the run on an empty document with nothing unsaved, and the copy
    // is deleted rather than offered again.
    EXPECT_EQ(fresh.document(), EditorDocument{});
    EXPECT_FALSE(fresh.HasUnsavedChanges());
    EXPECT_FALSE(CopyExists());
}

TEST_F(RecoveryTest, SaveNewAndLoadRemoveIt) {
    MakeSavable();
    const std::string path = SaveAs("a.sdt");
    struct Case {
        const char* name;
        std::function<void(RecoveryTest&)> act;
    };
    const Case cases[] = {
        {"save", [](RecoveryTest& t) { t.SaveAs("b.sdt"); }},
        {"New", [](RecoveryTest& t) { t.NewDocument(); }},
        {"load", [&path](RecoveryTest& t) { t.LoadFrom(path); }},
    };
    // Each round writes a copy and then runs one act that leaves nothing unsaved; the copy must be
    // gone afterwards. MakeSavable comes first in every round because the round before may have
    // replaced the document through New or a load.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeSavable();
        session.PutNote(2);
        session.KeepRecoveryCopy();
        ASSERT_TRUE(CopyExists());
        c.act(*this);
        EXPECT_FALSE(session.HasUnsavedChanges());
        EXPECT_FALSE(CopyExists());
    }
    // A save that did not happen leaves it.
    session.PutNote(2);
    session.KeepRecoveryCopy();
    session.SaveStage(SaveMode::Plain);  // the dialog is cancelled
    // The cancelled save leaves the note unsaved, so keeping the copy again still leaves a file.
    session.KeepRecoveryCopy();
    EXPECT_TRUE(CopyExists());
}

TEST_F(RecoveryTest, TheCopyStaysUntilTheAuthorDecidesAndIsWrittenAgainAfterARestore) {
    session.PutNote(1);
    session.PutNote(3);
    session.KeepRecoveryCopy();
    const EditorDocument work = session.document();
    const std::string left = ReadFileBytes(CopyPath());

    // While the question is open, whatever the window runs (the copy kept after an event, the
    // timer of the copy long after) leaves the copy as it is; then something removes it.
    nextHost.whenAsked = [&] {
        EXPECT_FALSE(next->RecoveryCopyBehind());
        next->KeepRecoveryCopy();
        EXPECT_EQ(next->FollowRecoveryCopy(0), std::nullopt);
        EXPECT_EQ(next->FollowRecoveryCopy(12000), std::nullopt);
        EXPECT_EQ(ReadFileBytes(CopyPath()), left);
        std::filesystem::remove(CopyPath());
    };
    EditorSession& restored = StartNext(MessageAnswer::Yes);
    nextHost.whenAsked = nullptr;
    EXPECT_EQ(restored.document(), work);
    // The copy removed during the question is back after the restore, holding the restored work.
    ASSERT_TRUE(CopyExists());
    EXPECT_EQ(ReadRecoveryText(ReadFileBytes(CopyPath()))->document, work);
    EXPECT_FALSE(restored.RecoveryCopyBehind());
    // Nothing is left pending after the restore, even far later, yet the copy stays, since the
    // work is still unsaved.
    EXPECT_EQ(restored.FollowRecoveryCopy(24000), std::nullopt);
    EXPECT_TRUE(CopyExists());

    // A second crash: the run after it is offered the same work again.
    ScriptedHost thirdHost;
    // A third run on the same place, with no save in between, is offered the copy again and gets
    // the same work.
    EditorSession third(thirdHost, Place(), stage::MakeRandomByteSource(3));
    thirdHost.AnswerNextMessage(MessageAnswer::Yes);
    third.StartUp();
    ASSERT_EQ(thirdHost.messages.size(), 1u);
    EXPECT_EQ(third.document(), work);
}

// Every change of the document, however it came, reaches the copy within a second.
TEST_F(RecoveryTest, EveryKindOfChangeReachesTheCopyWithinASecond) {
    struct Change {
        const char* name;
        std::function<void(RecoveryTest&)> act;
    };
    const Change changes[] = {
        {"a note key", [](RecoveryTest& t) { t.session.PutNote(2); }},
        {"Space", [](RecoveryTest& t) { t.session.ToggleCursorNote(); }},
        {"Delete", [](RecoveryTest& t) { t.session.ClearCursorRow(); }},
        {"a click", [](RecoveryTest& t) { t.session.ClickCell(3 * stage::LaneCount + 4); }},
        {"a BPM", [](RecoveryTest& t) { t.EnterBpm(0, "133"); }},
        {"a property", [](RecoveryTest& t) { t.EnterProperty(PropertyBox::Genre, "Jazz"); }},
        {"the level", [](RecoveryTest& t) { t.session.SetLevel(6); }},
        {"the end position", [](RecoveryTest& t) { t.EnterEnd("77"); }},
        {"a row inserted", [](RecoveryTest& t) { t.session.InsertRow(); }},
        {"a row deleted", [](RecoveryTest& t) { t.session.DeleteRow(); }},
        {"a picture chosen",
         [](RecoveryTest& t) {
             t.host.AnswerNextFile("/elsewhere/bg.png");
             t.session.BrowseMedia(MediaKind::Background);
         }},
    };
    // A clock in milliseconds passed to FollowRecoveryCopy. With a delay D, a change followed
    // first at 5000 waits D, has 1 left at 5000 + D - 1, and is written at 5000 + D, which returns
    // nullopt.
    std::int64_t now = 5000;
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        const EditorDocument before = session.document();
        change.act(*this);
        ASSERT_NE(session.document(), before);
        EXPECT_TRUE(session.RecoveryCopyBehind());
        EXPECT_EQ(session.FollowRecoveryCopy(now), RecoveryCopyDelayMs);
        EXPECT_EQ(session.FollowRecoveryCopy(now + RecoveryCopyDelayMs - 1), 1);
        EXPECT_EQ(session.FollowRecoveryCopy(now + RecoveryCopyDelayMs), std::nullopt);
        ASSERT_TRUE(CopyExists());
        EXPECT_EQ(ReadRecoveryText(ReadFileBytes(CopyPath()))->document, session.document());
        // Moving three delays on puts each change well clear of the last write, so no wait carries
        // over from the round before.
        now += 3 * RecoveryCopyDelayMs;
    }
    // A command, an undo and a redo bring the copy up to date at once.
    const Change atOnce[] = {
        {"a command", [](RecoveryTest& t) { t.session.RunCommand(EditorCommand::InsertRow); }},
        {"undo", [](RecoveryTest& t) { t.session.Undo(); }},
        {"redo", [](RecoveryTest& t) { t.session.Redo(); }},
    };
    for (const Change& change : atOnce) {
        SCOPED_TRACE(change.name);
        const EditorDocument before = session.document();
        change.act(*this);
        ASSERT_NE(session.document(), before);
        EXPECT_TRUE(session.RecoveryCopyBehind());
        // After these changes the first follow writes at once and returns nullopt instead of a
        // wait.
        EXPECT_EQ(session.FollowRecoveryCopy(now), std::nullopt);
        EXPECT_FALSE(session.RecoveryCopyBehind());
        EXPECT_EQ(ReadRecoveryText(ReadFileBytes(CopyPath()))->document, session.document());
        now += 3 * RecoveryCopyDelayMs;
    }
    // Undone back to the document as it started: the copy goes at once too.
    while (session.history().undoCount() > 0) {
        session.Undo();
    }
    EXPECT_FALSE(session.HasUnsavedChanges());
    EXPECT_TRUE(session.RecoveryCopyBehind());
    EXPECT_EQ(session.FollowRecoveryCopy(now), std::nullopt);
    EXPECT_FALSE(CopyExists());
}

// Work taken back by hand rather than by undo: the copy goes within the second, as it came.
TEST_F(RecoveryTest, WorkTakenBackByHandTakesTheCopyAwayWithinASecond) {
    session.ToggleCursorNote();
    // The first follow after a change starts the wait, so at time 0 it asks for the whole delay.
    EXPECT_EQ(session.FollowRecoveryCopy(0), RecoveryCopyDelayMs);
    EXPECT_EQ(session.FollowRecoveryCopy(RecoveryCopyDelayMs), std::nullopt);
    ASSERT_TRUE(CopyExists());
    session.ToggleCursorNote();
    EXPECT_FALSE(session.HasUnsavedChanges());
    EXPECT_TRUE(session.RecoveryCopyBehind());
    // Toggling back by hand leaves nothing unsaved, yet the removal waits a full delay from its
    // first follow at 5000, just as a write would.
    EXPECT_EQ(session.FollowRecoveryCopy(5000), RecoveryCopyDelayMs);
    EXPECT_EQ(session.FollowRecoveryCopy(5000 + RecoveryCopyDelayMs - 1), 1);
    EXPECT_TRUE(CopyExists());
    EXPECT_EQ(session.FollowRecoveryCopy(5000 + RecoveryCopyDelayMs), std::nullopt);
    EXPECT_FALSE(CopyExists());
}

// A burst of keys at full speed costs one write a second, each holding every key before it.
TEST_F(RecoveryTest, ABurstOfKeysIsCopiedOnceASecond) {
    std::vector<std::int64_t> writes;
    std::string last;
    // One key a millisecond with a one-second delay: the wait started by the key at 0 ends in the
    // one write at 1000. The keys from 1001 on start a new wait that ends at 2001, so a follow at
    // 2000 has 1 left.
    for (int key = 0; key < 1442; ++key) {
        const std::int64_t now = key;  // one key a millisecond
        session.PutNote(key % stage::LaneCount);
        const auto wait = session.FollowRecoveryCopy(now);
        // At every key either a wait is pending or the copy is up to date, and no wait is longer
        // than the delay.
        ASSERT_TRUE(wait.has_value() || !session.RecoveryCopyBehind()) << key;
        ASSERT_LE(wait.value_or(0), RecoveryCopyDelayMs) << key;
        // A write shows as a change in the file's bytes; each written copy must hold the document
        // as it stands then, every key so far included.
        if (CopyExists() && ReadFileBytes(CopyPath()) != last) {
            last = ReadFileBytes(CopyPath());
            writes.push_back(now);
            EXPECT_EQ(ReadRecoveryText(last)->document, session.document()) << key;
        }
    }
    EXPECT_EQ(writes, (std::vector<std::int64_t>{1000}));
    // The last keys wait at most a second from the first key after that write.
    EXPECT_EQ(session.FollowRecoveryCopy(2000), 1);
    EXPECT_EQ(session.FollowRecoveryCopy(2001), std::nullopt);
    EXPECT_EQ(ReadRecoveryText(ReadFileBytes(CopyPath()))->document, session.document());
}

TEST_F(RecoveryTest, ACopyThatCannotBeRestoredIsToldOfAndKeptAside) {
    session.PutNote(1);
    session.KeepRecoveryCopy();
    const std::string good = ReadFileBytes(CopyPath());
    // Each case is written over the copy in turn: empty or nearly empty text, truncated text,
    // trailing bytes, the first line followed by an out-of-range or negative number, text past
    // RecoveryMaxBytes, long runs of one character, and a wrong first line.
    const std::string cases[] = {
        "",
        "\n",
        good.substr(0, good.size() / 2),
        good.substr(0, good.find('\n') + 1),
        good + "trailing",
        good.substr(0, good.find('\n')) + "\n99999999999999999999\n",
        good.substr(0, good.find('\n')) + "\n0\n\n5\n-7000\n",
        std::string(RecoveryMaxBytes + 10, 'Z'),
        std::string(5000, '\n'),
        std::string(5000, ','),
        "no stage\n" + good.substr(good.find('\n') + 1),
    };
    // The name always ends in -1 because each round removes its aside file before the next round.
    const std::string aside = CopyPath() + ".refused-1";
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes.substr(0, 40));
        WriteFileBytes(CopyPath(), bytes);
        ScriptedHost askedHost;
        EditorSession later(askedHost, Place(), stage::MakeRandomByteSource(2));
        askedHost.AnswerNextMessage(MessageAnswer::Yes);
        later.StartUp();
        ASSERT_EQ(askedHost.messages.size(), 1u);
        // A damaged copy brings a single OK warning instead of the Yes/No offer, so the queued Yes
        // is never used. The warning names the aside file, and its reason differs for an oversized
        // copy.
        EXPECT_EQ(askedHost.messages[0].icon, MessageIcon::Warning);
        EXPECT_EQ(askedHost.messages[0].buttons, MessageButtons::Ok);
        EXPECT_NE(askedHost.messages[0].text.find(aside), std::string::npos);
        EXPECT_NE(askedHost.messages[0].text.find(bytes.size() > RecoveryMaxBytes ? "大きすぎます"
                                                                                  : "壊れています"),
                  std::string::npos);
        EXPECT_EQ(later.document(), EditorDocument{});
        // Kept whole under a name of its own, where the next copy cannot replace it.
        EXPECT_FALSE(CopyExists());
        // The refused bytes are moved aside whole, and a copy the new session writes afterwards
        // must leave that file's size as it was.
        EXPECT_EQ(ReadFileBytes(aside).size(), bytes.size());
        later.PutNote(3);
        later.KeepRecoveryCopy();
        EXPECT_EQ(ReadFileBytes(aside).size(), bytes.size());
        std::filesystem::remove(aside);
    }
}

TEST_F(RecoveryTest, APipeALinkOrAFolderInItsPlaceIsRefusedAtOnceAndLeftWhole) {
    namespace fs = std::filesystem;
    session.PutNote(1);
    session.KeepRecoveryCopy();
    const std::string target = scratch.File("elsewhere.txt");
    // The good copy moves out of the way to a file that the links can point at; the check after
    // each round shows the file is never altered.
    fs::rename(CopyPath(), target);
    const std::string good = ReadFileBytes(target);
    // Each of these puts something that is not a regular file at the copy's name: a FIFO, a link
    // to the good copy, a link to an endless device, or a folder. Each must be refused with the
    // not-a-regular-file message, never restored, even though one link leads to a readable copy.
    const std::function<void()> plant[] = {
        [&] { ASSERT_EQ(::mkfifo(CopyPath().c_str(), 0600), 0); },
        [&] { fs::create_symlink(target, CopyPath()); },
        [&] { fs::create_symlink("/dev/zero", CopyPath()); },
        [&] { fs::create_directory(CopyPath()); },
    };
    for (const auto& make : plant) {
        make();
        ScriptedHost askedHost;
        EditorSession later(askedHost, Place(), stage::MakeRandomByteSource(2));
        askedHost.AnswerNextMessage(MessageAnswer::Yes);
        later.StartUp();
        ASSERT_EQ(askedHost.messages.size(), 1u);
        EXPECT_NE(askedHost.messages[0].text.find("通常のファイルではありません"),
                  std::string::npos);
        EXPECT_EQ(later.document(), EditorDocument{});
        // symlink_status looks at the entry itself rather than its target, so a link that was
        // moved aside counts whatever it points at.
        EXPECT_TRUE(fs::exists(fs::symlink_status(CopyPath() + ".refused-1")));
        EXPECT_EQ(ReadFileBytes(target), good);
        // Clearing the aside name lets the next planted entry be moved aside under the same name.
        fs::remove(CopyPath() + ".refused-1");
    }
}

TEST_F(RecoveryTest, ALinkAtItsNameIsReplacedAndItsTargetLeftAlone) {
    namespace fs = std::filesystem;
    const std::string target = scratch.File("notes.txt");
    WriteFileBytes(target, "the user's notes");
    fs::create_directories(fs::path(CopyPath()).parent_path());
    fs::create_symlink(target, CopyPath());
    session.PutNote(2);
    // Writing the copy replaces the link at its name with a regular file holding a readable copy,
    // and the file the link pointed at keeps its text.
    session.KeepRecoveryCopy();
    EXPECT_EQ(ReadFileBytes(target), "the user's notes");
    EXPECT_FALSE(fs::is_symlink(CopyPath()));
    ASSERT_TRUE(ReadRecoveryText(ReadFileBytes(CopyPath())).has_value());
}

TEST_F(RecoveryTest, SixFullTextBoxesComeBack) {
    // Each box holds 32767 characters; three bytes each in UTF-8: well over a megabyte in all.
    std::string full;
    for (int i = 0; i < 32767; ++i) {
        full += "あ";
    }
    for (const PropertyBox box :
         {PropertyBox::Stage, PropertyBox::SubTitle, PropertyBox::Genre, PropertyBox::Artist,
          PropertyBox::Music, PropertyBox::Background}) {
        EnterProperty(box, full);
    }
    const EditorDocument unsaved = session.document();
    session.KeepRecoveryCopy();
    // The copy is larger than 1024 × 1024 bytes, yet it is still offered with Yes/No and restored
    // equal, not refused as too large.
    ASSERT_GT(std::filesystem::file_size(CopyPath()), 1024u * 1024u);
    EditorSession& restored = StartNext(MessageAnswer::Yes);
    ASSERT_EQ(nextHost.messages.size(), 1u);
    EXPECT_EQ(nextHost.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(restored.document(), unsaved);
}

TEST(RecoveryTextTest, AnyDamageReadsAsNothingOrAsADocumentTheEditorCanHold) {
    RecoveryCopy copy;
    copy.document.lanes[3] = 2;
    copy.document.bpmChange[0] = 150;
    copy.document.header.stageName = "名前, 二つ";
    copy.filePath = "/stages/曲.sdt";
    const std::string good = RecoveryText(copy);
    // The undamaged text must read back equal first, so any failure in the loop comes from the
    // damage alone.
    ASSERT_EQ(ReadRecoveryText(good), copy);
    // A fixed seed makes the 3000 rounds repeat exactly from run to run.
    std::mt19937 random(5);
    for (int round = 0; round < 3000; ++round) {
        std::string damaged = good;
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e) {
            // The position may equal the length: an insert there appends, an erase there removes
            // nothing, and an overwrite is skipped.
            const std::size_t at = random() % (damaged.size() + 1);
            switch (random() % 3) {
                case 0:
                    damaged.insert(at, 1, static_cast<char>(random()));
                    break;
                case 1:
                    damaged.erase(at, 1 + random() % 40);
                    break;
                default:
                    if (at < damaged.size()) {
                        damaged[at] = static_cast<char>(random());
                    }
            }
        }
        const auto read = ReadRecoveryText(damaged);
        // Refusing the text is allowed; what is read must keep the level within 1 to 10, the end
        // within 0 to MaxPosition, and each lane within LaneCount.
        if (!read) {
            continue;
        }
        const EditorDocument& document = read->document;
        ASSERT_GE(document.header.level, 1) << round;
        ASSERT_LE(document.header.level, 10) << round;
        ASSERT_GE(document.endPosition, 0) << round;
        ASSERT_LE(document.endPosition, stage::MaxPosition) << round;
        for (const std::uint8_t lane : document.lanes) {
            ASSERT_LE(lane, stage::LaneCount) << round;
        }
    }
}

TEST(RecoveryFolderTest, StateHomeThenHome) {
    // An absolute state home is used as given. A missing, relative or empty one falls back to
    // .local/state under home, and a home that is missing or relative gives no folder.
    EXPECT_EQ(EditorStateFolder({.home = "/h", .stateHome = "/s"}), "/s/qxe/");
    EXPECT_EQ(EditorStateFolder({.home = "/h", .stateHome = nullptr}), "/h/.local/state/qxe/");
    EXPECT_EQ(EditorStateFolder({.home = "/h", .stateHome = "relative"}), "/h/.local/state/qxe/");
    EXPECT_EQ(EditorStateFolder({.home = "/h", .stateHome = ""}), "/h/.local/state/qxe/");
    EXPECT_EQ(EditorStateFolder({.home = "h", .stateHome = nullptr}), std::nullopt);
    EXPECT_EQ(EditorStateFolder({.home = nullptr, .stateHome = nullptr}), std::nullopt);
}

}  // namespace
