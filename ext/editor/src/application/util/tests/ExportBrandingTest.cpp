#include <gtest/gtest.h>

#include "Export/BrandingController.h"

TEST(ExportBrandingTest, EnvelopeFadesInAndOutOverOneSecond)
{
    constexpr long long end = BrandingController::outroDuration;
    struct Case
    {
        long long t;
        double opacity;
    } cases[] = {{0, 0.0}, {500000, 0.5}, {1000000, 1.0}, {2500000, 1.0}, {4000000, 1.0}, {4500000, 0.5}, {end, 0.0}};
    for (const Case& c : cases)
        EXPECT_NEAR(BrandingController::envelope(c.t, 0, end), c.opacity, 1e-6) << c.t;
}

#include <QImage>

#include "ExportTestSupport.h"
#include <libVQtMediaUtil/ImageUtils.h>
#include <testsupport/TestMedia.h>

TEST(ExportBrandingTest, OutroLengthensBothStreamsByFiveSecondsAndShowsThePicture)
{
    const QString path = Klipwerk::Test::TestMedia::video();
    auto video = ExportTest::FakeStreamProvider::decodedVideo(path, nullptr);
    auto audio = ExportTest::FakeStreamProvider::decodedAudio(path);
    BrandingController none;
    EXPECT_EQ(none.addBranding(video), video);
    EXPECT_EQ(none.addBranding(audio), audio);

    BrandingController branding;
    QImage picture(100, 50, QImage::Format_RGB32);
    picture.fill(Qt::white);
    branding.outro = QPixmap::fromImage(picture);
    EXPECT_FALSE(branding.addBranding(Vorlix::RefPtr<Vorlix::Proc::IStreamVideo>()));
    auto brandedVideo = branding.addBranding(video);
    auto brandedAudio = branding.addBranding(audio);
    EXPECT_EQ(brandedVideo->GetDuration(), video->GetDuration() + BrandingController::outroDuration);
    EXPECT_EQ(brandedAudio->GetDuration(), audio->GetDuration() + BrandingController::outroDuration);

    long long lastVideo = 0;
    int brightCentre = -1;
    while (auto frame = brandedVideo->Read()) {
        lastVideo = frame->GetTimeStamp() + frame->GetDuration();
        const long long intoOutro = frame->GetTimeStamp() - video->GetDuration();
        if (intoOutro >= 2000000 && intoOutro < 2040000) {
            const QImage shown = Vorlix::Util::ImageUtils::FrameToImage(frame);
            EXPECT_EQ(shown.size(), QSize(320, 240));
            brightCentre = qGray(shown.pixel(160, 120));
            EXPECT_LT(qGray(shown.pixel(160, 10)), 30) << "letterbox bar";
        }
    }
    EXPECT_GT(brightCentre, 200);
    EXPECT_NEAR(double(lastVideo), double(brandedVideo->GetDuration()), 40000.0);
    long long lastAudio = 0;
    while (auto block = brandedAudio->Read())
        lastAudio = block->GetTimeStamp() + block->GetDuration();
    EXPECT_NEAR(double(lastAudio), double(brandedAudio->GetDuration()), 1000.0);
}
