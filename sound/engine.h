// The sound engine: one song (MIDI or MP3) on the SDL audio output, started at any song time and
// at any rate from 50 to 150 % of its written tempo, the pitch kept, and told exactly when the
// first sample of a start reaches the output. The game's real platform plays its music through
// it; it knows nothing of the game.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sound/song.h"

namespace sound {

// Where the song started last lies in the sound output: how many frames the output had been
// handed before the one that holds the start's first sample, and the tick (SDL's milliseconds),
// with its fraction, at which that one was handed over.
struct StartRecord {
    std::uint64_t frame = 0;
    double tick = 0.0;
    int rate = 0;  // frames per second of the output
    // Frames handed to the output since it opened, up to when the record was taken. SDL's disk
    // writer also writes silence while the output is paused at its opening, so the file holds
    // that many frames and the silence before them.
    std::uint64_t framesMixed = 0;
};

class Engine {
  public:
    Engine() = default;
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Opens the sound output; false when the machine has none (every song then fails to open).
    bool OpenOutput();
    // Closes the song and the output.
    void CloseOutput();
    bool OutputOpen() const { return device_ != 0; }

    // Stops and closes what plays and opens this song, not yet playing.
    std::optional<SongError> Open(const std::string& path, SongKind kind);
    // Stops and forgets the song.
    void Close();
    std::optional<SongKind> Kind() const { return kind_; }

    // The rate of every later start, in percent of the written tempo; taken into 50 to 150.
    void SetRate(int percent);
    int Rate() const { return ratePercent_; }
    // Plays the song from `ms` of it at the rate set; an error leaves it stopped.
    std::optional<SongError> Start(std::uint32_t ms);
    void Stop();
    // Plays the song from `ms` of it, fading in over `fadeInMs`, and from `ms` again each time
    // `loopMs` of it have played (fading out over `fadeOutMs` before the end of each turn); a
    // song that ends first starts over too. An error leaves it stopped.
    std::optional<SongError> StartLoop(std::uint32_t ms, std::uint32_t loopMs,
                                       std::uint32_t fadeInMs, std::uint32_t fadeOutMs);
    // Fades what plays out over `ms`, then stops it.
    void FadeOut(std::uint32_t ms);
    void SetVolume(int percent);  // 0 to 100
    // Playing or about to: a start the output has not taken up yet counts.
    bool Playing() const { return device_ != 0 && (active_ || startPending_); }

    // The song time started last and the song time mixed since, in ms; nothing without a start.
    std::optional<std::uint32_t> StartedAt() const;
    std::optional<double> SongTimeMixed() const;
    // The song time that is being heard now, from the frames the output has played.
    std::optional<double> SongTimeHeardNow() const;

    // How many ms after the tick `now` the sound of the start's first song time reaches the
    // output (negative when it already has): the output's buffer and whatever the format or the
    // synthesiser puts before that sound. Waits, a buffer or two at most, until the output has
    // taken the start up. 0 when nothing started or there is no output.
    std::int32_t OnsetDelay(std::uint32_t now);
    // Nothing until the output has taken up the start made last; kept after CloseOutput.
    std::optional<StartRecord> LastStart() const;

  private:
    static void Fill(void* engine, std::uint8_t* stream, int bytes);
    void FillFrames(std::int16_t* out, std::size_t frames);
    // The loop's and the fades' gain of the frame about to be rendered; re-cues the loop at its
    // end.
    float EnvelopeOfNextFrame();
    std::uint64_t FramesOfMs(std::uint32_t ms) const;
    double OutputMs(std::uint64_t frames) const;

    std::uint32_t device_ = 0;  // SDL's audio device, 0 when closed
    int rate_ = 0;
    std::unique_ptr<Song> song_;
    std::optional<SongKind> kind_;
    int ratePercent_ = 100;

    // Written under the device's lock or by the output's thread; read by the main thread once
    // startSeen_ is set.
    std::atomic<bool> active_ = false;
    std::atomic<bool> startPending_ = false;
    std::atomic<bool> startSeen_ = false;
    std::atomic<int> volume_ = 100;
    std::atomic<int> mixFrames_ = 0;  // frames of one fill, the output's buffer
    std::atomic<std::uint64_t> framesMixed_ = 0;
    std::uint64_t startFrame_ = 0;
    std::uint64_t startCounter_ = 0;  // the performance counter when the start frame was filled
    std::optional<double> startTick_;
    std::optional<std::uint32_t> startMs_;
    int startPercent_ = 100;
    double leadMs_ = 0.0;  // output ms from the start's first frame to its sound
    std::vector<float> scratch_;

    // A loop (a preview), read by the output's thread; 0 frames: no loop, no fade.
    std::atomic<std::uint64_t> loopFrames_ = 0;
    std::atomic<std::uint64_t> fadeInFrames_ = 0;
    std::atomic<std::uint64_t> loopFadeOutFrames_ = 0;
    std::uint64_t loopPlayed_ = 0;  // frames of this turn of the loop; the output's thread only
    // A fade out to the stop: its length and the frames still to play.
    std::atomic<std::uint64_t> fadeOutFrames_ = 0;
    std::atomic<std::uint64_t> fadeOutLeft_ = 0;
};

}  // namespace sound
