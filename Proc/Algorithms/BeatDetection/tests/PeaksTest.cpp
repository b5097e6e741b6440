#include <BeatDetection/Peaks.h>

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

using Vorlix::Proc::BeatDetection::Peaks;

TEST(PeaksTest, Normalise)
{
    struct Case
    {
        std::vector<double> in;
        std::vector<double> out;
    };
    const double s = std::sqrt(1.25); // population deviation of 1, 2, 3, 4
    const Case cases[] = {
        {{}, {}},
        {{0, 0, 0}, {0, 0, 0}},
        {{5, 5, 5, 5}, {0, 0, 0, 0}},
        {{1, 2, 3, 4}, {-1.5 / s, -0.5 / s, 0.5 / s, 1.5 / s}},
        {{-2, 2}, {-1, 1}},
        {{7}, {0}},
    };
    for (const Case& c : cases) {
        std::vector<double> data = c.in;
        Peaks::normalise(data);
        ASSERT_EQ(data.size(), c.out.size());
        for (size_t i = 0; i < data.size(); ++i)
            EXPECT_NEAR(data[i], c.out[i], 1e-12) << i;
    }
}

TEST(PeaksTest, NormaliseGivesZeroMeanUnitDeviation)
{
    std::vector<double> data;
    for (int i = 0; i < 1000; ++i)
        data.push_back(std::sin(i * 0.3) * 40.0 + 3.0 * (i % 7));
    Peaks::normalise(data);
    const double mean = std::accumulate(data.begin(), data.end(), 0.0) / data.size();
    double sq = 0.0;
    for (double x : data)
        sq += (x - mean) * (x - mean);
    EXPECT_NEAR(mean, 0.0, 1e-12);
    EXPECT_NEAR(std::sqrt(sq / data.size()), 1.0, 1e-12);
}

TEST(PeaksTest, FindPeaks)
{
    struct Case
    {
        const char* name;
        std::vector<double> data;
        int width;
        double threshold;
        double decay;
        bool relative;
        std::map<int, double> expected;
    };
    const std::vector<double> single = {0, 0, 0, 3, 0, 0, 0};
    const Case cases[] = {
        {"empty", {}, 6, 0.35, 0.84, true, {}},
        {"relative width 0 finds nothing", single, 0, 0.35, 0.84, true, {}},
        {"absolute width 0 takes every value above threshold and average", single, 0, 1.0, 0.84, false, {{3, 0.0}}},
        // mean over [0, 4) = 0.75, stored as height above it
        {"relative stores height above local mean", single, 1, 0.35, 0.84, true, {{3, 2.25}}},
        {"absolute stores zero", single, 1, 1.0, 0.84, false, {{3, 0.0}}},
        {"relative threshold not exceeded", single, 1, 2.25, 0.84, true, {}},
        {"absolute threshold is strict", single, 1, 3.0, 0.84, false, {}},
        {"plateau keeps the earlier index", {0, 0, 5, 5, 0, 0}, 1, 1.0, 0.0, false, {{2, 0.0}}},
        {"equal peaks further apart than width are both kept", {0, 5, 0, 0, 5, 0}, 1, 1.0, 0.0, false,
            {{1, 0.0}, {4, 0.0}}},
        {"larger neighbour within width wins", {0, 4, 0, 6, 0, 0, 0}, 2, 1.0, 0.0, false, {{3, 0.0}}},
        {"decayed average hides a close weaker peak", {10, 0, 0, 5, 0, 0}, 1, 1.0, 0.84, false, {{0, 0.0}}},
        {"a weaker peak after the average decays", {10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0}, 1, 1.0, 0.84, false,
            {{0, 0.0}, {11, 0.0}}},
        // mean over [max(0, 1-6), min(4, 1+2)) = (0 + 8 + 0) / 3
        {"edges clip the windows", {0, 8, 0, 0}, 2, 0.35, 0.84, true, {{1, 8.0 - 8.0 / 3.0}}},
        {"first value can be a peak", {9, 1, 1, 1}, 1, 1.0, 0.84, false, {{0, 0.0}}},
        {"last value can be a peak", {1, 1, 1, 9}, 1, 1.0, 0.0, false, {{3, 0.0}}},
    };
    for (const Case& c : cases) {
        const auto peaks = Peaks::findPeaks(c.data, c.width, c.threshold, c.decay, c.relative);
        ASSERT_EQ(peaks.size(), c.expected.size()) << c.name;
        for (const auto& [index, value] : c.expected) {
            ASSERT_EQ(peaks.count(index), 1u) << c.name << " index " << index;
            EXPECT_NEAR(peaks.at(index), value, 1e-12) << c.name << " index " << index;
        }
    }
}

TEST(PeaksTest, MeanSpansThreeWidthsBeforeAndStopsBeforeTheNextWidth)
{
    // width 1: the mean runs over [mid - 3, mid + 1), so the 6 right after the peak is left out.
    const std::vector<double> data = {2, 2, 2, 2, 2, 8, 6, 0};
    const auto peaks = Peaks::findPeaks(data, 1, 0.35, 0.0, true);
    ASSERT_EQ(peaks.size(), 1u);
    ASSERT_EQ(peaks.count(5), 1u);
    EXPECT_NEAR(peaks.at(5), 8.0 - (2 + 2 + 2 + 8) / 4.0, 1e-12);
}
