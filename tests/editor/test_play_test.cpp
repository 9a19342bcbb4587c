// F5, test play: the chart as it is written to a temporary stage beside its media, the game
// started on it with the arguments of a play from the grid's position, the file removed when the
// game ends or at the next start, and nothing started while a game runs.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "editor/test_play.h"
#include "editor_fixture.h"
#include "stage/single_instance.h"
#include "tests/common/other_user.h"

using namespace qxe;

namespace {

namespace fs = std::filesystem;

// A private runtime folder for the instance locks, so that no game of the machine's user counts.
class PrivateRuntime {
  public:
    PrivateRuntime() {
        if (const char* previous = std::getenv("XDG_RUNTIME_DIR")) {
            saved_ = previous;
        }
        ::setenv("XDG_RUNTIME_DIR", folder_.Text().c_str(), 1);
    }
    ~PrivateRuntime() {
        if (saved_) {
            ::setenv("XDG_RUNTIME_DIR", saved_->c_str(), 1);
        } else {
            ::unsetenv("XDG_RUNTIME_DIR");
        }
    }

  private:
    TempFolder folder_;
    std::optional<std::string> saved_;
};

// The files of test plays in a folder and its sub-folders.
std::vector<fs::path> TestPlayFilesIn(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(TestPlayFilePrefix) || name.starts_with(TestPlayFolderPrefix)) {
            found.push_back(entry.path());
        }
    }
    return found;
}

class TestPlayTest : public ::testing::Test {
  public:
    TestPlayTest() { StartSession(); }

    // A session as the editor starts one, with its state and temporary folders in the scratch.
    void StartSession() {
        fs::create_directories(temp.path);
        ProgramPlace place{programs.Text(), state.Text() + "qxe/", temp.Text()};
        session.emplace(host, place, stage::MakeRandomByteSource(7));
        session->StartUp();
    }

    void Type(int r, const std::string& bpm) {
        session->TypeBpmText(r, bpm);
        session->CommitBpmCell(r);
    }

    std::string ListFile() const { return state.Text() + "qxe/" + TestPlayListName; }

    // The editor's state folder as an earlier run left it.
    void MakeStateFolder() const {
        fs::create_directories(state.path / "qxe");
        fs::permissions(state.path / "qxe", fs::perms::owner_all);
    }

    // The file argument of the last game started.
    std::string PlayedFile() const {
        EXPECT_FALSE(host.watchedPrograms.empty());
        return host.watchedPrograms.empty() ? "" : host.watchedPrograms.back().args.at(1);
    }

    PrivateRuntime runtime;
    TempFolder programs;  // the editor's folder
    TempFolder media;     // the document's folder
    TempFolder state;
    TempFolder temp;
    ScriptedHost host;
    std::optional<EditorSession> session;
};

