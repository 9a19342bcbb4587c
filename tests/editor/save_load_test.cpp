// Saving and loading stage files: the checks before a save, the written bytes, the file name
// and the question about replacing a file, failures, and reading files back.
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "stage/file_io.h"
#include "stage/scramble.h"

using namespace qxe;
using namespace stage;

namespace {

using SaveTest = EditorTest;
using LoadTest = EditorTest;

// Returns the last message the scripted host recorded, or null when none was shown. Callers
// dereference the result directly, so they rely on at least one message.
const Message* LastMessage(const ScriptedHost& host) {
    return host.messages.empty() ? nullptr : &host.messages.back();
}

// Builds the refusal the pre-save checks show: the given text under the fixed refusal title, with
// a warning icon and a lone OK button.
Message SaveRefusal(const std::string& text) {
    return Message{text, "保存できません", MessageIcon::Warning, MessageButtons::Ok};
}

// Builds a warning under the editor's own title with an OK button, the form used for failed writes
// and failed loads.
Message Warning(const std::string& text) {
    return Message{text, "TovarinthStageEditor", MessageIcon::Warning, MessageButtons::Ok};
}

// Header fields are compared one by one, then every position up to a's end. The end positions are
// checked equal first, so the loop stays within b's range as well. BPM values at or below zero
// both count as 0, so only positive changes must match. ASSERT stops at the first differing
// position.
void ExpectSameDocument(const EditorDocument& a, const EditorDocument& b) {
    EXPECT_EQ(a.header.stageName, b.header.stageName);
    EXPECT_EQ(a.header.subTitle, b.header.subTitle);
    EXPECT_EQ(a.header.genre, b.header.genre);
    EXPECT_EQ(a.header.artist, b.header.artist);
    EXPECT_EQ(a.header.musicFile, b.header.musicFile);
    EXPECT_EQ(a.header.titleBpm, b.header.titleBpm);
    EXPECT_EQ(a.header.bgFile, b.header.bgFile);
    EXPECT_EQ(a.header.objFile, b.header.objFile);
    EXPECT_EQ(a.header.level, b.header.level);
    EXPECT_EQ(a.endPosition, b.endPosition);
    for (int p = 0; p <= a.endPosition; ++p) {
        ASSERT_EQ(a.lanes[p], b.lanes[p]) << "position " << p;
        ASSERT_EQ(a.bpmChange[p] > 0 ? a.bpmChange[p] : 0, b.bpmChange[p] > 0 ? b.bpmChange[p] : 0)
            << "position " << p;
    }
}

// Lists the bare names of the entries directly inside folder, in the directory iterator's
// unspecified order.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// The steps walk the required fields in the order the save checks them. After each fill, a plain
// save must show exactly the named refusal, open no file dialog and leave the title BPM empty. A
// start BPM of 0 is refused just like a missing one. Once the music file is set, every check
// passes and the save reaches the file dialog.
TEST_F(SaveTest, ChecksRunInOrderAndStopAtTheFirstFailure) {
    struct Step {
        void (*fill)(EditorTest&);
        const char* message;
    };
    // Each step mends the previous failure and breaks the next required field.
    const Step steps[] = {
        {[](EditorTest&) {}, "位置0000のBPMを設定してください。"},
        {[](EditorTest& t) { t.EnterBpm(0, "0"); }, "位置0000のBPMを設定してください。"},
        {[](EditorTest& t) {
             t.EnterBpm(0, "120");
             t.EnterProperty(PropertyBox::Stage, "");
         },
         "ｽﾃｰｼﾞ名を設定してください。"},
        {[](EditorTest& t) { t.EnterProperty(PropertyBox::Stage, "S"); },
         "ｼﾞｬﾝﾙを設定してください。"},
        {[](EditorTest& t) {
             t.EnterProperty(PropertyBox::Genre, "G");
             t.EnterProperty(PropertyBox::Artist, "");
         },
         "製作者名を設定してください。"},
        {[](EditorTest& t) { t.EnterProperty(PropertyBox::Artist, "A"); },
         "音楽ファイル（MIDIorMP3）を設定してください。"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.message);
        step.fill(*this);
        // Clearing first makes the size check count only this save's messages.
        host.messages.clear();
        session.SaveStage(SaveMode::Plain);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0], SaveRefusal(step.message));
        EXPECT_TRUE(host.fileDialogs.empty());
        // A refused save never copies the start BPM into the empty title BPM; only a save that
        // passes the checks does that.
        EXPECT_EQ(session.document().header.titleBpm, "");
    }
    EnterProperty(PropertyBox::Music, "m.mid");
    host.messages.clear();
    session.SaveStage(SaveMode::Plain);  // cancelled in the dialog
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(host.fileDialogs.size(), 1u);
}

