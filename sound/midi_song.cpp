#include "sound/midi_song.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "sound/midi_tempo_map.h"
#include "sound/soundfont.h"
#include "stage/file_io.h"

namespace sound {

namespace {

// The synthesiser sounds a note about 88 frames (2.0 ms at 44.1 kHz) after its note-on, whatever
// the drum or instrument of the General MIDI soundfont, and it plays each event at the first of
// its 64-frame blocks that starts at or after the event's time: on average half a block later.
// Both were measured on the synthesiser's output; they are output frames, whatever the rate.
constexpr double LeadFrames = 88.0 + 32.0;

// The synthesiser's messages would go to the terminal; its failures come back as results here.
void Quiet() {
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) {
        fluid_set_log_function(level, nullptr, nullptr);
    }
}

class MidiSong final : public Song {
  public:
    MidiSong(std::string bytes, MidiTempoMap map, int sampleRate)
        : bytes_(std::move(bytes)), map_(std::move(map)), sampleRate_(sampleRate) {}

    ~MidiSong() override {
        if (player_ != nullptr) {
            delete_fluid_player(player_);
        }
        if (synth_ != nullptr) {
            delete_fluid_synth(synth_);
        }
        if (settings_ != nullptr) {
            delete_fluid_settings(settings_);
        }
    }

    std::optional<SongError> Load() {
        Quiet();
        settings_ = new_fluid_settings();
        if (settings_ == nullptr) {
            return SongError{SongFailure::NotDecodable, "the synthesiser cannot start"};
        }
        fluid_settings_setnum(settings_, "synth.sample-rate", sampleRate_);
        fluid_settings_setstr(settings_, "player.timing-source", "sample");
        fluid_settings_setint(settings_, "synth.cpu-cores", 1);
        // As loud as an MP3 of the same song: the synthesiser's own default is a fifth of that.
        fluid_settings_setnum(settings_, "synth.gain", 1.0);
        synth_ = new_fluid_synth(settings_);
        if (synth_ == nullptr) {
            return SongError{SongFailure::NotDecodable, "the synthesiser cannot start"};
        }
        // Without a font the synthesiser plays silence: the song still runs, as with no sound.
        if (const std::string font = ChosenSoundFont(); !font.empty()) {
            fluid_synth_sfload(synth_, font.c_str(), 1);
        }
        return std::nullopt;
    }

    stage::Result<double, SongError> Cue(std::uint32_t ms, int percent) override {
        if (player_ != nullptr) {
            delete_fluid_player(player_);
            player_ = nullptr;
        }
        fluid_synth_all_sounds_off(synth_, -1);
        fluid_synth_system_reset(synth_);
        discardFrames_ = 0;
        player_ = new_fluid_player(synth_);
        if (player_ == nullptr ||
            fluid_player_add_mem(player_, bytes_.data(), bytes_.size()) != FLUID_OK) {
            return stage::Fail(
                SongError{SongFailure::NotDecodable, "the MIDI file cannot be played"});
        }
        const double speed = percent / 100.0;
        fluid_player_set_tempo(player_, FLUID_PLAYER_TEMPO_INTERNAL, speed);
        if (ms > 0) {
            // The player moves by whole ticks: to the tick at or before the time, and the output
            // of the part of a tick before the time is dropped. The seek is set before the play,
            // while the player has not read the file yet and takes any tick.
            const double whole = std::floor(map_.TickAt(ms));
            if (whole > static_cast<double>(map_.LastTick()) ||
                fluid_player_seek(player_, static_cast<int>(whole)) != FLUID_OK) {
                return stage::Fail(
                    SongError{SongFailure::BeyondEnd, "the time lies beyond the MIDI song"});
            }
            const double beforeMs = (ms - map_.MsAt(whole)) / speed;
            discardFrames_ =
                static_cast<std::size_t>(std::llround(beforeMs * sampleRate_ / 1000.0));
        }
        if (fluid_player_play(player_) != FLUID_OK) {
            return stage::Fail(
                SongError{SongFailure::NotDecodable, "the MIDI file cannot be played"});
        }
        return LeadFrames * 1000.0 / sampleRate_;
    }

    std::size_t Render(std::span<float> out) override {
        const std::size_t frames = out.size() / OutputChannels;
        while (discardFrames_ > 0 && Playing()) {
            const std::size_t n = std::min(discardFrames_, frames);
            Write(out.first(n * OutputChannels));
            discardFrames_ -= n;
        }
        if (!Playing() && fluid_synth_get_active_voice_count(synth_) == 0) {
            return 0;
        }
        Write(out);
        return frames;
    }

  private:
    bool Playing() const {
        return player_ != nullptr && fluid_player_get_status(player_) == FLUID_PLAYER_PLAYING;
    }
    void Write(std::span<float> out) {
        const auto frames = static_cast<int>(out.size() / OutputChannels);
        fluid_synth_write_float(synth_, frames, out.data(), 0, 2, out.data(), 1, 2);
    }

    std::string bytes_;
    MidiTempoMap map_;
    int sampleRate_ = 44100;
    std::size_t discardFrames_ = 0;
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    fluid_player_t* player_ = nullptr;
};

}  // namespace

stage::Result<std::unique_ptr<Song>, SongError> OpenMidiSong(const std::string& path,
                                                             int sampleRate) {
    if (!stage::IsReadableRegularFile(path)) {
        return stage::Fail(SongError{SongFailure::FileMissing, "the MIDI file is missing"});
    }
    auto bytes = stage::ReadWholeFile(path, MaxMidiFileBytes);
    if (!bytes) {
        return stage::Fail(SongError{bytes.error() == stage::ReadFailure::TooLarge
                                         ? SongFailure::NotDecodable
                                         : SongFailure::FileMissing,
                                     "the MIDI file cannot be read"});
    }
    const std::string& text = *bytes;
    auto map = ReadMidiTempoMap(
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    if (!map) {
        return stage::Fail(SongError{SongFailure::NotDecodable, map.error().what});
    }
    auto song = std::make_unique<MidiSong>(std::move(*bytes), std::move(*map), sampleRate);
    if (auto error = song->Load()) {
        return stage::Fail(*error);
    }
    return std::unique_ptr<Song>(std::move(song));
}

}  // namespace sound
