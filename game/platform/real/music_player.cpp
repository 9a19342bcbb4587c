/*
 * Drives the one sound::Engine stream for MIDI music, MP3 music and previews. Each call that opens
 * a song closes what plays first, so starting one kind ends the other. The stop calls check
 * Kind(), so each ends only its own kind. The start time from SetMusicStart is used by the next
 * StartOpenSong and then reset. previewFadeOutMs_ is set only once a preview runs and is cleared
 * when MIDI or MP3 music replaces or stops it.
 */
#include "game/platform/real/music_player.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "stage/file_name.h"

namespace {

// A song time this close to where the music was started is where it is: a play moves the music
// to its first position right after starting it there.
constexpr double AlreadyThereMs = 50.0;

void Report(const std::string& path, const sound::SongError& error) {
    std::fprintf(stderr, "tovar_orb: the music %s plays silently: %s\n", path.c_str(),
                 error.what.c_str());
}

}  // namespace

void MusicPlayer::Mp3Init() {
    engine_.OpenOutput();
}

void MusicPlayer::Mp3Free() {
    engine_.CloseOutput();
}

void MusicPlayer::StartOpenSong() {
    // std::exchange reads the start and resets it to 0: SetMusicStart(12000) then Mp3Play starts
    // at 12000 ms, and a later play starts at 0.
    const std::uint32_t ms = std::exchange(nextStartMs_, 0);
    if (auto error = engine_.Start(ms)) {
        std::fprintf(stderr, "tovar_orb: the music cannot start at %u ms: %s\n", ms,
                     error->what.c_str());
        engine_.Close();
    }
}

void MusicPlayer::PreviewMusic(const std::string& path, const MusicPreview& preview) {
    engine_.Close();
    previewFadeOutMs_.reset();
    // Without an output, or when the file does not open, the preview is skipped silently. The kind
    // is MIDI when the name ends in "mid", in any case.
    if (!engine_.OutputOpen()) {
        return;
    }
    const bool midi = stage::EndsWithIgnoringCase(path, "mid");
    if (engine_.Open(path, midi ? sound::SongKind::Midi : sound::SongKind::Mp3)) {
        return;
    }
    // The preview plays at normal speed and full volume whatever practice rate is set. The rate is
    // put back afterwards so later songs keep it.
    const int rate = engine_.Rate();
    engine_.SetRate(100);
    engine_.SetVolume(100);
    const auto failed =
        engine_.StartLoop(preview.startMs, preview.loopMs, preview.fadeInMs, preview.fadeOutMs);
    engine_.SetRate(rate);
    if (failed) {
        engine_.Close();
        return;
    }
    // This is set only once the loop runs, so StopPreview fades out only a preview that actually
    // started.
    previewFadeOutMs_ = preview.fadeOutMs;
}

void MusicPlayer::StopPreview() {
    if (previewFadeOutMs_) {
        engine_.FadeOut(*previewFadeOutMs_);
        previewFadeOutMs_.reset();
    }
}

void MusicPlayer::SetMidiMusic(const std::string& path) {
    // Stopping touches only MIDI music: after a play that reached its end the MP3 plays on
    // through the result screen. Starting MIDI ends whatever plays: there is one stream.
    if (path.empty()) {
        if (engine_.Kind() == sound::SongKind::Midi) {
            engine_.Close();
            previewFadeOutMs_.reset();
        }
        return;
    }
    engine_.Close();
    previewFadeOutMs_.reset();
    if (!engine_.OutputOpen()) {
        return;
    }
    if (auto error = engine_.Open(path, sound::SongKind::Midi)) {
        // A missing file goes unreported, while other failures go to stderr. The music stays
        // silent either way.
        if (error->failure != sound::SongFailure::FileMissing) {
            Report(path, *error);
        }
        return;
    }
    engine_.SetVolume(100);
    StartOpenSong();
}

Mp3OpenResult MusicPlayer::Mp3Open(const std::string& path) {
    previewFadeOutMs_.reset();
    engine_.Close();
    if (!engine_.OutputOpen()) {
        // No output gives {false, 1}, a missing file {false, 2}, and any other failure to open
        // {false, 3}.
        return {false, Mp3NoAudioDevice};
    }
    if (auto error = engine_.Open(path, sound::SongKind::Mp3)) {
        return {false, error->failure == sound::SongFailure::FileMissing ? Mp3FileMissing
                                                                         : Mp3NotDecodable};
    }
    return {true, 0};
}

void MusicPlayer::Mp3Play() {
    // Only an open MP3 is played; while MIDI is open this does nothing.
    if (engine_.Kind() == sound::SongKind::Mp3) {
        StartOpenSong();
    }
}

// Left 80 and right 40 give a volume of 60.
void MusicPlayer::Mp3SetVolume(int left, int right) {
    if (engine_.Kind() == sound::SongKind::Mp3) {
        // One volume for the stream; the two channels are averaged.
        engine_.SetVolume(std::clamp((left + right) / 2, 0, 100));
    }
}

void MusicPlayer::Mp3Stop() {
    if (engine_.Kind() == sound::SongKind::Mp3) {
        engine_.Close();
        previewFadeOutMs_.reset();
    }
}

MusicSeek MusicPlayer::SeekMusic(std::uint32_t ms) {
    // With no song, or a song that has stopped, there is nothing to move.
    if (!engine_.Kind() || !engine_.Playing()) {
        return MusicSeek::NotPossible;
    }
    const std::optional<double> mixed = engine_.SongTimeMixed();
    // If the music was started at exactly this time and has mixed less than 50 ms past it, it is
    // left alone. Started at 3000 with 3020 mixed counts as already there, so no restart jump is
    // heard.
    if (engine_.StartedAt() == ms && mixed && *mixed - ms < AlreadyThereMs) {
        return MusicSeek::Done;
    }
    // Otherwise the song restarts at ms. A failure closes it and reports NotPossible.
    if (auto error = engine_.Start(ms)) {
        std::fprintf(stderr, "tovar_orb: the music cannot move to %u ms: %s\n", ms,
                     error->what.c_str());
        engine_.Close();
        return MusicSeek::NotPossible;
    }
    return MusicSeek::Done;
}