// Each case puts text that the one-line file cannot carry into one field: a comma, a CR or LF, a
// leading double quote or blank, or a character with no Shift_JIS form. A scrambled save must then
// refuse by that field's name before any dialog opens. Afterwards the field is reset to "ok" so
// that the next case starts savable.
TEST_F(SaveTest, TextsTheFileCannotCarryAreRefusedByName) {
    struct Case {
        PropertyBox box;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {PropertyBox::Stage, "Night,Train", "ｽﾃｰｼﾞ名にカンマ（,）は使えません。"},
        {PropertyBox::SubTitle, "two\nlines", "副題に改行は使えません。"},
        {PropertyBox::Genre, "cr\rhere", "ｼﾞｬﾝﾙに改行は使えません。"},
        {PropertyBox::Artist, "\"Quoted\"", "作曲者名の先頭にダブルクォート（\"）は使えません。"},
        {PropertyBox::Music, " night.mid", "音楽ﾌｧｲﾙの先頭に空白は使えません。"},
        {PropertyBox::Background, "\tbg.png", "BGの先頭に空白は使えません。"},
        {PropertyBox::ObjectPicture, "ball\xF0\x9F\x98\x80.png",
         "OBJ画像にShift_JISで保存できない文字があります。"},
        {PropertyBox::TitleBpm, "120,140", "BPMにカンマ（,）は使えません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        MakeSavable();
        EnterProperty(c.box, c.text);
        host.messages.clear();
        session.SaveStage(SaveMode::Scrambled);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0], SaveRefusal(c.message));
        EXPECT_TRUE(host.fileDialogs.empty());
        EnterProperty(c.box, "ok");
    }
    // The first unwritable field in the order of the line is the one named.
    EnterProperty(PropertyBox::TitleBpm, "1,2");
    EnterProperty(PropertyBox::Genre, "a,b");
    host.messages.clear();
    // A plain save runs the same text checks as the scrambled saves above.
    session.SaveStage(SaveMode::Plain);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "ｼﾞｬﾝﾙにカンマ（,）は使えません。");
}

// The written line holds the stage name, subtitle, genre, artist, music, background, object
// picture, title BPM and level, then two empty fields, then the position,BPM pairs in order (0,140
// then 16,150), and last one note character per position up to the end, closed by CRLF.
TEST_F(SaveTest, WritesTheLineOfTheDocument) {
    EnterProperty(PropertyBox::Stage, "Night Train");
    EnterProperty(PropertyBox::SubTitle, "Remix");
    EnterProperty(PropertyBox::Genre, "Techno");
    EnterProperty(PropertyBox::Music, "night.mid");
    EnterProperty(PropertyBox::Background, "nightbg.png");
    EnterProperty(PropertyBox::ObjectPicture, "ball.png");
    EnterProperty(PropertyBox::TitleBpm, "140");
    session.SetLevel(3);
    EnterEnd("19");
    EnterBpm(0, "140");
    EnterBpm(16, "150");
    const std::string chart = "Z-X-C-V-B---ZX--C-B-";
    // Cell indexes count row by row from the top of the grid, LaneCount cells per row. While the
    // grid stands at 0, position p's cell is p * LaneCount + lane.
    for (int p = 0; p < static_cast<int>(chart.size()); ++p) {
        const auto lane = std::string("ZXCVB").find(chart[p]);
        if (lane != std::string::npos) {
            session.ToggleCell(p * stage::LaneCount + static_cast<int>(lane));
        }
    }
    const std::string path = SaveAs("night.sdt");
    EXPECT_EQ(ReadFileBytes(path),
              "Night Train,Remix,Techno,NoName,night.mid,nightbg.png,ball.png,140,3,,,0,140,16,"
              "150,Z-X-C-V-B---ZX--C-B-\r\n");
    // After a successful save the caption shows the file name without the unsaved mark.
    EXPECT_EQ(session.view().caption, "QXE -Tovarinth Stage Editor- : night.sdt");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], (Message{"ステージデータを作成しました。", "TovarinthStageEditor",
                                         MessageIcon::None, MessageButtons::Ok}));
    ASSERT_EQ(host.fileDialogs.size(), 1u);
    EXPECT_EQ(host.fileDialogs[0].kind, FileDialogKind::Save);
    EXPECT_EQ(host.fileDialogs[0].filter, "Tovarinthｽﾃｰｼﾞﾃﾞｰﾀ(*.sdt)|*.sdt");
    // The save dialog starts in the working directory, written with a trailing slash.
    EXPECT_EQ(host.fileDialogs[0].initialFolder, std::filesystem::current_path().string() + "/");
}

