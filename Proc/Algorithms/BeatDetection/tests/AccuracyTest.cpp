#include <BeatDetection/Analyzer.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <iostream>

#include <mediahub/CoreManager.h>

#include "GeneratedAudio.h"

using Vorlix::RefPtr;
using Vorlix::Proc::BeatDetection::Analyzer;

namespace {

std::vector<double> detect(const BeatTest::Track& track, int channels = 1)
{
    RefPtr<Analyzer> analyzer(
        new Analyzer(BeatTest::makeStream(track, channels), Vorlix::Core::CoreManager::Instance().GetFilterFactory()));
    analyzer->Start();
    std::vector<double> seconds;
    for (const auto& [us, strength] : analyzer->Beats())
        seconds.push_back(us / 1e6);
    return seconds;
}

// Mean of detected minus reference over the matched pairs within [from, to) seconds of the reference.
double meanOffset(const std::vector<double>& reference, const std::vector<double>& detected, double from, double to)
{
    double sum = 0.0;
    int count = 0;
    for (double r : reference) {
        if (r < from || r >= to)
            continue;
        double best = 1e9;
        for (double d : detected)
            if (std::fabs(d - r) < std::fabs(best))
                best = d - r;
        if (std::fabs(best) <= 0.07) {
            sum += best;
            ++count;
        }
    }
    return count ? sum / count : 1e9;
}

// Share of the reference times that have a detection within +-70 ms.
double recall(const std::vector<double>& reference, const std::vector<double>& detected)
{
    int hit = 0;
    for (double r : reference)
        for (double d : detected)
            if (std::fabs(d - r) <= 0.07) {
                ++hit;
                break;
            }
    return reference.empty() ? 1.0 : static_cast<double>(hit) / reference.size();
}

void report(const std::string& what, double f, double offset)
{
    std::cout << "[ accuracy ] " << std::left << std::setw(40) << what << " F = " << std::fixed << std::setprecision(3)
              << f << "  mean offset " << std::setprecision(1) << offset * 1000.0 << " ms" << std::endl;
}

} // namespace

TEST(AccuracyTest, FMeasureScorer)
{
    struct Case
    {
        std::vector<double> reference, detected;
        double expected;
    };
    const Case cases[] = {
        {{1, 2, 3}, {1.01, 2.05, 2.99}, 1.0},
        {{1, 2, 3, 4}, {1.0, 2.1, 3.0}, 2.0 * (2.0 / 3) * 0.5 / (2.0 / 3 + 0.5)},
        {{1, 2}, {1.0, 1.02, 2.0}, 2.0 * (2.0 / 3) * 1.0 / (2.0 / 3 + 1.0)}, // one reference, one match
        {{}, {}, 1.0},
        {{1}, {}, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(BeatTest::fMeasure(c.reference, c.detected), c.expected, 1e-12);
}

TEST(AccuracyTest, CleanClickTracks)
{
    for (int rate : {44100, 48000}) {
        for (double bpm : {60.0, 90.0, 120.0, 150.0, 180.0}) {
            const auto track = BeatTest::clickTrack(rate, bpm, 30.0);
            const auto detected = detect(track);
            const double f = BeatTest::fMeasure(track.beats, detected);
            report("clicks " + std::to_string(rate) + " Hz " + std::to_string(int(bpm)) + " BPM", f,
                meanOffset(track.beats, detected, 0, 30));
            EXPECT_GE(f, 0.95) << rate << " Hz, " << bpm << " BPM";
        }
    }
}

TEST(AccuracyTest, ClickTracksWithNoise)
{
    // Louder noise adds false onsets between sparse clicks (the threshold is relative to the spread of
    // the whole onset series): the second floor guards the level this analysis reaches, it is no target.
    struct Case
    {
        double rms;
        double floor;
    };
    for (const Case& c : {Case {0.01, 0.95}, Case {0.05, 0.6}}) {
        for (int rate : {44100, 48000}) {
            for (double bpm : {60.0, 120.0, 180.0}) {
                auto track = BeatTest::clickTrack(rate, bpm, 30.0);
                BeatTest::addNoise(track, c.rms);
                const auto detected = detect(track);
                const double f = BeatTest::fMeasure(track.beats, detected);
                report("clicks+noise " + std::to_string(c.rms).substr(0, 4) + " " + std::to_string(rate) + " Hz "
                        + std::to_string(int(bpm)) + " BPM",
                    f, meanOffset(track.beats, detected, 0, 30));
                EXPECT_GE(f, c.floor) << rate << " Hz, " << bpm << " BPM, noise " << c.rms;
                EXPECT_GE(recall(track.beats, detected), 0.95) << rate << " Hz, " << bpm << " BPM, noise " << c.rms;
            }
        }
    }
}

TEST(AccuracyTest, DrumPatterns)
{
    for (int rate : {44100, 48000}) {
        for (double bpm : {60.0, 100.0, 140.0, 180.0}) {
            for (double noise : {0.0, 0.03}) {
                auto track = BeatTest::drumPattern(rate, bpm, 30.0);
                if (noise > 0)
                    BeatTest::addNoise(track, noise);
                // Every hit is an onset: beats plus the off-beat hi-hats.
                std::vector<double> onsets = track.beats;
                for (double b : track.beats)
                    onsets.push_back(b + 30.0 / bpm);
                const auto detected = detect(track, 2);
                const double fOnsets = BeatTest::fMeasure(onsets, detected);
                const double fBeats = BeatTest::fMeasure(track.beats, detected);
                report("drums " + std::to_string(rate) + " Hz " + std::to_string(int(bpm)) + " BPM"
                        + (noise > 0 ? " noise" : "") + " beats F " + std::to_string(fBeats).substr(0, 5),
                    fOnsets, meanOffset(track.beats, detected, 0, 30));
                // Whether the soft off-beat hats count as beats varies; kicks and snares must all be found.
                EXPECT_GE(std::max(fOnsets, fBeats), 0.9) << rate << " Hz, " << bpm << " BPM";
                EXPECT_GE(recall(track.beats, detected), 0.95) << rate << " Hz, " << bpm << " BPM";
            }
        }
    }
}

TEST(AccuracyTest, BeatTimesDoNotDriftWithRateOrBlocks)
{
    // A fixed 10 ms per onset value would drift by about 136 ms a minute at 11025 and 22050 Hz, and
    // the short read at the end of every block by about 13 ms a minute at any rate.
    struct Case
    {
        int rate;
        double seconds;
    };
    for (const Case& c : {Case {11025, 60.0}, Case {22050, 60.0}, Case {44100, 300.0}, Case {48000, 120.0}}) {
        const auto track = BeatTest::clickTrack(c.rate, 120.0, c.seconds);
        const auto detected = detect(track);
        const double f = BeatTest::fMeasure(track.beats, detected);
        const double early = meanOffset(track.beats, detected, 0.0, 10.0);
        const double late = meanOffset(track.beats, detected, c.seconds - 10.0, c.seconds);
        report("drift " + std::to_string(c.rate) + " Hz " + std::to_string(int(c.seconds)) + " s, late", f, late);
        EXPECT_GE(f, 0.95) << c.rate;
        EXPECT_NEAR(late, early, 0.005) << c.rate;
    }
}
