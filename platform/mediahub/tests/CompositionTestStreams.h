#pragma once

// Synthetic streams for the composition tests: video frames that carry their index and a tag in
// their colour, audio blocks of one constant sample value.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <ostream>

#include <gtest/gtest.h>

#include <corebase/RefCountable.h>
#include <formatconf/PixFmt.h>
#include <framealloc/DataAudioFF.h>
#include <framealloc/DataVideoFF.h>
#include <procbase/IStreamAudio.h>
#include <procbase/IStreamVideo.h>

namespace CompositionTest {

using namespace Vorlix;
using namespace Vorlix::Proc;

template <class Interface> class TestStreamBase : public RefCountImpl<Interface>
{
public:
    void Initialize(const Core::Property&) override { }
    Core::Property GetSettings() const override { return Core::Property("settings"); }
    RefPtr<IData> ReadStream() override { return nullptr; }
    bool GetSeekResult() override { return true; }
    RefPtr<const Conf::IFormatCodec> GetFormatCodecBase() const override { return nullptr; }
    Core::Property GetStatistic() override { return Core::Property("statistic"); }
    void Terminate() override { }
    bool IsTerminated() const override { return false; }
    void ReleaseInternalData() override { }
    void RequestSeek(long long time, const RefPtr<IStream>&) override { m_pending = time; }
    void DoSeek() override
    {
        m_position = std::max(0LL, m_pending);
        ++seeks;
    }
    long long GetPosition() override { return m_position; }

    int seeks = 0;

protected:
    long long m_position = 0;
    long long m_pending = 0;
};

// `count` opaque BGRA frames of `frameUs` each; frame i has blue = i, green = tag, red = red.
class IndexedVideo final : public TestStreamBase<IStreamVideo>
{
public:
    // With `alpha` below 255 the colour is premultiplied by it.
    IndexedVideo(int count, long long frameUs, std::uint8_t tag, unsigned width = 8, unsigned height = 4,
        std::uint8_t alpha = 255)
        : m_count(count)
        , m_frame(frameUs)
        , m_tag(tag)
        , m_width(width)
        , m_height(height)
        , m_alpha(alpha)
    { }

    long long GetDuration() const override { return m_count * m_frame; }
    RefPtr<IDataVideo> Read() override
    {
        const long long index = m_position / m_frame;
        if (index >= m_count)
            return nullptr;
        RefPtr<IDataVideo> frame = DataVideoFF::Create(PixFmt::BGRA, Conf::FrameInfo(m_width, m_height));
        auto premultiplied = [this](long long value) { return static_cast<std::uint8_t>(value * m_alpha / 255); };
        frame->Fill(Color {0, premultiplied(m_tag), premultiplied(index % 256), m_alpha});
        frame->SetTimeStamp(index * m_frame);
        frame->SetDuration(m_frame);
        m_position = (index + 1) * m_frame;
        return frame;
    }
    RefPtr<const Conf::IFormatCodecVideo> GetFormatCodec() const override { return nullptr; }

private:
    int m_count;
    long long m_frame;
    std::uint8_t m_tag;
    unsigned m_width;
    unsigned m_height;
    std::uint8_t m_alpha;
};

// Blocks of 441 samples (10 ms at 44100 Hz) of signed 16-bit stereo, every sample `value`.
class ConstantAudio final : public TestStreamBase<IStreamAudio>
{
public:
    static constexpr int RATE = 44100;
    static constexpr unsigned BLOCK = 441;

    ConstantAudio(std::int16_t value, long long durationUs)
        : m_value(value)
        , m_duration(durationUs)
    { }

    long long GetDuration() const override { return m_duration; }
    RefPtr<IDataAudio> Read() override
    {
        const long long first = m_position * RATE / 1000000;
        const long long total = m_duration * RATE / 1000000;
        if (first >= total)
            return nullptr;
        const unsigned count = static_cast<unsigned>(std::min<long long>(BLOCK, total - first));
        RefPtr<IDataAudio> block
            = DataAudioFF::CreateBySampleCount(Conf::SampleInfo(Conf::SampleFormatS16, RATE, 2), count);
        auto* samples = reinterpret_cast<std::int16_t*>(block->GetPlaneData(0));
        std::fill(samples, samples + count * 2, m_value);
        block->SetTimeStamp(first * 1000000 / RATE);
        block->SetDuration((first + count) * 1000000 / RATE - first * 1000000 / RATE);
        m_position = (first + count) * 1000000 / RATE;
        return block;
    }
    RefPtr<const Conf::IFormatCodecAudio> GetFormatCodec() const override
    {
        RefPtr<Conf::IFormatCodecAudio> codec = Conf::IFormatCodecAudio::Create();
        codec->SetSampleInfo(Conf::SampleInfo(Conf::SampleFormatS16, RATE, 2));
        return codec;
    }

private:
    std::int16_t m_value;
    long long m_duration;
};

// BGRA pixel (b, g, r, a) of a frame; converts other formats first is the caller's business.
struct Pixel
{
    int b, g, r, a;
    bool operator==(const Pixel& o) const { return b == o.b && g == o.g && r == o.r && a == o.a; }
};

inline std::ostream& operator<<(std::ostream& out, const Pixel& p)
{
    return out << "(b " << p.b << ", g " << p.g << ", r " << p.r << ", a " << p.a << ")";
}

// A missing frame fails the test and reads as a pixel no frame has.
inline Pixel pixelOf(const RefPtr<IDataVideo>& frame, int x = 0, int y = 0)
{
    if (!frame) {
        ADD_FAILURE() << "no frame";
        return Pixel {-1, -1, -1, -1};
    }
    const std::uint8_t* p = frame->GetPlaneData(0) + y * frame->GetLineSize(0) + x * 4;
    return Pixel {p[0], p[1], p[2], p[3]};
}

// A missing block fails the test and reads as the lowest sample.
inline std::int16_t firstSample(const RefPtr<IDataAudio>& block)
{
    if (!block) {
        ADD_FAILURE() << "no audio block";
        return INT16_MIN;
    }
    std::int16_t value;
    std::memcpy(&value, block->GetPlaneData(0), 2);
    return value;
}

} // namespace CompositionTest