TEST_F(TestPlayTest, TheChartAsItIsPlaysFromTheGridsPositionBesideItsMedia) {
    Type(0, "150");
    session->ToggleCell(0 * stage::LaneCount + 2);
    session->TypePropertyText(PropertyBox::Genre, "Trance");
    session->CommitProperty(PropertyBox::Genre);
    session->TypePropertyText(PropertyBox::Music, "song.mp3");
    session->CommitProperty(PropertyBox::Music);
    std::ofstream(media.File("song.mp3")) << "ID3";
    host.AnswerNextFile(media.File("song.sdt"));
    session->SaveStage(SaveMode::Plain);
    const std::string saved = ReadFileBytes(media.File("song.sdt"));
    // Changes after the save are played, not saved; and a text still being typed counts too.
    session->Scroll(40);
    session->ToggleCell(3 * stage::LaneCount + 4);
    session->MoveFocus(TextBox{BpmBox{5}});
    session->TypeBpmText(5, "175");
    host.messages.clear();
    const EditorDocument before = session->document();
    const std::string caption = session->view().caption;

    session->TestPlay();

    ASSERT_EQ(host.watchedPrograms.size(), 1u);
    const WatchedProgram& game = host.watchedPrograms[0];
    EXPECT_EQ(game.path, programs.Text() + "tovar_orb");
    const std::string file = game.args.at(1);
    const std::vector<std::string> expected = {"--play", file,     "--from",     "40",
                                               "--mode", "normal", "--no-record"};
    EXPECT_EQ(game.args, expected);
    EXPECT_EQ(fs::path(file).parent_path(), media.path);
    EXPECT_TRUE(fs::path(file).filename().string().starts_with(TestPlayFilePrefix));
    EXPECT_EQ(fs::path(file).extension(), ".sdt");
    EXPECT_TRUE(host.messages.empty());
    // The typed BPM was taken in; nothing else of the document, its file or caption changed.
    EXPECT_EQ(session->document().bpmChange[45], 175);
    EXPECT_EQ(session->document().header, before.header);
    EXPECT_EQ(session->document().lanes, before.lanes);
    EXPECT_EQ(session->view().caption, caption);
    EXPECT_EQ(ReadFileBytes(media.File("song.sdt")), saved);

    // The temporary stage holds exactly what a plain save of the chart writes now.
    const std::string played = ReadFileBytes(file);
    host.AnswerNextFile(media.File("now.sdt"));
    session->SaveStage(SaveMode::Plain);
    EXPECT_EQ(played, ReadFileBytes(media.File("now.sdt")));
    EXPECT_NE(played, saved);

    // Listed until the game ends; then gone, and so is the list.
    EXPECT_NE(ReadFileBytes(ListFile()).find(file), std::string::npos);
    game.ended();
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(ListFile()));
    EXPECT_TRUE(TestPlayFilesIn(media.path).empty());
}

TEST_F(TestPlayTest, ANewDocumentPlaysFromAPrivateFolderRemovedWithIt) {
    Type(0, "120");
    session->ToggleCell(1);
    session->TestPlay();
    const std::string file = PlayedFile();
    const fs::path folder = fs::path(file).parent_path();
    EXPECT_EQ(folder.parent_path(), temp.path);
    EXPECT_TRUE(folder.filename().string().starts_with(TestPlayFolderPrefix));
    EXPECT_TRUE(fs::is_regular_file(file));
    // Its title BPM is the save's default, as a save would write it.
    EXPECT_NE(ReadFileBytes(file).find(",120,1,,,0,120,"), std::string::npos);
    EXPECT_TRUE(session->document().header.titleBpm.empty());
    host.watchedPrograms[0].ended();
    EXPECT_FALSE(fs::exists(folder));
}

TEST_F(TestPlayTest, ShiftF5PlaysInAuto) {
    Type(0, "120");
    session->TestPlay(TestPlayMode::Auto);
    ASSERT_EQ(host.watchedPrograms.size(), 1u);
    const std::vector<std::string> expected = {"--play", PlayedFile(), "--from",     "0",
                                               "--mode", "auto",       "--no-record"};
    EXPECT_EQ(host.watchedPrograms[0].args, expected);
}