// With the title BPM empty, a save that passes the checks copies the start BPM 155 into the
// document and into its box before the dialog. The copy therefore stays even though the dialog is
// cancelled. The line then carries 155 both as title BPM and as position 0's BPM.
TEST_F(SaveTest, AnEmptyTitleBpmTakesTheStartBpmEvenWhenCancelled) {
    MakeSavable(155);
    session.SaveStage(SaveMode::Plain);  // dialog cancelled
    EXPECT_EQ(session.document().header.titleBpm, "155");
    EXPECT_EQ(session.view().property(PropertyBox::TitleBpm), "155");
    const std::string path = SaveAs("t.sdt");
    // rfind(prefix, 0) == 0 holds only when the file starts with that prefix.
    EXPECT_EQ(ReadFileBytes(path).rfind("NewStage,,Techno,NoName,night.mid,,,155,1,,,0,155,", 0),
              0u);
    // A title BPM that was typed is kept.
    EnterProperty(PropertyBox::TitleBpm, "120-180");
    // Saving to the existing t.sdt raises the replace question, and this queued Yes answers it.
    host.AnswerNextMessage(MessageAnswer::Yes);  // replace t.sdt
    SaveAs("t.sdt");
    EXPECT_NE(ReadFileBytes(path).find(",120-180,1,,,"), std::string::npos);
}

// With the end at 10, the note and BPM at 10 are written, while those at 11 are dropped after a
// warning that lists them. The note in lane index 4 is written as 'B', after ten dashes.
TEST_F(SaveTest, NothingAfterTheEndPositionIsWritten) {
    MakeSavable(100);
    EnterEnd("10");
    session.ToggleCell(10 * stage::LaneCount + 4);
    session.ToggleCell(11 * stage::LaneCount + 0);
    EnterBpm(10, "130");
    EnterBpm(11, "160");
    // The save names what it leaves out and goes on only when told to.
    host.AnswerNextMessage(MessageAnswer::Yes);
    const std::string path = SaveAs("end.sdt");
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ(host.messages.front(),
              (Message{"終了位置0010より後ろの次のデータは保存されません。\r\nノート: 位置0011\r\n"
                       "BPM: 位置0011\r\nこのまま保存しますか？",
                       "TovarinthStageEditor", MessageIcon::Warning, MessageButtons::YesNo,
                       DefaultAnswer::No}));
    EXPECT_EQ(ReadFileBytes(path),
              "NewStage,,Techno,NoName,night.mid,,,100,1,,,0,100,10,130,----------B\r\n");

    NewDocument();
    LoadFrom(path);
    // Toggling lane index 4 stores lane value 5, because stored lanes count from 1.
    EXPECT_EQ(session.document().lanes[10], 5);
    EXPECT_EQ(session.document().bpmChange[10], 130);
    EXPECT_EQ(session.document().lanes[11], stage::NoNote);
    EXPECT_EQ(session.document().bpmChange[11], 0);
    EXPECT_EQ(session.document().endPosition, 10);
}

