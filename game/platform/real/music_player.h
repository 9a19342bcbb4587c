// The game's one music stream over the mixer: MIDI through a General MIDI soundfont, MP3
// through the MP3 decoder. The real platform's sound.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/platform/sound.h"

struct _Mix_Music;
struct Mix_Chunk;

// Where the music started last lies in the sound output: how many frames the mixer had handed the
// output before the one that holds the music's first sample, and the tick, with its fraction, at
// which it handed that one over. The replay tool prints it to measure the music against the chart.
struct MusicStartRecord {
    std::uint64_t frame = 0;
    double tick = 0.0;
    int rate = 0;  // frames per second of the output
    // Frames the mixer has handed the output since it opened, up to when the record was taken.
    // SDL's disk writer also writes silence while the output is paused at its opening, so the
    // file holds that many frames and the silence before them.
    std::uint64_t framesMixed = 0;
};

// Error numbers that Mp3Open reports for an MP3 (shown to the player as "ErrNo : n").
enum Mp3Error : int {
    Mp3NoAudioDevice = 1,  // the sound output could not be opened
    Mp3FileMissing = 2,    // no regular file that can be opened for reading
    Mp3NotDecodable = 3,   // the file is not an MP3 the decoder can play
};

class MusicPlayer final : public Sound {
  public:
    MusicPlayer() = default;
    ~MusicPlayer() override;
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // Opens the sound output. A machine without one plays silently; MP3 opens then fail.
    void Mp3Init() override;
    // Stops everything and closes the sound output.
    void Mp3Free() override;

    // A non-empty path stops what plays and plays that MIDI file once from its start; an
    // empty path only stops and closes MIDI music (an MP3 plays on). Failures are silent; a
    // folder or a named pipe under the name is a missing file.
    void SetMidiMusic(const std::string& path) override;

    Mp3OpenResult Mp3Open(const std::string& path) override;
    void Mp3Play() override;
    void Mp3SetVolume(int left, int right) override;  // 0 to 100 each
    void Mp3Stop() override;

    // Moves the music that plays to this many ms from its start. The MP3 decoder can; the MIDI
    // synthesiser cannot (the mixer refuses), so MIDI answers NotPossible.
    MusicSeek SeekMusic(std::uint32_t ms) override;
    // This player plays every start at the written tempo.
    void SetMusicRate(std::int32_t) override {}
    // A click of a few ms on a channel of its own, over the music.
    void PlayClick() override;

    // Whether music sounds now (tests and the replay tool look).
    bool Playing() const;

    // How many milliseconds after the tick `now` the first sample of the music started last
    // reaches the output (negative when it already has): the output's buffer and whatever the
    // music's format puts before its first sample. Waits, a buffer or two at most, until the
    // mixer has taken the music up. 0 when no music started or there is no output.
    std::int32_t MusicOnsetDelay(std::uint32_t now) override;
    // Nothing until the mixer has taken up the music started last; kept after Mp3Free.
    std::optional<MusicStartRecord> LastStart() const;

  private:
    enum class Kind { None, Midi, Mp3 };
    void StopAndFree();
    // Called with the music just started: the next mix of the output is its first.
    void WatchStart();
    static void AfterMix(void* player, std::uint8_t* stream, int bytes);

    // Written by the mixer's thread after each mix; the main thread reads startFrame_ and
    // startCounter_ only once startSeen_ is set.
    std::atomic<bool> startPending_ = false;
    std::atomic<bool> startSeen_ = false;
    std::atomic<int> mixFrames_ = 0;  // frames of one mix, the output's buffer
    std::atomic<std::uint64_t> framesMixed_ = 0;
    std::uint64_t startFrame_ = 0;
    std::uint64_t startCounter_ = 0;  // the performance counter when the start frame was mixed
    // The start's tick as MusicOnsetDelay found it, soon after the start, for LastStart to report.
    std::optional<double> startTick_;
    int frameBytes_ = 4;
    int rate_ = 0;
    // Milliseconds from the music's first sample to the first sample of its own sound.
    double leadMs_ = 0.0;
    void FreeClick();

    bool audioOpen_ = false;
    _Mix_Music* music_ = nullptr;
    Kind kind_ = Kind::None;
    // The click's samples in the output's format, made when the output opens; the mixer's
    // chunk only points at them.
    std::vector<std::int16_t> clickSamples_;
    Mix_Chunk* click_ = nullptr;
};
