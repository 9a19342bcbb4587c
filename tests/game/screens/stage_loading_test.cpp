/*
 * Checks how the selected library entry becomes the chart used for play. ReadStageForPlay reads a
 * named file again and returns a ChartData or a StageProblem without any UI. LoadStageForPlay
 * works from the session's selected entry: it either stores the chart with loadedFile set, or
 * shows the matching warning and empties loadedFile. Tests first scan a temporary folder with
 * ScanStageFolder so the library holds the entry, pick an entry by name or index, then load and
 * inspect session.chart. They cover the title, note lanes, the BPM change table, length limits,
 * scrambled files, files changed after the scan, and failures that must keep the previous chart.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/screens/loading_screen.h"
#include "game/screens/stage_library.h"
#include "game/screens/stage_loading.h"
#include "tests/common/worked_header.h"
#include "tests/game/library_fixture.h"

namespace {

// The warning text for a file that cannot be read as a stage; tests compare box texts with it
// directly.
const char* const NotStageData = "このファイルはTovarinth用のステージデータではありません。";

// Scans the folder and loads the entry of the given name.
void LoadByName(LibraryGame& g, const std::string& name) {
    ScanStageFolder(g.session);
    for (std::size_t i = 0; i < g.session.library.entries.size(); ++i) {
        // There is no break, so if two entries share a name the last one wins; when none matches,
        // selected keeps what the scan left and the check below fails.
        if (g.session.library.entries[i].fileName == name) {
            g.session.library.selected = i;
        }
    }
    // at() throws on a bad index instead of reading past the list. A failed ASSERT here returns
    // only from this helper, so the calling test goes on without the load.
    ASSERT_EQ(g.session.library.entries.at(g.session.library.selected).fileName, name);
    LoadStageForPlay(g.session);
}

std::string HeaderWithBpm(const std::string& pairs) {
    // Nine header fields, two empty reserved fields and a trailing comma, so the caller's text
    // starts at the twelfth field, where the BPM pairs and then the notes begin.
    return "S,T,G,A,m.mid,,,120,1,,," + pairs;
}

TEST(LoadStageForPlay, WorkedExampleFromItsFile) {
    LibraryGame g;
    // TOVAR_TEST_DATA is a string macro naming the test data folder; copying leaves the stored
    // file untouched.
    std::filesystem::copy_file(TOVAR_TEST_DATA "/library/night.sdt", g.folder.path / "night.sdt");
    LoadByName(g, "night.sdt");
    const ChartData& chart = g.session.chart;

    EXPECT_TRUE(g.platform.MessageBoxes().empty());
    EXPECT_EQ(chart.loadedFile, "night.sdt");
    EXPECT_EQ(chart.displayTitle, "Night Train Remix");
    EXPECT_EQ(chart.header, WorkedStageHeader);
    // Twenty positions, nine of them holding a note, matching the nine non-zero values in the
    // lanes table below.
    EXPECT_EQ(chart.positionCount, 20);
    EXPECT_EQ(chart.noteCount, 9);

    const std::uint8_t lanes[20] = {1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 0, 0, 1, 2, 0, 0, 3, 0, 5, 0};
    // Every slot past the chart's length must be zero.
    for (int p = 0; p < stage::PositionSlots; ++p) {
        EXPECT_EQ(chart.lanes[p], p < 20 ? lanes[p] : 0) << "position " << p;
    }
    EXPECT_EQ(chart.bpmChanges[0].position, 0);
    EXPECT_EQ(chart.bpmChanges[0].bpm, 140);
    EXPECT_EQ(chart.bpmChanges[1].position, 16);
    EXPECT_EQ(chart.bpmChanges[1].bpm, 150);
    // Only two BPM changes exist, at positions 0 and 16, and every later slot up to MaxBpmChanges
    // stays zero.
    for (int k = 2; k < stage::MaxBpmChanges; ++k) {
        ASSERT_EQ(chart.bpmChanges[k].position, 0) << k;
        ASSERT_EQ(chart.bpmChanges[k].bpm, 0) << k;
    }
}

TEST(LoadStageForPlay, EmptySubtitleGivesATitleEndingInOneBlank) {
    LibraryGame g;
    g.WritePlain("a.sdt", "Solo,,G,A,m.mid,,,120,1,,,0,120,Z");
    LoadByName(g, "a.sdt");
    // The title is the stage name, a blank and the subtitle, so "Solo" + " " + "" gives "Solo ".
    EXPECT_EQ(g.session.chart.displayTitle, "Solo ");
    EXPECT_EQ(g.session.chart.loadedFile, "a.sdt");
}

TEST(LoadStageForPlay, ChartLengthLimit) {
    struct Case {
        int positions;
        bool loads;
    };
    // 2001 positions is the longest chart that loads; at 2002 the file is refused as not stage
    // data and loadedFile stays empty.
    for (const Case c : {Case{2000, true}, Case{2001, true}, Case{2002, false}}) {
        LibraryGame g;
        std::string notes(static_cast<std::size_t>(c.positions), '-');
        // The last position holds B (lane 5), so a filled final slot proves the whole length was
        // kept.
        notes.back() = 'B';
        g.WritePlain("a.sdt", HeaderWithBpm("0,120,") + notes);
        LoadByName(g, "a.sdt");
        const ChartData& chart = g.session.chart;
        if (c.loads) {
            EXPECT_EQ(chart.loadedFile, "a.sdt") << c.positions;
            EXPECT_EQ(chart.positionCount, c.positions);
            EXPECT_EQ(chart.lanes[static_cast<std::size_t>(c.positions - 1)], 5);
            EXPECT_EQ(chart.noteCount, 1);
            EXPECT_TRUE(g.platform.MessageBoxes().empty());
        } else {
            EXPECT_EQ(chart.loadedFile, "") << c.positions;
            EXPECT_EQ(g.MessageTexts(), std::vector<std::string>{NotStageData}) << c.positions;
        }
    }
}

TEST(LoadStageForPlay, KeepsTheFirst2001PairsAndStillReadsTheNotesAfterThem) {
    LibraryGame g;
    std::string pairs;
    // 2005 BPM pairs are written. The first 2001, indices 0 to 2000, are kept, and the rest are
    // still read past, so the notes ZXC after them give three positions.
    for (int k = 0; k < 2005; ++k) {
        pairs += std::to_string(k) + "," + std::to_string(100 + k % 50) + ",";
    }
    g.WritePlain("a.sdt", HeaderWithBpm(pairs) + "ZXC");
    LoadByName(g, "a.sdt");
    const ChartData& chart = g.session.chart;
    ASSERT_EQ(chart.loadedFile, "a.sdt");
    EXPECT_EQ(chart.bpmChanges[2000].position, 2000);
    // Pair 2000 has BPM 100 + 2000 % 50 = 100 + 0 = 100.
    EXPECT_EQ(chart.bpmChanges[2000].bpm, 100 + 2000 % 50);
    EXPECT_EQ(chart.bpmChanges[1234].position, 1234);
    EXPECT_EQ(chart.positionCount, 3);
    EXPECT_EQ(chart.noteCount, 3);
    // C is lane 3, as Z and X are lanes 1 and 2.
    EXPECT_EQ(chart.lanes[2], 3);
}

TEST(LoadStageForPlay, LowerCaseLettersAreNotesAndOtherCharactersEmptyPositions) {
    LibraryGame g;
    // z x c v b become lanes 1 to 5, while '-', the blank, '9', the Japanese character and 'q' are
    // empty positions, ten in all.
    g.WritePlain("a.sdt", HeaderWithBpm("0,120,") + "zxcvb- 9あq");
    LoadByName(g, "a.sdt");
    const ChartData& chart = g.session.chart;
    ASSERT_EQ(chart.loadedFile, "a.sdt");
    EXPECT_EQ(chart.positionCount, 10) << "a double-byte character is one position";
    EXPECT_EQ(chart.noteCount, 5);
    const std::uint8_t lanes[10] = {1, 2, 3, 4, 5, 0, 0, 0, 0, 0};
    for (int p = 0; p < 10; ++p) {
        EXPECT_EQ(chart.lanes[p], lanes[p]) << p;
    }
}

TEST(LoadStageForPlay, ScrambledStageLoadsTheSameChartAsItsPlainFile) {
    LibraryGame g;
    const std::string line =
        "星の,歌,テクノ,作者,s.mid,bg.png,o.png,128,9,,,0,128,8,64,12,200,"
        "Z-X-C-V-B-zxcvb--ZZ";
    g.WritePlain("a.sdt", line);
    // Two scrambled copies with different third arguments, one with an upper-case ending.
    g.WriteScrambled("b.sdx", line, 0x33);
    g.WriteScrambled("c.SDX", line, 0xC4);
    LoadByName(g, "a.sdt");
    const ChartData plain = g.session.chart;
    ASSERT_EQ(plain.loadedFile, "a.sdt");
    for (const char* name : {"b.sdx", "c.SDX"}) {
        // Resetting the chart before each load means the comparison cannot pass on data left over
        // from the plain load.
        g.session.chart = ChartData{};
        LoadByName(g, name);
        ChartData scrambled = g.session.chart;
        EXPECT_EQ(scrambled.loadedFile, name);
        // Only loadedFile may differ, so it is copied across before the whole charts are compared.
        scrambled.loadedFile = plain.loadedFile;
        EXPECT_EQ(scrambled, plain) << name;
    }
    EXPECT_TRUE(g.platform.MessageBoxes().empty());
}

TEST(LoadStageForPlay, FileChangedAfterTheScanLoadsItsNewHeader) {
    LibraryGame g;
    g.WritePlain("a.sdt", NightTrainLine);
    ScanStageFolder(g.session);
    // Rewritten after the scan; the load reads the file again, so the chart shows the new header
    // while the library keeps the scanned one.
    g.WritePlain("a.sdt", "Changed,New,G,A,new.mid,,,90,8,,,0,90,--Z");
    LoadStageForPlay(g.session);
    EXPECT_EQ(g.session.library.entries[0].header.stageName, "Night Train")
        << "the library keeps the scan";
    EXPECT_EQ(g.session.chart.displayTitle, "Changed New");
    EXPECT_EQ(g.session.chart.header.musicFile, "new.mid");
    EXPECT_EQ(g.session.chart.header.level, 8);
    EXPECT_EQ(g.session.chart.bpmChanges[0].bpm, 90);
    // The notes --Z give three positions.
    EXPECT_EQ(g.session.chart.positionCount, 3);
}

// Every failed load shows its message (or none), empties loadedFile and leaves the chart of
// the previous load as it was, so no play ever starts from a mix of two stages.
TEST(LoadStageForPlay, FailuresKeepThePreviousChart) {
    struct Case {
        const char* what;
        const char* name;  // listed after "a.sdt"
        std::string bytes;
        const char* message;  // nullptr: no message
    };
    std::string changed = ScrambledFileBytes(NightTrainLine);
    // Flips one character of the scrambled bytes between 'F' and 'E', so the file fails its
    // scramble check.
    changed[2] = changed[2] == 'F' ? 'E' : 'F';
    // Each case fails during a load made after a good a.sdt was loaded. The causes are: no BPM
    // pair, a first BPM of 0 or below, a pair cut short, text ending in the reserved fields, a
    // word for the level, a BPM of 40000, a changed scrambled file, and a scrambled empty line
    // that fails without a box.
    const Case cases[] = {
        {"no BPM pair", "b.sdt", HeaderWithBpm("--Z-X") + "\r\n", NotStageData},
        {"first BPM 0", "b.sdt", HeaderWithBpm("0,0,4,120,--Z-X") + "\r\n", NotStageData},
        {"first BPM negative", "b.sdt", HeaderWithBpm("0,-5,--Z-X") + "\r\n", NotStageData},
        {"pair without BPM", "b.sdt", HeaderWithBpm("0,120,Z-X,8") + "\r\n", NotStageData},
        {"text ends in the reserved fields", "b.sdt", "S,T,G,A,m.mid,,,120,1,\r\n", NotStageData},
        {"level not a number", "b.sdt", "S,T,G,A,m.mid,,,120,x,,,0,120,Z\r\n", NotStageData},
        {"BPM out of range", "b.sdt", HeaderWithBpm("0,40000,Z") + "\r\n", NotStageData},
        {"changed scrambled file", "b.sdx", changed, "これはTovarinth用のファイルではありません。"},
        {"scrambled empty line", "b.sdx", "0000\r\n", nullptr},
    };
    for (const Case& c : cases) {
        LibraryGame g;
        g.WritePlain("a.sdt", NightTrainLine);
        // Both names are listed; the scan reads the bad file's header, the load reads it again.
        WriteFileBytes(g.folder.path / c.name, c.bytes);
        LoadByName(g, "a.sdt");
        // The good chart that every failure below must leave in place.
        const ChartData before = g.session.chart;
        ASSERT_EQ(before.loadedFile, "a.sdt");

        // The scan of a broken scrambled file leaves its entry without a name; give it the
        // name back to reach the load's own check.
        ScanStageFolder(g.session);
        g.session.library.entries[1].fileName = c.name;
        g.session.library.selected = 1;
        // Counted after the rescan, so the rescan's own warnings for the bad file are not taken
        // for the load's.
        const std::size_t boxesBefore = g.platform.MessageBoxes().size();
        LoadStageForPlay(g.session);

        ChartData after = g.session.chart;
        EXPECT_EQ(after.loadedFile, "") << c.what;
        // Everything but loadedFile must match the earlier good chart.
        after.loadedFile = before.loadedFile;
        EXPECT_EQ(after, before) << c.what;
        const auto& boxes = g.platform.MessageBoxes();
        if (c.message == nullptr) {
            EXPECT_EQ(boxes.size(), boxesBefore) << c.what;
        } else {
            ASSERT_EQ(boxes.size(), boxesBefore + 1) << c.what;
            EXPECT_EQ(boxes.back().text, c.message) << c.what;
            EXPECT_EQ(boxes.back().icon, MessageIcon::Warning);
            EXPECT_EQ(boxes.back().caption, "Tovarinth ORB");
        }
    }
}

// The read for play returns the chart or the problem, and shows nothing; LoadStageForPlay tells.
TEST(ReadStageForPlay, TheChartOrWhyNotWithoutAMessage) {
    LibraryGame g;
    g.WritePlain("a.sdt", NightTrainLine);
    std::string changed = ScrambledFileBytes(NightTrainLine);
    changed[2] = changed[2] == 'F' ? 'E' : 'F';
    WriteFileBytes(g.folder.path / "b.sdx", changed);
    WriteFileBytes(g.folder.path / "c.sdx", "0000\r\n");
    g.WritePlain("d.sdt", HeaderWithBpm("0,0,Z"));
    // The read takes a folder and a file name directly, so an empty or absent name can be tried
    // without going through the library.
    const struct {
        const char* name;
        StageProblem problem;
    } failures[] = {
        {"", StageProblem::NotStageData},
        {"missing.sdt", StageProblem::NotStageData},
        {"b.sdx", StageProblem::NotThisProgramsFile},
        {"c.sdx", StageProblem::EmptyText},
        {"d.sdt", StageProblem::NotStageData},
    };
    for (const auto& f : failures) {
        // The result acts like an expected value: ok() tells success, error() gives the
        // StageProblem, and -> reaches the ChartData.
        const auto read = ReadStageForPlay(g.folder.Text(), f.name);
        ASSERT_FALSE(read.ok()) << f.name;
        EXPECT_EQ(read.error(), f.problem) << f.name;
    }
    const auto read = ReadStageForPlay(g.folder.Text(), "a.sdt");
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read->loadedFile, "a.sdt");
    EXPECT_EQ(read->displayTitle, "Night Train Remix");
    EXPECT_TRUE(g.platform.MessageBoxes().empty());
}

TEST(LoadStageForPlay, LaterBpmOfZeroStillLoads) {
    LibraryGame g;
    // Pairs (0,120) and (8,0): only the first BPM is refused at 0, so a later zero is kept as
    // read.
    g.WritePlain("a.sdt", HeaderWithBpm("0,120,8,0,Z-X"));
    LoadByName(g, "a.sdt");
    EXPECT_EQ(g.session.chart.loadedFile, "a.sdt");
    EXPECT_EQ(g.session.chart.bpmChanges[1].position, 8);
    EXPECT_EQ(g.session.chart.bpmChanges[1].bpm, 0);
}

TEST(LoadStageForPlay, EntryWithoutFileNameOrMissingFileFails) {
    LibraryGame g;
    g.WritePlain("a.sdt", NightTrainLine);
    ScanStageFolder(g.session);
    // Removed after the scan, so the entry still names a file that is gone.
    std::filesystem::remove(g.folder.path / "a.sdt");
    LoadStageForPlay(g.session);
    EXPECT_EQ(g.session.chart.loadedFile, "");

    // Clearing the name gives the other failure; both show the same not-stage-data box.
    g.session.library.entries[0].fileName.clear();
    LoadStageForPlay(g.session);
    EXPECT_EQ(g.session.chart.loadedFile, "");
    EXPECT_EQ(g.MessageTexts(), (std::vector<std::string>{NotStageData, NotStageData}));
}

// The index of a stage past the 32 768th names that stage's own file, not one counted back
// from the start or none at all.
TEST(LoadStageForPlay, EntryBeyondSixteenBitsLoadsItsOwnFile) {
    LibraryGame g;
    g.WritePlain("a.sdt", NightTrainLine);
    g.WritePlain("z.sdt", HeaderWithBpm("0,120,Z"));
    ScanStageFolder(g.session);
    ASSERT_EQ(g.session.library.count(), 2u);
    const LibraryEntry last = g.session.library.entries[1];
    constexpr std::size_t Stages = 32770;
    // Fills the list up to 32770 entries with copies of a.sdt's entry and puts z.sdt's entry last,
    // so only the last index names z.sdt.
    g.session.library.entries.resize(Stages, g.session.library.entries[0]);
    g.session.library.entries.back() = last;

    // 32767 and 32768 sit on each side of the signed 16-bit limit, and 32769 is the last entry;
    // each must load the file its own entry names.
    for (const std::size_t index : {std::size_t{32767}, std::size_t{32768}, Stages - 1}) {
        g.session.library.selected = index;
        LoadStageForPlay(g.session);
        EXPECT_EQ(g.session.chart.loadedFile, index == Stages - 1 ? "z.sdt" : "a.sdt") << index;
    }
    // A selection past the end loads nothing and says so, rather than reading past the list.
    g.session.library.selected = Stages;
    LoadStageForPlay(g.session);
    EXPECT_EQ(g.session.chart.loadedFile, "");
    // Only one box is expected, because the three loads in range showed none.
    EXPECT_EQ(g.MessageTexts(), std::vector<std::string>{NotStageData});
}

TEST(LoadStageForPlay, FileReplacedByAPipeOrAHugeFileAfterTheScanIsNoStage) {
    LibraryGame g;
    g.WritePlain("a.sdt", NightTrainLine);
    ScanStageFolder(g.session);
    // A named pipe with no writer would hold an ordinary open, and the game, for ever.
    std::filesystem::remove(g.folder.path / "a.sdt");
    ASSERT_EQ(::mkfifo((g.folder.path / "a.sdt").c_str(), 0600), 0);
    LoadStageForPlay(g.session);
    EXPECT_EQ(g.session.chart.loadedFile, "");
    // A good stage line with megabytes after it is refused before it is read.
    std::filesystem::remove(g.folder.path / "a.sdt");
    // 5 << 20 adds 5 MiB of blanks after a good stage line.
    g.WritePlain("a.sdt", NightTrainLine + std::string(5 << 20, ' '));
    LoadStageForPlay(g.session);
    EXPECT_EQ(g.session.chart.loadedFile, "");
    EXPECT_EQ(g.MessageTexts(), (std::vector<std::string>{NotStageData, NotStageData}));
}

TEST(LoadStageForPlay, ScrambledLoadInAReadOnlyFolderLeavesSdataDatAsItWas) {
    LibraryGame g;
    const std::string players = "0,\"mine\"\r\n";
    WriteFileBytes(g.folder.path / "sdata.dat", players);
    g.WriteScrambled("a.sdx", NightTrainLine);
    const auto before = std::filesystem::last_write_time(g.folder.path / "sdata.dat");
    // Removes the owner's write bit from the folder, so the load cannot create or rewrite files
    // there.
    std::filesystem::permissions(g.folder.path, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    LoadByName(g, "a.sdx");
    // Runs even when the load failed, since a failed ASSERT inside LoadByName ends only that
    // helper.
    std::filesystem::permissions(g.folder.path, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    EXPECT_EQ(g.session.chart.loadedFile, "a.sdx");
    EXPECT_EQ(g.session.chart.noteCount, 9);
    EXPECT_EQ(ReadFileBytes(g.folder.path / "sdata.dat"), players);
    EXPECT_EQ(std::filesystem::last_write_time(g.folder.path / "sdata.dat"), before);
    // Counts the folder's entries: sdata.dat and a.sdx should be the only two, so the load created
    // no file.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(g.folder.path)) {
        ++files;
    }
    EXPECT_EQ(files, 2) << "nothing else was created";
}

}  // namespace