// The mode's extension (.sdt for plain, .sdx for scrambled) is appended unless the typed name
// already ends with it in the same case. So "upper.SDT" gains ".sdt", and ".sdt" does not satisfy
// a scrambled save.
TEST_F(SaveTest, TheExtensionIsAddedUnlessItEndsTheNameExactly) {
    struct Case {
        const char* typed;
        SaveMode mode;
        const char* written;
    };
    const Case cases[] = {
        {"song", SaveMode::Plain, "song.sdt"},
        {"song.sdt", SaveMode::Plain, "song.sdt"},
        {"upper.SDT", SaveMode::Plain, "upper.SDT.sdt"},
        {"secret", SaveMode::Scrambled, "secret.sdx"},
        {"plain.sdt", SaveMode::Scrambled, "plain.sdt.sdx"},
    };
    MakeSavable();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        SaveAs(c.typed, c.mode);
        EXPECT_TRUE(std::filesystem::exists(scratch.File(c.written)));
        EXPECT_EQ(session.view().caption,
                  std::string("QXE -Tovarinth Stage Editor- : ") + c.written);
    }
}

// The dialog returns "song", yet the replace question names song.sdt, the name after the extension
// is added. Its default of No keeps the old bytes.
TEST_F(SaveTest, AnExistingFileIsReplacedOnlyAfterAskingAboutItsFinalName) {
    MakeSavable();
    const std::string path = scratch.File("song.sdt");
    WriteFileBytes(path, "old content\r\n");

    // Queues the dialog's answer, so SaveStage receives a path without the extension.
    host.AnswerNextFile(scratch.File("song"));
    session.SaveStage(SaveMode::Plain);  // the question is answered No
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0],
              (Message{"song.sdt は既に存在します。\r\n上書きしますか？", "TovarinthStageEditor",
                       MessageIcon::Warning, MessageButtons::YesNo, DefaultAnswer::No}));
    EXPECT_EQ(ReadFileBytes(path), "old content\r\n");
    // Still the new document's name, marked as unsaved.
    EXPECT_EQ(session.view().caption, "QXE -Tovarinth Stage Editor- : NewData *");

    host.AnswerNextMessage(MessageAnswer::Yes);
    SaveAs("song");
    EXPECT_EQ(ReadFileBytes(path).rfind("NewStage,", 0), 0u);
    EXPECT_EQ(host.messages.back().text, "ステージデータを作成しました。");
}

TEST_F(SaveTest, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
    MakeSavable();
    // A folder under the final name: the rename over it fails.
    std::filesystem::create_directory(scratch.File("busy.sdt"));
    // The folder already stands under busy.sdt, so the save asks about replacing it. The Yes lets
    // the save go on to the write that fails.
    host.AnswerNextMessage(MessageAnswer::Yes);
    SaveAs("busy");
    // The message names the system's reason after the file.
    EXPECT_EQ(*LastMessage(host),
              Warning("busy.sdt を保存できませんでした。\r\n" + SystemReason(EISDIR)));
    EXPECT_TRUE(std::filesystem::is_directory(scratch.File("busy.sdt")));
    // Only the folder remains in the scratch folder, so the failed write left no other file beside
    // it.
    EXPECT_EQ(FilesIn(scratch.Text()), std::vector<std::string>{"busy.sdt"});
    // Still the new document's name, marked as unsaved.
    EXPECT_EQ(session.view().caption, "QXE -Tovarinth Stage Editor- : NewData *");

    // A path through folders that do not exist fails with ENOENT, and the message names only the
    // last component with its added extension.
    SaveAs("missing/folder/x");
    EXPECT_EQ(*LastMessage(host),
              Warning("x.sdt を保存できませんでした。\r\n" + SystemReason(ENOENT)));
}

// A scrambled file is upper-case hex followed by CRLF. Unscrambling the hex gives exactly the
// plain file's line without its CRLF, so both modes carry the same bytes.
TEST_F(SaveTest, ScrambledSaveHoldsThePlainLine) {
    MakeSavable(128);
    EnterProperty(PropertyBox::Stage, "夜行列車");
    EnterEnd("7");
    session.ToggleCell(2 * stage::LaneCount + 1);
    const std::string plain = ReadFileBytes(SaveAs("p.sdt"));
    const std::string scrambled = ReadFileBytes(SaveAs("p.sdx", SaveMode::Scrambled));
    EXPECT_EQ(host.messages.back().text, "暗号化ステージデータを作成しました。");
    ASSERT_GE(scrambled.size(), 2u);
    EXPECT_EQ(scrambled.substr(scrambled.size() - 2), "\r\n");
    const std::string hex = scrambled.substr(0, scrambled.size() - 2);
    EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    const auto unscrambled = stage::UnscrambleStageBytes(hex);
    ASSERT_TRUE(unscrambled.ok());
    EXPECT_EQ(*unscrambled + "\r\n", plain);                            // the same CP932 bytes
    EXPECT_EQ(plain.substr(0, 8), "\x96\xE9\x8D\x73\x97\xF1\x8E\xD4");  // 夜行列車 in CP932
}

