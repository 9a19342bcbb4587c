// The game's one music stream over the mixer: MIDI through a General MIDI soundfont, MP3
// through the MP3 decoder. Used by the real platform for SetMidiMusic and the Mp3 calls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/platform/platform.h"

struct _Mix_Music;
struct Mix_Chunk;

// Error numbers that Open reports for an MP3 (shown to the player as "ErrNo : n").
enum Mp3Error : int {
    Mp3NoAudioDevice = 1,  // the sound output could not be opened
    Mp3FileMissing = 2,    // no regular file that can be opened for reading
    Mp3NotDecodable = 3,   // the file is not an MP3 the decoder can play
};

class MusicPlayer {
  public:
    MusicPlayer() = default;
    ~MusicPlayer();
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // Opens the sound output. A machine without one plays silently; MP3 opens then fail.
    void Start();
    // Stops everything and closes the sound output.
    void Release();

    // A non-empty path stops what plays and plays that MIDI file once from its start; an
    // empty path only stops and closes MIDI music (an MP3 plays on). Failures are silent; a
    // folder or a named pipe under the name is a missing file.
    void SetMidiMusic(const std::string& path);

    Mp3OpenResult OpenMp3(const std::string& path);
    void PlayMp3();
    void SetMp3Volume(int left, int right);  // 0 to 100 each
    void StopMp3();

    // Moves the music that plays to this many ms from its start. The MP3 decoder can; the MIDI
    // synthesiser cannot (the mixer refuses), so MIDI answers NotPossible.
    MusicSeek Seek(std::uint32_t ms);
    // A click of a few ms on a channel of its own, over the music.
    void Click();

    // Whether music sounds now (tests and the replay tool look).
    bool Playing() const;

  private:
    enum class Kind { None, Midi, Mp3 };
    void StopAndFree();
    void FreeClick();

    bool audioOpen_ = false;
    _Mix_Music* music_ = nullptr;
    Kind kind_ = Kind::None;
    // The click's samples in the output's format, made when the output opens; the mixer's
    // chunk only points at them.
    std::vector<std::int16_t> clickSamples_;
    Mix_Chunk* click_ = nullptr;
};
