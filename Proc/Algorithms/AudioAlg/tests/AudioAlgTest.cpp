#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include <AudioAlg/AudioAlg.h>
#include <corebase/Exception.h>

using namespace Vorlix;
using namespace Vorlix::Proc;

namespace {

// One mono plane of samples of type T with its description.
template <class T> struct Plane
{
    Plane(int format, std::vector<T> values)
        : info(format, 44100, Conf::ChannelLayoutMono)
        , samples(std::move(values))
    { }
    AudioRef ref()
    {
        return AudioRef {static_cast<int>(samples.size()), info, reinterpret_cast<std::uint8_t*>(samples.data()),
            samples.size() * sizeof(T)};
    }
    Conf::SampleInfo info;
    std::vector<T> samples;
};

template <class T> std::vector<T> mixed(int format, std::vector<std::vector<T>> inputs, std::vector<double> weights)
{
    std::vector<Plane<T>> planes;
    for (auto& values : inputs)
        planes.emplace_back(format, values);
    Plane<T> out(format, std::vector<T>(planes.front().samples.size()));
    std::vector<Audio2Mix> mix;
    for (std::size_t i = 0; i < planes.size(); ++i)
        mix.push_back(Audio2Mix {planes[i].ref(), weights[i]});
    MixAudio(out.ref(), mix);
    return out.samples;
}

} // namespace

TEST(AudioAlgTest, MixesWithFixedPointWeights)
{
    EXPECT_EQ(
        mixed<std::uint8_t>(5, {{128, 255, 0}, {128, 128, 0}}, {1.0, 1.0}), (std::vector<std::uint8_t> {128, 255, 0}));
    EXPECT_EQ(mixed<std::int16_t>(6, {{30000}, {30000}}, {1.0, 1.0}), std::vector<std::int16_t> {32767});
    EXPECT_EQ(mixed<std::int16_t>(6, {{1001}}, {0.5}), std::vector<std::int16_t> {501});
    EXPECT_EQ(mixed<std::int32_t>(7, {{2000000000}, {2000000000}}, {1.0, 1.0}), std::vector<std::int32_t> {2147483647});
    EXPECT_EQ(mixed<float>(8, {{0.75f, -0.75f}, {0.75f, -0.75f}}, {1.0, 1.0}), (std::vector<float> {1.0f, -1.0f}));
    EXPECT_EQ(mixed<double>(9, {{0.25}, {0.5}}, {1.0, 0.5}), std::vector<double> {0.5});
}

TEST(AudioAlgTest, MixWithoutInputsWritesNothing)
{
    Plane<std::int16_t> out(6, {7, 7});
    MixAudio(out.ref(), {});
    EXPECT_EQ(out.samples, (std::vector<std::int16_t> {7, 7}));
}

TEST(AudioAlgTest, VolumizeAndClipFollowTheirDefinitions)
{
    Plane<std::uint8_t> bytes(5, {192, 160, 100});
    VolumizeAudio(bytes.ref(), bytes.ref(), 2.0);
    EXPECT_EQ(bytes.samples, (std::vector<std::uint8_t> {255, 192, 72}));

    Plane<std::int16_t> words(6, {1000, -32768, 5});
    Plane<std::int16_t> unchanged(6, std::vector<std::int16_t>(3));
    VolumizeAudio(unchanged.ref(), words.ref(), 1.0);
    EXPECT_EQ(unchanged.samples, words.samples);
    VolumizeAudio(words.ref(), words.ref(), 0.0);
    EXPECT_EQ(words.samples, (std::vector<std::int16_t> {0, 0, 0}));

    Plane<double> doubles(9, {1.5, -2.0, 0.25});
    ClipAudio(doubles.ref(), doubles.ref());
    EXPECT_EQ(doubles.samples, (std::vector<double> {1.0, -1.0, 0.25}));

    Plane<std::int16_t> source(6, {30000, -30000});
    Plane<std::int16_t> copy(6, {0, 0});
    ClipAudio(copy.ref(), source.ref());
    EXPECT_EQ(copy.samples, source.samples);
}

TEST(AudioAlgTest, EstimatesSignedPeakAndRms)
{
    Plane<std::int16_t> plane(6, {16383, -32767});
    const AudioLevelInfo level = EstimateLevel(plane.ref());
    EXPECT_NEAR(level.peak, 0.5, 1e-4);
    EXPECT_NEAR(level.rms, std::sqrt((0.25 + 1.0) / 2.0), 1e-4);

    Plane<float> negative(8, {-0.5f, -0.25f});
    EXPECT_EQ(EstimateLevel(negative.ref()).peak, 0.0);

    Plane<std::int16_t> empty(6, {});
    const AudioLevelInfo none = EstimateLevel(empty.ref());
    EXPECT_EQ(none.peak, 0.0);
    EXPECT_EQ(none.rms, 0.0);

    // Two planes of a stereo buffer count together.
    Conf::SampleInfo stereo(8, 48000, Conf::ChannelLayoutStereo);
    std::vector<float> both {1.0f, 1.0f, 0.0f, 0.0f};
    const AudioLevelInfo two = EstimateLevel(AudioRef {2, stereo, reinterpret_cast<std::uint8_t*>(both.data()), 8});
    EXPECT_NEAR(two.rms, std::sqrt(0.5), 1e-6);
}

TEST(AudioAlgTest, RejectsUnsupportedFormatsBeforeWriting)
{
    struct Case
    {
        const char* text;
        void (*call)(const AudioRef&);
    };
    const Case cases[] = {
        {"MixAudio doesn't support this sample format",
            [](const AudioRef& a) {
                MixAudio(a, {Audio2Mix {a, 1.0}});
            }},
        {"VolumizeAudio doesn't support this sample format", [](const AudioRef& a) { VolumizeAudio(a, a, 2.0); }},
        {"ClipAudio doesn't support this sample format", [](const AudioRef& a) { ClipAudio(a, a); }},
        {"EstimateLevel doesn't support this sample format", [](const AudioRef& a) { EstimateLevel(a); }},
    };
    for (const Case& c : cases) {
        Plane<float> packedFloat(3, {2.0f, -2.0f});
        try {
            c.call(packedFloat.ref());
            ADD_FAILURE() << c.text;
        } catch (const Exception& error) {
            EXPECT_EQ(error.description(), c.text);
        }
        EXPECT_EQ(packedFloat.samples, (std::vector<float> {2.0f, -2.0f}));
    }
}

TEST(AudioAlgTest, ShortInputIsRefused)
{
    Plane<std::int16_t> input(6, {1});
    Plane<std::int16_t> output(6, {0, 0, 0});
    EXPECT_THROW(VolumizeAudio(output.ref(), input.ref(), 1.0), InvalidArgumentException);
}