TEST_F(LoadTest, SavingThenLoadingGivesBackTheDocument) {
    MakeSavable(140);
    EnterProperty(PropertyBox::Stage, "Ｇ線上の★");
    EnterProperty(PropertyBox::SubTitle, "");
    EnterProperty(PropertyBox::Artist, "作曲者 名");
    EnterProperty(PropertyBox::Background, "bg.png");
    EnterProperty(PropertyBox::TitleBpm, "140～200");
    session.SetLevel(10);
    // At each top position p, the toggle sets lane p % LaneCount, giving a note every 7 positions.
    // Every 21st position also gets a BPM; for example, position 21 gets 60 + 21 = 81.
    for (int p = 0; p < 1999; p += 7) {
        session.Scroll(p);
        session.ToggleCell(p % stage::LaneCount);
        if (p % 3 == 0) {
            EnterBpm(0, std::to_string(60 + p % 200));
        }
    }
    session.Scroll(1999);
    session.ToggleCell(4);
    // 32767, the int16 maximum, checks that the top of the BPM range survives the round trip.
    EnterBpm(0, "32767");
    const EditorDocument saved = session.document();
    const std::string path = SaveAs("round.sdt");

    NewDocument();
    // The grid is scrolled away first, so the load has to bring it back to position 0.
    session.Scroll(500);
    LoadFrom(path);
    ExpectSameDocument(session.document(), saved);
    EXPECT_EQ(session.topPosition(), 0);
    EXPECT_EQ(session.view().scrollValue, 0);
    EXPECT_EQ(session.view().rows[0].caption, "0000");
    EXPECT_EQ(session.view().caption, "QXE -Tovarinth Stage Editor- : round.sdt");
    EXPECT_EQ(session.view().property(PropertyBox::Stage), "Ｇ線上の★");
    EXPECT_EQ(session.view().property(PropertyBox::TitleBpm), "140～200");
    EXPECT_EQ(session.view().levelValue, 10);
    EXPECT_EQ(session.view().endText, "1999");
    // Saving the loaded document again writes the same bytes.
    const std::string first = ReadFileBytes(path);
    host.AnswerNextMessage(MessageAnswer::Yes);
    SaveAs("round.sdt");
    EXPECT_EQ(ReadFileBytes(path), first);
}

// 1999 dashes plus "ZB" make 2001 characters, covering positions 0 to 2000. The end is 2000, and a
// BPM pair sits at 2000. Saving the file again writes it back byte for byte.
TEST_F(LoadTest, AChartOf2001PositionsLoadsAndSavesBackTheSameBytes) {
    const std::string line =
        "Full,,G,A,m.mid,,,150,2,,,0,150,2000,90," + std::string(1999, '-') + "ZB";
    const std::string path = scratch.File("full.sdt");
    WriteFileBytes(path, line + "\r\n");
    LoadFrom(path);
    EXPECT_EQ(session.document().endPosition, 2000);
    EXPECT_EQ(session.view().endText, "2000");
    EXPECT_EQ(session.document().lanes[1999], 1);
    EXPECT_EQ(session.document().lanes[2000], 5);
    EXPECT_EQ(session.document().bpmChange[2000], 90);
    host.AnswerNextMessage(MessageAnswer::Yes);
    SaveAs("full.sdt");
    EXPECT_EQ(ReadFileBytes(path), line + "\r\n");
}

