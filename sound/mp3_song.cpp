#include "sound/mp3_song.h"

#include <fcntl.h>
#include <mpg123.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "sound/rate_stretch.h"

namespace sound {

namespace {

// What every MP3 decoder and the usual encoders put before the first sample of the sound, in
// samples of the stream: the encoder's 576, the decoder's 529. A stream whose first frame
// carries the encoder's header with its delay is decoded without both (gapless); without that
// header the decoder plays both before the sound.
constexpr int Mp3EncoderDelay = 576;
constexpr int Mp3DecoderDelay = 529;

// The ms of the stream before the song's time 0: none for a gapless stream, else the delays.
double LeadMs(mpg123_handle* handle) {
    mpg123_frameinfo2 info{};
    long delay = -1;
    mpg123_getstate(handle, MPG123_ENC_DELAY, &delay, nullptr);
    if (delay < 0 && mpg123_info2(handle, &info) == MPG123_OK && info.rate > 0) {
        return (Mp3EncoderDelay + Mp3DecoderDelay) * 1000.0 / static_cast<double>(info.rate);
    }
    return 0.0;
}

// Opened without waiting, so that a named pipe under the name cannot hang the caller, and taken
// only when it is a regular file; the descriptor then blocks as usual.
stage::Result<int, SongError> OpenRegularFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat info {};
    if (fd < 0) {
        return stage::Fail(SongError{SongFailure::FileMissing, "the MP3 file is missing"});
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return stage::Fail(SongError{SongFailure::FileMissing, "the MP3 file is no regular file"});
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// Frames decoded at once for the time-stretch stage.
constexpr std::size_t DecodeFrames = 1152;

class Mp3Song final : public Song {
  public:
    Mp3Song(int fd, int sampleRate) : fd_(fd), sampleRate_(sampleRate) {}
    ~Mp3Song() override {
        if (handle_ != nullptr) {
            mpg123_close(handle_);
            mpg123_delete(handle_);
        }
        ::close(fd_);
    }

    std::optional<SongError> Load() {
        const SongError notMp3{SongFailure::NotDecodable,
                               "the file is no MP3 the decoder can play"};
        handle_ = mpg123_new(nullptr, nullptr);
        if (handle_ == nullptr) {
            return notMp3;
        }
        mpg123_param(handle_, MPG123_FLAGS,
                     MPG123_GAPLESS | MPG123_FORCE_STEREO | MPG123_QUIET | MPG123_AUTO_RESAMPLE,
                     0.0);
        mpg123_format_none(handle_);
        if (mpg123_format(handle_, sampleRate_, MPG123_STEREO, MPG123_ENC_FLOAT_32) != MPG123_OK ||
            mpg123_open_fd(handle_, fd_) != MPG123_OK) {
            return notMp3;
        }
        // The index of every frame: a seek then lands on its sample even in a file of varying
        // bit rate without a seek table, and a file with no frame at all is found out here.
        if (mpg123_scan(handle_) != MPG123_OK) {
            return notMp3;
        }
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        if (mpg123_getformat(handle_, &rate, &channels, &encoding) != MPG123_OK ||
            rate != sampleRate_ || channels != OutputChannels || encoding != MPG123_ENC_FLOAT_32) {
            return notMp3;
        }
        length_ = mpg123_length(handle_);
        if (length_ <= 0) {
            return notMp3;
        }
        leadMs_ = LeadMs(handle_);
        return std::nullopt;
    }

    stage::Result<double, SongError> Cue(std::uint32_t ms, int percent) override {
        ended_ = false;
        // From the start the stream plays whole, its lead included; from a later time the
        // stream's sample of that time comes first.
        const double at = ms == 0 ? 0.0 : (ms + leadMs_) * sampleRate_ / 1000.0;
        const auto sample = static_cast<off_t>(std::llround(at));
        if (sample >= length_) {
            return stage::Fail(
                SongError{SongFailure::BeyondEnd, "the time lies beyond the MP3 song"});
        }
        if (mpg123_seek(handle_, sample, SEEK_SET) != sample) {
            return stage::Fail(
                SongError{SongFailure::CannotSeek, "the MP3 file cannot be played from that time"});
        }
        stretch_.reset();
        finished_ = false;
        if (percent != 100) {
            stretch_ = std::make_unique<RateStretch>(OutputChannels, sampleRate_, percent);
        }
        const double lead = ms == 0 ? leadMs_ : 0.0;
        return lead * 100.0 / percent;
    }

    std::size_t Render(std::span<float> out) override {
        if (stretch_ != nullptr) {
            return RenderStretched(out);
        }
        return Decode(out);
    }

  private:
    // Decoded frames into `out`, fewer at the stream's end or where a damaged part ends it.
    std::size_t Decode(std::span<float> out) {
        std::size_t filled = 0;
        const std::size_t bytes = out.size() * sizeof(float);
        auto* const base = reinterpret_cast<unsigned char*>(out.data());
        while (!ended_ && filled < bytes) {
            std::size_t done = 0;
            const int status = mpg123_read(handle_, base + filled, bytes - filled, &done);
            filled += done;
            if (status == MPG123_NEW_FORMAT && done == 0) {
                continue;
            }
            if (status != MPG123_OK && status != MPG123_NEW_FORMAT) {
                ended_ = true;  // the end, or a part the decoder cannot get past
            } else if (done == 0) {
                ended_ = true;
            }
        }
        return filled / sizeof(float) / OutputChannels;
    }

    // At a rate: decoded frames pushed through the time stretch until it gives enough.
    std::size_t RenderStretched(std::span<float> out) {
        std::size_t frames = 0;
        const std::size_t wanted = out.size() / OutputChannels;
        while (frames < wanted) {
            frames += stretch_->Pull(out.subspan(frames * OutputChannels));
            if (frames >= wanted || finished_) {
                if (finished_ && frames < wanted) {
                    break;
                }
                continue;
            }
            const std::size_t decoded = Decode(decoded_);
            stretch_->Push(std::span<const float>(decoded_).first(decoded * OutputChannels));
            if (ended_) {
                stretch_->Finish();
                finished_ = true;
                frames += stretch_->Pull(out.subspan(frames * OutputChannels));
                break;
            }
        }
        return frames;
    }
    std::unique_ptr<RateStretch> stretch_;
    std::vector<float> decoded_ = std::vector<float>(DecodeFrames * OutputChannels);
    bool finished_ = false;

    int fd_ = -1;
    int sampleRate_ = 44100;
    mpg123_handle* handle_ = nullptr;
    off_t length_ = 0;
    double leadMs_ = 0.0;
    bool ended_ = false;
};

}  // namespace

stage::Result<std::unique_ptr<Song>, SongError> OpenMp3Song(const std::string& path,
                                                            int sampleRate) {
    const auto fd = OpenRegularFile(path);
    if (!fd) {
        return stage::Fail(fd.error());
    }
    auto song = std::make_unique<Mp3Song>(*fd, sampleRate);
    if (auto error = song->Load()) {
        return stage::Fail(*error);
    }
    return std::unique_ptr<Song>(std::move(song));
}

stage::Result<std::vector<PeakPair>, SongError> ReadMp3Outline(const std::string& path,
                                                               std::size_t maxMs) {
    const SongError notMp3{SongFailure::NotDecodable, "the file is no MP3 the decoder can read"};
    const auto fd = OpenRegularFile(path);
    if (!fd) {
        return stage::Fail(fd.error());
    }
    mpg123_handle* handle = mpg123_new(nullptr, nullptr);
    const auto close = [&] {
        if (handle != nullptr) {
            mpg123_close(handle);
            mpg123_delete(handle);
        }
        ::close(*fd);
    };
    if (handle == nullptr) {
        close();
        return stage::Fail(notMp3);
    }
    // One channel at a quarter of the rate: the outline needs the loudness, not the sound, and
    // the decoder's synthesis of the rest is most of its work.
    mpg123_param(handle, MPG123_FLAGS, MPG123_GAPLESS | MPG123_FORCE_MONO | MPG123_QUIET, 0.0);
    mpg123_param(handle, MPG123_DOWN_SAMPLE, 2, 0.0);
    mpg123_format_none(handle);
    const long* rates = nullptr;
    std::size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (std::size_t i = 0; i < rateCount; ++i) {
        mpg123_format(handle, rates[i], MPG123_MONO, MPG123_ENC_FLOAT_32);
    }
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    std::vector<PeakPair> outline;
    if (mpg123_open_fd(handle, *fd) != MPG123_OK) {
        close();
        return stage::Fail(notMp3);
    }
    std::vector<float> block(4096);
    double skip = -1.0;  // samples of the lead still to leave out, once the format is known
    std::size_t sample = 0;
    for (;;) {
        std::size_t done = 0;
        const int status = mpg123_read(handle, reinterpret_cast<unsigned char*>(block.data()),
                                       block.size() * sizeof(float), &done);
        if (status == MPG123_NEW_FORMAT || skip < 0.0) {
            if (mpg123_getformat(handle, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 ||
                channels != 1 || encoding != MPG123_ENC_FLOAT_32) {
                if (status == MPG123_OK || status == MPG123_NEW_FORMAT) {
                    continue;
                }
                break;
            }
            skip = LeadMs(handle) * static_cast<double>(rate) / 1000.0;
        }
        for (std::size_t i = 0; i < done / sizeof(float); ++i) {
            if (skip >= 1.0) {
                skip -= 1.0;
                continue;
            }
            const std::size_t ms = sample++ * 1000 / static_cast<std::size_t>(rate);
            if (ms >= maxMs) {
                break;
            }
            if (ms >= outline.size()) {
                outline.push_back(PeakPair{block[i], block[i]});
            }
            PeakPair& peak = outline[ms];
            peak.low = std::min(peak.low, block[i]);
            peak.high = std::max(peak.high, block[i]);
        }
        if ((status != MPG123_OK && status != MPG123_NEW_FORMAT) || outline.size() >= maxMs) {
            break;
        }
    }
    close();
    if (outline.empty()) {
        return stage::Fail(notMp3);
    }
    return outline;
}

}  // namespace sound
