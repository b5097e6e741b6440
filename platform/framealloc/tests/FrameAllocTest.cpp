#include <gtest/gtest.h>

#include <corebase/Exception.h>
#include <formatconf/PixFmt.h>
#include <framealloc/Blob.h>
#include <framealloc/DataAudioFF.h>
#include <framealloc/DataVideoFF.h>

using namespace Vorlix;
using namespace Vorlix::Proc;

namespace {

TEST(DataVideoFFTest, PackedFrameFillsInItsByteOrder)
{
    RefPtr<IDataVideo> frame = DataVideoFF::Create(PixFmt::BGRA, Conf::FrameInfo(3, 2));
    ASSERT_EQ(frame->GetPlaneCount(), 1);
    EXPECT_GE(frame->GetLineSize(0), 12);
    EXPECT_EQ(frame->GetWidth(), 3u);
    frame->Fill(Color {10, 20, 30, 40});
    const std::uint8_t* pixel = frame->GetPlaneData(0) + frame->GetLineSize(0) + 8; // row 1, pixel 2
    EXPECT_EQ(pixel[0], 30);
    EXPECT_EQ(pixel[1], 20);
    EXPECT_EQ(pixel[2], 10);
    EXPECT_EQ(pixel[3], 40);
    EXPECT_EQ(frame->GetPlaneData(1), nullptr);

    frame->SetTimeStamp(5);
    RefPtr<IDataVideo> copy = frame->Clone();
    copy->Fill(Color {0, 0, 0, 0});
    EXPECT_EQ(copy->GetTimeStamp(), 5);
    EXPECT_EQ(pixel[0], 30) << "a clone has its own pixels";
}

TEST(DataVideoFFTest, PlanarFrameAndUnsupportedFormats)
{
    RefPtr<IDataVideo> frame = DataVideoFF::Create(PixFmt::YUV420P, Conf::FrameInfo(5, 3));
    ASSERT_EQ(frame->GetPlaneCount(), 3);
    EXPECT_GE(frame->GetLineSize(1), 3); // chroma width rounds up
    frame->Fill(Color {0, 0, 0, 255});
    EXPECT_EQ(frame->GetPlaneData(0)[0], 16);
    EXPECT_EQ(frame->GetPlaneData(1)[0], 128);

    EXPECT_FALSE(DataVideoFF::IsSupported(PixFmt::PAL8));
    EXPECT_THROW(DataVideoFF::Create(PixFmt::PAL8, Conf::FrameInfo(4, 4)), InvalidArgumentException);
}

TEST(DataAudioFFTest, BlocksBySampleCount)
{
    RefPtr<IDataAudio> stereo = DataAudioFF::CreateBySampleCount(Conf::SampleInfo(1, 48000, 2), 480);
    EXPECT_EQ(stereo->GetPlaneCount(), 1);
    EXPECT_EQ(stereo->GetPlaneSize(), 480u * 2 * 2);
    EXPECT_EQ(stereo->GetDuration(), 10000);

    RefPtr<IDataAudio> planar = DataAudioFF::CreateBySampleCount(Conf::SampleInfo(8, 44100, 12), 100);
    EXPECT_EQ(planar->GetPlaneCount(), 6);
    EXPECT_EQ(planar->GetPlaneSize(), 100u * 4);

    RefPtr<IDataAudio> bytes = DataAudioFF::CreateBySampleCount(Conf::SampleInfo(0, 200, 1), 4);
    EXPECT_EQ(bytes->GetPlaneData(0)[3], 0x80) << "unsigned silence";

    EXPECT_THROW(DataAudioFF::CreateBySampleCount(Conf::SampleInfo(), 10), InvalidArgumentException);
}

TEST(FrameAllocBlobTest, ZeroFilled)
{
    RefPtr<Blob> blob = Blob::Create(16);
    ASSERT_EQ(blob->GetSize(), 16u);
    EXPECT_EQ(blob->GetData()[15], 0);
}

} // namespace
