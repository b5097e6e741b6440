#include "CountDownTestSupport.h"

#include "Capture/CountDownController.h"

#include <Settings.h>

#include <gtest/gtest.h>

#include <cstdlib>

int qInitResources_Capture();
int qCleanupResources_Capture();

using namespace CountDownTest;

namespace {

// Where an image differs from the pad: the box around the differing pixels, empty when none do.
QRect inkBox(QImage const& image, QImage const& pad)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != pad.pixel(x, y))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// The picture that the controller sends for one count-down of 3; it fails the case when none is sent.
QImage firstPicture()
{
    OverlayWatcher watcher;
    CountDownPage page;
    page.show(3);
    EXPECT_EQ(watcher.images.size(), 1u);
    bool const sent = !watcher.images.empty() && watcher.images[0].has_value();
    EXPECT_TRUE(sent);
    return sent ? *watcher.images[0] : QImage();
}

} // namespace

TEST(CaptureCountDownControllerTest, EachValueIsDrawnInTheMiddleOfThePadAndRemovalClearsTheOverlay)
{
    const QImage pad = QPixmap(Settings::countDownImagePath()).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(pad.isNull());
    Capture::CountDownController controller;
    OverlayWatcher watcher;
    CountDownPage page;

    const int values[] = {3, 2, 1, 1, -1, 10};
    for (int value : values)
        page.show(value);
    page.finish();

    ASSERT_EQ(watcher.images.size(), std::size(values) + 1);
    EXPECT_FALSE(watcher.images.back().has_value());
    for (std::size_t i = 0; i < std::size(values); ++i) {
        SCOPED_TRACE(values[i]);
        ASSERT_TRUE(watcher.images[i].has_value());
        QImage const& image = *watcher.images[i];
        ASSERT_EQ(image.size(), pad.size());
        for (QPoint corner : {QPoint(0, 0), QPoint(pad.width() - 1, 0), QPoint(0, pad.height() - 1),
                 QPoint(pad.width() - 1, pad.height() - 1), QPoint(20, pad.height() / 2)})
            EXPECT_EQ(image.pixel(corner), pad.pixel(corner));
        // Whatever font stands in for the count-down font, its ink sits in the middle.
        const QRect ink = inkBox(image, pad);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_LT(std::abs(ink.center().x() - pad.width() / 2), 8);
        EXPECT_LT(std::abs(ink.center().y() - pad.height() / 2), 20);
        EXPECT_GT(ink.left(), pad.width() / 8);
        EXPECT_LT(ink.right(), pad.width() * 7 / 8);
    }
    EXPECT_NE(*watcher.images[0], *watcher.images[1]);
    // The same value again is drawn and sent again.
    EXPECT_EQ(*watcher.images[2], *watcher.images[3]);
    EXPECT_GT(inkBox(*watcher.images[5], pad).width(), inkBox(*watcher.images[2], pad).width());
}

TEST(CaptureCountDownControllerTest, WithoutAPadAnEmptyPictureIsStillSent)
{
    qCleanupResources_Capture();
    {
        Capture::CountDownController controller;
        EXPECT_TRUE(firstPicture().isNull());
    }
    qInitResources_Capture();
    EXPECT_FALSE(QPixmap(Settings::countDownImagePath()).isNull());
}

TEST(CaptureCountDownControllerTest, ThePadIsReadWhenTheFirstCountDownShows)
{
    qCleanupResources_Capture();
    Capture::CountDownController controller;
    qInitResources_Capture();
    EXPECT_FALSE(firstPicture().isNull());
}
