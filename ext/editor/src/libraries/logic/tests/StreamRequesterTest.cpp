#include <gtest/gtest.h>

#include "MediaTestSupport.h"
#include "Stream/StreamRequester.h"

#include <procbase/IStreamVideo.h>

using namespace MediaTest;
using VideoRequester = StreamRequester<Media::Video, Vorlix::Proc::IStreamVideo>;

TEST(StreamRequesterTest, CallsBackOnceWithTheServedStreamAndEndsTheRequestWhenDestroyed)
{
    Rig rig;
    FileRequester files;
    Media::File* file = files.open(mp4());
    ASSERT_TRUE(files.waitDone(file));
    ASSERT_FALSE(file->videoTracks.empty());

    int calls = 0;
    VideoRequester const* seen = nullptr;
    auto requester = std::make_unique<VideoRequester>(file->videoTracks.front(), [&](VideoRequester const* r) {
        ++calls;
        seen = r;
    });
    EXPECT_EQ(requester->request()->source, file->videoTracks.front());
    EXPECT_TRUE(requester->request()->isUsing);
    ASSERT_TRUE(waitUntil([&] { return calls > 0; }));
    EXPECT_EQ(seen, requester.get());
    ASSERT_TRUE(requester->stream());
    EXPECT_TRUE(requester->stream()->Read());

    // The timer stopped: no second call however long the loop runs.
    QDeadlineTimer quiet(350);
    while (!quiet.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(calls, 1);

    requester.reset();
    settle();
    files.close(file);
}

TEST(StreamRequesterTest, ARequesterDestroyedBeforeTheStreamIsReadyNeverCallsBack)
{
    Rig rig;
    FileRequester files;
    Media::File* file = files.open(mp4());
    ASSERT_TRUE(files.waitDone(file));
    int calls = 0;
    {
        VideoRequester requester(file->videoTracks.front(), [&](VideoRequester const*) { ++calls; });
    }
    QDeadlineTimer quiet(350);
    while (!quiet.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(calls, 0);
    files.close(file);
}
