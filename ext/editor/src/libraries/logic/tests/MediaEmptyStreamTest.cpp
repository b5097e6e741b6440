#include "EmptyStream/EmptyStream.h"
#include "FrameToImage/FrameToImage.h"
#include "Media/Audio.h"
#include "Media/Video.h"
#include "Types/Image.h"

#include <formatconf/PixFmt.h>
#include <framealloc/DataVideoFF.h>
#include <procbase/IStreamAudio.h>
#include <procbase/IStreamVideo.h>

#include <QImage>

#include <gtest/gtest.h>

#include <memory>

using Vorlix::RefPtr;
namespace Proc = Vorlix::Proc;

TEST(MediaEmptyStreamTest, BlackPicturesAtTheSettingsRate)
{
    Media::Video settings;
    settings.width = 1280;
    settings.height = 720;
    settings.frameRateN = 30000;
    settings.frameRateD = 1001;
    RefPtr<Proc::IStreamVideo> stream = EmptyStream::create(&settings, 5000000);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->GetDuration(), 5000000);
    EXPECT_NEAR(stream->GetFormatCodec()->GetFrameRate(), 30000.0 / 1001.0, 1e-9);
    int frames = 0;
    long long end = 0;
    while (RefPtr<Proc::IDataVideo> frame = stream->Read()) {
        if (frames == 0) {
            EXPECT_EQ(frame->GetFrameInfo(), Vorlix::Conf::FrameInfo(1280, 720, 1, 1));
            EXPECT_EQ(frame->GetPixelFormat(), Vorlix::PixFmt::YUV420P);
            EXPECT_EQ(frame->GetPlaneData(0)[0], 16); // black luma
        }
        EXPECT_EQ(frame->GetTimeStamp(), frames * 1001000000LL / 30000);
        end = frame->GetTimeStamp() + frame->GetDuration();
        ++frames;
    }
    EXPECT_EQ(frames, 150);
    EXPECT_EQ(end, 5000000);

    settings.frameRateN = 60;
    settings.frameRateD = 2;
    EXPECT_DOUBLE_EQ(EmptyStream::create(&settings, 1000000)->GetFormatCodec()->GetFrameRate(), 30.0);
    // The resource controller's filler: a month long, read lazily.
    RefPtr<Proc::IStreamVideo> month = EmptyStream::create(&settings, 2591999999990LL);
    month->RequestSeek(2591999000000LL, nullptr);
    month->DoSeek();
    EXPECT_TRUE(month->Read());
}

TEST(MediaEmptyStreamTest, SilenceInTenthsOfASecond)
{
    for (int rate : {48000, 44100, 22050}) {
        Media::Audio settings;
        settings.sampleRate = rate;
        RefPtr<Proc::IStreamAudio> stream = EmptyStream::create(&settings, 1000000);
        ASSERT_TRUE(stream);
        RefPtr<Proc::IDataAudio> block = stream->Read();
        ASSERT_TRUE(block);
        EXPECT_EQ(block->GetSampleCount(), static_cast<unsigned>(rate / 10));
        EXPECT_EQ(block->GetSampleInfo(), Vorlix::Conf::SampleInfo(1, rate, 2));
    }
}

TEST(MediaEmptyStreamTest, FrameToImageDrawsOverTheBackground)
{
    RefPtr<Proc::IDataVideo> frame = Proc::DataVideoFF::Create(Vorlix::PixFmt::BGRA, Vorlix::Conf::FrameInfo(4, 2));
    frame->Fill(Proc::Color {0, 0, 0, 0});
    // The right half is opaque red.
    for (int y = 0; y < 2; ++y) {
        for (int x = 2; x < 4; ++x) {
            std::uint8_t* pixel = frame->GetPlaneData(0) + y * frame->GetLineSize(0) + x * 4;
            pixel[0] = 0, pixel[1] = 0, pixel[2] = 255, pixel[3] = 255;
        }
    }
    std::unique_ptr<Types::Image> onBlack(frameToImage(frame, Qt::black));
    QImage const black = onBlack->toImage();
    EXPECT_EQ(black.size(), QSize(4, 2));
    EXPECT_EQ(QColor(black.pixel(0, 0)), QColor(Qt::black));
    EXPECT_EQ(qAlpha(black.pixel(0, 0)), 255);
    EXPECT_EQ(QColor(black.pixel(3, 1)), QColor(Qt::red));

    std::unique_ptr<Types::Image> clear(frameToImage(frame, Qt::transparent));
    QImage const transparent = clear->toImage();
    EXPECT_EQ(qAlpha(transparent.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(transparent.pixel(3, 0)), 255);

    // Other pixel formats are downloaded first.
    RefPtr<Proc::IDataVideo> yuv = Proc::DataVideoFF::Create(Vorlix::PixFmt::YUV420P, Vorlix::Conf::FrameInfo(8, 8));
    yuv->Fill(Proc::Color {255, 255, 255, 255});
    std::unique_ptr<Types::Image> white(frameToImage(yuv, Qt::black));
    EXPECT_GT(qRed(white->toImage().pixel(4, 4)), 240);
}
