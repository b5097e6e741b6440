#include <BeatDetection/IntervalBeatsFilter.h>

#include <gtest/gtest.h>

#include <memory>

using Vorlix::Proc::BeatDetection::IBeatsFilter;
using Vorlix::Proc::BeatDetection::IntervalBeatsFilter;
using BeatMap = std::map<long long, double>;

namespace {

constexpr long long ms = 1000;

} // namespace

TEST(IntervalBeatsFilterTest, Table)
{
    struct Case
    {
        const char* name;
        long long interval;
        BeatMap in;
        BeatMap expected;
    };
    const Case cases[] = {
        {"empty", 200 * ms, {}, {}},
        {"single beat", 200 * ms, {{100 * ms, 0.4}}, {{100 * ms, 0.4}}},
        {"strongest of each window", 200 * ms, {{0, 0.5}, {100 * ms, 0.9}, {150 * ms, 0.7}, {400 * ms, 0.2}},
            {{100 * ms, 0.9}, {400 * ms, 0.2}}},
        // Pass 1 keeps 0 and 500 ms; the gap of 2.5 intervals then gets one beat in its middle.
        {"empty window keeps the next beat beyond it", 200 * ms, {{0, 0.3}, {500 * ms, 0.1}},
            {{0, 0.3}, {250 * ms, 1.0}, {500 * ms, 0.1}}},
        {"equal strengths keep the earlier", 200 * ms, {{0, 0.5}, {50 * ms, 0.5}}, {{0, 0.5}}},
        {"window is half open", 200 * ms, {{0, 0.2}, {200 * ms, 0.9}, {399 * ms, 0.95}}, {{0, 0.2}, {399 * ms, 0.95}}},
        // Lead-in 0..1200 ms holds three intervals of 400 ms: 300, 600 and 900 ms are filled in.
        {"five intervals between kept beats", 200 * ms, {{1200 * ms, 0.8}, {2200 * ms, 0.6}},
            {{300 * ms, 1.0}, {600 * ms, 1.0}, {900 * ms, 1.0}, {1200 * ms, 0.8}, {1533333, 1.0}, {1866666, 1.0},
                {2200 * ms, 0.6}}},
        {"exactly two intervals get one beat in the middle", 200 * ms, {{100 * ms, 0.8}, {500 * ms, 0.6}},
            {{100 * ms, 0.8}, {300 * ms, 1.0}, {500 * ms, 0.6}}},
        {"just under two intervals get none", 200 * ms, {{100 * ms, 0.8}, {499 * ms, 0.6}},
            {{100 * ms, 0.8}, {499 * ms, 0.6}}},
        {"lead-in of exactly two intervals", 200 * ms, {{400 * ms, 0.7}}, {{200 * ms, 1.0}, {400 * ms, 0.7}}},
        {"zero interval keeps every beat", 0, {{0, 0.1}, {10, 0.2}, {20, 0.3}}, {{0, 0.1}, {10, 0.2}, {20, 0.3}}},
        {"negative interval keeps every beat", -5, {{0, 0.1}, {10, 0.2}}, {{0, 0.1}, {10, 0.2}}},
    };
    for (const Case& c : cases) {
        IntervalBeatsFilter filter(c.interval);
        EXPECT_EQ(filter.Filtrate(c.in), c.expected) << c.name;
    }
}

TEST(IntervalBeatsFilterTest, KeptBeatsAreOneToTwoIntervalsApart)
{
    // Irregular detections with a long silence in the middle.
    BeatMap in;
    long long t = 250 * ms;
    for (int i = 0; i < 200; ++i) {
        in[t] = 0.1 + (i * 37 % 11) / 10.0;
        t += (i % 3 + 1) * 70 * ms;
        if (i == 100)
            t += 5000 * ms;
    }
    const long long interval = 300 * ms;
    IntervalBeatsFilter filter(interval);
    const BeatMap out = filter.Filtrate(in);
    ASSERT_GT(out.size(), 2u);
    EXPECT_LT(out.begin()->first, 2 * interval);
    long long previous = out.begin()->first;
    for (const auto& [time, strength] : out) {
        EXPECT_TRUE(strength == 1.0 || in.count(time)) << time;
        if (time == out.begin()->first)
            continue;
        EXPECT_GE(time - previous, interval) << time;
        EXPECT_LT(time - previous, 2 * interval) << time;
        previous = time;
    }
}

TEST(IntervalBeatsFilterTest, StatelessAndIntervalChangesOnlyLaterResults)
{
    const BeatMap in = {{0, 0.5}, {100 * ms, 0.9}, {150 * ms, 0.7}, {400 * ms, 0.2}, {450 * ms, 0.8}};
    std::unique_ptr<IBeatsFilter> owner = std::make_unique<IntervalBeatsFilter>(200 * ms);
    auto* filter = static_cast<IntervalBeatsFilter*>(owner.get());
    const BeatMap first = owner->Filtrate(in);
    EXPECT_EQ(owner->Filtrate(in), first);
    EXPECT_EQ(first, (BeatMap {{100 * ms, 0.9}, {450 * ms, 0.8}}));

    filter->setInterval(50 * ms);
    const BeatMap narrow = owner->Filtrate(in);
    EXPECT_EQ(narrow,
        (BeatMap {{0, 0.5}, {50 * ms, 1.0}, {100 * ms, 0.9}, {150 * ms, 0.7}, {233333, 1.0}, {316666, 1.0},
            {400 * ms, 0.2}, {450 * ms, 0.8}}));
    EXPECT_EQ(first, (BeatMap {{100 * ms, 0.9}, {450 * ms, 0.8}}));
    EXPECT_EQ(in.size(), 5u);
}