// The game finds music and pictures only beside the stage: the author hears which are missing
// before the game starts, and the play goes without them rather than ending in an error.
TEST_F(TestPlayTest, MissingMediaAreNamedBeforeThePlayAndLeftOut) {
    Type(0, "120");
    session->TypePropertyText(PropertyBox::Music, "song.mp3");
    session->CommitProperty(PropertyBox::Music);
    session->TypePropertyText(PropertyBox::ObjectPicture, "obj.png");
    session->CommitProperty(PropertyBox::ObjectPicture);
    const EditorDocument document = session->document();

    // Never saved: No starts nothing, Yes (what Enter answers) plays without them.
    session->TestPlay();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              "このデータはまだ保存されていないため、音楽と画像が見つかりません。\r\n"
              "音楽と画像は、データをそれらと同じフォルダに保存すると使われます。\r\n"
              "音楽と画像なしでテストプレイしますか？");
    EXPECT_EQ(host.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(host.messages[0].defaultAnswer, DefaultAnswer::Yes);
    EXPECT_TRUE(host.watchedPrograms.empty());
    EXPECT_TRUE(TestPlayFilesIn(temp.path).empty());
    host.AnswerNextMessage(MessageAnswer::Yes);
    session->TestPlay();
    ASSERT_EQ(host.watchedPrograms.size(), 1u);
    const std::string played = ReadFileBytes(PlayedFile());
    EXPECT_EQ(played.find("song.mp3"), std::string::npos);
    EXPECT_EQ(played.find("obj.png"), std::string::npos);
    EXPECT_EQ(session->document(), document);

    // Saved beside the music only: the picture is named as missing, the music is played.
    session->TypePropertyText(PropertyBox::Genre, "G");
    session->CommitProperty(PropertyBox::Genre);
    std::ofstream(media.File("song.mp3")) << "ID3";
    host.AnswerNextFile(media.File("stage.sdt"));
    session->SaveStage(SaveMode::Plain);
    host.messages.clear();
    host.AnswerNextMessage(MessageAnswer::Yes);
    session->TestPlay();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "データと同じフォルダ（" + media.path.string() +
                                         "）に次のファイルがありません。\r\n"
                                         "OBJ画像：obj.png\r\n"
                                         "これらなしでテストプレイしますか？");
    ASSERT_EQ(host.watchedPrograms.size(), 2u);
    const std::string second = ReadFileBytes(PlayedFile());
    EXPECT_NE(second.find("song.mp3"), std::string::npos);
    EXPECT_EQ(second.find("obj.png"), std::string::npos);

    // Everything there: no question.
    std::ofstream(media.File("obj.png")) << "PNG";
    host.messages.clear();
    session->TestPlay();
    EXPECT_TRUE(host.messages.empty());
    ASSERT_EQ(host.watchedPrograms.size(), 3u);
    EXPECT_NE(ReadFileBytes(PlayedFile()).find("obj.png"), std::string::npos);
}

TEST_F(TestPlayTest, AGridBelowTheEndPlaysFromTheEnd) {
    Type(0, "120");
    session->TypeEndText("30");
    session->CommitEndPosition();
    for (const auto& [top, from] : std::vector<std::pair<int, std::string>>{
             {0, "0"}, {29, "29"}, {30, "30"}, {31, "30"}, {1980, "30"}}) {
        session->Scroll(top);
        session->TestPlay();
        ASSERT_FALSE(host.watchedPrograms.empty());
        EXPECT_EQ(host.watchedPrograms.back().args.at(3), from) << top;
    }
}

TEST_F(TestPlayTest, NothingStartsWhileAGameRunsOrWhenTheChartCannotBePlayed) {
    struct Case {
        const char* what;
        bool gameRunning;
        bool bpm;
        std::string message;
    };
    const Case cases[] = {
        {"a game runs", true, true, "Tovarinth ORB はすでに起動されています。"},
        {"no BPM at 0", false, false, "位置0000のBPMを設定してください。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.messages.clear();
        host.watchedPrograms.clear();
        session->ResetDocument();
        if (c.bpm) {
            Type(0, "120");
        }
        if (c.gameRunning) {
            const stage::InstanceLock game = stage::TakeInstanceLock("tovar_orb");
            ASSERT_EQ(game.state, stage::InstanceState::First);
            session->TestPlay();
        } else {
            session->TestPlay();
        }
        EXPECT_TRUE(host.watchedPrograms.empty());
        EXPECT_TRUE(host.startedPrograms.empty());
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, c.message);
        EXPECT_EQ(host.messages[0].icon, MessageIcon::Warning);
        EXPECT_TRUE(TestPlayFilesIn(temp.path).empty());
        EXPECT_FALSE(fs::exists(ListFile()));
    }
}

TEST_F(TestPlayTest, AGameThatCannotStartLeavesNoFile) {
    Type(0, "120");
    host.startSucceeds = false;
    session->TestPlay();
    ASSERT_EQ(host.messages.size(), 1u);
    // No game in the editor's folder nor anywhere else: the message says where it was looked for.
    EXPECT_TRUE(host.messages[0].text.starts_with("tovar_orb を起動できませんでした。\r\n"));
    EXPECT_NE(host.messages[0].text.find("PATH"), std::string::npos) << host.messages[0].text;
    EXPECT_TRUE(TestPlayFilesIn(temp.path).empty());
    EXPECT_FALSE(fs::exists(ListFile()));
}

