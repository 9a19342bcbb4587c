// The programs' own folders and files: made private, never used when they are someone else's or
// a link, never written through a link; reads that refuse links, pipes and huge files at once;
// the player's choice files followed only through the player's own links; the runtime folder
// taken only when it is private.
#include "stage/own_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "stage/user_folders.h"
#include "tests/common/other_user.h"
#include "tests/common/temp_folder.h"

namespace stage {
namespace {

namespace fs = std::filesystem;

// lstat is used so that a link reports its own mode rather than its target's. The mask keeps the
// permission and special bits only.
mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// Each test works in a fresh TempFolder and stops at once if the folder could not be made.
class OwnFiles : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_FALSE(temp_.path.empty()); }

    // A file of the user's elsewhere, which no write to a generated file may touch.
    std::string Target() {
        // The fixed text lets a test prove afterwards that this file was never written.
        const std::string target = temp_.File("precious.txt");
        WriteFileBytes(target, "the player's own text");
        return target;
    }

    TempFolder temp_;
};

// Every missing level of the path is created with mode 0700, and a trailing slash is accepted. A
// folder that already exists with mode 0755 is narrowed to 0700.
TEST_F(OwnFiles, FoldersAreMadePrivateAndAnOlderOpenOneIsNarrowed) {
    const fs::path deep = temp_.path / "a" / "b" / "c";
    ASSERT_TRUE(PrepareOwnFolder(deep.string() + "/"));
    for (const fs::path& made : {temp_.path / "a", temp_.path / "a" / "b", deep}) {
        EXPECT_EQ(ModeOf(made), 0700u) << made;
    }
    const fs::path older = temp_.path / "older";
    fs::create_directory(older);
    ::chmod(older.c_str(), 0755);
    ASSERT_TRUE(PrepareOwnFolder(older.string()));
    EXPECT_EQ(ModeOf(older), 0700u);
}

// A link to a folder is refused with EPERM. A write through it fails and creates nothing, and the
// real folder keeps its 0755 mode.
TEST_F(OwnFiles, AFolderThatIsALinkOrSomeoneElsesIsNotUsed) {
    const fs::path real = temp_.path / "real";
    fs::create_directory(real);
    ::chmod(real.c_str(), 0755);
    const fs::path link = temp_.path / "link";
    fs::create_directory_symlink(real, link);
    const auto prepared = PrepareOwnFolder(link.string());
    ASSERT_FALSE(prepared);
    EXPECT_EQ(prepared.error(), EPERM);
    EXPECT_EQ(WriteOwnFile((link / "click.mid").string(), "x"), WriteStatus::Failed);
    EXPECT_FALSE(fs::exists(real / "click.mid"));
    EXPECT_EQ(ModeOf(real), 0755u);  // not narrowed through the link either

    const fs::path foreign = temp_.path / "foreign";
    fs::create_directory(foreign);
    ::chmod(foreign.c_str(), 0777);
    // Giving away ownership needs root, so without it the rest of the test is skipped after the
    // link checks have already run.
    if (!GiveToOtherUser(foreign)) {
        GTEST_SKIP() << "only root can give a folder to another user";
    }
    // A folder owned by another user is refused even at mode 0777. A read of a missing file in it
    // reports NotRegularFile, not CannotOpen.
    EXPECT_FALSE(PrepareOwnFolder(foreign.string()));
    EXPECT_EQ(WriteOwnFile((foreign / "click.mid").string(), "x"), WriteStatus::Failed);
    EXPECT_FALSE(fs::exists(foreign / "click.mid"));
    EXPECT_EQ(ModeOf(foreign), 0777u);
    EXPECT_EQ(ReadOwnFile((foreign / "click.mid").string(), 100).error(),
              ReadFailure::NotRegularFile);
}

// A link at a generated file's name is replaced by a plain file with mode 0600, and the link's
// target keeps the player's text. The folder then holds exactly one entry.
TEST_F(OwnFiles, AGeneratedFileReplacesALinkAtItsNameAndNeverItsTarget) {
    const std::string target = Target();
    const fs::path own = temp_.path / "own";
    ASSERT_TRUE(PrepareOwnFolder(own.string()));
    const fs::path path = own / "click.mid";
    fs::create_symlink(target, path);
    ASSERT_EQ(WriteOwnFile(path.string(), "MThd"), WriteStatus::Written);
    EXPECT_EQ(ReadFileBytes(target), "the player's own text");
    EXPECT_FALSE(fs::is_symlink(path));
    EXPECT_EQ(ReadFileBytes(path), "MThd");
    EXPECT_EQ(ModeOf(path), 0600u);
    // Nothing else is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(own), fs::directory_iterator()), 1);

    // The same for a link to a missing file: nothing is created at its target.
    const fs::path dangling = own / "recovery.txt";
    fs::create_symlink(temp_.path / "made-elsewhere", dangling);
    ASSERT_EQ(WriteOwnFile(dangling.string(), "copy"), WriteStatus::Written);
    EXPECT_FALSE(fs::exists(temp_.path / "made-elsewhere"));
}

