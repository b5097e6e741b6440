#pragma once

#include <corebase/RefCountable.h>
#include <formatconf/PixFmt.h>
#include <framealloc/DataVideoFF.h>
#include <procbase/IStreamVideo.h>

#include <QImage>

#include <cmath>
#include <cstdint>

namespace StickerTest {

namespace Proc = Vorlix::Proc;
using Vorlix::RefPtr;

inline int indexOfColour(int red, int green)
{
    return static_cast<int>(std::lround((red - 8) / 16.0) + 16 * std::lround((green - 8) / 16.0));
}

// The index shown at the centre of a picture.
inline int indexOf(QImage const& image)
{
    QRgb const colour = image.pixel(image.width() / 2, image.height() / 2);
    return indexOfColour(qRed(colour), qGreen(colour));
}

// The index at (x, y) of a premultiplied BGRA picture, -1 where it is not opaque or there is no picture.
inline int indexAt(RefPtr<Proc::IDataVideo> const& picture, int x, int y)
{
    if (!picture)
        return -1;
    std::uint8_t const* p = picture->GetPlaneData(0) + y * picture->GetLineSize(0) + x * 4;
    return p[3] == 255 ? indexOfColour(p[2], p[1]) : -1;
}

constexpr long long frameLength = 40000;

// A source of 8 x 8 frames of 40 ms; frame i is a colour that encodes i (as the generated index clips do).
// Counts what is asked of it.
class CountingStream : public Vorlix::RefCountImpl<Proc::IStreamVideo>
{
public:
    explicit CountingStream(long long duration)
        : duration(duration)
    { }

    void Initialize(Vorlix::Core::Property const&) override { }
    Vorlix::Core::Property GetSettings() const override { return {}; }
    long long GetDuration() const override { return duration; }
    long long GetPosition() override { return next * frameLength; }
    RefPtr<Proc::IData> ReadStream() override { return Read(); }
    void RequestSeek(long long time, RefPtr<Proc::IStream> const&) override
    {
        ++seeks;
        target = time;
    }
    void DoSeek() override { next = target / frameLength; }
    bool GetSeekResult() override { return true; }
    RefPtr<Vorlix::Conf::IFormatCodec const> GetFormatCodecBase() const override { return nullptr; }
    Vorlix::Core::Property GetStatistic() override { return {}; }
    void Terminate() override { }
    bool IsTerminated() const override { return false; }
    void ReleaseInternalData() override { ++releases; }
    RefPtr<Vorlix::Conf::IFormatCodecVideo const> GetFormatCodec() const override { return nullptr; }

    RefPtr<Proc::IDataVideo> Read() override
    {
        ++reads;
        if (next * frameLength >= duration)
            return nullptr;
        RefPtr<Proc::IDataVideo> frame = Proc::DataVideoFF::Create(Vorlix::PixFmt::BGRA, Vorlix::Conf::FrameInfo(8, 8));
        frame->Fill(Proc::Color {
            static_cast<std::uint8_t>(next % 16 * 16 + 8), static_cast<std::uint8_t>(next / 16 * 16 + 8), 128, 255});
        frame->SetTimeStamp(next * frameLength);
        frame->SetDuration(frameLength);
        ++next;
        return frame;
    }

    long long duration;
    long long next = 0;
    long long target = 0;
    int seeks = 0;
    int reads = 0;
    int releases = 0;
};

} // namespace StickerTest
