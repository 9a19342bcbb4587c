#include "sound/midi_song.h"

#include <fluidsynth.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "sound/midi_tempo_map.h"
#include "sound/soundfont.h"
#include "stage/file_io.h"

namespace sound {

namespace {

// A note's sound rises above a few percent of its peak about 14 frames into the synthesiser's
// block in which it starts, for the drums and tuned instruments of the General MIDI soundfont,
// and an event takes effect at the start of the next 64-frame block: on average half a block
// later. Measured on the synthesiser's output; output frames, whatever the rate.
constexpr double LeadFrames = 14.0 + 32.0;
// The synthesiser's block.
constexpr std::size_t BlockFrames = 64;

// The synthesiser's messages would go to the terminal; its failures come back as results here.
void Quiet() {
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) {
        fluid_set_log_function(level, nullptr, nullptr);
    }
}

class MidiSong final : public Song {
  public:
    MidiSong(MidiSongData data, int sampleRate)
        : map_(std::move(data.map)), events_(std::move(data.events)), sampleRate_(sampleRate) {
        eventMs_.reserve(events_.size());
        for (const MidiEvent& event : events_) {
            eventMs_.push_back(map_.MsAt(static_cast<double>(event.tick)));
        }
    }

    ~MidiSong() override {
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
        fluid_settings_setint(settings_, "synth.cpu-cores", 1);
        // As loud as an MP3 of the same song: the synthesiser's own default is a fifth of that.
        fluid_settings_setnum(settings_, "synth.gain", 1.0);
        // Dry: the beat stays sharp, and a start at another time carries no echo of the time
        // played before it (the effects keep sounding after every voice has stopped).
        fluid_settings_setint(settings_, "synth.reverb.active", 0);
        fluid_settings_setint(settings_, "synth.chorus.active", 0);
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
        if (events_.empty() || ms > eventMs_.back()) {
            return stage::Fail(
                SongError{SongFailure::BeyondEnd, "the time lies beyond the MIDI song"});
        }
        fluid_synth_all_sounds_off(synth_, -1);
        fluid_synth_system_reset(synth_);
        // The synthesiser renders whole blocks and hands out the rest of its last one first:
        // that rest is sound from before, and the start must fall on a block's first frame.
        // Then the voices it has just been told to end fall silent (a few may take a release
        // of some tens of milliseconds), a fifth of a second at most.
        std::array<float, BlockFrames * OutputChannels> rest{};
        Write(std::span(rest).first((BlockFrames - written_ % BlockFrames) % BlockFrames *
                                    OutputChannels));
        const std::size_t maxBlocks = static_cast<std::size_t>(sampleRate_) / 5 / BlockFrames;
        for (std::size_t block = 0;
             block < maxBlocks && fluid_synth_get_active_voice_count(synth_) > 0; ++block) {
            Write(std::span(rest).first(BlockFrames * OutputChannels));
        }
        // What the song has set by then (instruments, controllers, bends) is set now; its notes
        // from before are not played. A start time is a whole millisecond: an event due less
        // than one before it belongs to the start and sounds at once.
        next_ = 0;
        while (next_ < events_.size() && eventMs_[next_] <= ms - 1.0) {
            const std::uint8_t kind = events_[next_].status & 0xF0u;
            if (kind != 0x80 && kind != 0x90) {
                Send(events_[next_]);
            }
            ++next_;
        }
        startMs_ = ms;
        speed_ = percent / 100.0;
        frame_ = 0;
        return LeadFrames * 1000.0 / sampleRate_;
    }

    std::size_t Render(std::span<float> out) override {
        const std::size_t frames = out.size() / OutputChannels;
        if (next_ >= events_.size() && fluid_synth_get_active_voice_count(synth_) == 0) {
            return 0;
        }
        std::size_t done = 0;
        while (done < frames) {
            std::size_t until = frames;
            while (next_ < events_.size()) {
                const std::uint64_t due = DueFrame(next_);
                if (due > frame_) {
                    until = static_cast<std::size_t>(
                        std::min<std::uint64_t>(frames, done + (due - frame_)));
                    break;
                }
                Send(events_[next_++]);
            }
            const std::size_t n = until - done;
            Write(out.subspan(done * OutputChannels, n * OutputChannels));
            done += n;
            frame_ += n;
        }
        return frames;
    }

  private:
    void Write(std::span<float> out) {
        const std::size_t frames = out.size() / OutputChannels;
        if (frames > 0) {
            fluid_synth_write_float(synth_, static_cast<int>(frames), out.data(), 0, 2, out.data(),
                                    1, 2);
            written_ += frames;
        }
    }

    // The output frame, counted from the start, at which event `i` is due.
    std::uint64_t DueFrame(std::size_t i) const {
        const double ms = (eventMs_[i] - startMs_) / speed_;
        return static_cast<std::uint64_t>(std::max(0.0, std::round(ms * sampleRate_ / 1000.0)));
    }

    void Send(const MidiEvent& event) {
        const int channel = event.status & 0x0F;
        switch (event.status & 0xF0u) {
            case 0x80:
                fluid_synth_noteoff(synth_, channel, event.data1);
                break;
            case 0x90:
                if (event.data2 == 0) {
                    fluid_synth_noteoff(synth_, channel, event.data1);
                } else {
                    fluid_synth_noteon(synth_, channel, event.data1, event.data2);
                }
                break;
            case 0xA0:
                fluid_synth_key_pressure(synth_, channel, event.data1, event.data2);
                break;
            case 0xB0:
                fluid_synth_cc(synth_, channel, event.data1, event.data2);
                break;
            case 0xC0:
                fluid_synth_program_change(synth_, channel, event.data1);
                break;
            case 0xD0:
                fluid_synth_channel_pressure(synth_, channel, event.data1);
                break;
            case 0xE0:
                fluid_synth_pitch_bend(synth_, channel, event.data2 << 7 | event.data1);
                break;
            default:
                if (event.status == 0xF0 && !event.sysex.empty()) {
                    fluid_synth_sysex(synth_, reinterpret_cast<const char*>(event.sysex.data()),
                                      static_cast<int>(event.sysex.size()), nullptr, nullptr,
                                      nullptr, 0);
                }
                break;
        }
    }

    MidiTempoMap map_;
    std::vector<MidiEvent> events_;
    std::vector<double> eventMs_;  // each event's song time
    int sampleRate_ = 44100;
    std::size_t next_ = 0;  // the next event to hand over
    double startMs_ = 0.0;
    double speed_ = 1.0;
    std::uint64_t frame_ = 0;    // output frames rendered since the start
    std::uint64_t written_ = 0;  // frames the synthesiser has handed out in all
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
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
    auto data =
        ReadMidiSong(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    if (!data) {
        return stage::Fail(SongError{SongFailure::NotDecodable, data.error().what});
    }
    auto song = std::make_unique<MidiSong>(std::move(*data), sampleRate);
    if (auto error = song->Load()) {
        return stage::Fail(*error);
    }
    return std::unique_ptr<Song>(std::move(song));
}

}  // namespace sound
