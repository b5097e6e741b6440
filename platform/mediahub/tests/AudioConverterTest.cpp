#include <climits>
#include <cstring>

#include <gtest/gtest.h>

#include <corebase/Exception.h>
#include <framealloc/DataAudioFF.h>
#include <mediahub/CoreManager.h>
#include <procbase/ImplNames.h>

using namespace Vorlix;
using namespace Vorlix::Proc;

namespace {

// One second of a 16-bit mono ramp at 44.1 kHz in 10 ms blocks.
class RampStream final : public RefCountImpl<IStreamAudio>
{
public:
    RampStream()
    {
        m_codec = Conf::IFormatCodecAudio::Create();
        m_codec->SetSampleInfo(Conf::SampleInfo(1, 44100, 1));
    }

    void Initialize(const Core::Property&) override { }
    Core::Property GetSettings() const override { return {}; }
    long long GetDuration() const override { return 1000000; }
    long long GetPosition() override { return m_block * 10000LL; }
    RefPtr<IData> ReadStream() override { return Read(); }
    void RequestSeek(long long time, const RefPtr<IStream>&) override { m_pending = time; }
    void DoSeek() override { m_block = static_cast<int>(m_pending / 10000); }
    bool GetSeekResult() override { return true; }
    RefPtr<const Conf::IFormatCodec> GetFormatCodecBase() const override { return m_codec; }
    Core::Property GetStatistic() override { return {}; }
    void Terminate() override { }
    bool IsTerminated() const override { return false; }
    void ReleaseInternalData() override { }
    RefPtr<const Conf::IFormatCodecAudio> GetFormatCodec() const override { return m_codec; }

    RefPtr<IDataAudio> Read() override
    {
        if (m_block >= 100)
            return nullptr;
        RefPtr<IDataAudio> block = DataAudioFF::CreateBySampleCount(Conf::SampleInfo(1, 44100, 1), 441);
        auto* samples = reinterpret_cast<std::int16_t*>(block->GetPlaneData(0));
        for (int i = 0; i < 441; ++i)
            samples[i] = static_cast<std::int16_t>(i * 10);
        block->SetTimeStamp(m_block * 10000LL);
        ++m_block;
        return block;
    }

private:
    RefPtr<Conf::IFormatCodecAudio> m_codec;
    int m_block = 0;
    long long m_pending = 0;
};

RefPtr<IFilterAudioConverter> makeConverter(const RefPtr<IStreamAudio>& input)
{
    return Core::CoreManager::Instance().GetFilterFactory()->CreateAudioConverter(input, ImplNames::DEFAULT);
}

TEST(AudioConverterTest, DeliversTheOutputFormatWithContinuousTimes)
{
    RefPtr<IFilterAudioConverter> converter = makeConverter(new RampStream());
    const Conf::SampleInfo output(1, 48000, 2);
    converter->SetOutputFormat(output);
    EXPECT_EQ(converter->GetFormatCodec()->GetSampleInfo(), output);
    EXPECT_EQ(converter->GetDuration(), 1000000);

    long long samples = 0;
    long long expectedTime = 0;
    while (RefPtr<IDataAudio> block = converter->Read()) {
        ASSERT_EQ(block->GetSampleInfo(), output);
        EXPECT_EQ(block->GetTimeStamp(), expectedTime);
        expectedTime += block->GetDuration();
        samples += block->GetSampleCount();
        const auto* data = reinterpret_cast<const std::int16_t*>(block->GetPlaneData(0));
        EXPECT_EQ(data[0], data[1]) << "mono is spread over both channels";
    }
    EXPECT_NEAR(static_cast<double>(samples), 48000.0, 48.0);
}

// Each block is stamped where its first sample lies, counted from the start: durations of blocks
// that are no whole number of microseconds do not add up into a drift.
TEST(AudioConverterTest, BlockStampsFollowTheSamplesHandedOutWithoutDrift)
{
    for (const int rate : {11025, 7999, 96000}) {
        SCOPED_TRACE(rate);
        RefPtr<IFilterAudioConverter> converter = makeConverter(new RampStream());
        converter->SetOutputFormat(Conf::SampleInfo(3, rate, 1));
        long long samples = 0;
        int blocks = 0;
        while (RefPtr<IDataAudio> block = converter->Read()) {
            const double exact = static_cast<double>(samples) * 1e6 / rate;
            EXPECT_NEAR(static_cast<double>(block->GetTimeStamp()), exact, 0.5) << "block " << blocks;
            const double end = static_cast<double>(samples + block->GetSampleCount()) * 1e6 / rate;
            EXPECT_NEAR(static_cast<double>(block->GetTimeStamp() + block->GetDuration()), end, 0.5)
                << "block " << blocks;
            samples += block->GetSampleCount();
            ++blocks;
        }
        EXPECT_GT(blocks, 50);
    }
}

TEST(AudioConverterTest, SeekRestartsTheTimesFromTheInput)
{
    RefPtr<IFilterAudioConverter> converter = makeConverter(new RampStream());
    converter->SetOutputFormat(Conf::SampleInfo(3, 22050, 1));
    converter->Read();
    converter->RequestSeek(500000, nullptr);
    converter->DoSeek();
    EXPECT_EQ(converter->GetPosition(), 500000);
    RefPtr<IDataAudio> block = converter->Read();
    ASSERT_TRUE(block);
    EXPECT_EQ(block->GetTimeStamp(), 500000);
    EXPECT_EQ(block->GetSampleInfo().GetSampleFormat(), 3);
}

TEST(AudioConverterTest, PassesThroughUntilAFormatIsSetAndRefusesBadRequests)
{
    RefPtr<IStreamAudio> input(new RampStream());
    RefPtr<IFilterAudioConverter> converter = makeConverter(input);
    EXPECT_EQ(converter->GetFormatCodec()->GetSampleInfo(), Conf::SampleInfo(1, 44100, 1));
    EXPECT_EQ(converter->Read()->GetSampleCount(), 441u);
    EXPECT_EQ(converter->GetInput(), input);

    auto factory = Core::CoreManager::Instance().GetFilterFactory();
    EXPECT_THROW(factory->CreateAudioConverter(nullptr, ImplNames::DEFAULT), InvalidArgumentException);
    EXPECT_THROW(factory->CreateAudioConverter(input, "no such"), InvalidArgumentException);
}

} // namespace
