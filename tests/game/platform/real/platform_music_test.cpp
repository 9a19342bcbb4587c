// The music layer over the real mixer, on SDL's disk audio driver: what it writes must not be
// silent, and one stream plays at a time.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include <SDL2/SDL.h>

#include "game/platform/real/music_player.h"
#include "tests/common/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// One piano note of half a second: a MIDI file of format 0 written byte by byte.
std::string TinyMidi() {
    const std::string track = std::string("\x00\xC0\x00", 3) +      // program 0
                              std::string("\x00\x90\x3C\x64", 4) +  // note on, middle C
                              std::string("\x60\x80\x3C\x40", 4) +  // note off after 96 ticks
                              std::string("\x00\xFF\x2F\x00", 4);   // end of track
    std::string midi("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\x60", 14);
    midi += "MTrk";
    midi += std::string("\x00\x00\x00", 3) + static_cast<char>(track.size());
    return midi + track;
}

class MusicTest : public ::testing::Test {
  protected:
    void SetUp() override {
        audioFile_ = folder_ / "audio.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", audioFile_.c_str(), 1);
        std::ofstream(folder_ / "note.mid", std::ios::binary) << TinyMidi();
        std::ofstream(folder_ / "text.mp3", std::ios::binary) << "not music at all\r\n";
    }

    // The samples the disk driver wrote, as 16-bit values; true when one is not zero.
    bool AudioNotSilent() const {
        std::ifstream in(audioFile_, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            const auto sample =
                static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) |
                                          (static_cast<unsigned char>(bytes[i + 1]) << 8));
            if (sample > 64 || sample < -64) {
                return true;
            }
        }
        return false;
    }

    static void Let(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

    TempFolder temp_;
    const fs::path& folder_ = temp_.path;
    fs::path audioFile_;
    const std::string toneMp3_ = std::string(TOVAR_TEST_DATA) + "/platform/tone.mp3";
};

TEST_F(MusicTest, MidiPlaysThroughTheSoundfontAndStops) {
    MusicPlayer player;
    player.Mp3Init();
    player.SetMidiMusic((folder_ / "note.mid").string());
    EXPECT_TRUE(player.Playing());
    Let(400);
    player.SetMidiMusic("");
    EXPECT_FALSE(player.Playing());
    player.Mp3Free();
    EXPECT_TRUE(AudioNotSilent());
}

TEST_F(MusicTest, Mp3PlaysAndTheMidiStopLeavesIt) {
    MusicPlayer player;
    player.Mp3Init();
    const Mp3OpenResult opened = player.Mp3Open(toneMp3_);
    ASSERT_TRUE(opened.opened) << opened.errorNo;
    player.Mp3Play();
    player.Mp3SetVolume(100, 100);
    EXPECT_TRUE(player.Playing());
    Let(300);
    // The result screen stops MIDI music only: the MP3 plays on.
    player.SetMidiMusic("");
    EXPECT_TRUE(player.Playing());
    player.Mp3Stop();
    EXPECT_FALSE(player.Playing());
    player.Mp3Free();
    EXPECT_TRUE(AudioNotSilent());
}

TEST_F(MusicTest, StartingMidiEndsTheMp3AndAnMp3StopLeavesMidi) {
    MusicPlayer player;
    player.Mp3Init();
    ASSERT_TRUE(player.Mp3Open(toneMp3_).opened);
    player.Mp3Play();
    player.SetMidiMusic((folder_ / "note.mid").string());
    EXPECT_TRUE(player.Playing());
    player.Mp3Stop();  // the play loop's Escape stops both; MIDI was stopped before it
    EXPECT_TRUE(player.Playing()) << "an MP3 stop does not touch MIDI music";
    player.SetMidiMusic("");
    EXPECT_FALSE(player.Playing());
}

