// The game's sound: one music stream (MIDI, or MP3 through the MP3 player), where it starts,
// where its first sample is heard, moving it and its rate. Nothing here knows the window, the keys
// or the game.
#pragma once

#include <cstdint>
#include <string>

// The MP3 player's answer to an open: opened, or not with an error number to show.
struct Mp3OpenResult {
    bool opened = false;
    int errorNo = 0;
};

// A preview of a stage's music on the select screen: from startMs of it, fading in, looping
// loopMs of it, and fading out when it is stopped.
struct MusicPreview {
    std::uint32_t startMs = 0;
    std::uint32_t loopMs = 15000;
    std::uint32_t fadeInMs = 1000;
    std::uint32_t fadeOutMs = 500;

    bool operator==(const MusicPreview&) const = default;
};

// Whether the music that plays could be moved to another time of it.
enum class MusicSeek { Done, NotPossible };

class Sound {
  public:
    virtual ~Sound() = default;

    // MIDI music: a non-empty path stops what plays and plays that file from its start; an
    // empty path only stops and closes. Failures are silent.
    virtual void SetMidiMusic(const std::string& path) = 0;
    // The MP3 player: started once at start-up, released at shutdown. Only one music stream
    // plays at a time: opening an MP3 stops the MIDI music and the previous MP3.
    virtual void Mp3Init() = 0;
    virtual Mp3OpenResult Mp3Open(const std::string& path) = 0;
    virtual void Mp3Play() = 0;
    virtual void Mp3SetVolume(int left, int right) = 0;
    virtual void Mp3Stop() = 0;
    virtual void Mp3Free() = 0;
    // How many milliseconds after the tick `now` the first sample of the music started last
    // reaches the audio output, negative when it already has: the output's own buffer and
    // whatever the music's format puts before its first sample. 0 when no music plays or the
    // platform cannot tell. A play's schedule starts there.
    virtual std::int32_t MusicOnsetDelay(std::uint32_t now) = 0;
    // Moves the music that plays now (MIDI or MP3) to this many ms from its start; music that
    // already starts there stays as it is. NotPossible when nothing plays or the time cannot be
    // reached (beyond the song's end, or a file that cannot be moved exactly).
    virtual MusicSeek SeekMusic(std::uint32_t ms) = 0;
    // Where the next start of the music (SetMidiMusic with a path, or Mp3Play) begins, in ms
    // of the song; that start uses it up, later ones begin at 0 again. 0 until set.
    virtual void SetMusicStart(std::uint32_t ms) = 0;
    // The rate, in percent of the written tempo (50 to 150), at which every later start of the
    // music plays, its pitch kept: at 75 the song's time runs at three quarters of real time.
    // 100 until set; a value outside the range is taken as the nearest end of it.
    virtual void SetMusicRate(std::int32_t percent) = 0;
    // Stops what plays and previews this music file (MIDI for a name ending in "mid", else MP3)
    // at the normal rate. A missing or broken file, or a start beyond its end, previews nothing
    // and says nothing.
    virtual void PreviewMusic(const std::string& path, const MusicPreview& preview) = 0;
    // Fades the preview out (over its fadeOutMs) and stops it; other music is left alone.
    virtual void StopPreview() = 0;
};