// Lower-case letters load as lanes, and an empty level becomes 1. Note strings are joined in order
// even with pairs between them: "zx-" then "c-b" fill positions 0 to 5, which sets the end at 5.
// The pairs put 120 at position 5 and 100 at position 0.
TEST_F(LoadTest, ReadsLowerCaseNotesSeveralNoteStringsAndAnEmptyLevel) {
    const std::string path = scratch.File("odd.sdt");
    WriteFileBytes(path, "Odd,,G,A,m.mid,,,,,,,zx-,5,120,c-b,0,100\r\n");
    LoadFrom(path);
    const EditorDocument& document = session.document();
    EXPECT_EQ(document.header.level, 1);
    EXPECT_EQ(document.endPosition, 5);
    const int expected[] = {1, 2, stage::NoNote, 3, stage::NoNote, 5};
    for (int p = 0; p < 6; ++p) {
        EXPECT_EQ(document.lanes[p], expected[p]) << p;
    }
    EXPECT_EQ(document.bpmChange[0], 100);
    EXPECT_EQ(document.bpmChange[5], 120);
    EXPECT_TRUE(host.messages.empty());
}

// The files have a non-numeric level, level 0 or 11, too few fields, a pair at 2001, a BPM of
// 40000, a note string where a pair belongs, 2002 note characters, no note string, or more than
// five megabytes. Each must show the unsaved-work question, then the not-a-stage warning.
// Document, grid position, caption and boxes must stay unchanged.
TEST_F(LoadTest, ABadFileLeavesEverythingAsItWas) {
    struct Case {
        const char* name;
        std::string content;
    };
    const Case cases[] = {
        {"level_text", "S,,G,A,m.mid,,,1,high,,,0,120,Z\r\n"},
        {"level_11", "S,,G,A,m.mid,,,1,11,,,0,120,Z\r\n"},
        {"level_0", "S,,G,A,m.mid,,,1,0,,,0,120,Z\r\n"},
        {"too_few", "S,,G,A,m.mid\r\n"},
        {"pair_2001", "S,,G,A,m.mid,,,1,1,,,2001,120,Z\r\n"},
        {"bpm_range", "S,,G,A,m.mid,,,1,1,,,0,40000,Z\r\n"},
        {"no_bpm", "S,,G,A,m.mid,,,1,1,,,Z,5\r\n"},
        {"too_long", "S,,G,A,m.mid,,,1,1,,,0,120," + std::string(2002, '-') + "\r\n"},
        {"no_chart", "S,,G,A,m.mid,,,1,1,,,0,120\r\n"},
        // A good line, but a file far larger than any stage is refused before it is read.
        {"five_megabytes", "S,,G,A,m.mid,,,1,1,,,0,120,Z\r\n" + std::string(5 << 20, ' ')},
    };
    // Toggling cell 2 at top position 37 stores lane value 3 there. The edit leaves unsaved work,
    // so every load first asks about it.
    MakeSavable(111);
    session.Scroll(37);
    session.ToggleCell(2);
    const EditorDocument before = session.document();
    const WindowView viewBefore = session.view();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = scratch.File(std::string(c.name) + ".sdt");
        WriteFileBytes(path, c.content);
        host.messages.clear();
        LoadFrom(path);  // the unsaved work discarded first, but kept when the load fails
        // The two messages are the unsaved-work question, which the host answers so the load goes
        // on, and then the refusal.
        ASSERT_EQ(host.messages.size(), 2u);
        EXPECT_EQ(host.messages[0].buttons, MessageButtons::SaveDiscardCancel);
        EXPECT_EQ(host.messages[1], Warning("このファイルはTovarinth用のデータではありません。"));
        ExpectSameDocument(session.document(), before);
        EXPECT_EQ(session.document().lanes[37], 3);
        EXPECT_EQ(session.topPosition(), 37);
        EXPECT_EQ(session.view().caption, viewBefore.caption);
        EXPECT_EQ(session.view().rows[0].cells, viewBefore.rows[0].cells);
        EXPECT_EQ(session.view().propertyText, viewBefore.propertyText);
        EXPECT_EQ(session.view().scrollValue, 37);
    }
}