// A play from a later position moves the music to its time, MIDI as well as MP3; a time beyond
// the song's end cannot be reached and stops the music.
TEST_F(MusicTest, BothFormatsSeekAndATimeBeyondTheEndStopsTheMusic) {
    MusicPlayer player;
    player.Mp3Init();
    EXPECT_EQ(player.SeekMusic(100), MusicSeek::NotPossible) << "nothing plays";
    ASSERT_TRUE(player.Mp3Open(toneMp3_).opened);
    player.Mp3Play();
    EXPECT_EQ(player.SeekMusic(100), MusicSeek::Done);
    EXPECT_TRUE(player.Playing());
    EXPECT_EQ(player.SeekMusic(10'000'000), MusicSeek::NotPossible);
    EXPECT_FALSE(player.Playing());
    player.SetMidiMusic((folder_ / "note.mid").string());
    ASSERT_TRUE(player.Playing());
    EXPECT_EQ(player.SeekMusic(100), MusicSeek::Done);
    EXPECT_TRUE(player.Playing());
    EXPECT_EQ(player.SeekMusic(60'000), MusicSeek::NotPossible) << "the note lasts half a second";
    EXPECT_FALSE(player.Playing());
    player.Mp3Free();
}

// The start set before the music starts is used by that start only.
TEST_F(MusicTest, TheStartSetIsUsedOnce) {
    MusicPlayer player;
    player.Mp3Init();
    ASSERT_TRUE(player.Mp3Open(toneMp3_).opened);
    player.SetMusicStart(100);
    player.Mp3Play();
    const auto now = static_cast<std::uint32_t>(SDL_GetTicks());
    player.MusicOnsetDelay(now);
    ASSERT_TRUE(player.LastStart());
    EXPECT_EQ(player.SeekMusic(100), MusicSeek::Done) << "already there";
    player.Mp3Free();
}

TEST_F(MusicTest, Mp3OpenFailuresGiveTheirNumbers) {
    MusicPlayer player;
    EXPECT_EQ(player.Mp3Open(toneMp3_).errorNo, Mp3NoAudioDevice) << "before Mp3Init";
    player.Mp3Init();
    const Mp3OpenResult missing = player.Mp3Open((folder_ / "gone.mp3").string());
    EXPECT_FALSE(missing.opened);
    EXPECT_EQ(missing.errorNo, Mp3FileMissing);
    const Mp3OpenResult text = player.Mp3Open((folder_ / "text.mp3").string());
    EXPECT_FALSE(text.opened);
    EXPECT_EQ(text.errorNo, Mp3NotDecodable);
    EXPECT_FALSE(player.Playing());
}

TEST_F(MusicTest, BrokenOrMissingMidiIsSilentAndHarmless) {
    MusicPlayer player;
    player.Mp3Init();
    player.SetMidiMusic((folder_ / "gone.mid").string());
    EXPECT_FALSE(player.Playing());
    player.SetMidiMusic((folder_ / "text.mp3").string());  // not MIDI: nothing to hear
    player.SetMidiMusic("");
    EXPECT_FALSE(player.Playing());
    player.Mp3Stop();
    player.Mp3Free();
    player.Mp3Free();
}

// Only a regular file reaches the mixer: it read a folder's size as 2^63 bytes and crashed, and
// opening a named pipe waited for a writer that never came. Both are missing files.
TEST_F(MusicTest, AFolderOrANamedPipeUnderTheMusicNameIsAMissingFile) {
    fs::create_directory(folder_ / "folder.mid");
    fs::create_directory(folder_ / "folder.mp3");
    ASSERT_EQ(::mkfifo((folder_ / "pipe.mid").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((folder_ / "pipe.mp3").c_str(), 0600), 0);
    fs::create_symlink(folder_ / "note.mid", folder_ / "link.mid");
    MusicPlayer player;
    player.Mp3Init();
    for (const char* name : {"folder.mid", "pipe.mid"}) {
        player.SetMidiMusic((folder_ / name).string());
        EXPECT_FALSE(player.Playing()) << name;
    }
    for (const char* name : {"folder.mp3", "pipe.mp3"}) {
        const Mp3OpenResult result = player.Mp3Open((folder_ / name).string());
        EXPECT_FALSE(result.opened) << name;
        EXPECT_EQ(result.errorNo, Mp3FileMissing) << name;
    }
    // A link to a real MIDI file is that file.
    player.SetMidiMusic((folder_ / "link.mid").string());
    EXPECT_TRUE(player.Playing());
    player.Mp3Free();
}

}  // namespace