TEST_F(TestPlayTest, FilesOfGamesThatEndedUnseenGoAtTheNextStart) {
    Type(0, "120");
    session->TestPlay();
    session->TestPlay();
    ASSERT_EQ(host.watchedPrograms.size(), 2u);
    const std::string first = host.watchedPrograms[0].args.at(1);
    const std::string second = host.watchedPrograms[1].args.at(1);
    // Not ours, whatever the list says: kept.
    const std::string other = media.File("other.sdt");
    std::ofstream(other) << "x";
    const std::string lookalike = media.File(std::string(TestPlayFilePrefix) + "link.sdt");
    fs::create_symlink(other, lookalike);
    {
        std::ofstream list(ListFile(), std::ios::app);
        list << other << "\n" << lookalike << "\nrelative/" << TestPlayFilePrefix << "a.sdt\n";
    }

    // While a game runs, it may be reading one of them: all stay.
    {
        const stage::InstanceLock game = stage::TakeInstanceLock("tovar_orb");
        StartSession();
        EXPECT_TRUE(fs::exists(first));
        EXPECT_TRUE(fs::exists(second));
        EXPECT_TRUE(fs::exists(ListFile()));
    }
    StartSession();
    EXPECT_FALSE(fs::exists(first));
    EXPECT_FALSE(fs::exists(second));
    EXPECT_FALSE(fs::exists(fs::path(first).parent_path()));
    EXPECT_TRUE(fs::exists(other));
    EXPECT_TRUE(fs::is_symlink(lookalike));
    EXPECT_FALSE(fs::exists(ListFile()));
}

