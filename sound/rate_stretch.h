// The music's rate with its pitch kept: a streaming time stretch of interleaved float PCM, for
// the sound engine's practice rates (50 to 150 %). Nothing here knows the game or the output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace sound {

// Plays interleaved float PCM `percent`/100 times as fast, pitch kept, streaming: frames
// pushed come out about 100/percent as many, the first output frame belongs to input frame 0
// (the stretcher's own latency is removed), so song time t of the input is heard at output
// time t*100/percent exactly (± a fraction of a ms). percent 100 passes samples unchanged.
//
// A sustained sound keeps that alignment exactly; a sharp onset (a click, a drum hit) is placed
// by the stretch's short overlapping pieces, within a few ms of it (README, sound section).
// channels is taken within 1..8, sampleRate within 8000..192000 and percent within 50..150.
// A push that ends part-way through a frame keeps that part for the next push; a pull writes
// whole frames only. After Finish the output holds exactly round(frames pushed × 100/percent)
// frames. Push after Finish is ignored.
class RateStretch {
  public:
    RateStretch(int channels, int sampleRate, int percent);
    ~RateStretch();
    RateStretch(const RateStretch&) = delete;
    RateStretch& operator=(const RateStretch&) = delete;

    void Push(std::span<const float> interleaved);   // any number of frames
    void Finish();                                   // the input has ended
    std::size_t Pull(std::span<float> interleaved);  // frames written (may be 0)

  private:
    struct Stretcher;  // the time-stretch library's state; none at 100 %
    int channels_ = 2;
    int percent_ = 100;
    std::unique_ptr<Stretcher> stretcher_;
    std::vector<float> pending_;  // a frame's first samples, waiting for the rest of it
    std::vector<float> passed_;   // at 100 %: what was pushed and not yet pulled
    std::size_t passedRead_ = 0;  // samples of passed_ already pulled
    std::uint64_t framesIn_ = 0;
    std::uint64_t framesOut_ = 0;
    bool finished_ = false;
};

}  // namespace sound