// A missing file, a folder and a FIFO with no writer must each fail to open with the file named in
// the warning. The untouched new document keeps its caption.
TEST_F(LoadTest, AFileThatCannotBeOpenedIsNamedInTheMessage) {
    LoadFrom(scratch.File("gone.sdt"));
    EXPECT_EQ(*LastMessage(host), Warning("gone.sdt を開けませんでした。"));
    std::filesystem::create_directory(scratch.File("folder.sdt"));
    LoadFrom(scratch.File("folder.sdt"));
    EXPECT_EQ(*LastMessage(host), Warning("folder.sdt を開けませんでした。"));
    // A named pipe with no writer would hold an ordinary open, and the window, for ever.
    ASSERT_EQ(::mkfifo(scratch.File("pipe.sdt").c_str(), 0600), 0);
    LoadFrom(scratch.File("pipe.sdt"));
    EXPECT_EQ(*LastMessage(host), Warning("pipe.sdt を開けませんでした。"));
    EXPECT_EQ(session.view().caption, "QXE -Tovarinth Stage Editor- : NewData");
}

// Discard answers the unsaved-work question, so the load reaches the open dialog, which returns no
// file. The note stays and the document remains unsaved.
TEST_F(LoadTest, CancelledDialogChangesNothing) {
    session.ToggleCell(0);
    host.AnswerNextMessage(MessageAnswer::Discard);  // the unsaved note
    session.LoadStage();
    ASSERT_EQ(host.fileDialogs.size(), 1u);
    EXPECT_EQ(host.fileDialogs[0].kind, FileDialogKind::Open);
    EXPECT_EQ(host.fileDialogs[0].filter, "Tovarinthｽﾃｰｼﾞﾃﾞｰﾀ(*.sdt)|*.sdt");
    EXPECT_EQ(host.fileDialogs[0].initialFolder, std::filesystem::current_path().string() + "/");
    EXPECT_EQ(session.document().lanes[0], 1);
    EXPECT_TRUE(session.HasUnsavedChanges());
    ASSERT_EQ(host.messages.size(), 1u);  // the question about the unsaved note only
    EXPECT_EQ(host.messages[0].buttons, MessageButtons::SaveDiscardCancel);
}

// For each media kind, the dialog's full path (with a space and a non-ASCII name) is cut to its
// last component and stored in the matching header field and box. A second, cancelled dialog keeps
// the stored value.
TEST_F(LoadTest, BrowseMediaKeepsOnlyTheFileName) {
    struct Case {
        MediaKind which;
        PropertyBox box;
        // A pointer to member picks the StageHeader string that each case checks.
        std::string stage::StageHeader::*field;
        const char* filter;
    };
    const Case cases[] = {
        {MediaKind::Music, PropertyBox::Music, &stage::StageHeader::musicFile,
         "MIDIﾌｧｲﾙ(*.mid)|*.mid|MP3形式ﾌｧｲﾙ(*.mp3)|*.mp3"},
        {MediaKind::Background, PropertyBox::Background, &stage::StageHeader::bgFile,
         "画像ﾌｧｲﾙ(*.bmp,*.gif,*.jpg,*.png)|*.bmp;*.gif;*.jpg;*.png"},
        {MediaKind::ObjectPicture, PropertyBox::ObjectPicture, &stage::StageHeader::objFile,
         "画像ﾌｧｲﾙ(*.bmp,*.gif,*.jpg,*.png)|*.bmp;*.gif;*.jpg;*.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        host.fileDialogs.clear();
        host.AnswerNextFile("/home/someone/music folder/曲.file");
        session.BrowseMedia(c.which);
        EXPECT_EQ(session.document().header.*c.field, "曲.file");
        EXPECT_EQ(session.view().property(c.box), "曲.file");
        ASSERT_EQ(host.fileDialogs.size(), 1u);
        EXPECT_EQ(host.fileDialogs[0].filter, c.filter);
        // Media dialogs start in the scratch folder, not in the working directory that the save
        // and open dialogs use.
        EXPECT_EQ(host.fileDialogs[0].initialFolder, scratch.Text());
        session.BrowseMedia(c.which);  // cancelled
        EXPECT_EQ(session.document().header.*c.field, "曲.file");
    }
}

// FileNamePart returns what follows the last '/': the whole text when there is no slash, and
// nothing when the slash comes last.
TEST(FileNamePartTest, TakesThePartAfterTheLastSlash) {
    EXPECT_EQ(FileNamePart("/a/b/song.sdt"), "song.sdt");
    EXPECT_EQ(FileNamePart("/song.sdt"), "song.sdt");
    EXPECT_EQ(FileNamePart("/a/b/"), "");
    EXPECT_EQ(FileNamePart("song"), "song");
}

}  // namespace
