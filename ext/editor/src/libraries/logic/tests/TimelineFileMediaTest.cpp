#include "TimelineFileTestSupport.h"
#include "TimelineMediaRig.h"

#include "Composition/BaseController.h"
#include "Resource/Controller.h"

using namespace TimelineTest;

namespace {

// Counts the file engine's notifications.
class FileNews : public PubSub::Subscriber<Timeline::FileAddingNotification, Timeline::UserFileAnalyzedNotification>
{
public:
    FileNews()
        : PubSub::Agent("TimelineTest::FileNews")
    {
        subscribeAll(typeid(Timeline::Object).name());
        subscribeAll(typeid(Media::File).name());
    }
    ~FileNews() override
    {
        unsubscribeAll(typeid(Timeline::Object).name());
        unsubscribeAll(typeid(Media::File).name());
    }
    void notify(Timeline::FileAddingNotification const& message) override
    {
        adding.emplace_back(static_cast<Object const*>(message.object), message.file);
    }
    void notify(Timeline::UserFileAnalyzedNotification const& message) override { analysed.push_back(message.object); }

    std::vector<std::pair<Object const*, Media::File const*>> adding;
    std::vector<Media::File const*> analysed;
};

// The real media controller opening generated files.
struct MediaRig : MediaTest::TimelineRig
{
    Importer importer;
};

TEST(TimelineFileMedia, OpenedFilesBecomeClipsBeforeTheNextClip)
{
    Klipwerk::Test::VideoSpec longer;
    longer.size = QSize(320, 240);
    longer.rate = 25;
    longer.durationSec = 2.0;
    QString const first = MediaTest::mp4();
    QString const second = Klipwerk::Test::TestMedia::video(longer);
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());

    MediaRig rig;
    FileNews news;
    Object const* timeline = rig.importer.addTimeline();
    auto* a = new Clip;
    auto* b = new Clip;
    a->type = b->type = Clip::VideoClip;
    a->sourceDuration = b->sourceDuration = 100000;
    rig.importer.propose(timeline, [&](Object& edited) {
        edited.clips[a] = timing(MainVideo, 0, 4000);
        edited.clips[b] = timing(MainVideo, 4000, 3000);
    });

    rig.importer.addFile(timeline, first, 2500);
    rig.importer.addFile(timeline, second, 2500);
    ASSERT_EQ(news.adding.size(), 2u);
    EXPECT_EQ(news.adding[0].first, timeline);
    ASSERT_TRUE(MediaTest::waitUntil([&] { return timeline->clips.size() == 6; }));

    std::vector<Clip const*> main;
    for (auto const& [start, clip] : timeline->trackTiming(MainVideo))
        main.push_back(clip);
    ASSERT_EQ(main.size(), 4u);
    EXPECT_EQ(main[0], a);
    EXPECT_EQ(main[3], b);
    Media::File const* firstFile = main[1]->file;
    Media::File const* secondFile = main[2]->file;
    ASSERT_TRUE(firstFile && secondFile);
    EXPECT_EQ(*firstFile->path, first);
    EXPECT_EQ(*secondFile->path, second);
    EXPECT_EQ(timeline->clips.at(main[1]).timestamp, 4000);
    EXPECT_EQ(timeline->clips.at(main[2]).timestamp, 4000 + firstFile->length);
    EXPECT_EQ(news.analysed.size(), 2u);

    // Each picture has its sound beside it, linked, and plays the file's own track.
    for (Clip const* clip : {main[1], main[2]}) {
        ASSERT_NE(rig.timelines.sourceProvider()->videoSourceOf(clip), nullptr);
        EXPECT_EQ(rig.timelines.sourceProvider()->videoSourceOf(clip)->source, clip->file->videoTracks.front());
        int companions = 0;
        for (auto const& [slave, link] : timeline->links) {
            if (link.master == clip && timeline->clips.at(slave).track == VideoAudio) {
                ++companions;
                EXPECT_EQ(timeline->clips.at(slave).timestamp, timeline->clips.at(clip).timestamp);
            }
        }
        EXPECT_EQ(companions, 1);
    }
    rig.importer.removeTimeline(timeline);
    MediaTest::settle();
}

} // namespace
