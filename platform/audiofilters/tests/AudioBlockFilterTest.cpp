#include <audiofilters/IFilterAudioBlock.h>
#include <audiofilters/MemoryAudioStream.h>
#include <corebase/Exception.h>
#include <framealloc/DataAudioFF.h>
#include <procbase/ImplNames.h>

#include <gtest/gtest.h>

#include <cstring>
#include <deque>

using namespace Vorlix;
using namespace Vorlix::Proc;

namespace {

// Mono or stereo 16-bit samples whose value is the frame index modulo 30000 (both channels alike).
std::vector<std::uint8_t> ramp(long long frames, int channels)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(frames * channels * 2);
    for (long long i = 0; i < frames; ++i) {
        const auto v = static_cast<std::int16_t>(i % 30000);
        for (int c = 0; c < channels; ++c) {
            bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
            bytes.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
        }
    }
    return bytes;
}

std::int16_t sampleAt(const IDataAudio& block, unsigned frame, int channels)
{
    std::int16_t v;
    std::memcpy(&v, block.GetPlaneData(0) + (frame * channels) * 2, 2);
    return v;
}

// Hands out a fixed list of blocks.
class BlockListStream : public MemoryAudioStream
{
public:
    explicit BlockListStream(std::deque<RefPtr<IDataAudio>> blocks)
        : MemoryAudioStream(Conf::SampleInfo(Conf::SampleFormatS16, 1000, Conf::ChannelLayoutMono), {}, 1)
        , m_blocks(std::move(blocks))
    { }

    RefPtr<IDataAudio> Read() override
    {
        if (m_blocks.empty())
            return nullptr;
        RefPtr<IDataAudio> block = m_blocks.front();
        m_blocks.pop_front();
        return block;
    }

private:
    std::deque<RefPtr<IDataAudio>> m_blocks;
};

RefPtr<IDataAudio> filled(const Conf::SampleInfo& info, unsigned frames, long long stamp)
{
    RefPtr<IDataAudio> block = DataAudioFF::CreateBySampleCount(info, frames);
    std::memset(block->GetPlaneData(0), 1, block->GetPlaneSize());
    block->SetTimeStamp(stamp);
    return block;
}

} // namespace

TEST(AudioBlockFilterTest, RegroupsIntoBlocksOfTheDurationWithAShortLastOne)
{
    struct Case
    {
        int rate;
        int channels;
        unsigned inputBlock;
        long long frames;
        std::vector<unsigned> expected;
    };
    // 9.288 s is 409,600.8 frames at 44.1 kHz: the grid alternates so that no time is lost.
    const Case cases[] = {
        {44100, 1, 1000, 44100 * 20, {409600, 409601, 62799}},
        {44100, 2, 4096, 409600 + 409601, {409600, 409601}},
        {48000, 1, 480, 48000 * 10, {445824, 34176}},
        {48000, 1, 1000000, 445824 + 1, {445824, 1}},
    };
    for (const Case& c : cases) {
        const Conf::SampleInfo info(Conf::SampleFormatS16, c.rate, c.channels);
        RefPtr<IStreamAudio> input(new MemoryAudioStream(info, ramp(c.frames, c.channels), c.inputBlock));
        RefPtr<IFilterAudioBlock> filter = CreateAudioBlockFilter(input, ImplNames::DEFAULT);
        filter->SetBlockDuration(9288000);
        EXPECT_EQ(filter->GetDuration(), input->GetDuration());

        long long frame = 0;
        long long expectedStamp = 0;
        for (unsigned size : c.expected) {
            RefPtr<IDataAudio> block = filter->Read();
            ASSERT_TRUE(block) << c.rate;
            ASSERT_EQ(block->GetSampleCount(), size) << c.rate;
            EXPECT_EQ(block->GetPlaneSize(), size * 2u * c.channels);
            EXPECT_EQ(block->GetSampleInfo(), info);
            EXPECT_EQ(block->GetTimeStamp(), expectedStamp);
            for (unsigned i : {0u, size / 2, size - 1})
                EXPECT_EQ(sampleAt(*block, i, c.channels), (frame + i) % 30000) << c.rate << " at " << frame + i;
            frame += size;
            expectedStamp += block->GetDuration();
            EXPECT_EQ(expectedStamp, frame * 1000000 / c.rate);
        }
        EXPECT_FALSE(filter->Read());
        EXPECT_FALSE(filter->Read());
    }
}

