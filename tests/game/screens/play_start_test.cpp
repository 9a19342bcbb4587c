/*
 * Tests how StartPlay sets up a play: it gives up on a failed load, waits for held keys, types
 * "Here We Go!", takes the start tick, sets the caption, loads the background, note picture and
 * music, and reports bad media in message boxes. The fixture records every presented frame. Stage
 * loads a one-note chart with the given media fields, and Play schedules the closing taps and then
 * runs StartPlay. FirstFrame reads the start tick, so it may only be called after a play that set
 * one. A last test checks IsPlainMediaName on its own.
 */
#include "game/screens/play_run.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/common/temp_folder.h"
#include "tests/game/picture_fixture.h"
#include "tests/game/play_fixture.h"

namespace {

// The colours these tests expect from the stage folder's pictures: bg.png's header band at (2, 2),
// its field at (300, 200), and the blue square of obj64.png and dot.png.
constexpr Pixel BandBlue = MakeRgb(0, 0, 200);
constexpr Pixel FieldGreen = MakeRgb(0, 90, 0);
constexpr Pixel Blue = MakeRgb(0, 0, 255);

// Plays a stage whose media fields are given; a press of lane 1's key ends its result screen.
struct StartPlayTest : PlayFixture, testing::Test {
    // Every frame presented so far, in order. Cases that call FirstFrame clear it before each
    // play.
    std::vector<SimFrame> presented;

    StartPlayTest() {
        // Only frames that were presented count; frames drawn for any other cause are dropped.
        sim.SetFrameObserver([this](const SimFrame& frame) {
            if (frame.cause == FrameCause::Present) {
                presented.push_back(frame);
            }
        });
    }

    void Stage(const std::string& music, const std::string& bg, const std::string& obj,
               const std::string& bpm = "120") {
        // Only the music, background and note-picture fields and the first BPM vary. The chart is
        // one lane-1 note followed by three empty positions.
        LoadStage("Title,Sub,,," + music + "," + bg + "," + obj + ",120,1,,,0," + bpm + ",Z---");
    }

    // Taps of lane 1's key once a second from 4 s on end the result screen, whenever it comes.
    void TapToEnd() {
        // Seventeen taps of 50 ms each, 4 s to 20 s after the current time. They are scheduled
        // relative to sim.Now(), so a later play needs its own call.
        for (std::uint32_t t = 4000; t <= 20000; t += 1000) {
            sim.PressKey('Z', sim.Now() + t, sim.Now() + t + 50);
        }
    }

    // Each call schedules fresh taps, so a test can play several stages one after another on the
    // same fixture.
    PlayOutcome Play() {
        TapToEnd();
        return StartPlay(session);
    }

    // The first frame of the play proper (position 1).
    const SimFrame& FirstFrame() const {
        // Returns the first presented frame at or after the start tick, which at 120 BPM is the
        // frame of position 1.
        for (const SimFrame& frame : presented) {
            if (frame.tick >= *session.play.startTick) {
                return frame;
            }
        }
        // Falls back to the first recorded frame so the test can go on. That fallback needs at
        // least one frame in presented.
        ADD_FAILURE() << "no frame after the start";
        return presented.front();
    }

