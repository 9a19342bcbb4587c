/*
 * Checks how a stage folder becomes the library the menu lists. ListStageFiles picks and orders
 * the file names. ReadStageLibrary reads each header and returns the entries with their problems,
 * without touching the window. ScanStageFolder adds the loading screen, the busy pointer and one
 * warning box per problem to that read. Each test builds a LibraryGame around a temporary folder,
 * writes plain or scrambled stage files into it, and then inspects session.library and the
 * simulated platform's message boxes, texts, frames and pointer. In these tests a scan replaces
 * the whole library and puts the selection back on the first entry.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include "game/screens/canvas.h"
#include "game/screens/loading_screen.h"
#include "game/screens/stage_library.h"
#include "game/screens/stage_messages.h"
#include "stage/stage_files.h"
#include "tests/game/library_fixture.h"

namespace {

// Collects the file names in entry order so a whole list can be checked in one expectation; an
// entry emptied by a failed read shows up as an empty string.
std::vector<std::string> FileNamesOf(const StageLibrary& library) {
    std::vector<std::string> names;
    for (const LibraryEntry& entry : library.entries) {
        names.push_back(entry.fileName);
    }
    return names;
}

// Holds exactly the five leading header fields and stops there, so a header read runs out before
// bgFile and the level; several tests use it as the plain case of a file that is not stage data.
const std::string FiveFieldLine = "Only Five,Sub,Genre,Artist,music.mid";

TEST(ListStageFiles, TakesStageEndingsInAnyCaseSortedWithoutRegardToCase) {
    LibraryGame g;
    // Only names ending in .sdt or .sdx, in any case, are expected back: a longer ending such as
    // .sdt.bak, a name starting with a dot, a bare sdt and sdata.dat are all left out.
    for (const char* name : {"b.sdt", "A.sdx", "c.SDT", "d.Sdx", "notes.txt", "e.sdt.bak",
                             ".hidden.sdt", "sdata.dat", "sdt", ".sdx"}) {
        WriteFileBytes(g.folder.path / name, "x");
    }
    // A directory with a stage ending must not be listed either.
    std::filesystem::create_directory(g.folder.path / "folder.sdt");
    EXPECT_EQ(ListStageFiles(g.folder.Text()),
              (std::vector<std::string>{"A.sdx", "b.sdt", "c.SDT", "d.Sdx"}));
}

TEST(ListStageFiles, NamesEqualButForCaseKeepOneFixedOrder) {
    LibraryGame g;
    WriteFileBytes(g.folder.path / "a.sdt", "x");
    WriteFileBytes(g.folder.path / "B.sdt", "x");
    WriteFileBytes(g.folder.path / "A.sdt", "x");
    // A byte-by-byte sort would give A.sdt, B.sdt, a.sdt; comparing without case puts both a's
    // first, and between A.sdt and a.sdt the upper-case one leads, so the order does not depend on
    // how the folder returns them.
    EXPECT_EQ(ListStageFiles(g.folder.Text()),
              (std::vector<std::string>{"A.sdt", "a.sdt", "B.sdt"}));
}

TEST(ScanStageFolder, OneEntryPerFileInListOrderAndFirstSelected) {
    LibraryGame g;
    g.WritePlain("b.sdt", "Bee,,Pop,Ann,b.mid,,,120,2,,,0,120,Z");
    g.WriteScrambled("A.sdx", "Ay,Sub,Rock,Bob,a.mid,,,90,5,,,0,90,X");
    g.WritePlain("c.SDT", "Sea,,Jazz,Cy,c.mid,,,100,10,,,0,100,C");
    // Set to a non-zero value beforehand to show that the scan resets the selection to the first
    // entry.
    g.session.library.selected = 2;
    ScanStageFolder(g.session);
    const StageLibrary& library = g.session.library;
    // The scrambled A.sdx sorts in among the plain files, so both kinds share one name order.
    EXPECT_EQ(FileNamesOf(library), (std::vector<std::string>{"A.sdx", "b.sdt", "c.SDT"}));
    // lastIndex is one less than the entry count, here 3 - 1.
    EXPECT_EQ(library.lastIndex(), 2);
    EXPECT_EQ(library.selected, 0);
    EXPECT_EQ(library.entries[0].header.stageName, "Ay");
    EXPECT_EQ(library.entries[0].header.level, 5);
    EXPECT_EQ(library.entries[1].header.stageName, "Bee");
    EXPECT_EQ(library.entries[2].header.level, 10);
    EXPECT_TRUE(g.platform.MessageBoxes().empty());
}

// The entry holds each header field as read, and nothing of the text after the level: there
// the first line is not a stage at all, and a header read must not look. A text that ends
// after five fields fills those five and warns.
TEST(ScanStageFolder, EntryHoldsTheHeaderFieldsAsReadAndNothingAfterTheLevel) {
    struct Case {
        std::string line;
        LibraryEntry entry;
        std::vector<std::string> messages;
    };
    // The first line carries extra fields (x,y,z) after the level that must not reach the entry.
    // The second ends after the music file, so bgFile, objFile and titleBpm stay empty, level
    // stays 0, and one NotStageDataMessage box is expected.
    const Case cases[] = {
        {"Name,Sub,Genre,Artist,m.mp3,bg.png,obj.png,120-150,7,x,y,z",
         {.header = {.stageName = "Name",
                     .subTitle = "Sub",
                     .genre = "Genre",
                     .artist = "Artist",
                     .musicFile = "m.mp3",
                     .bgFile = "bg.png",
                     .objFile = "obj.png",
                     .titleBpm = "120-150",
                     .level = 7},
          .fileName = "h.sdt"},
         {}},
        {FiveFieldLine,
         {.header = {.stageName = "Only Five",
                     .subTitle = "Sub",
                     .genre = "Genre",
                     .artist = "Artist",
                     .musicFile = "music.mid",
                     .bgFile = "",
                     .objFile = "",
                     .titleBpm = "",
                     .level = 0},
          .fileName = "five.sdt"},
         {NotStageDataMessage}},
    };
    for (const Case& c : cases) {
        // A fresh game per case keeps the case's file the only one in the folder and stops message
        // boxes from piling up across cases.
        LibraryGame g;
        g.WritePlain(c.entry.fileName, c.line);
        ScanStageFolder(g.session);
        ASSERT_EQ(g.session.library.entries.size(), 1u) << c.line;
        // Comparing the whole entry also checks that fileName comes from the file written, not
        // from any header field.
        EXPECT_EQ(g.session.library.entries[0], c.entry) << c.line;
        EXPECT_EQ(g.MessageTexts(), c.messages) << c.line;
    }
}

TEST(ScanStageFolder, ScrambledFileShowsTheHeaderOfItsPlainFileInEveryEndingCase) {
    LibraryGame g;
    // One line with multi-byte field text is written plain and as three scrambled files with
    // different third arguments and mixed-case endings.
    const std::string line =
        "夜行列車,リミックス,テクノ,名無し,night.mid,bg.png,,140,3,,,0,140,Z-X";
    g.WritePlain("a.sdt", line);
    g.WriteScrambled("b.sdx", line, 0x01);
    g.WriteScrambled("c.SDX", line, 0xFE);
    g.WriteScrambled("d.sDx", line, 0x80);
    ScanStageFolder(g.session);
    ASSERT_EQ(g.session.library.entries.size(), 4u);
    EXPECT_EQ(g.session.library.entries[0].header.stageName, "夜行列車");
    for (std::size_t i = 1; i < 4; ++i) {
        // Copied so the file name can be overwritten without touching the library it is compared
        // against.
        LibraryEntry entry = g.session.library.entries[i];
        EXPECT_FALSE(entry.fileName.empty());
        entry.fileName = "a.sdt";
        EXPECT_EQ(entry, g.session.library.entries[0]) << g.session.library.entries[i].fileName;
    }
    EXPECT_TRUE(g.platform.MessageBoxes().empty());
}

TEST(ScanStageFolder, ChangedScrambledFileWarnsAndKeepsAnEmptyEntry) {
    LibraryGame g;
    // Starts from the scrambled form of a good line and flips one character between '0' and '1',
    // so the file no longer passes the scramble check.
    std::string bytes = ScrambledFileBytes(NightTrainLine);
    bytes[4] = bytes[4] == '0' ? '1' : '0';  // the second data pair
    WriteFileBytes(g.folder.path / "a.sdx", bytes);
    g.WritePlain("b.sdt", NightTrainLine);
    ScanStageFolder(g.session);

    ASSERT_EQ(g.platform.MessageBoxes().size(), 1u);
    const SimMessageBox& box = g.platform.MessageBoxes()[0];
    EXPECT_EQ(box.text, "これはTovarinth用のファイルではありません。");
    EXPECT_EQ(box.caption, "Tovarinth ORB");
    EXPECT_EQ(box.icon, MessageIcon::Warning);
    ASSERT_EQ(g.session.library.entries.size(), 2u);
    // The broken file stays in the list as a default entry, fileName included, rather than being
    // dropped, so b.sdt keeps index 1.
    EXPECT_EQ(g.session.library.entries[0], LibraryEntry{});
    EXPECT_EQ(g.session.library.entries[1].header.stageName, "Night Train") << "the scan goes on";
}

TEST(ScanStageFolder, ScrambledFileOfAnEmptyLineIsAnEmptyEntryWithoutMessage) {
    LibraryGame g;
    // Written by hand as a scrambled file whose text comes out empty; unlike a changed file, it
    // shows no warning.
    WriteFileBytes(g.folder.path / "a.sdx", "7F7F\r\n");
    ScanStageFolder(g.session);
    EXPECT_TRUE(g.platform.MessageBoxes().empty());
    ASSERT_EQ(g.session.library.entries.size(), 1u);
    EXPECT_EQ(g.session.library.entries[0], LibraryEntry{});
}

TEST(ScanStageFolder, FileThatIsNoStageKeepsWhatWasReadBeforeTheFailure) {
    struct Case {
        const char* name;
        std::string line;
        std::string stageName;
        std::string musicFile;
        std::string titleBpm;
    };
    // Each line fails at a different point. The five-field line stops before bgFile; the others
    // reach the level and fail on a word, an empty field, or 40000. Fields read before the failure
    // stay in the entry, while level stays 0.
    const Case cases[] = {
        {"five.sdt", FiveFieldLine, "Only Five", "music.mid", ""},
        {"word.sdt", "N,S,G,A,m.mid,b.png,o.png,150,hard,,,0,150,Z", "N", "m.mid", "150"},
        {"none.sdt", "N,S,G,A,m.mid,b.png,o.png,150,,,,0,150,Z", "N", "m.mid", "150"},
        {"big.sdt", "N,S,G,A,m.mid,b.png,o.png,150,40000,,,0,150,Z", "N", "m.mid", "150"},
    };
    for (const Case& c : cases) {
        LibraryGame g;
        g.WritePlain(c.name, c.line);
        ScanStageFolder(g.session);
        ASSERT_EQ(g.platform.MessageBoxes().size(), 1u) << c.name;
        EXPECT_EQ(g.platform.MessageBoxes()[0].text,
                  "このファイルはTovarinth用のステージデータではありません。");
        EXPECT_EQ(g.platform.MessageBoxes()[0].icon, MessageIcon::Warning);
        ASSERT_EQ(g.session.library.entries.size(), 1u);
        const LibraryEntry& entry = g.session.library.entries[0];
        EXPECT_EQ(entry.fileName, c.name);
        EXPECT_EQ(entry.header.stageName, c.stageName);
        EXPECT_EQ(entry.header.musicFile, c.musicFile);
        EXPECT_EQ(entry.header.titleBpm, c.titleBpm) << c.name;
        EXPECT_EQ(entry.header.level, 0) << c.name;
    }
}

// A stage file of 200 MB (sparse: it costs no disk) starts with a good header: read whole it
// would list as that stage after a long wait. It is refused by its size before a byte is read,
// and a named pipe, which would hold the scan for ever, is not listed at all.
TEST(ScanStageFolder, HugeFileIsNoStageAndAPipeIsNotListed) {
    LibraryGame g;
    g.WritePlain("a.sdt", NightTrainLine);
    g.WritePlain("big.sdt", NightTrainLine);
    // Grows the file to 200 MiB (200 << 20 bytes) after its good header is written, so only its
    // size can make it fail.
    std::filesystem::resize_file(g.folder.path / "big.sdt", std::uintmax_t{200} << 20);
    // A FIFO with no writer: opening it for reading would block, and it is expected to be left out
    // of the list rather than read.
    ASSERT_EQ(::mkfifo((g.folder.path / "pipe.sdt").c_str(), 0600), 0);
    ScanStageFolder(g.session);

    // Two names, not three: the pipe is absent, and big.sdt becomes a default entry with an empty
    // name plus one NotStageData message.
    EXPECT_EQ(FileNamesOf(g.session.library), (std::vector<std::string>{"a.sdt", ""}));
    EXPECT_EQ(g.session.library.entries[0].header.stageName, "Night Train");
    EXPECT_EQ(g.session.library.entries[1], LibraryEntry{});
    EXPECT_EQ(g.MessageTexts(), std::vector<std::string>{NotStageDataMessage});
}

TEST(ScanStageFolder, NewFolderKeepsNothingOfTheOldOne) {
    LibraryGame g;
    g.WritePlain("a.sdt", NightTrainLine);
    g.WritePlain("b.sdt", NightTrainLine);
    ScanStageFolder(g.session);
    ASSERT_EQ(g.session.library.entries.size(), 2u);
    // Points the selection at the old second entry, which does not exist after the rescan, so it
    // must come back to 0.
    g.session.library.selected = 1;

    TempFolder other;
    // The five-field line leaves titleBpm empty, so any value left over from the old Night Train
    // entry at index 0 would show here.
    WriteFileBytes(other.path / "z.sdt", FiveFieldLine + "\r\n");
    g.session.stageFolder = other.Text();
    ScanStageFolder(g.session);
    ASSERT_EQ(g.session.library.entries.size(), 1u);
    EXPECT_EQ(g.session.library.entries[0].fileName, "z.sdt");
    EXPECT_EQ(g.session.library.entries[0].header.stageName, "Only Five");
    EXPECT_EQ(g.session.library.entries[0].header.titleBpm, "")
        << "nothing of the old entry shows through";
    EXPECT_EQ(g.session.library.selected, 0);
}

TEST(ScanStageFolder, MissingOrEmptyFolderIsAnEmptyLibraryWithoutMessage) {
    LibraryGame g;
    g.WritePlain("a.sdt", NightTrainLine);
    ScanStageFolder(g.session);
    ASSERT_EQ(g.session.library.lastIndex(), 0);

    // A path inside the temporary folder that was never created; it scans like an empty folder,
    // with lastIndex -1 and no message.
    g.session.stageFolder = g.folder.Text() + "no such folder/";
    ScanStageFolder(g.session);
    EXPECT_EQ(g.session.library.lastIndex(), -1);
    EXPECT_EQ(g.session.library.selected, 0);

    TempFolder empty;
    g.session.stageFolder = empty.Text();
    ScanStageFolder(g.session);
    EXPECT_EQ(g.session.library.lastIndex(), -1);
    EXPECT_TRUE(g.platform.MessageBoxes().empty());
    // The pointer is back to normal even when nothing was read.
    EXPECT_EQ(g.platform.Pointer(), PointerShape::Normal);
}

TEST(ScanStageFolder, ShowsNowLoadingFirstAndTheBusyPointerWhileReading) {
    // Records the pointer each message box of the scan was shown under.
    struct PointerWatch : SimPlatform {
        using SimPlatform::SimPlatform;
        std::vector<PointerShape> pointers;
        MessageAnswer ShowMessageBox(const std::string& text, const std::string& caption,
                                     MessageIcon icon, MessageButtons buttons) override {
            // Samples the pointer at the moment each box is shown, then lets the simulated
            // platform record the box as usual.
            pointers.push_back(Pointer());
            return SimPlatform::ShowMessageBox(text, caption, icon, buttons);
        }
    };
    TempFolder folder;
    PointerWatch platform{OptionsFor(folder)};
    Session session{platform, folder.Text()};
    WriteFileBytes(folder.path / "bad.sdt", FiveFieldLine + "\r\n");
    // Paints the screen white first, so black corners on the first frame prove that the loading
    // screen clears it.
    FillBox(session, 0, 0, 320, 320, White);
    ScanStageFolder(session);

    ASSERT_FALSE(platform.Frames().empty());
    const SimFrame& frame = platform.Frames().front();
    EXPECT_EQ(frame.cause, FrameCause::Present);
    EXPECT_EQ(frame.image.At(0, 0), Black);
    EXPECT_EQ(frame.image.At(319, 319), Black);
    ASSERT_FALSE(platform.Texts().empty());
    const SimText& text = platform.Texts().front();
    EXPECT_EQ(text.text, "NOW LOADING...");
    EXPECT_EQ(text.x, 80);
    EXPECT_EQ(text.y, 150);
    EXPECT_EQ(text.style.points, 16);
    EXPECT_EQ(text.style.weight, FontWeight::Bold);
    EXPECT_EQ(text.style.colour, Yellow);
    EXPECT_TRUE(text.onWindow);
    // The text was drawn no later than the frame was presented, so NOW LOADING... is on the first
    // frame shown.
    EXPECT_LE(text.tick, frame.tick);
    // The single warning for bad.sdt came up under the busy pointer, and the pointer is normal
    // again once the scan returns.
    EXPECT_EQ(platform.pointers, std::vector<PointerShape>{PointerShape::Busy});
    EXPECT_EQ(platform.Pointer(), PointerShape::Normal);
}

// The scan itself only reads: what it found and what went wrong come back as values, and no
// window, pointer or message box is touched.
TEST(ReadStageLibrary, ReturnsEveryEntryAndEachProblemByItsEntry) {
    LibraryGame g;
    std::string changed = ScrambledFileBytes(NightTrainLine);
    changed[4] = changed[4] == '0' ? '1' : '0';
    WriteFileBytes(g.folder.path / "a.sdx", changed);
    g.WritePlain("b.sdt", NightTrainLine);
    g.WritePlain("c.sdt", FiveFieldLine);
    WriteFileBytes(g.folder.path / "d.sdx", "7F7F\r\n");  // an empty text
    g.WritePlain("e.sdt", NightTrainLine);

    // Called without a progress callback; the last test uses the two-argument form.
    const LibraryScan scan = ReadStageLibrary(g.folder.Text());
    EXPECT_EQ(FileNamesOf(scan.library),
              (std::vector<std::string>{"", "b.sdt", "c.sdt", "", "e.sdt"}));
    EXPECT_EQ(scan.library.selected, 0u);
    EXPECT_EQ(scan.library.entries[2].header.stageName, "Only Five");
    // Each problem carries the index of its entry: the changed scrambled file at 0, the five-field
    // file at 2 and the empty scrambled text at 3; good files add nothing.
    EXPECT_EQ(scan.problems, (std::vector<ScanProblem>{{0, StageProblem::NotThisProgramsFile},
                                                       {2, StageProblem::NotStageData},
                                                       {3, StageProblem::EmptyText}}));
    // Nothing reaches the simulated platform: no box, no text and no frame.
    EXPECT_TRUE(g.platform.MessageBoxes().empty());
    EXPECT_TRUE(g.platform.Texts().empty());
    EXPECT_EQ(g.platform.FrameCount(), 0u);
}

// The loading screen tells the problems in the folder's order, after "NOW LOADING..." and
// before the pointer is back.
TEST(ScanStageFolder, TellsEachProblemInListOrder) {
    LibraryGame g;
    g.WritePlain("a.sdt", FiveFieldLine);
    std::string changed = ScrambledFileBytes(NightTrainLine);
    changed[4] = changed[4] == '0' ? '1' : '0';
    WriteFileBytes(g.folder.path / "b.sdx", changed);
    g.WritePlain("c.sdt", NightTrainLine);
    g.WritePlain("d.sdt", "no stage at all");
    ScanStageFolder(g.session);
    // Messages follow list order a, b, d: c is good and adds none, and d.sdt's one-field text
    // counts as not stage data.
    EXPECT_EQ(g.MessageTexts(),
              (std::vector<std::string>{NotStageDataMessage, NotThisProgramsFileMessage,
                                        NotStageDataMessage}));
    ASSERT_FALSE(g.platform.Texts().empty());
    EXPECT_EQ(g.platform.Texts().front().text, "NOW LOADING...");
    // The first box comes no earlier than the NOW LOADING... text.
    EXPECT_LE(g.platform.Texts().front().tick, g.platform.MessageBoxes().front().tick);
    // Failed files are still counted, so all four stay listed.
    EXPECT_EQ(g.session.library.count(), 4u);
    EXPECT_EQ(g.platform.Pointer(), PointerShape::Normal);
}

TEST(ScanStageFolder, ReadsScrambledFilesInAReadOnlyFolderAndLeavesSdataDatAlone) {
    LibraryGame g;
    const std::string players = "the player's own file\r\n";
    WriteFileBytes(g.folder.path / "sdata.dat", players);
    g.WriteScrambled("a.sdx", NightTrainLine);
    g.WriteScrambled("b.SDX", NightTrainLine);
    const auto before = std::filesystem::last_write_time(g.folder.path / "sdata.dat");
    // Takes write permission off the folder, so any attempt to create or rewrite a file during the
    // scan fails.
    ASSERT_EQ(chmod(g.folder.path.c_str(), 0555), 0);

    ScanStageFolder(g.session);
    // Write permission is restored before any ASSERT can end the test, so the temporary folder can
    // still be removed afterwards.
    chmod(g.folder.path.c_str(), 0755);
    EXPECT_TRUE(g.platform.MessageBoxes().empty());
    ASSERT_EQ(g.session.library.entries.size(), 2u);
    EXPECT_EQ(g.session.library.entries[0].header.stageName, "Night Train");
    EXPECT_EQ(g.session.library.entries[1].header.stageName, "Night Train");
    EXPECT_EQ(ReadFileBytes(g.folder.path / "sdata.dat"), players);
    // The unchanged write time shows sdata.dat was not rewritten, even with the same bytes.
    EXPECT_EQ(std::filesystem::last_write_time(g.folder.path / "sdata.dat"), before);
}

}  // namespace

namespace {

TEST(ReadStageLibrary, TellsItsProgressEveryStepOfFilesAndListPositions) {
    LibraryGame g;
    // Two full steps plus three more files: a report is expected at each multiple of
    // ScanProgressStep, and none for the remainder or at the end.
    const std::size_t files = 2 * ScanProgressStep + 3;
    for (std::size_t n = 0; n < files; ++n) {
        std::string name = "s";
        // Adding 1000 gives every name the same number of digits while n stays below 9000, so the
        // name sort keeps n order and listPosition can be checked against n.
        name += std::to_string(1000 + n);
        name += ".sdt";
        g.WritePlain(name, NightTrainLine);
    }
    std::vector<std::pair<std::size_t, std::size_t>> told;
    const LibraryScan scan =
        ReadStageLibrary(g.folder.Text(), [&](std::size_t read, std::size_t total) {
            told.push_back({read, total});
        });
    EXPECT_EQ(told, (std::vector<std::pair<std::size_t, std::size_t>>{
                        {ScanProgressStep, files}, {2 * ScanProgressStep, files}}));
    ASSERT_EQ(scan.library.count(), files);
    for (std::size_t n = 0; n < files; ++n) {
        EXPECT_EQ(scan.library.entries[n].listPosition, n);
    }
    // The progress text is the count read over the total, with no padding.
    EXPECT_EQ(ScanProgressText(640, 10000), "SCANNING 640/10000");
}

}  // namespace