TEST(AudioBlockFilterTest, SeekStartsANewGrid)
{
    const Conf::SampleInfo info(Conf::SampleFormatS16, 8000, Conf::ChannelLayoutMono);
    RefPtr<IStreamAudio> input(new MemoryAudioStream(info, ramp(8000 * 5, 1), 333));
    RefPtr<IFilterAudioBlock> filter = CreateAudioBlockFilter(input, ImplNames::DEFAULT);
    filter->SetBlockDuration(2000000);

    while (filter->Read()) { }
    filter->RequestSeek(0, nullptr);
    filter->DoSeek();
    RefPtr<IDataAudio> first = filter->Read();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetSampleCount(), 16000u);
    EXPECT_EQ(first->GetTimeStamp(), 0);
    EXPECT_EQ(sampleAt(*first, 0, 1), 0);

    filter->RequestSeek(3000000, nullptr);
    filter->DoSeek();
    RefPtr<IDataAudio> afterSeek = filter->Read();
    ASSERT_TRUE(afterSeek);
    EXPECT_EQ(afterSeek->GetSampleCount(), 16000u);
    EXPECT_EQ(afterSeek->GetTimeStamp(), 3000000);
    EXPECT_EQ(sampleAt(*afterSeek, 0, 1), 24000);
    EXPECT_FALSE(filter->Read());
}

TEST(AudioBlockFilterTest, EmptyInputAndPassThrough)
{
    const Conf::SampleInfo info(Conf::SampleFormatS16, 44100, Conf::ChannelLayoutMono);
    RefPtr<IFilterAudioBlock> empty = CreateAudioBlockFilter(new MemoryAudioStream(info, {}, 100), ImplNames::DEFAULT);
    empty->SetBlockDuration(9288000);
    EXPECT_FALSE(empty->Read());

    RefPtr<IFilterAudioBlock> passing
        = CreateAudioBlockFilter(new MemoryAudioStream(info, ramp(250, 1), 100), ImplNames::DEFAULT);
    for (unsigned size : {100u, 100u, 50u}) {
        RefPtr<IDataAudio> block = passing->Read();
        ASSERT_TRUE(block);
        EXPECT_EQ(block->GetSampleCount(), size);
    }
    EXPECT_FALSE(passing->Read());
}

TEST(AudioBlockFilterTest, FormatChangeEndsTheBlockInProgress)
{
    const Conf::SampleInfo mono(Conf::SampleFormatS16, 1000, Conf::ChannelLayoutMono);
    const Conf::SampleInfo stereo(Conf::SampleFormatS16, 1000, Conf::ChannelLayoutStereo);
    RefPtr<IStreamAudio> input(
        new BlockListStream({filled(mono, 300, 0), filled(mono, 300, 300000), filled(stereo, 1500, 600000)}));
    RefPtr<IFilterAudioBlock> filter = CreateAudioBlockFilter(input, ImplNames::DEFAULT);
    filter->SetBlockDuration(1000000);

    struct Expect
    {
        unsigned frames;
        Conf::SampleInfo info;
        long long stamp;
    };
    for (const Expect& e : {Expect {600, mono, 0}, Expect {1000, stereo, 600000}, Expect {500, stereo, 1600000}}) {
        RefPtr<IDataAudio> block = filter->Read();
        ASSERT_TRUE(block);
        EXPECT_EQ(block->GetSampleCount(), e.frames);
        EXPECT_EQ(block->GetSampleInfo(), e.info);
        EXPECT_EQ(block->GetTimeStamp(), e.stamp);
    }
    EXPECT_FALSE(filter->Read());
}

TEST(AudioBlockFilterTest, RefusesBadArguments)
{
    const Conf::SampleInfo info(Conf::SampleFormatS16, 44100, Conf::ChannelLayoutMono);
    EXPECT_THROW(CreateAudioBlockFilter(nullptr, ImplNames::DEFAULT), InvalidArgumentException);
    EXPECT_THROW(CreateAudioBlockFilter(new MemoryAudioStream(info, {}, 10), "nonesuch"), InvalidArgumentException);
    EXPECT_THROW(MemoryAudioStream(info, {}, 0), InvalidArgumentException);
}