    std::string Folder() const { return session.stageFolder; }
};

TEST_F(StartPlayTest, AFailedLoadSkipsThePlay) {
    Stage("tone.mid", "bg.png", "");
    // With no loaded file, StartPlay must stop before it shows, plays or presents anything.
    session.chart.loadedFile.clear();
    EXPECT_EQ(StartPlay(session), PlayOutcome::NotPlayed);
    EXPECT_TRUE(WindowTexts(sim).empty());
    EXPECT_TRUE(sim.MusicCalls().empty());
    EXPECT_TRUE(sim.MessageBoxes().empty());
    EXPECT_EQ(sim.FrameCount(), 0u);
}

TEST_F(StartPlayTest, HeldKeysAreWaitedOutBeforeAnythingIsShown) {
    Stage("", "", "");
    const std::uint32_t now = sim.Now();
    // Keys held from tick 0. The last one, lane 5's key, goes up 900 ms from now, so no text may
    // come before then.
    sim.PressKey('Z', 0, now + 300);
    sim.PressKey(Vk::Escape, 0, now + 600);
    sim.PressKey('B', 0, now + 900);
    EXPECT_EQ(Play(), PlayOutcome::Played);
    ASSERT_FALSE(WindowTexts(sim).empty());
    EXPECT_GE(WindowTexts(sim).front().tick, now + 900);
    // Escape was held only during the set-up wait, so the play still ran.
    EXPECT_EQ(session.play.clock.endReason, EndReason::Running);  // Escape did not quit the play
}

TEST_F(StartPlayTest, HereWeGoIsTypedThenTheStartTickIsTaken) {
    Stage("", "", "");
    EXPECT_EQ(Play(), PlayOutcome::Played);
    const std::vector<SimText> texts = WindowTexts(sim);
    ASSERT_GE(texts.size(), 11u);
    const std::string words = "Here We Go!";
    for (std::size_t i = 0; i < 11; ++i) {
        SCOPED_TRACE(i);
        // Text i is the first i + 1 characters: "H", "He", … up to all 11 characters of "Here We
        // Go!".
        EXPECT_EQ(texts[i].text, words.substr(0, i + 1));
        EXPECT_EQ(texts[i].x, 90);
        EXPECT_EQ(texts[i].y, 140);
        EXPECT_EQ(texts[i].style.points, 18);
        EXPECT_EQ(texts[i].style.weight, FontWeight::Bold);
        EXPECT_EQ(texts[i].style.colour, Yellow);
        if (i > 0) {
            // Each character comes at least 70 ms after the one before it.
            EXPECT_GE(texts[i].tick - texts[i - 1].tick, 70u);
        }
    }
    ASSERT_TRUE(session.play.startTick.has_value());
    // After the full phrase there is a pause of at least 1070 ms before the start tick. Position 1
    // is presented 125 ms later, one step at 120 BPM.
    EXPECT_GE(*session.play.startTick - texts[10].tick, 1070u);
    EXPECT_EQ(FirstFrame().tick, *session.play.startTick + 125);
}

TEST_F(StartPlayTest, TheCaptionIsTheTitleWithAutoInFront) {
    Stage("", "", "");
    EXPECT_EQ(Play(), PlayOutcome::Played);
    EXPECT_EQ(sim.Caption(), "Title Sub");
    session.playMode = PlayMode::Auto;
    EXPECT_EQ(Play(), PlayOutcome::Played);
    // Auto mode puts "[Auto]" in front of "Title Sub" on the same fixture.
    EXPECT_EQ(sim.Caption(), "[Auto]Title Sub");
}

TEST_F(StartPlayTest, AnOverLongTitleIsCutInTheCaptionAndThePlayRuns) {
    std::string name;
    // 2000 copies of one multi-byte character. The caption must cut on a character boundary, after
    // 1018 characters.
    for (int n = 0; n < 2000; ++n) {
        name += "夜";
    }
    LoadStage(name + ",Sub,,,,,,120,1,,,0,120,Z---");
    session.playMode = PlayMode::Auto;
    EXPECT_EQ(Play(), PlayOutcome::Played);
    // "[Auto]" and then 1018 of the 2000 characters, none of them split.
    EXPECT_EQ(sim.Caption(), "[Auto]" + name.substr(0, 1018 * std::string("夜").size()));
}

TEST_F(StartPlayTest, BackgroundPictures) {
    const struct {
        const char* name;
        Pixel band;
        Pixel field;
    } cases[] = {
        {"bg.png", BandBlue, FieldGreen},
        {"BG_UPPER.PNG", BandBlue, FieldGreen},  // the PNG loader, by the lower-cased ending
        {"bg.bmp", MakeRgb(90, 0, 90), Black},   // 16 × 16: black outside its own area
        {"", Black, Black},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        presented.clear();
        Stage("", c.name, "");
        EXPECT_EQ(Play(), PlayOutcome::Played);
        EXPECT_TRUE(sim.MessageBoxes().empty());
        const Surface& frame = FirstFrame().image;
        EXPECT_EQ(frame.At(2, 2), c.band);
        EXPECT_EQ(frame.At(300, 200), c.field);
    }
}

TEST_F(StartPlayTest, MissingOrOutsidePicturesAreReportedAndLeftOut) {
    const struct {
        const char* bg;
        const char* obj;
    } cases[] = {
        {"nothere.png", "nothere.bmp"},
        {"../play/bg.png", "../play/obj64.png"},  // both exist, but outside the stage folder
        {"sub/bg.png", "sub\\obj64.png"},
        {"/tmp/bg.png", ".."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bg);
        presented.clear();
        // Boxes are counted from here, because earlier cases add their own.
        const std::size_t boxes = sim.MessageBoxes().size();
        Stage("", c.bg, c.obj);
        EXPECT_EQ(Play(), PlayOutcome::Played);
        // Each case gives two warning boxes: the background's first, then the note picture's.
        ASSERT_EQ(sim.MessageBoxes().size(), boxes + 2);
        const SimMessageBox& bgBox = sim.MessageBoxes()[boxes];
        EXPECT_EQ(bgBox.text, "オブジェクト画像ファイル(" + Folder() + c.bg +
                                  ")がありません。\r背景画像を使用しないでゲームを始めます。");
        EXPECT_EQ(bgBox.caption, ProgramTitle);
        EXPECT_EQ(bgBox.icon, MessageIcon::Warning);
        const SimMessageBox& objBox = sim.MessageBoxes()[boxes + 1];
        EXPECT_EQ(objBox.text, "オブジェクト画像ファイル(" + Folder() + c.obj +
                                   ")がありません。\rデフォルトの画像を使用してゲームを始めます。");
        EXPECT_EQ(objBox.icon, MessageIcon::Warning);
        // The play goes on without a background (a black field) and with built-in sheet 0 as its
        // sprite sheet.
        EXPECT_EQ(FirstFrame().image.At(300, 200), Black);
        EXPECT_EQ(session.surfaces.spriteSheet, session.surfaces.builtInSheets[0]);
    }
}

TEST_F(StartPlayTest, TheNotePictureGivesOnlyItsTopLeftSquareAndDoesNotCarryOver) {
    Stage("", "", "obj64.png");
    EXPECT_EQ(Play(), PlayOutcome::Played);
    const Surface& chip = session.surfaces.spriteSheet;
    // The note chip is the picture's top-left 32 × 32 square, all blue.
    EXPECT_EQ(CountPixels(chip, 0, 0, 31, 31, Blue), 32 * 32);
    Surface rest = chip;
    // Copying the built-in sheet's top-left square over a copy of the result must give back the
    // built-in sheet exactly. So everything outside the chip comes from the built-in sheet.
    BlitCopy(session.surfaces.builtInSheets[0], 0, 0, 32, 32, rest, 0, 0);
    EXPECT_EQ(rest, session.surfaces.builtInSheets[0]);  // the lane marks are the chip set's

    Stage("", "", "");
    EXPECT_EQ(Play(), PlayOutcome::Played);
    // A stage without a note picture goes back to the built-in sheet; the last stage's picture is
    // not kept.
    EXPECT_EQ(session.surfaces.spriteSheet, session.surfaces.builtInSheets[0]);
}

// Pictures of other sizes than the surfaces they go to: what lies beyond a picture is black,
// and one claiming more pixels than the limit is refused, silently for a PNG.
TEST_F(StartPlayTest, PicturesOfOddSizesTakeTheirPlaceOrAreRefused) {
    TempFolder folder;
    // A temporary folder serves as the stage folder, so the pictures below exist only for this
    // test.
    session.stageFolder = folder.Text();
    WriteFileBytes(folder.path / "wide.png", PngOfColour(2000, 2, Cyan));
    WriteFileBytes(folder.path / "dot.png", PngOfColour(1, 1, Blue));
    // Files whose headers claim 100000 × 100000 pixels.
    WriteFileBytes(folder.path / "huge.png", PngHeaderClaiming(100000, 100000));
    WriteFileBytes(folder.path / "huge.bmp", BmpHeaderClaiming(100000, 100000));

    Stage("", "wide.png", "dot.png");
    EXPECT_EQ(Play(), PlayOutcome::Played);
    EXPECT_TRUE(sim.MessageBoxes().empty());
    // The 1 × 1 picture fills only pixel (0, 0) of the chip; the rest of its square is black.
    Surface note(32, 32, Black);
    note.At(0, 0) = Blue;
    Surface cell(32, 32);
    BlitCopy(session.surfaces.spriteSheet, 0, 0, 32, 32, cell, 0, 0);
    EXPECT_EQ(cell, note);
    const Surface& frame = FirstFrame().image;
    // The 2000 × 2 picture is cut at the window's width and covers only rows 0 and 1.
    EXPECT_EQ(frame.At(319, 1), Cyan);
    EXPECT_EQ(frame.At(319, 2), Black);
    EXPECT_EQ(frame.At(300, 200), Black);

    presented.clear();
    Stage("", "huge.png", "huge.png");
    EXPECT_EQ(Play(), PlayOutcome::Played);
    EXPECT_TRUE(sim.MessageBoxes().empty());
    // The huge PNG is refused without a box, for the background and the note picture alike,
    // leaving a black band.
    EXPECT_EQ(FirstFrame().image.At(2, 2), Black);

    Stage("", "huge.bmp", "");
    // The same claim in a BMP ends the program with an "エラー2" box that names the claimed size.
    EXPECT_EQ(Play(), PlayOutcome::EndProgram);
    ASSERT_EQ(sim.MessageBoxes().size(), 1u);
    EXPECT_EQ(sim.MessageBoxes()[0].caption, "エラー2");
    EXPECT_NE(sim.MessageBoxes()[0].text.find("100000 x 100000 pixels"), std::string::npos)
        << sim.MessageBoxes()[0].text;
}

TEST_F(StartPlayTest, APictureThatExistsButDoesNotLoadEndsTheProgram) {
    Stage("tone.mid", "broken.bmp", "");
    EXPECT_EQ(Play(), PlayOutcome::EndProgram);
    ASSERT_EQ(sim.MessageBoxes().size(), 1u);
    EXPECT_EQ(sim.MessageBoxes()[0].caption, "エラー2");
    EXPECT_EQ(sim.MessageBoxes()[0].icon, MessageIcon::Warning);
    // The loader's reason, naming the picture once.
    EXPECT_EQ(sim.MessageBoxes()[0].text.find("The picture " + Folder() + "broken.bmp"), 0u);
    EXPECT_EQ(sim.MessageBoxes()[0].text.find("The picture", 1), std::string::npos);
    // The picture fails before any music call is made.
    EXPECT_TRUE(sim.MusicCalls().empty());
}

TEST_F(StartPlayTest, AFirstBpmOfZeroEndsTheProgramWithoutDividing) {
    Stage("", "", "");
    // A first BPM of 0 ends the program with "エラー1" before any start tick is taken.
    session.chart.bpmChanges[0].bpm = 0;
    EXPECT_EQ(Play(), PlayOutcome::EndProgram);
    ASSERT_EQ(sim.MessageBoxes().size(), 1u);
    EXPECT_EQ(sim.MessageBoxes()[0].caption, "エラー1");
    EXPECT_EQ(sim.MessageBoxes()[0].icon, MessageIcon::Warning);
    EXPECT_FALSE(session.play.startTick.has_value());
}

TEST_F(StartPlayTest, TheMusicIsChosenByTheEndingOfItsPath) {
    const struct {
        const char* music;
        std::vector<MusicOp> ops;
        std::string path;  // of the first call
    } cases[] = {
        {"tone.mid", {MusicOp::SetMidiMusic}, "tone.mid"},
        {"TONE.MID", {MusicOp::SetMidiMusic}, "TONE.MID"},
        {"tone.mp3", {MusicOp::Mp3Open, MusicOp::Mp3Play, MusicOp::Mp3SetVolume}, "tone.mp3"},
        {"tone.mp3 ", {}, ""},  // the ending is "p3 ": no music
        {"tone.wav", {}, ""},
        {"", {}, ""},
        {"../play/tone.mid", {}, ""},  // outside the stage folder: a missing file, silent
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.music);
        Stage(c.music, "", "");
        // Calls made by earlier cases are skipped.
        const std::size_t before = sim.MusicCalls().size();
        TapToEnd();
        // Only the calls up to the start tick: the result screen adds its own MIDI stop.
        session.play.lanes = PlayLanes{};
        StartPlay(session);
        std::vector<MusicOp> ops;
        for (std::size_t i = before; i < sim.MusicCalls().size(); ++i) {
            // Music calls after the start tick belong to the result screen and are not counted.
            if (sim.MusicCalls()[i].tick <= *session.play.startTick) {
                ops.push_back(sim.MusicCalls()[i].op);
            }
        }
        EXPECT_EQ(ops, c.ops);
        if (!c.ops.empty()) {
            EXPECT_EQ(sim.MusicCalls()[before].path, Folder() + c.path);
        }
        if (c.ops.size() == 3) {
            // An MP3's volume call gives 100 to both the left and the right channel.
            EXPECT_EQ(sim.MusicCalls()[before + 2].left, 100);
            EXPECT_EQ(sim.MusicCalls()[before + 2].right, 100);
        }
        EXPECT_TRUE(sim.MessageBoxes().empty());
    }
}