TEST_F(TestPlayTest, TheStartRemovesOnlyListedFilesOfExactlyTheFormItMakesReachedWithoutALink) {
    const auto make = [](const fs::path& path) {
        fs::create_directories(path.parent_path());
        WriteFileBytes(path, "stage");
        return path;
    };
    MakeStateFolder();
    const fs::path made = make(media.path / ".qxe-testplay-Ab12Cd.sdt");
    const fs::path unlisted = make(media.path / ".qxe-testplay-Uu44Uu.sdt");
    const fs::path important = make(media.path / ".qxe-testplay-user-important.sdt");
    const fs::path longer = make(media.path / ".qxe-testplay-Ab12Cde.sdt");
    const fs::path other = make(media.path / "song.sdt");
    // Reached through a symbolic link to its folder.
    const fs::path real = make(media.path / "real" / ".qxe-testplay-Zz99Zz.sdt");
    fs::create_directory_symlink(media.path / "real", media.path / "linked");
    // An empty folder and a link of that form.
    fs::create_directory(media.path / ".qxe-testplay-Qq11Qq.sdt");
    const fs::path link = media.path / ".qxe-testplay-Ww22Ww.sdt";
    fs::create_symlink(other, link);
    // Made where the editor makes its private folders: the folder goes with its file, unless
    // something else is in it.
    const fs::path alone = make(temp.path / "qxe-testplay-Pp55Pp" / ".qxe-testplay-Rr66Rr.sdt");
    const fs::path shared = make(temp.path / "qxe-testplay-Ss77Ss" / ".qxe-testplay-Tt88Tt.sdt");
    const fs::path beside = make(temp.path / "qxe-testplay-Ss77Ss" / "kept.txt");

    const std::vector<fs::path> listed = {made,
                                          important,
                                          longer,
                                          other,
                                          media.path / "linked" / ".qxe-testplay-Zz99Zz.sdt",
                                          media.path / ".qxe-testplay-Qq11Qq.sdt",
                                          link,
                                          alone,
                                          shared,
                                          "relative/.qxe-testplay-Aa00Aa.sdt",
                                          media.path / "real" / ".." / ".qxe-testplay-Uu44Uu.sdt"};
    std::string list;
    for (const fs::path& path : listed) {
        list += path.string() + "\n";
    }
    WriteFileBytes(ListFile(), list);

    StartSession();
    EXPECT_FALSE(fs::exists(made));
    EXPECT_FALSE(fs::exists(alone));
    EXPECT_FALSE(fs::exists(alone.parent_path()));
    EXPECT_FALSE(fs::exists(shared));
    EXPECT_TRUE(fs::exists(beside));
    for (const fs::path& kept : {unlisted, important, longer, other, real}) {
        EXPECT_EQ(ReadFileBytes(kept), "stage") << kept;
    }
    EXPECT_TRUE(fs::is_directory(media.path / ".qxe-testplay-Qq11Qq.sdt"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_FALSE(fs::exists(ListFile()));
}

TEST_F(TestPlayTest, TheStartLeavesAListedFileOfAnotherUser) {
    MakeStateFolder();
    const fs::path file = media.path / ".qxe-testplay-Oo33Oo.sdt";
    const fs::path mine = media.path / ".qxe-testplay-Mm33Mm.sdt";
    WriteFileBytes(file, "stage");
    WriteFileBytes(mine, "stage");
    if (!GiveToOtherUser(file)) {
        GTEST_SKIP() << "only root can give a file to another user";
    }
    WriteFileBytes(ListFile(), file.string() + "\n" + mine.string() + "\n");
    StartSession();
    EXPECT_TRUE(fs::exists(file));
    EXPECT_FALSE(fs::exists(mine));
}

TEST_F(TestPlayTest, AListThatIsAPipeHugeOrALinkIsNeitherReadNorWrittenThrough) {
    const fs::path made = media.path / ".qxe-testplay-Ab12Cd.sdt";
    const fs::path elsewhere = media.path / "elsewhere.txt";
    const std::function<void()> plant[] = {
        [&] { ASSERT_EQ(::mkfifo(ListFile().c_str(), 0600), 0); },
        [&] {
            const int fd = ::open(ListFile().c_str(), O_WRONLY | O_CREAT, 0600);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::ftruncate(fd, off_t{1} << 30), 0);
            ::close(fd);
        },
        [&] { fs::create_symlink("/dev/zero", ListFile()); },
        [&] { fs::create_symlink(elsewhere, ListFile()); },
    };
    MakeStateFolder();
    for (const auto& make : plant) {
        WriteFileBytes(made, "stage");
        WriteFileBytes(elsewhere, made.string() + "\n");
        make();
        StartSession();  // returns at once: nothing of it is read
        EXPECT_TRUE(fs::exists(made));
        EXPECT_FALSE(fs::exists(fs::symlink_status(ListFile())));

        // A link planted at its name before a test play is replaced, its target left alone.
        fs::create_symlink(elsewhere, ListFile());
        Type(0, "120");
        session->TestPlay();
        ASSERT_FALSE(host.watchedPrograms.empty());
        EXPECT_EQ(ReadFileBytes(elsewhere), made.string() + "\n");
        EXPECT_FALSE(fs::is_symlink(ListFile()));
        host.watchedPrograms.back().ended();
    }
}

TEST(TestPlayArgumentsTest, AFileOutsideItsDocumentsFolderNamesTheMediaFolder) {
    const TestPlayFile beside{"/stages/.qxe-testplay-abc123.sdt", "", ""};
    const TestPlayFile apart{"/tmp/qxe-testplay-x/.qxe-testplay-abc123.sdt", "/tmp/qxe-testplay-x",
                             ""};
    const std::vector<std::string> plain = {"--play", beside.path, "--from",     "7",
                                            "--mode", "auto",      "--no-record"};
    EXPECT_EQ(TestPlayArguments(beside, "/stages", 7, TestPlayMode::Auto), plain);
    std::vector<std::string> withMedia = TestPlayArguments(apart.path, 7, TestPlayMode::Auto);
    withMedia.insert(withMedia.end(), {"--media-folder", "/read-only stages"});
    EXPECT_EQ(TestPlayArguments(apart, "/read-only stages", 7, TestPlayMode::Auto), withMedia);
    // A new document has no folder of its own: nothing to name.
    EXPECT_EQ(TestPlayArguments(apart, "", 7, TestPlayMode::Auto),
              TestPlayArguments(apart.path, 7, TestPlayMode::Auto));
}

}  // namespace
