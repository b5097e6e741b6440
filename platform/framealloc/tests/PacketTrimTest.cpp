#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include <formatconf/PixFmt.h>
#include <framealloc/DataAudioFF.h>
#include <framealloc/DataVideoFF.h>

using namespace Vorlix;
using namespace Vorlix::Proc;

namespace {

// 100 ms of two channels whose samples count 0, 1, 2, ... (the second channel negated).
RefPtr<IDataAudio> counting(int format, int rate)
{
    const Conf::SampleInfo info(format, rate, Conf::ChannelLayoutStereo);
    const unsigned count = static_cast<unsigned>(rate / 10);
    RefPtr<IDataAudio> block = DataAudioFF::CreateBySampleCount(info, count);
    for (unsigned i = 0; i < count; ++i) {
        const auto value = static_cast<std::int16_t>(i);
        if (info.IsPlanar()) {
            reinterpret_cast<std::int16_t*>(block->GetPlaneData(0))[i] = value;
            reinterpret_cast<std::int16_t*>(block->GetPlaneData(1))[i] = static_cast<std::int16_t>(-value);
        } else {
            reinterpret_cast<std::int16_t*>(block->GetPlaneData(0))[2 * i] = value;
            reinterpret_cast<std::int16_t*>(block->GetPlaneData(0))[2 * i + 1] = static_cast<std::int16_t>(-value);
        }
    }
    block->SetTimeStamp(1000000);
    block->SetDuration(100000);
    return block;
}

std::vector<int> firstChannel(const IDataAudio& block)
{
    std::vector<int> values;
    const auto* data = reinterpret_cast<const std::int16_t*>(block.GetPlaneData(0));
    const int step = block.GetSampleInfo().IsPlanar() ? 1 : 2;
    for (unsigned i = 0; i < block.GetSampleCount(); ++i)
        values.push_back(data[i * step]);
    return values;
}

int secondChannelAt(const IDataAudio& block, unsigned index)
{
    if (block.GetSampleInfo().IsPlanar())
        return reinterpret_cast<const std::int16_t*>(block.GetPlaneData(1))[index];
    return reinterpret_cast<const std::int16_t*>(block.GetPlaneData(0))[2 * index + 1];
}

} // namespace

TEST(PacketTrims, AudioTrimsDropWholeSamples)
{
    enum Trim { Start, End, Span };
    const struct
    {
        const char* what;
        int rate;
        Trim trim;
        long long offset;
        long long length;
        long long stamp;
        long long duration;
        unsigned samples;
        int firstValue;
        int valueAfterSpan; // the value at the span's place, -1 when not a span
    } cases[] = {
        {"start", 48000, Start, 0, 10000, 1010000, 90000, 4320, 480, -1},
        {"end", 48000, End, 0, 10000, 1000000, 90000, 4320, 0, -1},
        {"span", 48000, Span, 50000, 10000, 1000000, 90000, 4320, 0, 2880},
        // 1000 us at 44100 Hz are 44.1 samples: 44 go.
        {"start, fraction", 44100, Start, 0, 1000, 1001000, 99000, 4366, 44, -1},
        {"span, fraction", 44100, Span, 1000, 1000, 1000000, 99000, 4366, 0, 88},
        {"past the end", 48000, Start, 0, 500000, 1100000, 0, 0, -1, -1},
        {"span past the end", 48000, Span, 90000, 50000, 1000000, 90000, 4320, 0, -1},
    };
    for (int format : {Conf::SampleFormatS16, Conf::SampleFormatS16Planar}) {
        for (const auto& c : cases) {
            RefPtr<IDataAudio> block = counting(format, c.rate);
            if (c.trim == Start)
                block->TrimStart(c.length);
            else if (c.trim == End)
                block->TrimEnd(c.length);
            else
                block->TrimSpan(c.offset, c.length);
            EXPECT_EQ(block->GetTimeStamp(), c.stamp) << c.what;
            EXPECT_EQ(block->GetDuration(), c.duration) << c.what;
            ASSERT_EQ(block->GetSampleCount(), c.samples) << c.what;
            if (c.samples == 0)
                continue;
            const std::vector<int> values = firstChannel(*block);
            EXPECT_EQ(values.front(), c.firstValue) << c.what;
            EXPECT_EQ(secondChannelAt(*block, 0), -c.firstValue) << c.what;
            if (c.valueAfterSpan >= 0) {
                const unsigned at = static_cast<unsigned>(c.offset * c.rate / 1000000);
                EXPECT_EQ(values[at - 1], static_cast<int>(at) - 1) << c.what;
                EXPECT_EQ(values[at], c.valueAfterSpan) << c.what;
                EXPECT_EQ(secondChannelAt(*block, at), -c.valueAfterSpan) << c.what;
            }
        }
    }
}

TEST(PacketTrims, PictureTrimsMoveOnlyStampAndDuration)
{
    RefPtr<IDataVideo> frame = DataVideoFF::Create(PixFmt::BGRA, Conf::FrameInfo(4, 2));
    frame->SetTimeStamp(200000);
    frame->SetDuration(33000);
    frame->TrimStart(3000);
    EXPECT_EQ(frame->GetTimeStamp(), 203000);
    EXPECT_EQ(frame->GetDuration(), 30000);
    frame->TrimSpan(10000, 5000);
    EXPECT_EQ(frame->GetTimeStamp(), 203000);
    EXPECT_EQ(frame->GetDuration(), 25000);
    frame->TrimEnd(40000);
    EXPECT_EQ(frame->GetDuration(), 0);
    EXPECT_EQ(frame->GetWidth(), 4u);
}
