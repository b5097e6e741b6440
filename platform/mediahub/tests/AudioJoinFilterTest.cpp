#include <cmath>
#include <deque>
#include <vector>

#include <gtest/gtest.h>

#include <framealloc/DataAudioFF.h>
#include <mediahub/CoreManager.h>
#include <procbase/ImplNames.h>

#include "CompositionTestStreams.h"

using namespace CompositionTest;

namespace {

// A live input: prepared packets, then the end. Asking it for its length fails the test.
class LiveInput final : public TestStreamBase<IStreamAudio>
{
public:
    void Add(RefPtr<IDataAudio> packet) { m_packets.push_back(std::move(packet)); }

    long long GetDuration() const override
    {
        ADD_FAILURE() << "a live input was asked for its duration";
        return 0;
    }
    RefPtr<IDataAudio> Read() override
    {
        if (m_packets.empty())
            return nullptr;
        RefPtr<IDataAudio> packet = m_packets.front();
        m_packets.pop_front();
        return packet;
    }
    RefPtr<const Conf::IFormatCodecAudio> GetFormatCodec() const override { return nullptr; }

private:
    std::deque<RefPtr<IDataAudio>> m_packets;
};

const Conf::SampleInfo monoS16(Conf::SampleFormatS16, 48000, Conf::ChannelLayoutMono);

RefPtr<IDataAudio> constant(const Conf::SampleInfo& info, long long stamp, unsigned samples, double value)
{
    RefPtr<IDataAudio> packet = DataAudioFF::CreateBySampleCount(info, samples);
    const int channels = info.GetChannels();
    for (unsigned i = 0; i < samples; ++i) {
        for (int c = 0; c < channels; ++c) {
            if (info.GetSampleFormat() == Conf::SampleFormatS16)
                reinterpret_cast<std::int16_t*>(packet->GetPlaneData(0))[i * channels + c]
                    = static_cast<std::int16_t>(value);
            else
                reinterpret_cast<float*>(packet->GetPlaneData(0))[i * channels + c] = static_cast<float>(value);
        }
    }
    packet->SetTimeStamp(stamp);
    packet->SetDuration(static_cast<long long>(samples) * 1000000 / info.GetFrequency());
    return packet;
}

std::vector<std::int16_t> samplesOf(const IDataAudio& packet)
{
    const auto* data = reinterpret_cast<const std::int16_t*>(packet.GetPlaneData(0));
    return std::vector<std::int16_t>(data, data + packet.GetSampleCount() * packet.GetSampleInfo().GetChannels());
}

std::vector<std::int16_t> runs(std::initializer_list<std::pair<int, std::int16_t>> parts)
{
    std::vector<std::int16_t> values;
    for (const auto& part : parts)
        values.insert(values.end(), static_cast<std::size_t>(part.first), part.second);
    return values;
}

RefPtr<TIFilterJoin<IStreamAudio>> join()
{
    RefPtr<TIFilterJoin<IStreamAudio>> filter
        = Core::CoreManager::Instance().GetFilterFactory()->CreateFilterJoinAudio(ImplNames::DEFAULT);
    EXPECT_TRUE(filter);
    return filter;
}

} // namespace

TEST(AudioJoinFilter, TheFirstInputLeadsAndTheOthersAlignByTheirStamps)
{
    RefPtr<LiveInput> lead(new LiveInput);
    for (int i = 0; i < 4; ++i)
        lead->Add(constant(monoS16, 1000000 + 10000 * i, 480, 1000));
    RefPtr<LiveInput> other(new LiveInput);
    other->Add(constant(monoS16, 1005000, 240, 500));
    other->Add(constant(monoS16, 1025000, 480, 300));
    // Stamp jitter below a millisecond is no gap: this continues at 1035000.
    other->Add(constant(monoS16, 1035500, 240, 200));
    auto filter = join();
    filter->AddInput(lead, 100);
    filter->AddInput(other, 100);

    const std::vector<std::vector<std::int16_t>> expected = {
        runs({{240, 1000}, {240, 1500}}),
        runs({{480, 1000}}),
        runs({{240, 1000}, {240, 1300}}),
        runs({{240, 1300}, {240, 1200}}),
    };
    for (int i = 0; i < 4; ++i) {
        RefPtr<IDataAudio> packet = filter->Read();
        ASSERT_TRUE(packet) << i;
        EXPECT_EQ(packet->GetTimeStamp(), 1000000 + 10000 * i);
        EXPECT_EQ(packet->GetDuration(), 10000);
        EXPECT_EQ(samplesOf(*packet), expected[i]) << "packet " << i;
    }
    EXPECT_FALSE(filter->Read());
    EXPECT_EQ(filter->GetDuration(), 1040000);
}

