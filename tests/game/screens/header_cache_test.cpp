/*
 * Tests the cache of stage headers kept between folder scans. Its text form carries every field
 * through a round trip, drops a damaged line and keeps the rest, and gives nothing when the first
 * line is foreign. A scan creates the cache in a folder of mode 0700, takes headers of unchanged
 * files from it, rereads files whose size changed and forgets removed ones. A symbolic link at the
 * cache's name is not read, and the scan replaces it with its own file without touching the link's
 * target; rubbish in the file leaves the scan to read each stage itself.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "game/screens/header_cache.h"
#include "game/screens/loading_screen.h"
#include "stage/file_io.h"
#include "tests/game/library_fixture.h"

namespace {

TEST(HeaderCache, TextRoundTripsEveryFieldAndDropsDamagedLines) {
    HeaderCache cache;
    CachedHeader a;
    a.stamp = {1234, 1700000000123456789};
    // The names hold a tab, a newline, a carriage return, a backslash and non-ASCII text, so the
    // text form must carry them without breaking its lines or its tab-separated fields.
    a.entry.fileName = "tab\there.sdt";
    a.entry.header = {"夜\\行", "line\nbreak", "G",       "A\r", "m.mp3",
                      "bg.png", "o.png",       "120-180", -5};
    cache["/f/tab\there.sdt"] = a;
    // This entry holds only a problem and no header, the other kind of line the text must carry.
    CachedHeader b;
    b.problem = StageProblem::NotThisProgramsFile;
    cache["/f/b.sdx"] = b;
    const std::string text = HeaderCacheText(cache);
    const HeaderCache back = ParseHeaderCache(text);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back.at("/f/tab\there.sdt").entry, a.entry);
    EXPECT_EQ(back.at("/f/tab\there.sdt").stamp, a.stamp);
    EXPECT_EQ(back.at("/f/b.sdx").problem, StageProblem::NotThisProgramsFile);
    EXPECT_FALSE(back.at("/f/tab\there.sdt").problem.has_value());

    // A damaged line is left out, the others stay; a foreign first line gives nothing.
    EXPECT_EQ(ParseHeaderCache(text + "x\ty\n").size(), 2u);
    // Cutting off the last four characters damages only the final line, so one of the two entries
    // survives.
    std::string cut = text.substr(0, text.size() - 4);
    EXPECT_EQ(ParseHeaderCache(cut).size(), 1u);
    std::string foreign = "something else\n";
    foreign += text.substr(text.find('\n') + 1);
    EXPECT_TRUE(ParseHeaderCache(foreign).empty());
    EXPECT_TRUE(ParseHeaderCache("").empty());
    std::string badProblem = text;
    // Swapping the first tab-delimited -1 for 99 damages exactly one line, which the parser drops.
    badProblem.replace(badProblem.find("\t-1\t"), 4, "\t99\t");
    EXPECT_EQ(ParseHeaderCache(badProblem).size(), 1u);
}

// The cache's folder does not exist yet inside the temporary folder, so the first scan must create
// it.
struct CachedGame : LibraryGame {
    TempFolder cacheFolder;
    std::string cachePath = (cacheFolder.path / "tovar_orb" / "stage_headers.cache").string();
    CachedGame() { session.headerCachePath = cachePath; }
};

TEST(HeaderCache, TheSecondScanTakesUnchangedFilesFromTheCacheAndRereadsChangedOnes) {
    CachedGame g;
    g.WritePlain("a.sdt", NightTrainLine);
    g.WritePlain("b.sdt", "Second,S,G,A,m.mid,,,150,2,,,0,150,Z");
    ScanStageFolder(g.session);
    ASSERT_TRUE(std::filesystem::is_regular_file(g.cachePath));
    struct stat folder {};
    ASSERT_EQ(stat((g.cacheFolder.path / "tovar_orb").c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    EXPECT_EQ(LoadHeaderCache(g.cachePath).size(), 2u);

    // The cache says what a scan takes: a changed entry for an unchanged file shows.
    HeaderCache cache = LoadHeaderCache(g.cachePath);
    // Only the cache is edited and the file keeps its stamp, so the new name reaching the library
    // shows the scan took the entry from the cache.
    cache.at(g.folder.Text() + "a.sdt").entry.header.stageName = "From The Cache";
    ASSERT_EQ(stage::WriteFileReplacing(g.cachePath, HeaderCacheText(cache)),
              stage::WriteStatus::Written);
    ScanStageFolder(g.session);
    EXPECT_EQ(g.session.library.entries[0].header.stageName, "From The Cache");

    // A file whose size changed is read afresh; a file gone leaves the cache.
    g.WritePlain("a.sdt", "Changed Title,S,G,A,m.mid,,,150,2,,,0,150,Z");
    std::filesystem::remove(g.folder.path / "b.sdt");
    ScanStageFolder(g.session);
    ASSERT_EQ(g.session.library.count(), 1u);
    EXPECT_EQ(g.session.library.entries[0].header.stageName, "Changed Title");
    EXPECT_EQ(LoadHeaderCache(g.cachePath).size(), 1u);
    EXPECT_TRUE(g.MessageTexts().empty());
}

TEST(HeaderCache, ALinkOrAHugeOrForeignFileAtItsNameIsNeverFollowedNorTrusted) {
    CachedGame g;
    g.WritePlain("a.sdt", NightTrainLine);
    // The folder already exists with mode 0700, so only the link at the cache's name is under
    // test.
    std::filesystem::create_directories(g.cacheFolder.path / "tovar_orb");
    chmod((g.cacheFolder.path / "tovar_orb").c_str(), 0700);
    const std::filesystem::path target = g.cacheFolder.path / "target.txt";
    // This content is 26 bytes long; the size check below shows the scan wrote nothing through the
    // link.
    WriteFileBytes(target, "tovar_orb stage headers 1\n");
    std::filesystem::create_symlink(target, g.cachePath);
    EXPECT_TRUE(LoadHeaderCache(g.cachePath).empty());  // a link is not read
    ScanStageFolder(g.session);
    EXPECT_EQ(g.session.library.count(), 1u);
    // The link was replaced by a file of the game's own; its target is untouched.
    EXPECT_FALSE(std::filesystem::is_symlink(g.cachePath));
    EXPECT_EQ(LoadHeaderCache(g.cachePath).size(), 1u);
    EXPECT_EQ(std::filesystem::file_size(target), 26u);
    // Rubbish in the file: the scan reads every stage itself.
    WriteFileBytes(g.cachePath, std::string(100000, '\t'));
    ScanStageFolder(g.session);
    EXPECT_EQ(g.session.library.entries[0].header.stageName, "Night Train");
}

}  // namespace
