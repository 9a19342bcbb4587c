// Songs rendered without an output: a MIDI song heard from any time at any rate with its
// beats where its tempo map puts them, an MP3 started anywhere to the sample with or without
// its encoder's header or a seek table, and damaged, cut or foreign files refused or ended
// without a hang.
#include "sound/song.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "sound/midi_tempo_map.h"
#include "sound/mp3_song.h"
#include "tests/common/temp_folder.h"
#include "tests/sound/midi_bytes.h"

namespace {

namespace fs = std::filesystem;
using sound::OpenSong;
using sound::PeakPair;
using sound::ReadMp3Outline;
using sound::SongFailure;
using sound::SongKind;

constexpr int Rate = 44100;

// Renders the song from where it was cued, up to `frames` frames or its end.
std::vector<float> RenderAll(sound::Song& song, std::size_t frames) {
    std::vector<float> out(frames * sound::OutputChannels);
    std::size_t done = 0;
    while (done < frames) {
        const std::size_t chunk = std::min<std::size_t>(1024, frames - done);
        const std::size_t got =
            song.Render(std::span(out).subspan(done * 2, chunk * sound::OutputChannels));
        done += got;
        if (got < chunk) {
            break;
        }
    }
    out.resize(done * sound::OutputChannels);
    return out;
}

// Where sounds begin, in ms from the first frame: as the end-to-end checks find them, the first
// frame above 3 % of the loudest one after at least 100 ms below it.
std::vector<double> Onsets(const std::vector<float>& stereo) {
    float peak = 0.0F;
    for (const float v : stereo) {
        peak = std::max(peak, std::abs(v));
    }
    const float level = peak * 0.03F;
    const std::size_t quiet = Rate / 10;
    std::vector<double> onsets;
    std::size_t lastLoud = 0;
    bool any = false;
    for (std::size_t frame = 0; frame * 2 + 1 < stereo.size(); ++frame) {
        if (std::max(std::abs(stereo[frame * 2]), std::abs(stereo[frame * 2 + 1])) > level) {
            if (!any || frame - lastLoud >= quiet) {
                onsets.push_back(static_cast<double>(frame) * 1000.0 / Rate);
            }
            lastLoud = frame;
            any = true;
        }
    }
    return onsets;
}

class SongTest : public testing::Test {
  protected:
    std::string Write(const std::string& name, const std::string& bytes) {
        const fs::path path = temp_.path / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    TempFolder temp_;
};

// A drum on every beat of 120 BPM (one tick in 96 a quarter), 40 beats, the tempo written once
// or, in the second file, changed every 24 ticks, 160 times, between 100 and 140 BPM.
struct BeatSong {
    std::string bytes;
    std::vector<double> beatMs;
};

BeatSong Beats(bool manyTempos) {
    std::vector<TimedEvent> tempo;
    std::vector<TimedEvent> drums;
    for (std::uint32_t beat = 0; beat < 40; ++beat) {
        drums.push_back(NoteAt(beat * 96, 76, 12, Voice::Drum));
    }
    for (std::uint32_t i = 0; manyTempos && i < 160; ++i) {
        tempo.push_back(TempoAt(i * 24, 60'000'000 / (100 + (i * 7) % 41)));
    }
    BeatSong song{MidiFile(96, {Track(tempo), Track(drums)}), {}};
    const auto map = sound::ReadMidiTempoMap(
        std::span(reinterpret_cast<const std::uint8_t*>(song.bytes.data()), song.bytes.size()));
    for (std::uint32_t beat = 0; beat < 40; ++beat) {
        song.beatMs.push_back(map->MsAt(beat * 96.0));
    }
    return song;
}

// From a beat's time, between two beats and at 50, 75, 100 and 150 %: the first sound is the
// next beat, after the synthesiser's lead, and the beats follow at their song times scaled by
// 100/rate, within 2 ms.
TEST_F(SongTest, MidiStartsAnywhereAtAnyRateWithItsBeatsOnTime) {
    for (const bool manyTempos : {false, true}) {
        const BeatSong beats = Beats(manyTempos);
        auto song = OpenSong(Write("beats.mid", beats.bytes), SongKind::Midi, Rate);
        ASSERT_TRUE(song) << song.error().what;
        for (const int percent : {100, 75, 50, 150}) {
            for (const double fromMs : {0.0, beats.beatMs[16], beats.beatMs[16] + 130.0}) {
                SCOPED_TRACE(testing::Message() << "tempos " << manyTempos << " rate " << percent
                                                << " from " << fromMs);
                const auto from = static_cast<std::uint32_t>(std::llround(fromMs));
                const auto lead = (*song)->Cue(from, percent);
                ASSERT_TRUE(lead);
                const std::vector<double> heard = Onsets(RenderAll(**song, Rate * 3));
                const auto next = std::find_if(beats.beatMs.begin(), beats.beatMs.end(),
                                               [&](double ms) { return ms > from - 1.0; });
                ASSERT_GE(heard.size(), 3u);
                for (std::size_t i = 0; i < 3; ++i) {
                    const double expected = (next[i] - from) * 100.0 / percent + *lead;
                    EXPECT_NEAR(heard[i], expected, 2.0) << "beat " << i;
                }
            }
        }
    }
}

// A WAVE file of deterministic noise, stereo 16-bit, silent for its first `silentSeconds`.
std::string NoiseWave(int seconds, int silentSeconds = 0) {
    const std::uint32_t frames = static_cast<std::uint32_t>(Rate * seconds);
    std::string data;
    std::uint32_t state = 12345;
    for (std::uint32_t i = 0; i < frames * 2; ++i) {
        state = state * 1103515245u + 12345u;
        const auto sample = i < static_cast<std::uint32_t>(Rate * silentSeconds * 2)
                                ? std::int16_t{0}
                                : static_cast<std::int16_t>(((state >> 16) & 0x7FFF) - 16384);
        data += static_cast<char>(sample & 0xFF);
        data += static_cast<char>((sample >> 8) & 0xFF);
    }
    const auto le = [](std::uint32_t v, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) {
            out += static_cast<char>((v >> (8 * i)) & 0xFF);
        }
        return out;
    };
    return "RIFF" + le(36 + static_cast<std::uint32_t>(data.size()), 4) + "WAVEfmt " + le(16, 4) +
           le(1, 2) + le(2, 2) + le(Rate, 4) + le(Rate * 4, 4) + le(4, 2) + le(16, 2) + "data" +
           le(static_cast<std::uint32_t>(data.size()), 4) + data;
}

// The first frame when it carries the encoder's header ("Xing" or "Info"), cut off: a stream
// with neither a seek table nor the encoder's delay.
std::string WithoutHeaderFrame(const std::string& mp3) {
    const auto* b = reinterpret_cast<const unsigned char*>(mp3.data());
    const int bitrates[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    const int kbps = bitrates[b[2] >> 4];
    const std::size_t length = 144 * kbps * 1000 / 44100 + ((b[2] >> 1) & 1);
    const std::string first = mp3.substr(0, length);
    if (first.find("Xing") == std::string::npos && first.find("Info") == std::string::npos) {
        return mp3;
    }
    return mp3.substr(length);
}

class Mp3SongTest : public SongTest {
  protected:
    void SetUp() override {
        if (std::system("command -v lame >/dev/null 2>&1") != 0) {
            GTEST_SKIP() << "lame is needed to make the MP3 files";
        }
        Write("noise.wav", NoiseWave(4));
    }
    std::string Encode(const std::string& options, const std::string& name) {
        const fs::path out = temp_.path / name;
        const std::string command = "lame --quiet " + options + " '" +
                                    (temp_.path / "noise.wav").string() + "' '" + out.string() +
                                    "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        std::ifstream in(out, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

// Started at a time, the song's frames are the frames of a whole decode from that time on, to
// the sample: with the encoder's header (which removes its delay), without it, and in a file of
// varying bit rate without a seek table.
TEST_F(Mp3SongTest, AStartAnywhereIsSampleExact) {
    const std::string cbr = Encode("-b 128", "cbr.mp3");
    const std::string vbr = Encode("-V 4", "vbr.mp3");
    const struct {
        const char* name;
        std::string bytes;
        int leadFrames;
    } files[] = {
        {"with header", cbr, 0},
        {"without header", WithoutHeaderFrame(cbr), 576 + 529},
        {"varying rate without a seek table", WithoutHeaderFrame(vbr), 576 + 529},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        auto song = OpenSong(Write("song.mp3", file.bytes), SongKind::Mp3, Rate);
        ASSERT_TRUE(song) << song.error().what;
        const auto lead = (*song)->Cue(0, 100);
        ASSERT_TRUE(lead);
        EXPECT_NEAR(*lead, file.leadFrames * 1000.0 / Rate, 1e-9);
        const std::vector<float> whole = RenderAll(**song, Rate * 5);
        EXPECT_NEAR(static_cast<double>(whole.size()) / 2, Rate * 4 + file.leadFrames, 1200.0);
        for (const std::uint32_t ms : {1u, 250u, 1000u, 2345u, 3900u}) {
            SCOPED_TRACE(ms);
            const auto startLead = (*song)->Cue(ms, 100);
            ASSERT_TRUE(startLead);
            EXPECT_EQ(*startLead, 0.0);
            const std::vector<float> part = RenderAll(**song, 2048);
            const auto at = static_cast<std::size_t>(std::llround(ms * 44.1) + file.leadFrames) * 2;
            ASSERT_LE(at + part.size(), whole.size());
            float worst = 0.0F;
            for (std::size_t i = 0; i < part.size(); ++i) {
                worst = std::max(worst, std::abs(part[i] - whole[at + i]));
            }
            EXPECT_LT(worst, 1e-4F);
        }
        EXPECT_FALSE((*song)->Cue(4100, 100)) << "beyond the end";
    }
}

// At a rate the song lasts 100/rate times as long from wherever it starts, and what the stream
// puts before its sound lasts that much longer too.
TEST_F(Mp3SongTest, ARateStretchesTheSongFromAnyStart) {
    const std::string cbr = Encode("-b 128", "cbr.mp3");
    auto withHeader = OpenSong(Write("cbr.mp3", cbr), SongKind::Mp3, Rate);
    auto without = OpenSong(Write("notag.mp3", WithoutHeaderFrame(cbr)), SongKind::Mp3, Rate);
    ASSERT_TRUE(withHeader && without);
    for (const int percent : {50, 75, 150}) {
        SCOPED_TRACE(percent);
        for (const std::uint32_t from : {0u, 1000u}) {
            const auto lead = (*withHeader)->Cue(from, percent);
            ASSERT_TRUE(lead);
            EXPECT_EQ(*lead, 0.0);
            const double frames =
                static_cast<double>(RenderAll(**withHeader, Rate * 10).size()) / 2;
            EXPECT_NEAR(frames, (4000.0 - from) * Rate / 1000 * 100 / percent, Rate / 50.0);
        }
        const auto lead = (*without)->Cue(0, percent);
        ASSERT_TRUE(lead);
        EXPECT_NEAR(*lead, (576 + 529) * 1000.0 / Rate * 100 / percent, 1e-9);
    }
}

// The outline of an MP3 for the editor's waveform: a millisecond for each of the song's, song
// time 0 where the song plays it, with and without the encoder's header; a missing file and a
// file that is no MP3 are said as such.
TEST_F(Mp3SongTest, OutlineHasTheSongsMillisecondsFromItsTimeZero) {
    Write("late.wav", NoiseWave(4, 1));
    const fs::path wav = temp_.path / "late.wav";
    const fs::path mp3 = temp_.path / "late.mp3";
    ASSERT_EQ(
        std::system(("lame --quiet -b 128 '" + wav.string() + "' '" + mp3.string() + "'").c_str()),
        0);
    std::ifstream in(mp3, std::ios::binary);
    const std::string cbr{std::istreambuf_iterator<char>(in), {}};
    for (const auto& [name, bytes] :
         {std::pair{"with header", cbr}, std::pair{"without header", WithoutHeaderFrame(cbr)}}) {
        SCOPED_TRACE(name);
        const auto outline = ReadMp3Outline(Write("outline.mp3", bytes), 60000);
        ASSERT_TRUE(outline) << outline.error().what;
        EXPECT_NEAR(static_cast<double>(outline->size()), 4000.0, 30.0);
        const auto loud = std::find_if(outline->begin(), outline->end(), [](const PeakPair& p) {
            return p.high > 0.05F || p.low < -0.05F;
        });
        ASSERT_NE(loud, outline->end());
        EXPECT_NEAR(static_cast<double>(loud - outline->begin()), 1000.0, 3.0);
        EXPECT_GT(outline->at(2000).high, 0.1F);
        EXPECT_LT(outline->at(2000).low, -0.1F);
        // A bound cuts it short.
        const auto cut = ReadMp3Outline(Write("outline.mp3", bytes), 1500);
        ASSERT_TRUE(cut);
        EXPECT_EQ(cut->size(), 1500u);
    }
    const auto missing = ReadMp3Outline((temp_.path / "none.mp3").string(), 60000);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().failure, SongFailure::FileMissing);
    const auto text = ReadMp3Outline(Write("text.mp3", "no sound here"), 60000);
    ASSERT_FALSE(text);
    EXPECT_EQ(text.error().failure, SongFailure::NotDecodable);
}

// A song at another sample rate is resampled to the output's.
TEST_F(Mp3SongTest, AnotherSampleRateIsResampled) {
    auto song =
        OpenSong(Write("48k.mp3", Encode("--resample 48 -b 128", "48k.mp3")), SongKind::Mp3, Rate);
    ASSERT_TRUE(song) << song.error().what;
    ASSERT_TRUE((*song)->Cue(0, 100));
    const std::vector<float> all = RenderAll(**song, Rate * 5);
    EXPECT_NEAR(static_cast<double>(all.size()) / 2, Rate * 4, Rate / 20.0);
    ASSERT_TRUE((*song)->Cue(2000, 100));
    EXPECT_EQ(RenderAll(**song, 1024).size(), 2048u);
}

// A file cut short plays what it holds and ends; a file damaged in the middle plays on past the
// damage or ends there, never hangs; what holds no MPEG audio does not open.
TEST_F(Mp3SongTest, CutDamagedOrForeignFilesEndOrAreRefused) {
    const std::string cbr = Encode("-b 128", "cbr.mp3");
    std::string damaged = cbr;
    for (std::size_t i = damaged.size() / 3; i < damaged.size() / 2; ++i) {
        damaged[i] = static_cast<char>(i * 131 % 251);
    }
    for (const auto& [name, bytes] :
         {std::pair<const char*, std::string>{"cut", cbr.substr(0, cbr.size() * 2 / 5)},
          {"damaged", damaged}}) {
        SCOPED_TRACE(name);
        auto song = OpenSong(Write("song.mp3", bytes), SongKind::Mp3, Rate);
        ASSERT_TRUE(song) << song.error().what;
        ASSERT_TRUE((*song)->Cue(0, 100));
        const std::vector<float> all = RenderAll(**song, Rate * 10);
        EXPECT_GT(all.size(), static_cast<std::size_t>(Rate)) << "what it holds plays";
        EXPECT_LT(all.size(), static_cast<std::size_t>(Rate * 2 * 5)) << "and then it ends";
    }
    const auto cut =
        OpenSong(Write("cut.mp3", cbr.substr(0, cbr.size() * 2 / 5)), SongKind::Mp3, Rate);
    ASSERT_TRUE(cut);
    EXPECT_EQ((*cut)->Cue(3000, 100).error().failure, SongFailure::BeyondEnd);

    for (const std::string& foreign :
         {std::string(), std::string("not music at all\r\n"), NoiseWave(1), Beats(false).bytes,
          std::string(20000, '\xFF')}) {
        const auto refused = OpenSong(Write("foreign.mp3", foreign), SongKind::Mp3, Rate);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().failure, SongFailure::NotDecodable);
    }
}

TEST_F(SongTest, DamagedOrMissingMidiIsRefusedWithAReason) {
    const std::string good = Beats(false).bytes;
    for (const std::string& bad :
         {std::string(), good.substr(0, 20), std::string("MThd\0\0\0\6\0\0\0\1\0\0", 14) + "MTrk",
          std::string(5000, '\x90')}) {
        const auto song = OpenSong(Write("bad.mid", bad), SongKind::Midi, Rate);
        ASSERT_FALSE(song);
        EXPECT_EQ(song.error().failure, SongFailure::NotDecodable);
        EXPECT_FALSE(song.error().what.empty());
    }
    EXPECT_EQ(OpenSong((temp_.path / "gone.mid").string(), SongKind::Midi, Rate).error().failure,
              SongFailure::FileMissing);
    fs::create_directory(temp_.path / "folder.mid");
    EXPECT_EQ(OpenSong((temp_.path / "folder.mid").string(), SongKind::Midi, Rate).error().failure,
              SongFailure::FileMissing);
    // A time after the last beat cannot be started.
    auto song = OpenSong(Write("beats.mid", good), SongKind::Midi, Rate);
    ASSERT_TRUE(song);
    EXPECT_EQ((*song)->Cue(60'000, 100).error().failure, SongFailure::BeyondEnd);
}

}  // namespace
