// Whole-file reads that refuse what is no regular file or far too large, and replacing writes
// through links that keep a file's permissions.
#include "stage/file_io.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/common/temp_folder.h"

namespace stage {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh TempFolder, and SetUp stops the test at once if the folder could not be
// made.
class FileIo : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_FALSE(temp_.path.empty()); }

    // The names in the folder, to see that no temporary file is left behind.
    int Entries() const {
        // This counts every top-level entry, including folders and links, so the exact counts
        // later on also rule out stray temporary files.
        int count = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(temp_.path)) {
            ++count;
        }
        return count;
    }

    TempFolder temp_;
};

// Every read uses a bound of 10 bytes, so the 11-byte file fails as TooLarge, one byte over the
// bound.
TEST_F(FileIo, ReadsOnlyRegularFilesWithinTheBound) {
    WriteFileBytes(temp_.File("stage.sdt"), "abc");
    WriteFileBytes(temp_.File("empty.sdt"), "");
    WriteFileBytes(temp_.File("big.sdt"), std::string(11, 'x'));
    fs::create_directory(temp_.File("folder.sdt"));
    // With no writer on this pipe, an ordinary open for reading would block; its case is expected
    // to fail with NotRegularFile instead.
    ASSERT_EQ(::mkfifo(temp_.File("pipe.sdt").c_str(), 0600), 0);
    // A relative target counts from the link's own folder, so "stage.sdt" names the file beside
    // the link.
    fs::create_symlink("stage.sdt", temp_.File("link.sdt"));
    fs::create_symlink("pipe.sdt", temp_.File("pipe_link.sdt"));
    struct Case {
        std::string path;
        std::optional<std::string> content;  // nothing when the read fails
        ReadFailure failure = ReadFailure::CannotOpen;
    };
    const Case cases[] = {
        {temp_.File("stage.sdt"), "abc"},
        {temp_.File("link.sdt"), "abc"},
        {temp_.File("empty.sdt"), ""},
        {temp_.File("missing.sdt"), std::nullopt, ReadFailure::CannotOpen},
        {temp_.File("big.sdt"), std::nullopt, ReadFailure::TooLarge},
        {temp_.File("folder.sdt"), std::nullopt, ReadFailure::NotRegularFile},
        // A named pipe with no writer would block an ordinary open for ever.
        {temp_.File("pipe.sdt"), std::nullopt, ReadFailure::NotRegularFile},
        {temp_.File("pipe_link.sdt"), std::nullopt, ReadFailure::NotRegularFile},
        {"/dev/zero", std::nullopt, ReadFailure::NotRegularFile},
        {"", std::nullopt, ReadFailure::CannotOpen},
    };
    for (const Case& c : cases) {
        const auto read = ReadWholeFile(c.path, 10);
        if (c.content) {
            ASSERT_TRUE(read.ok()) << c.path;
            EXPECT_EQ(*read, *c.content) << c.path;
        } else {
            ASSERT_FALSE(read.ok()) << c.path;
            EXPECT_EQ(read.error(), c.failure) << c.path;
        }
        // IsReadableRegularFile judges the type but not the size. It must be true for the readable
        // files and for the oversized one, and false for a missing file, a folder, a pipe, a link
        // to a pipe, a device and an empty path.
        const bool regular = c.content || c.failure == ReadFailure::TooLarge;
        EXPECT_EQ(IsReadableRegularFile(c.path), regular) << c.path;
    }
    // A bound equal to the size is accepted: all 11 bytes are read with a bound of 11.
    EXPECT_EQ(ReadWholeFile(temp_.File("big.sdt"), 11).value(), std::string(11, 'x'));
}

// After two replacing writes only the final content is left. A count of 1 shows that neither a
// temporary file nor the old copy stays beside it.
TEST_F(FileIo, ReplacesAFileAndLeavesNothingElseBehind) {
    const std::string path = temp_.File("stage.sdt");
    ASSERT_EQ(WriteFileReplacing(path, "first"), WriteStatus::Written);
    ASSERT_EQ(WriteFileReplacing(path, "second"), WriteStatus::Written);
    EXPECT_EQ(ReadFileBytes(path), "second");
    EXPECT_EQ(Entries(), 1);
}

// The 0600 mode set before the write must survive the replacement. Masking with 07777 compares
// only the permission and special bits, not the file-type bits.
TEST_F(FileIo, KeepsThePermissionBitsOfTheFileItReplaces) {
    const std::string path = temp_.File("setting.dat");
    WriteFileBytes(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    ASSERT_EQ(WriteFileReplacing(path, "new"), WriteStatus::Written);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(ReadFileBytes(path), "new");
}

// The write through link2 follows the chain link2, then link, then real/stage.sdt, and updates
// that file while both links remain links. A dangling link gets its missing target created in
// place of the link itself.
TEST_F(FileIo, WritesThroughSymbolicLinksToTheirTargets) {
    fs::create_directory(temp_.File("real"));
    WriteFileBytes(temp_.File("real/stage.sdt"), "old");
    // A relative link counts from its own folder; a link may point at a link.
    fs::create_symlink("real/stage.sdt", temp_.File("link.sdt"));
    fs::create_symlink(temp_.File("link.sdt"), temp_.File("link2.sdt"));
    fs::create_symlink("real/new.sdt", temp_.File("dangling.sdt"));

    ASSERT_EQ(WriteFileReplacing(temp_.File("link2.sdt"), "new"), WriteStatus::Written);
    EXPECT_TRUE(fs::is_symlink(temp_.File("link.sdt")));
    EXPECT_TRUE(fs::is_symlink(temp_.File("link2.sdt")));
    EXPECT_EQ(ReadFileBytes(temp_.File("real/stage.sdt")), "new");

    ASSERT_EQ(WriteFileReplacing(temp_.File("dangling.sdt"), "made"), WriteStatus::Written);
    EXPECT_TRUE(fs::is_symlink(temp_.File("dangling.sdt")));
    EXPECT_EQ(ReadFileBytes(temp_.File("real/new.sdt")), "made");
    EXPECT_EQ(Entries(), 4);  // real/ and the three links
}

// The lengths 248 and 255 include the ".sdt". 255 bytes is the usual limit for one name on Linux
// file systems, so a write must succeed even at the full limit.
TEST_F(FileIo, NamesAsLongAsTheFolderAllowsAreWritten) {
    for (const std::size_t length : {std::size_t{248}, std::size_t{255}}) {
        const std::string path = temp_.File(std::string(length - 4, 'n') + ".sdt");
        ASSERT_EQ(WriteFileReplacing(path, "long"), WriteStatus::Written) << length;
        EXPECT_EQ(ReadFileBytes(path), "long");
    }
    EXPECT_EQ(Entries(), 2);
}

// errno is cleared first, so the ENOENT checked afterwards can only come from this write into a
// folder that does not exist.
TEST_F(FileIo, AFailedWriteSaysWhyAndKeepsTheOldFile) {
    errno = 0;
    EXPECT_EQ(WriteFileReplacing(temp_.File("no_folder/stage.sdt"), "x"), WriteStatus::Failed);
    EXPECT_EQ(errno, ENOENT);

    // A folder of that name cannot be replaced by a file; it stays as it was.
    fs::create_directory(temp_.File("taken.sdt"));
    EXPECT_EQ(WriteFileReplacing(temp_.File("taken.sdt"), "x"), WriteStatus::Failed);
    EXPECT_TRUE(fs::is_directory(temp_.File("taken.sdt")));
    // A count of 1 means only the folder remains and the failed write left no temporary file
    // behind.
    EXPECT_EQ(Entries(), 1);
}

}  // namespace
}  // namespace stage
