#include <BeatDetection/SpectralFlux.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

using Vorlix::Proc::BeatDetection::SpectralFlux;

namespace {

std::vector<unsigned char> toBytes(const std::vector<double>& samples)
{
    std::vector<unsigned char> bytes;
    for (double s : samples) {
        const auto v = static_cast<int16_t>(std::lround(std::max(-1.0, std::min(1.0, s)) * 32767.0));
        bytes.push_back(static_cast<unsigned char>(v & 0xFF));
        bytes.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
    }
    return bytes;
}

void feed(SpectralFlux& flux, const std::vector<unsigned char>& bytes)
{
    const std::size_t read = 2 * flux.hop();
    for (std::size_t at = 0; at < bytes.size(); at += read)
        flux.consume(bytes.data() + at, std::min(read, bytes.size() - at));
}

} // namespace

TEST(SpectralFluxTest, HopAndWindowByRate)
{
    struct Case
    {
        int rate, hop, window;
    };
    const Case cases[] = {{8000, 80, 512}, {11025, 110, 512}, {16000, 160, 1024}, {22050, 221, 1024},
        {32000, 320, 2048}, {44100, 441, 2048}, {48000, 480, 2048}, {96000, 960, 4096}, {50, 1, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(SpectralFlux::hopSize(c.rate, 0.01), c.hop) << c.rate;
        EXPECT_EQ(SpectralFlux::windowSize(c.rate, 0.04644), c.window) << c.rate;
        SpectralFlux flux(c.rate, 0.01, 0.04644);
        EXPECT_EQ(flux.hop(), c.hop);
        EXPECT_EQ(flux.window(), c.window);
    }
}

TEST(SpectralFluxTest, UnusableRatesThrowStandardExceptions)
{
    for (int rate : {0, -44100, 1, 49})
        EXPECT_THROW(SpectralFlux(rate, 0.01, 0.04644), std::exception) << rate;
}

TEST(SpectralFluxTest, HopStartTimes)
{
    struct Case
    {
        int rate;
        long long samples;
        long long expectedUs;
    };
    const Case cases[] = {
        {44100, 123 * 441, 1230000},
        {44100, 205 * 441, 2049999}, // truncation of 205 * 0.01 * 1e6, as with a fixed 10 ms step
        {48000, 6000 * 480, 60000000},
        {44100, 44100 * 60 + 132, 60002993}, // after a short read of 132 samples: 60 s + 132 / 44100 s
        {22050, 221 * 6000, 60136054}, // 6000 hops of 221 samples, not 60 s
        {11025, 110 * 6000, 59863945},
    };
    for (const Case& c : cases) {
        SpectralFlux flux(c.rate, 0.01, 0.04644);
        EXPECT_EQ(flux.timeOfHopStart(c.samples), c.expectedUs) << c.rate << " " << c.samples;
    }
}

TEST(SpectralFluxTest, SilenceAndEmptyReads)
{
    SpectralFlux flux(44100, 0.01, 0.04644);
    const std::vector<unsigned char> silence(2 * 441 * 10, 0);
    feed(flux, silence);
    flux.consume(nullptr, 0);
    ASSERT_EQ(flux.onsets().size(), 11u);
    for (double v : flux.onsets())
        EXPECT_EQ(v, 0.0);
    EXPECT_EQ(flux.hopStarts().back(), 4410);
    EXPECT_TRUE(flux.pickBeats(0.35, 0.84, 6).empty());
}

TEST(SpectralFluxTest, EmptyReadAfterSoundGivesZeroFlux)
{
    SpectralFlux flux(44100, 0.01, 0.04644);
    std::vector<double> tone(441 * 8);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.5 * std::sin(2 * M_PI * 1000.0 * i / 44100.0);
    feed(flux, toBytes(tone));
    flux.consume(nullptr, 0);
    EXPECT_GT(flux.onsets()[0], 0.0);
    EXPECT_EQ(flux.onsets().back(), 0.0);
    EXPECT_EQ(flux.hopStarts()[8], flux.hopStarts()[7] + 441);
}

TEST(SpectralFluxTest, ClickOnsetsBecomeBeatsAtTheirHops)
{
    // Clicks every 500 ms from 1 s on; the flux peaks in the hop where the click enters the window.
    const int rate = 44100;
    std::vector<double> samples(rate * 6, 0.0);
    std::vector<long long> clicksUs;
    for (int c = 0; c < 10; ++c) {
        const int start = rate + c * rate / 2;
        clicksUs.push_back(1000000LL * start / rate);
        for (int i = 0; i < 220; ++i)
            samples[start + i] = 0.8 * std::sin(2 * M_PI * 1000.0 * i / rate);
    }
    SpectralFlux flux(rate, 0.01, 0.04644);
    feed(flux, toBytes(samples));
    const auto beats = flux.pickBeats(0.35, 0.84, 6);
    ASSERT_EQ(beats.size(), clicksUs.size());
    auto it = beats.begin();
    for (long long click : clicksUs) {
        // The window reaches 2048 samples back: detection comes up to about 46 ms early.
        EXPECT_NEAR(static_cast<double>(it->first), static_cast<double>(click), 50000.0);
        EXPECT_GT(it->second, 0.0);
        ++it;
    }
}

TEST(SpectralFluxTest, BlockReadsEndWithAShortOrEmptyRead)
{
    struct Case
    {
        std::size_t bytes;
        std::size_t reads;
        long long lastHopStart;
    };
    const Case cases[] = {
        {441 * 2 * 3, 4, 441 * 3}, // three full reads and an empty one
        {441 * 2 * 3 + 100, 4, 441 * 3}, {0, 1, 0}, {1, 1, 0}, // a lone odd byte is no sample
    };
    for (const Case& c : cases) {
        std::vector<double> tone(c.bytes / 2 + 1);
        for (size_t i = 0; i < tone.size(); ++i)
            tone[i] = 0.5 * std::sin(2 * M_PI * 700.0 * i / 44100.0);
        std::vector<unsigned char> bytes = toBytes(tone);
        bytes.resize(c.bytes);

        SpectralFlux flux(44100, 0.01, 0.04644);
        int calls = 0;
        EXPECT_EQ(flux.consumeBlock(bytes.data(), bytes.size(), [&] { ++calls; }), c.reads) << c.bytes;
        EXPECT_EQ(calls, static_cast<int>(c.reads));
        ASSERT_EQ(flux.onsets().size(), c.reads);
        EXPECT_EQ(flux.hopStarts().back(), c.lastHopStart);
        if (c.bytes % 882 == 0) {
            EXPECT_EQ(flux.onsets().back(), 0.0) << c.bytes;
        }
    }
}
