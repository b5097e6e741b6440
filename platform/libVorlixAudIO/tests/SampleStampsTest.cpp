#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include <libVorlixAudIO/SampleStamps.h>

using Vorlix::AudIO::SampleStamps;
using Vorlix::AudIO::SettlingStamps;

namespace {

struct DriftRun
{
    long long worstOffset = 0; // against the true recording time
    int gaps = 0;              // stamps that do not follow the previous block
    int reanchors = 0;
};

// A reader whose sound card runs `speed` times the chronometer: 10 ms blocks of 441 samples at
// 44.1 kHz over `seconds`, each dated by the chronometer with up to 3 ms of jitter, and every
// `wildEvery`th block (0: none) dated 60 ms off.
DriftRun simulate(double speed, int seconds, int wildEvery = 0)
{
    SampleStamps stamps(44100);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> jitter(-3000, 3000);
    DriftRun run;
    long long previousEnd = -1;
    const long long blocks = seconds * 100LL;
    for (long long block = 0; block < blocks; ++block) {
        const long long truth = 500000 + static_cast<long long>(std::llround(block * 10000.0 / speed));
        const bool wild = wildEvery > 0 && block % wildEvery == wildEvery - 1;
        const long long stamp = stamps.Stamp(truth + jitter(random) + (wild ? 60000 : 0), 441);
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

    const DriftRun wild = simulate(1.0, 60, 50);
    EXPECT_EQ(wild.reanchors, 0) << "a wild reading now and then never moves the stamps";
    EXPECT_LE(wild.worstOffset, 3000);

    const DriftRun slow = simulate(0.999, 120);
    EXPECT_GE(slow.reanchors, 4);
    EXPECT_LE(slow.worstOffset, 20000 + 3000 + 1000);

    // A server settling: its readings wander up to 300 ms off for a second, come back, and later its
    // latency grows by 18 ms for good. Only the lasting change moves the stamps, by itself.
    SampleStamps settling(48000, 6000, 500000);
    long long last = 0;
    for (int block = 0; block < 500; ++block) {
        const long long truth = block * 10000LL;
        const long long wander = block >= 50 && block < 150 ? (block - 50) * 3000LL : 0;
        const long long change = block >= 300 ? 18000 : 0;
        last = settling.Stamp(truth + wander + change, 480) - truth;
        if (block == 299) {
            EXPECT_EQ(last, 0) << "the wandering readings left the stamps alone";
        }
    }
    EXPECT_EQ(settling.Reanchors(), 1);
    EXPECT_NEAR(last, 18000, 1000);

    SampleStamps early(48000);
    EXPECT_EQ(early.Stamp(-500, 480), 0) << "never below 0";
    EXPECT_EQ(early.Stamp(10000, 480), 10000);
    EXPECT_EQ(early.Samples(), 960);
}

namespace {

struct Block
{
    long long recorded;
    bool known;
};

// Takes 20 ms blocks of 960 samples at 48 kHz and collects the stamps handed out, in order.
std::vector<long long> takeAll(SettlingStamps& stamps, const std::vector<Block>& blocks)
{
    std::vector<long long> out;
    for (const Block& block : blocks)
        for (const long long stamp : stamps.Take(block.recorded, 960, block.known))
            out.push_back(stamp);
    return out;
}

void expectContiguousFrom(const std::vector<long long>& stamps, long long first, const char* what)
{
    for (std::size_t i = 0; i < stamps.size(); ++i)
        EXPECT_EQ(stamps[i], first + static_cast<long long>(i) * 20000) << what << " block " << i;
}

} // namespace

// The true start is 100 ms; every block's first sample is recorded 20 ms after the one before.
TEST(SettlingStamps, AnchorOnWhatMostOfTheFirstBlocksSayAndStampTheHeldOnesBackFromIt)
{
    const auto truth = [](int block) { return 100000LL + block * 20000LL; };
    struct Case
    {
        const char* what;
        std::vector<Block> blocks;
        long long first;
    };
    std::vector<Case> cases;
    {
        // No latency yet for three blocks (dated a block late), then two wild readings.
        Case c {"unknown, then wild", {}, 100000};
        for (int b = 0; b < 12; ++b)
            c.blocks.push_back({truth(b) + (b < 3 ? 20000 : b == 3 ? -45000 : b == 5 ? 38000 : 1000 * (b % 3 - 1)),
                b >= 3});
        cases.push_back(c);
    }
    {
        // The server never tells the latency: the blocks' own dates settle after 400 ms.
        Case c {"never known", {}, 120000};
        for (int b = 0; b < 25; ++b)
            c.blocks.push_back({truth(b) + 20000, false});
        cases.push_back(c);
    }
    {
        // A start before the chronometer's is no stamp below 0.
        Case c {"early", {}, 0};
        for (int b = 0; b < 10; ++b)
            c.blocks.push_back({b * 20000LL - 15000, true});
        cases.push_back(c);
    }
    for (const Case& c : cases) {
        SettlingStamps stamps(48000);
        const std::vector<long long> out = takeAll(stamps, c.blocks);
        EXPECT_TRUE(stamps.Settled()) << c.what;
        EXPECT_EQ(out.size(), c.blocks.size()) << c.what;
        expectContiguousFrom(out, c.first, c.what);
        EXPECT_EQ(stamps.Reanchors(), 0) << c.what;
        EXPECT_EQ(stamps.Samples(), 960 * static_cast<long long>(c.blocks.size())) << c.what;
    }
}

TEST(SettlingStamps, HoldWhileSettlingAndHandEverythingOverWhenTheRecordingStops)
{
    SettlingStamps stamps(48000);
    EXPECT_TRUE(stamps.Take(50000, 960, true).empty());
    EXPECT_TRUE(stamps.Take(70500, 960, true).empty());
    EXPECT_EQ(stamps.Samples(), 1920) << "held sound counts in the duration";
    const std::vector<long long> flushed = stamps.Flush();
    ASSERT_EQ(flushed.size(), 2u);
    EXPECT_EQ(flushed[1] - flushed[0], 20000);
    EXPECT_NEAR(flushed[0], 50250, 250);
    EXPECT_TRUE(stamps.Flush().empty());
    EXPECT_EQ(stamps.Take(90000, 960, true), std::vector<long long> {flushed[0] + 40000});
}

TEST(ContiguousSamples, StampsThatJumpBecomeSilenceOrDroppedSound)
{
    using Vorlix::AudIO::ContiguousSamples;
    struct Step
    {
        long long stampUs;
        long long samples;
        long long silence;
        long long drop;
        long long stamp;
    };
    // 48 kHz: 20 ms is 960 samples.
    const std::vector<Step> steps {
        {100000, 960, 0, 0, 100000},     // the first block starts the line
        {120020, 960, 0, 0, 120000},     // a sample off is rounding
        {150000, 960, 480, 0, 140000},   // 10 ms late: silence first
        {140000, 960, 0, 960, 170000},   // 30 ms early: all of it goes
        {160000, 960, 0, 480, 170000},   // and half of the next one as well
        {180000, 960, 0, 0, 180000},     // in step again
    };
    ContiguousSamples timeline(48000);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        const ContiguousSamples::Placement placement = timeline.Place(step.stampUs, step.samples);
        EXPECT_EQ(placement.silence, step.silence) << "step " << i;
        EXPECT_EQ(placement.drop, step.drop) << "step " << i;
        EXPECT_EQ(placement.stamp, step.stamp) << "step " << i;
    }
}