// OpenOwnFile returns a negative value both for a dangling link, without creating its target, and
// for a pipe, rather than blocking on the pipe. A new lock file is created with mode 0600.
TEST_F(OwnFiles, ALockIsNeverOpenedThroughALinkNorOnSomethingElse) {
    const fs::path own = temp_.path / "run";
    ASSERT_TRUE(PrepareOwnFolder(own.string()));
    const fs::path missing = temp_.path / "created-elsewhere";
    fs::create_symlink(missing, own / "game.lock");
    EXPECT_LT(OpenOwnFile((own / "game.lock").string()), 0);
    EXPECT_FALSE(fs::exists(missing));
    ASSERT_EQ(::mkfifo((own / "pipe.lock").c_str(), 0600), 0);
    EXPECT_LT(OpenOwnFile((own / "pipe.lock").string()), 0);

    const int fd = OpenOwnFile((own / "fine.lock").string());
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_EQ(ModeOf(own / "fine.lock"), 0600u);
}

// Unlike ReadWholeFile, ReadOwnFile refuses even a link to a regular file. A missing name gives
// CannotOpen, and every other kind of entry except a plain file gives NotRegularFile.
TEST_F(OwnFiles, ReadsRefuseLinksPipesDevicesAndHugeFilesAtOnce) {
    const fs::path own = temp_.path / "state";
    ASSERT_TRUE(PrepareOwnFolder(own.string()));
    WriteFileBytes(own / "good", "list\n");
    fs::create_symlink(Target(), own / "link");
    fs::create_symlink("/dev/zero", own / "zero");
    ASSERT_EQ(::mkfifo((own / "fifo").c_str(), 0600), 0);
    {
        // A sparse gigabyte: its size alone refuses it.
        const int fd = ::open((own / "huge").c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        // A sparse file of 1 << 30 bytes takes almost no disk space, yet its size is far above the
        // 1024-byte bound, so it is refused as TooLarge.
        ASSERT_EQ(::ftruncate(fd, off_t{1} << 30), 0);
        ::close(fd);
    }
    fs::create_directory(own / "folder");
    const struct {
        const char* name;
        std::optional<ReadFailure> failure;
    } cases[] = {
        {"good", std::nullopt},
        {"link", ReadFailure::NotRegularFile},
        {"zero", ReadFailure::NotRegularFile},
        {"fifo", ReadFailure::NotRegularFile},
        {"huge", ReadFailure::TooLarge},
        {"folder", ReadFailure::NotRegularFile},
        {"missing", ReadFailure::CannotOpen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = ReadOwnFile((own / c.name).string(), 1024);
        if (c.failure) {
            ASSERT_FALSE(read);
            EXPECT_EQ(read.error(), *c.failure);
        } else {
            ASSERT_TRUE(read);
            EXPECT_EQ(*read, "list\n");
        }
    }
}

// A link owned by the player, in a folder the player owns, is followed: its target gets the new
// text and the link itself stays a link.
TEST_F(OwnFiles, ChoiceFilesFollowOnlyThePlayersOwnLinksInThePlayersFolders) {
    const std::string target = Target();
    const fs::path config = temp_.path / "config";
    fs::create_directory(config);

    // The player's own link is followed, as always: the target is replaced, the link stays.
    const fs::path own = config / "preferences.ini";
    fs::create_symlink(target, own);
    ASSERT_TRUE(WriteChoiceFile(own.string(), "scale = 2\n"));
    EXPECT_EQ(ReadFileBytes(target), "scale = 2\n");
    EXPECT_TRUE(fs::is_symlink(own));

    // A file the player made read-only is never replaced, nor is its link's target.
    ::chmod(target.c_str(), 0444);
    // The folder is still writable here, so the refusal rests on the target's own mode 0444. The
    // error text is compared word for word.
    const auto readOnly = WriteChoiceFile(own.string(), "scale = 3\n");
    ASSERT_FALSE(readOnly);
    EXPECT_EQ(readOnly.error(), "the file is read-only");
    EXPECT_EQ(ReadFileBytes(target), "scale = 2\n");
    const fs::path plain = config / "setting.dat";
    WriteFileBytes(plain, "0,\"ZXCVB\"\r\n");
    ::chmod(plain.c_str(), 0444);
    // A plain read-only file, not reached through a link, is refused the same way and keeps its
    // old bytes.
    EXPECT_FALSE(WriteChoiceFile(plain.string(), "1,\"CVBNM\"\r\n"));
    EXPECT_EQ(ReadFileBytes(plain), "0,\"ZXCVB\"\r\n");
    ::chmod(target.c_str(), 0644);

    // A link another user planted, or any link in a folder of someone else's, is not followed.
    const fs::path planted = config / "planted.ini";
    fs::create_symlink(target, planted);
    const fs::path shared = temp_.path / "shared";
    fs::create_directory(shared);
    ::chmod(shared.c_str(), 0777);
    fs::create_symlink(target, shared / "setting.dat");
    // Without root the ownership cannot change, so the remaining checks are skipped.
    if (!GiveToOtherUser(planted) || !GiveToOtherUser(shared)) {
        GTEST_SKIP() << "only root can give files to another user";
    }
    // These must fail: a link owned by someone else, an existing link in another user's open
    // folder, and even a new file in that folder. The target keeps the text from the last
    // successful write.
    EXPECT_FALSE(WriteChoiceFile(planted.string(), "x"));
    EXPECT_FALSE(WriteChoiceFile((shared / "setting.dat").string(), "x"));
    EXPECT_FALSE(WriteChoiceFile((shared / "new.dat").string(), "x"));
    EXPECT_EQ(ReadFileBytes(target), "scale = 2\n");
    EXPECT_FALSE(fs::exists(shared / "new.dat"));
}

// runtimeDir is used only when it is an absolute, existing folder that is not a link and is
// private to the user. Otherwise the result is cacheHome plus "tovarinth-runtime/", and the result
// always ends in a slash.
TEST_F(OwnFiles, TheRuntimeFolderIsUsedOnlyWhenItIsPrivateToTheUser) {
    const std::string fallback = "/c/tovarinth-runtime/";
    const fs::path open = temp_.path / "open";
    fs::create_directory(open);
    ::chmod(open.c_str(), 0777);
    const fs::path group = temp_.path / "group";
    fs::create_directory(group);
    ::chmod(group.c_str(), 0750);
    const fs::path link = temp_.path / "link";
    fs::create_symlink(temp_.path / "missing", link);
    const std::string mine = temp_.path.string();  // mkdtemp's: the user's, 0700
    const struct {
        std::string runtime;
        const char *cache, *home;
        std::optional<std::string> folder;
    } cases[] = {
        {mine, "/c", "/h", mine + "/"},
        {mine + "/", "/c", "/h", mine + "/"},
        {open.string(), "/c", "/h", fallback},
        {group.string(), "/c", "/h", fallback},
        {link.string(), "/c", "/h", fallback},
        {(temp_.path / "missing").string(), "/c", "/h", fallback},
        {"relative", "/c", "/h", fallback},
        {"/tmp", "/c", "/h", fallback},  // everybody's
        {"", "relative", "/h", "/h/.cache/tovarinth-runtime/"},
        {"", "", "", std::nullopt},
    };
    // Worked case: with an empty runtimeDir and the relative cacheHome "relative", the cache is
    // ignored and the result is "/h/.cache/tovarinth-runtime/". With all three empty, or with the
    // default UserVariables, there is no folder.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.runtime);
        EXPECT_EQ(UserRuntimeFolder(
                      {.home = c.home, .cacheHome = c.cache, .runtimeDir = c.runtime.c_str()}),
                  c.folder);
    }
    EXPECT_EQ(UserRuntimeFolder(UserVariables{}), std::nullopt);

    const fs::path foreign = temp_.path / "foreign";
    fs::create_directory(foreign);
    ::chmod(foreign.c_str(), 0700);
    if (!GiveToOtherUser(foreign)) {
        GTEST_SKIP() << "only root can give a folder to another user";
    }
    // Even a folder with mode 0700 is refused when another user owns it, and the result falls back
    // to the cache.
    EXPECT_EQ(UserRuntimeFolder({.home = "/h", .cacheHome = "/c", .runtimeDir = foreign.c_str()}),
              fallback);
}

}  // namespace
}  // namespace stage
