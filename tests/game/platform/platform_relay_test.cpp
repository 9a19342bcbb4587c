// The relay beneath tovar-replay's platform: every call of every concern reaches the same call of
// the platform beneath it, with its arguments, and its answer comes back.
#include <gtest/gtest.h>

#include <vector>

#include "game/platform/platform_relay.h"
#include "game/platform/sim/sim_platform.h"

TEST(PlatformRelay, ClockInputAndWindowReachThePlatformBeneath) {
    SimPlatform sim;
    PlatformRelay relay(sim);
    // Every call goes through the Platform interface, so the relay's overrides are the code under
    // test.
    Platform& platform = relay;

    const std::uint32_t start = sim.Now();
    // Z is held from start to start + 100. The 40 ms sleep moves the simulated clock to start +
    // 40, inside that span, so Z reads KeyDownState while X, never pressed, reads 0.
    sim.PressKey('Z', start, start + 100);
    platform.Sleep(40);
    EXPECT_EQ(platform.Ticks(), start + 40);
    EXPECT_EQ(sim.SleepCount(), 1u);
    EXPECT_EQ(platform.KeyState('Z'), KeyDownState);
    EXPECT_EQ(platform.KeyState('X'), 0);

    // The relay hands back the simulator's own window surface, the same object at the same
    // address.
    EXPECT_EQ(&platform.WindowImage(), &sim.WindowImage());
    platform.SetCaption("caption");
    EXPECT_EQ(sim.Caption(), "caption");
    platform.SetPointer(PointerShape::Busy);
    EXPECT_EQ(sim.Pointer(), PointerShape::Busy);
    sim.SetDisplaySize({1280, 1024});
    EXPECT_EQ(platform.DisplayBounds().width, 1280);
    EXPECT_EQ(platform.DisplayBounds().height, 1024);
    const Presentation fullscreen{2, WindowMode::Fullscreen};
    platform.SetPresentation(fullscreen);
    EXPECT_EQ(sim.Presentations(), std::vector<Presentation>{fullscreen});
    EXPECT_EQ(platform.CurrentPresentation(), fullscreen);
    sim.QueueWindowKey(WindowKey::Smaller);
    EXPECT_EQ(platform.TakeWindowKeys(), std::vector<WindowKey>{WindowKey::Smaller});
    // Taking the window keys empties the queue, so a second take finds none.
    EXPECT_TRUE(platform.TakeWindowKeys().empty());
    const std::size_t frames = sim.FrameCount();
    platform.PresentWindow();
    EXPECT_EQ(sim.FrameCount(), frames + 1);
    platform.PumpEvents();
    EXPECT_EQ(sim.PumpCount(), 1u);
    sim.RequestCloseAt(sim.Now());
    // A close request due at the current tick makes the next pump throw WindowClosed, and the
    // exception passes through the relay.
    EXPECT_THROW(platform.PumpEvents(), WindowClosed);
}

TEST(PlatformRelay, TextDialogsFilesAndSoundReachThePlatformBeneath) {
    SimPlatform sim;
    PlatformRelay relay(sim);
    Platform& platform = relay;

    Surface target(64, 32, Black);
    const TextStyle style{12, FontWeight::Bold, Green, TextFace::Serif};
    platform.DrawText(target, 3, 4, style, "AB");
    ASSERT_EQ(sim.Texts().size(), 1u);
    EXPECT_EQ(sim.Texts()[0].text, "AB");
    EXPECT_EQ(sim.Texts()[0].x, 3);
    EXPECT_EQ(sim.Texts()[0].y, 4);
    EXPECT_EQ(sim.Texts()[0].style.face, TextFace::Serif);
    // The simulator both records the text call and draws the glyphs into the target.
    EXPECT_NE(target, Surface(64, 32, Black)) << "the glyphs are drawn";

    sim.QueueMessageAnswer(MessageAnswer::No);
    EXPECT_EQ(
        platform.ShowMessageBox("text", "caption", MessageIcon::Question, MessageButtons::YesNo),
        MessageAnswer::No);
    ASSERT_EQ(sim.MessageBoxes().size(), 1u);
    EXPECT_EQ(sim.MessageBoxes()[0].caption, "caption");
    EXPECT_EQ(sim.MessageBoxes()[0].buttons, MessageButtons::YesNo);
    sim.QueueFolderAnswer("stages/");
    // The queued answer comes back, and exactly one folder dialog is counted.
    EXPECT_EQ(platform.ChooseStageFolder("data/"), "stages/");
    EXPECT_EQ(sim.FolderDialogCount(), 1u);

    EXPECT_EQ(platform.DefaultStageFolder(), "data/");
    // Missing files fail through the relay just as they do directly: nothing from the PNG loader,
    // and an error text from the other loader.
    EXPECT_EQ(platform.LoadPngPicture("no such picture.png"), std::nullopt);
    const PictureResult missing = platform.LoadPicture("no such picture.bmp");
    EXPECT_FALSE(missing.picture);
    EXPECT_FALSE(missing.error.empty());

    platform.SetMidiMusic("a.mid");
    platform.Mp3Init();
    EXPECT_TRUE(platform.Mp3Open("b.mp3").opened);
    platform.Mp3Play();
    platform.Mp3SetVolume(30, 70);
    sim.AnswerMusicSeek(MusicSeek::NotPossible);
    EXPECT_EQ(platform.SeekMusic(1500), MusicSeek::NotPossible);
    platform.SetMusicStart(2500);
    platform.Mp3Stop();
    platform.Mp3Free();
    // The next MP3 open fails, and its errorNo comes back as 3.
    sim.FailMp3Open(3);
    EXPECT_EQ(platform.Mp3Open("c.mp3").errorNo, 3);
    sim.SetMusicOnsetDelay(-25);
    EXPECT_EQ(platform.MusicOnsetDelay(sim.Now()), -25);

    std::vector<MusicOp> ops;
    for (const MusicCall& call : sim.MusicCalls()) {
        ops.push_back(call.op);
    }
    // The simulator records music calls in the order made. The refused seek and the failed open
    // both appear, while MusicOnsetDelay adds no entry.
    EXPECT_EQ(ops, (std::vector<MusicOp>{MusicOp::SetMidiMusic, MusicOp::Mp3Init, MusicOp::Mp3Open,
                                         MusicOp::Mp3Play, MusicOp::Mp3SetVolume,
                                         MusicOp::SeekMusic, MusicOp::SetMusicStart,
                                         MusicOp::Mp3Stop, MusicOp::Mp3Free, MusicOp::Mp3Open}));
    EXPECT_EQ(sim.MusicCalls()[0].path, "a.mid");
    EXPECT_EQ(sim.MusicCalls()[2].path, "b.mp3");
    EXPECT_EQ(sim.MusicCalls()[4].left, 30);
    EXPECT_EQ(sim.MusicCalls()[4].right, 70);
    // SeekMusic's 1500 and SetMusicStart's 2500 are both recorded in the left field.
    EXPECT_EQ(sim.MusicCalls()[5].left, 1500);
    EXPECT_EQ(sim.MusicCalls()[6].left, 2500);
}
