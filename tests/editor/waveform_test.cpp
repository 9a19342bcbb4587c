// The waveform's peaks of any stretch of the song, read from its levels, are those of every
// millisecond of the stretch, whatever its length and ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "editor/waveform.h"

using namespace qxe;

namespace {

TEST(Waveform, PeakOfAStretchIsThatOfItsMilliseconds) {
    // An odd length, so that every level has an entry without a partner at its end.
    std::vector<sound::PeakPair> perMs(1237);
    std::uint32_t state = 7;
    for (sound::PeakPair& peak : perMs) {
        state = state * 1103515245u + 12345u;
        const float value = static_cast<float>((state >> 16) & 0x7FFF) / 32768.0F;
        peak = {-value * 0.9F, value};
    }
    const Waveform waveform(perMs);
    EXPECT_EQ(waveform.LengthMs(), 1237.0);
    int checked = 0;
    for (int from = 0; from < 1237; from += 13) {
        for (int length = 1; from + length <= 1300; length = length * 2 + 1) {
            const auto peak = waveform.Peak(from, from + length);
            ASSERT_TRUE(peak);
            sound::PeakPair expected = perMs[from];
            for (int ms = from; ms < std::min(from + length, 1237); ++ms) {
                expected.low = std::min(expected.low, perMs[ms].low);
                expected.high = std::max(expected.high, perMs[ms].high);
            }
            ASSERT_EQ(peak->low, expected.low) << from << " " << length;
            ASSERT_EQ(peak->high, expected.high) << from << " " << length;
            ++checked;
        }
    }
    EXPECT_GT(checked, 500);
    // Fractions of a millisecond count the millisecond they touch.
    EXPECT_EQ(waveform.Peak(10.5, 10.7)->high, perMs[10].high);
    // Outside the song: nothing; partly outside: the part inside.
    EXPECT_FALSE(waveform.Peak(1237.0, 1300.0));
    EXPECT_FALSE(waveform.Peak(-50.0, 0.0));
    EXPECT_FALSE(waveform.Peak(100.0, 100.0));
    EXPECT_EQ(waveform.Peak(-50.0, 1.0)->high, perMs[0].high);
}

TEST(Waveform, EmptyAndSingleOutlines) {
    const Waveform empty({});
    EXPECT_FALSE(empty.Peak(0.0, 10.0));
    const Waveform single({{-0.5F, 0.25F}});
    EXPECT_EQ(single.Peak(0.0, 100.0)->low, -0.5F);
}

}  // namespace