TEST_F(StartPlayTest, AnMp3ThatDoesNotOpenStopsThePlayBeforeItStarts) {
    Stage("tone.mp3", "", "");
    // A tally left from an earlier play. A play that never starts must leave it as it is.
    session.play.tally.greatCount = 5;  // from the play before
    // The sim's MP3 open fails with error number 17, which the box must show.
    sim.FailMp3Open(17);
    EXPECT_EQ(Play(), PlayOutcome::NotPlayed);
    ASSERT_EQ(sim.MessageBoxes().size(), 1u);
    const SimMessageBox& box = sim.MessageBoxes()[0];
    EXPECT_EQ(box.text, "ErrNo : 17 Open Error");
    EXPECT_EQ(box.caption, ProgramTitle);
    EXPECT_EQ(box.icon, MessageIcon::None);
    EXPECT_EQ(box.buttons, MessageButtons::Ok);
    EXPECT_EQ(session.play.tally.greatCount, 5);
    EXPECT_FALSE(session.play.startTick.has_value());
    // The phrase was typed in full and the caption set before the MP3 failed to open.
    EXPECT_EQ(WindowTexts(sim).back().text, "Here We Go!");
    EXPECT_EQ(sim.Caption(), "Title Sub");
}

TEST_F(StartPlayTest, AnMp3NamedOutsideTheStageFolderIsAMissingFile) {
    Stage("../play/tone.mp3", "", "");
    EXPECT_EQ(Play(), PlayOutcome::NotPlayed);
    // A name outside the stage folder is refused before the player is called. The box shows the
    // file-not-found error number.
    EXPECT_TRUE(sim.MusicCalls().empty());  // the player never sees the path
    ASSERT_EQ(sim.MessageBoxes().size(), 1u);
    EXPECT_EQ(sim.MessageBoxes()[0].text,
              "ErrNo : " + std::to_string(Mp3FileNotFoundErrorNo) + " Open Error");
}

TEST(IsPlainMediaName, FolderPartsAndAbsolutePaths) {
    const struct {
        const char* name;
        bool plain;
    } cases[] = {
        {"bg.png", true},       {"two words.mid", true}, {"a..b.png", true},
        {"..png", true},        {"../bg.png", false},    {"sub/bg.png", false},
        {"sub\\bg.png", false}, {"/etc/passwd", false},  {"..", false},
        {".", false},
    };
    for (const auto& c : cases) {
        // A name is plain unless it has a forward or back slash, starts with "/", or is exactly
        // "." or "..". Dots inside a name, as in "a..b.png" or "..png", are allowed.
        EXPECT_EQ(IsPlainMediaName(c.name), c.plain) << c.name;
    }
}

}  // namespace