TEST(AudioJoinFilter, WhatTheOthersHoldAfterTheFirstEndsFollows)
{
    RefPtr<LiveInput> lead(new LiveInput);
    lead->Add(constant(monoS16, 0, 480, 100));
    RefPtr<LiveInput> other(new LiveInput);
    for (int i = 0; i < 4; ++i)
        other->Add(constant(monoS16, 10000 * i, 480, 10));
    auto filter = join();
    filter->AddInput(lead, 100);
    filter->AddInput(other, 100);

    RefPtr<IDataAudio> first = filter->Read();
    ASSERT_TRUE(first);
    EXPECT_EQ(samplesOf(*first), runs({{480, 110}}));
    long long next = 10000;
    long long samples = 0;
    while (RefPtr<IDataAudio> packet = filter->Read()) {
        EXPECT_EQ(packet->GetTimeStamp(), next);
        next += packet->GetDuration();
        samples += packet->GetSampleCount();
        for (std::int16_t value : samplesOf(*packet))
            ASSERT_EQ(value, 10);
    }
    EXPECT_EQ(samples, 3 * 480);
    EXPECT_EQ(next, 40000);
}

TEST(AudioJoinFilter, LevelsWeightTheInputsAndSumsSaturate)
{
    const struct
    {
        int leadLevel;
        int otherLevel;
        int expected;
    } cases[] = {
        {100, 100, 32767},
        {100, 50, 32767},
        {50, 50, 15000 + 5000},
        {50, 100, 15000 + 10000},
        {100, 0, 30000},
    };
    for (const auto& c : cases) {
        RefPtr<LiveInput> lead(new LiveInput);
        lead->Add(constant(monoS16, 0, 480, 30000));
        RefPtr<LiveInput> other(new LiveInput);
        other->Add(constant(monoS16, 0, 480, 10000));
        auto filter = join();
        filter->AddInput(lead, c.leadLevel);
        filter->AddInput(other, c.otherLevel);
        RefPtr<IDataAudio> packet = filter->Read();
        ASSERT_TRUE(packet);
        EXPECT_EQ(samplesOf(*packet), runs({{480, static_cast<std::int16_t>(c.expected)}}))
            << c.leadLevel << "/" << c.otherLevel;
    }
}

TEST(AudioJoinFilter, OtherFormatsAreConvertedToTheFirstInputs)
{
    const Conf::SampleInfo stereo(Conf::SampleFormatS16, 48000, Conf::ChannelLayoutStereo);
    const Conf::SampleInfo monoFloat(Conf::SampleFormatFloat, 24000, Conf::ChannelLayoutMono);
    RefPtr<LiveInput> lead(new LiveInput);
    RefPtr<LiveInput> other(new LiveInput);
    for (int i = 0; i < 10; ++i) {
        lead->Add(constant(stereo, 10000 * i, 480, 1000));
        other->Add(constant(monoFloat, 10000 * i, 240, 0.25));
    }
    auto filter = join();
    filter->AddInput(lead, 100);
    filter->AddInput(other, 100);
    EXPECT_EQ(filter->GetFormatCodec(), nullptr);
    int checked = 0;
    for (int i = 0; i < 10; ++i) {
        RefPtr<IDataAudio> packet = filter->Read();
        ASSERT_TRUE(packet);
        EXPECT_EQ(packet->GetSampleInfo(), stereo);
        EXPECT_EQ(packet->GetTimeStamp(), 10000 * i);
        ASSERT_EQ(packet->GetSampleCount(), 480u);
        if (i < 2 || i > 7)
            continue;
        // Away from the converter's start and end the other input is there in full, on both channels.
        for (std::int16_t value : samplesOf(*packet)) {
            EXPECT_NEAR(value, 1000 + 0.25 * 32768, 100);
            ++checked;
        }
    }
    EXPECT_EQ(checked, 6 * 960);
    EXPECT_EQ(filter->GetFormatCodec()->GetSampleInfo(), stereo);
}
