#include "SlideshowTestSupport.h"

#include "Composition/Object.h"
#include "Media/File.h"
#include "PubSub/Subscriber.h"
#include "Slideshow/FileAddingNotification.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace SlideshowTest;

// The wizard's failure handler learns of every music file this way.
class FileAddingListener : public PubSub::Subscriber<Slideshow::FileAddingNotification>
{
public:
    FileAddingListener()
        : PubSub::Agent("SlideshowTestFileAddingListener")
    {
        subscribeAll(typeid(Slideshow::Object).name());
    }
    void notify(Slideshow::FileAddingNotification const& message) override
    {
        heard.push_back({static_cast<Slideshow::Object const*>(message.object), message.file});
    }
    std::vector<std::pair<Slideshow::Object const*, Media::File const*>> heard;
};

class SlideshowEngineTest : public ::testing::Test
{
protected:
    Slideshow::Slide const* addSlide(QString const& path)
    {
        std::size_t const count = object->slides.size();
        wizard.addSlide(object, path);
        EXPECT_TRUE(waitUntil([&] { return object->slides.size() == count + 1; }));
        return object->slides.size() > count ? object->slides.back() : nullptr;
    }

    Slideshow::Audio const* addAudio(QString const& path)
    {
        std::size_t const count = object->audios.size();
        wizard.addAudio(object, path);
        EXPECT_TRUE(waitUntil([&] { return object->audios.size() == count + 1; }));
        return object->audios.size() > count ? object->audios.back() : nullptr;
    }

    static Media::Video const* videoOf(Slideshow::Slide const* slide)
    {
        return slide->file && slide->file->composition ? slide->file->composition->video : nullptr;
    }

    MediaTest::Rig rig;
    PreviewWatcher watcher;
    ComputingBlocker blocker;
    Slideshow::Controller controller;
    Wizard wizard;
    Slideshow::Object const* object = wizard.create();
};

TEST_F(SlideshowEngineTest, AnOpenedPictureShowsItsPreviewAndATurnAsksForANewOne)
{
    Slideshow::Slide const* slide = addSlide(still("red", 300, 100, Qt::red));
    ASSERT_TRUE(slide);
    EXPECT_EQ(Wizard::nameOf(slide), "slideshow-red-300x100.png");
    EXPECT_EQ(slide->angle, 0);
    EXPECT_EQ(slide->duration, 0);
    ASSERT_TRUE(waitUntil([&] { return slide->preview != nullptr; }));
    Types::Image const wide = *slide->preview;
    ASSERT_EQ(wide.size(), QSize(150, 100));
    EXPECT_TRUE(isBlack(pixel(wide, 75, 5)));
    EXPECT_TRUE(isRed(pixel(wide, 75, 50)));

    wizard.change(slide, [](Slideshow::Slide& value) { value.angle = 90; });
    EXPECT_EQ(slide->angle, 90);
    ASSERT_TRUE(waitUntil([&] { return isBlack(pixel(*slide->preview, 10, 50)); }));
    EXPECT_TRUE(isRed(pixel(*slide->preview, 75, 5)));
    Media::Video const* video = videoOf(slide);
    EXPECT_EQ(watcher.streamsOf(video), 1);
    EXPECT_EQ(watcher.tasksOf(video), 2);
    EXPECT_FALSE(slide->isBroken);
}

TEST_F(SlideshowEngineTest, FilesThatCannotBeSlidesGiveBrokenSlidesWithoutPreviews)
{
    for (QString const& path : {corruptFile(), music(1.0)}) {
        SCOPED_TRACE(path.toStdString());
        Slideshow::Slide const* slide = addSlide(path);
        ASSERT_TRUE(slide);
        ASSERT_TRUE(waitUntil([&] { return slide->isBroken; }));
        EXPECT_EQ(Wizard::nameOf(slide), QFileInfo(path).fileName());
    }
    pause(100);
    EXPECT_TRUE(watcher.tasks.empty());
    EXPECT_EQ(object->slideshowDuration, 0);
    EXPECT_EQ(object->slides.size(), 2u);
    EXPECT_EQ(object->slides[0]->preview, nullptr);
}

TEST_F(SlideshowEngineTest, APictureWithoutReadableFrameShowsABlackPreview)
{
    Slideshow::Slide const* slide = addSlide(unreadablePicture());
    ASSERT_TRUE(slide);
    ASSERT_TRUE(waitUntil([&] { return slide->preview || slide->isBroken; }));
    ASSERT_FALSE(slide->isBroken);
    ASSERT_EQ(slide->preview->size(), QSize(150, 100));
    for (QPoint const& point : {QPoint(0, 0), QPoint(75, 50), QPoint(149, 99)})
        EXPECT_TRUE(isBlack(pixel(*slide->preview, point.x(), point.y())));
}

TEST_F(SlideshowEngineTest, AnAudioTakesItsFileLengthAndRequestedRangesStayInsideIt)
{
    FileAddingListener listener;
    Slideshow::Audio const* audio = addAudio(music(62.0));
    Slideshow::Audio const* broken = addAudio(corruptFile());
    ASSERT_TRUE(audio && broken);
    ASSERT_TRUE(waitUntil([&] { return audio->file->isOpened && broken->isBroken; }));
    long long const length = audio->file->length;
    ASSERT_GE(length, 61000);
    EXPECT_EQ(audio->length, length);
    EXPECT_EQ(audio->startPosition, 0);
    EXPECT_EQ(audio->endPosition, length);
    EXPECT_EQ(audio->volume, 100);
    EXPECT_FALSE(audio->isBroken);
    // The broken one counts for nothing.
    EXPECT_EQ(object->audioTotalDuration, length);
    ASSERT_EQ(listener.heard.size(), 2u);
    EXPECT_EQ(listener.heard[0], std::make_pair(object, audio->file));
    EXPECT_EQ(listener.heard[1], std::make_pair(object, broken->file));

    struct Case
    {
        long long start, end, wantStart, wantEnd;
    };
    for (Case const& c : {Case {1000, 61000, 1000, 61000}, Case {-500, length + 28000, 0, length},
             Case {length + 8000, length + 18000, length, length}, Case {3000, 2000, 3000, 3000}}) {
        SCOPED_TRACE(c.start);
        wizard.change(audio, [&](Slideshow::Audio& value) {
            value.startPosition = c.start;
            value.endPosition = c.end;
        });
        EXPECT_EQ(audio->startPosition, c.wantStart);
        EXPECT_EQ(audio->endPosition, c.wantEnd);
        EXPECT_EQ(object->audioTotalDuration, c.wantEnd - c.wantStart);
    }
}

TEST_F(SlideshowEngineTest, TakingOutASlideWhilePreviewIsUnderWayWithdrawsItsStream)
{
    // No decoder runs, so the preview waits for its stream.
    ASSERT_TRUE(blocker.block());
    Slideshow::Slide const* slide = addSlide(still("red", 300, 100, Qt::red));
    ASSERT_TRUE(slide);
    ASSERT_TRUE(waitUntil([&] { return slide->file->isOpened; }));
    Media::Video const* video = videoOf(slide);
    ASSERT_TRUE(waitUntil([&] { return watcher.hasWaitingStream(video); }));

    wizard.change(object, [](Slideshow::Object& value) { value.slides.clear(); });
    EXPECT_TRUE(controller.slideEngines().isEmpty());
    EXPECT_EQ(watcher.streamsRemovedOf(video), 1);
    EXPECT_FALSE(watcher.hasWaitingStream(video));
    blocker.release();
    pause(100);
    EXPECT_EQ(watcher.tasksOf(video), 0);
}

} // namespace
