#include "SlideshowTestSupport.h"

#include "Composition/Object.h"
#include "Connection/View.h"
#include "Media/Video.h"
#include "Slideshow/PreviewExtractor.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace SlideshowTest;

// Listens for the pictures of one video, as a slide engine does.
class PictureListener : public Connection::View<Media::Video, Types::Image>
{
public:
    explicit PictureListener(Media::Video const* video)
        : PubSub::Agent("SlideshowTestPictureListener")
        , m_video(video)
    {
        addSource(video);
    }

    std::vector<Types::Image> pictures;

protected:
    void connectionAdded(Media::Video const* video, Types::Image const* image) override
    {
        if (video == m_video)
            pictures.push_back(image ? *image : Types::Image());
    }

private:
    Media::Video const* m_video;
};

// Which way the red picture lies inside the 150 x 100 box.
enum class Shape { Wide, Column };

void expectShape(Types::Image const& picture, Shape shape)
{
    ASSERT_EQ(picture.size(), QSize(150, 100));
    EXPECT_TRUE(isRed(pixel(picture, 75, 50)));
    if (shape == Shape::Wide) {
        // 300 x 100 fits as 150 x 50: bars of 25 above and below, the full width red.
        EXPECT_TRUE(isBlack(pixel(picture, 75, 5)));
        EXPECT_TRUE(isBlack(pixel(picture, 75, 94)));
        EXPECT_TRUE(isRed(pixel(picture, 2, 50)));
        EXPECT_TRUE(isRed(pixel(picture, 147, 50)));
        EXPECT_TRUE(isRed(pixel(picture, 75, 30)));
    } else {
        // Turned to 100 x 300, it fits as a column about 33 wide in the middle, the full height red.
        EXPECT_TRUE(isBlack(pixel(picture, 5, 50)));
        EXPECT_TRUE(isBlack(pixel(picture, 144, 50)));
        EXPECT_TRUE(isBlack(pixel(picture, 55, 50)));
        EXPECT_TRUE(isRed(pixel(picture, 75, 2)));
        EXPECT_TRUE(isRed(pixel(picture, 75, 97)));
    }
}

class SlideshowPreviewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        file = files.open(still("red", 300, 100, Qt::red));
        ASSERT_TRUE(files.waitDone(file));
        ASSERT_TRUE(file->isOpened);
        ASSERT_TRUE(file->composition && file->composition->video);
        video = file->composition->video;
        listener = std::make_unique<PictureListener>(video);
    }

    bool waitPictures(std::size_t count)
    {
        return waitUntil([&] { return listener->pictures.size() >= count; });
    }

    MediaTest::Rig rig;
    MediaTest::FileRequester files;
    PreviewWatcher watcher;
    ComputingBlocker blocker;
    Slideshow::PreviewExtractor extractor;
    Media::File* file = nullptr;
    Media::Video const* video = nullptr;
    std::unique_ptr<PictureListener> listener;
};

TEST_F(SlideshowPreviewTest, PictureIsLetterboxedAndEveryTurnComesFromTheCachedFrame)
{
    extractor.requestPreview(video, 0);
    ASSERT_TRUE(waitPictures(1));
    expectShape(listener->pictures.back(), Shape::Wide);
    EXPECT_EQ(watcher.streamsOf(video), 1);
    EXPECT_EQ(watcher.tasksOf(video), 1);

    struct Case
    {
        int angle;
        Shape shape;
    };
    // One quarter turn per started 90 degrees; 360 is four of them.
    std::vector<Case> const cases {{90, Shape::Column}, {45, Shape::Column}, {180, Shape::Wide}, {100, Shape::Wide},
        {270, Shape::Column}, {360, Shape::Wide}, {-90, Shape::Wide}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.angle);
        std::size_t const before = listener->pictures.size();
        extractor.requestPreview(video, c.angle);
        ASSERT_TRUE(waitPictures(before + 1));
        expectShape(listener->pictures.back(), c.shape);
    }
    settle();
    EXPECT_EQ(listener->pictures.size(), cases.size() + 1);
    EXPECT_EQ(watcher.streamsOf(video), 1);
    EXPECT_EQ(watcher.tasksOf(video), int(cases.size()) + 1);
    // The stream goes back after its task, once the release delay has passed.
    EXPECT_TRUE(waitUntil([&] { return watcher.streamsRemovedOf(video) == 1; }));
}

TEST_F(SlideshowPreviewTest, TwoRequestsBeforeTheStreamGiveOneStreamAndThePictureOfTheLaterAngle)
{
    extractor.requestPreview(video, 0);
    extractor.requestPreview(video, 90);
    ASSERT_TRUE(waitPictures(1));
    expectShape(listener->pictures.back(), Shape::Column);
    pause(100);
    settle();
    EXPECT_EQ(listener->pictures.size(), 1u);
    EXPECT_EQ(watcher.streamsOf(video), 1);
    EXPECT_EQ(watcher.tasksOf(video), 1);
}

TEST_F(SlideshowPreviewTest, ATurnAskedForWhileTheFrameIsReadFollowsFromTheCachedFrame)
{
    watcher.onExtraction = [this](Media::Video const* extracted) {
        watcher.onExtraction = nullptr;
        extractor.requestPreview(extracted, 90);
    };
    extractor.requestPreview(video, 0);
    ASSERT_TRUE(waitPictures(2));
    expectShape(listener->pictures.front(), Shape::Wide);
    expectShape(listener->pictures.back(), Shape::Column);
    pause(100);
    EXPECT_EQ(listener->pictures.size(), 2u);
    EXPECT_EQ(watcher.streamsOf(video), 1);
    EXPECT_EQ(watcher.tasksOf(video), 2);
}

TEST_F(SlideshowPreviewTest, AbortBeforeTheStreamWithdrawsItAndDeliversNothing)
{
    // No decoder can run, so the stream stays unavailable.
    ASSERT_TRUE(blocker.block());
    extractor.requestPreview(video, 0);
    ASSERT_TRUE(waitUntil([&] { return watcher.hasWaitingStream(video); }));
    extractor.abortPreview(video);
    EXPECT_EQ(watcher.streamsRemovedOf(video), 1);
    EXPECT_FALSE(watcher.hasWaitingStream(video));

    blocker.release();
    pause(200);
    settle();
    EXPECT_TRUE(listener->pictures.empty());
    EXPECT_EQ(watcher.tasksOf(video), 0);
    EXPECT_EQ(watcher.streamsOf(video), 1);
}

TEST_F(SlideshowPreviewTest, AbortDuringTheTaskCancelsItAndDeliversNothing)
{
    extractor.requestPreview(video, 0);
    ASSERT_TRUE(waitPictures(1));

    // The turn starts from the cached frame at once; its task waits behind the blocked queue.
    ASSERT_TRUE(blocker.block());
    extractor.requestPreview(video, 90);
    ASSERT_EQ(watcher.tasksOf(video), 2);
    Task::Object const* task = watcher.tasks.back();
    extractor.abortPreview(video);
    EXPECT_EQ(watcher.cancelledOf(video), 1);
    // The cancelled task is taken off the controller.
    EXPECT_TRUE(waitUntil([&] { return !watcher.knowsTask(task); }));

    blocker.release();
    pause(100);
    settle();
    EXPECT_EQ(listener->pictures.size(), 1u);

    // The cache went with the abort: the next request decodes again.
    extractor.requestPreview(video, 0);
    ASSERT_TRUE(waitPictures(2));
    expectShape(listener->pictures.back(), Shape::Wide);
    EXPECT_EQ(watcher.streamsOf(video), 2);
}

} // namespace
