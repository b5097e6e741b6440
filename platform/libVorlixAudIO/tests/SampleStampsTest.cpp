#include <cmath>
#include <cstdlib>
#include <random>

#include <gtest/gtest.h>

#include <libVorlixAudIO/SampleStamps.h>

using Vorlix::AudIO::SampleStamps;

namespace {

struct DriftRun
{
    long long worstOffset = 0; // against the true recording time
    int gaps = 0;              // stamps that do not follow the previous block
    int reanchors = 0;
};

// A reader whose sound card runs `speed` times the chronometer: 10 ms blocks of 441 samples at
// 44.1 kHz over `seconds`, each dated by the chronometer with up to 3 ms of jitter.
DriftRun simulate(double speed, int seconds)
{
    SampleStamps stamps(44100);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> jitter(-3000, 3000);
    DriftRun run;
    long long previousEnd = -1;
    const long long blocks = seconds * 100LL;
    for (long long block = 0; block < blocks; ++block) {
        const long long truth = 500000 + static_cast<long long>(std::llround(block * 10000.0 / speed));
        const long long stamp = stamps.Stamp(truth + jitter(random), 441);
        run.worstOffset = std::max(run.worstOffset, std::llabs(stamp - truth));
        if (previousEnd >= 0 && std::llabs(stamp - previousEnd) > 1)
            ++run.gaps;
        previousEnd = stamp + 10000;
    }
    run.reanchors = stamps.Reanchors();
    return run;
}

} // namespace

TEST(SampleStamps, FollowTheCountAndReanchorWhenTheCardsClockDrifts)
{
    const DriftRun steady = simulate(1.0, 120);
    EXPECT_EQ(steady.reanchors, 0) << "jitter alone never moves the stamps";
    EXPECT_EQ(steady.gaps, 0);
    EXPECT_LE(steady.worstOffset, 3000);

    // 0.1 % fast: 1 ms a second of drift, so about one re-anchoring every 20 s.
    const DriftRun fast = simulate(1.001, 120);
    EXPECT_GE(fast.reanchors, 4);
    EXPECT_LE(fast.reanchors, 8);
    EXPECT_EQ(fast.gaps, fast.reanchors) << "contiguous between re-anchorings";
    EXPECT_LE(fast.worstOffset, 20000 + 3000 + 1000);

    const DriftRun slow = simulate(0.999, 120);
    EXPECT_GE(slow.reanchors, 4);
    EXPECT_LE(slow.worstOffset, 20000 + 3000 + 1000);

    SampleStamps early(48000);
    EXPECT_EQ(early.Stamp(-500, 480), 0) << "never below 0";
    EXPECT_EQ(early.Stamp(10000, 480), 10000);
    EXPECT_EQ(early.Samples(), 960);
}
