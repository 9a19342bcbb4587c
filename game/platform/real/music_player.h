// The game's one music stream over the sound engine: MIDI through the synthesiser, MP3 through
// the decoder, from any song time and at the practice rate. The real platform's sound.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/platform/sound.h"
#include "sound/engine.h"

// Where the music started last lies in the sound output; the replay tool prints it to measure the
// music against the chart.
using MusicStartRecord = sound::StartRecord;

// Error numbers that Mp3Open reports for an MP3 (shown to the player as "ErrNo : n").
enum Mp3Error : int {
    Mp3NoAudioDevice = 1,  // the sound output could not be opened
    Mp3FileMissing = 2,    // no regular file that can be opened for reading
    Mp3NotDecodable = 3,   // the file is not an MP3 the decoder can play
};

class MusicPlayer final : public Sound {
  public:
    MusicPlayer() = default;
    ~MusicPlayer() override = default;
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // Opens the sound output. A machine without one plays silently; MP3 opens then fail.
    void Mp3Init() override;
    // Stops everything and closes the sound output.
    void Mp3Free() override;

    // A non-empty path stops what plays and plays that MIDI file once from the start set; an
    // empty path only stops and closes MIDI music (an MP3 plays on). Failures are silent; a
    // folder or a named pipe under the name is a missing file.
    void SetMidiMusic(const std::string& path) override;

    Mp3OpenResult Mp3Open(const std::string& path) override;
    void Mp3Play() override;
    void Mp3SetVolume(int left, int right) override;  // 0 to 100 each
    void Mp3Stop() override;

    // Moves the music that plays to this many ms of it, MIDI or MP3; music that already starts
    // there stays as it is. NotPossible stops it: a time beyond its end or that the file cannot
    // reach exactly.
    MusicSeek SeekMusic(std::uint32_t ms) override;
    void SetMusicStart(std::uint32_t ms) override { nextStartMs_ = ms; }
    void SetMusicRate(std::int32_t percent) override { engine_.SetRate(percent); }

    void PreviewMusic(const std::string& path, const MusicPreview& preview) override;
    void StopPreview() override;

    // Whether music sounds now (tests and the replay tool look).
    bool Playing() const { return engine_.Playing(); }

    std::int32_t MusicOnsetDelay(std::uint32_t now) override { return engine_.OnsetDelay(now); }
    // Nothing until the output has taken up the music started last; kept after Mp3Free.
    std::optional<MusicStartRecord> LastStart() const { return engine_.LastStart(); }

  private:
    // Starts the open song at the start set, which is used once; a failure closes the song.
    void StartOpenSong();

    sound::Engine engine_;
    std::uint32_t nextStartMs_ = 0;
    std::optional<std::uint32_t> previewFadeOutMs_;  // set while a preview is what plays
};
