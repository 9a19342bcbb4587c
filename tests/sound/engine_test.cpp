// The engine on SDL's disk audio driver: a start at a song time is heard from that time on, the
// song time heard moves with the output, and a song that ends stops playing by itself.
#include "sound/engine.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "tests/common/temp_folder.h"
#include "tests/sound/midi_bytes.h"

namespace {

class EngineTest : public testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", (temp_.path / "out.raw").c_str(), 1);
        std::vector<TimedEvent> drums;
        for (std::uint32_t beat = 0; beat < 8; ++beat) {
            drums.push_back(NoteAt(beat * 96, 76, 12, Voice::Drum));
        }
        std::ofstream(temp_.path / "beats.mid", std::ios::binary)
            << MidiFile(96, {Track(drums)});  // 8 beats of 120 BPM: 3.5 s and a drum's tail
    }
    static void Let(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
    TempFolder temp_;
};

TEST_F(EngineTest, AStartIsHeardFromItsTimeOnAndTheSongEndsByItself) {
    sound::Engine engine;
    EXPECT_TRUE(engine.Open((temp_.path / "beats.mid").string(), sound::SongKind::Midi))
        << "no output yet";
    ASSERT_TRUE(engine.OpenOutput());
    ASSERT_FALSE(engine.Open((temp_.path / "beats.mid").string(), sound::SongKind::Midi));
    EXPECT_FALSE(engine.SongTimeHeardNow());
    ASSERT_FALSE(engine.Start(3000));
    EXPECT_TRUE(engine.Playing());
    const auto now = static_cast<std::uint32_t>(SDL_GetTicks());
    const std::int32_t delay = engine.OnsetDelay(now);
    EXPECT_GE(delay, -50);
    EXPECT_LE(delay, 50);
    ASSERT_TRUE(engine.LastStart());
    Let(200);
    const std::optional<double> heard = engine.SongTimeHeardNow();
    ASSERT_TRUE(heard);
    EXPECT_GT(*heard, 3000.0 + 50.0);
    EXPECT_LT(*heard, 3000.0 + 1000.0);
    // Half a second of song and the drum's tail: the song has ended well within two seconds.
    for (int waited = 0; engine.Playing() && waited < 2000; waited += 50) {
        Let(50);
    }
    EXPECT_FALSE(engine.Playing());
    // A time beyond the end is refused and leaves it stopped.
    EXPECT_EQ(engine.Start(60'000)->failure, sound::SongFailure::BeyondEnd);
    EXPECT_FALSE(engine.Playing());
    engine.CloseOutput();
}

}  // namespace
