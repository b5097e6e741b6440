#include "TimelineFileTestSupport.h"

#include "Connection/View.h"
#include "Media/Source.h"

#include <QStringList>

using namespace TimelineTest;

namespace {

class TimelineFileIntake : public ::testing::Test
{
protected:
    TimelineFileIntake()
        : timeline(importer.addTimeline())
    { }

    static void settle()
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 50)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    Clip* makeClip(long long sourceDuration = 100000, Clip::ClipType type = Clip::VideoClip)
    {
        auto* clip = new Clip;
        clip->type = type;
        clip->sourceDuration = sourceDuration;
        return clip;
    }

    void put(std::vector<std::pair<Clip const*, ClipTiming>> const& clips)
    {
        importer.propose(timeline, [&](Object& edited) {
            for (auto const& [clip, t] : clips)
                edited.clips[clip] = t;
        });
    }

    Media::File const* file(QString const& path) const { return media.byPath(path); }

    // The clips made from a file, with their timings.
    std::vector<std::pair<Clip const*, ClipTiming>> clipsOf(Media::File const* of, Object const* in = nullptr) const
    {
        std::vector<std::pair<Clip const*, ClipTiming>> result;
        for (auto const& [clip, t] : (in ? in : timeline)->clips) {
            if (clip->file == of)
                result.emplace_back(clip, t);
        }
        return result;
    }

    ClipTiming mainOf(Media::File const* of, TrackType track = MainVideo) const
    {
        for (auto const& [clip, t] : clipsOf(of)) {
            if (t.track == track)
                return t;
        }
        ADD_FAILURE() << "no clip on track " << int(track);
        return {};
    }

    Connection::Synchronizer links;
    Resource::Controller resources;
    Composition::BaseController compositions;
    FakeMedia media;
    Presenter presenter;
    Effect::Helper helper;
    Timeline::Controller controller;
    Importer importer;
    Object const* timeline;
};

TEST_F(TimelineFileIntake, FilesDroppedInsideAClipGoInOneEditBeforeTheNextClip)
{
    Clip* a = makeClip();
    Clip* b = makeClip();
    put({{a, timing(MainVideo, 0, 4000)}, {b, timing(MainVideo, 4000, 3000)}});
    settle();
    QStringList const paths {"/media/one.mp4", "/media/two.mp4", "/media/three.mp4"};
    for (QString const& path : paths)
        importer.addFile(timeline, path, 2500);
    std::vector<std::size_t> sizes;
    importer.onTimelineChanged = [&](Object const* changed) { sizes.push_back(changed->clips.size()); };
    for (QString const& path : paths)
        media.open(file(path), 3000);
    settle();

    // One edit places them all.
    EXPECT_EQ(sizes, std::vector<std::size_t> {8u});
    ASSERT_EQ(timeline->clips.size(), 8u);
    std::vector<Clip const*> mainTrack;
    for (auto const& [start, clip] : timeline->trackTiming(MainVideo))
        mainTrack.push_back(clip);
    ASSERT_EQ(mainTrack.size(), 5u);
    EXPECT_EQ(mainTrack.front(), a);
    EXPECT_EQ(mainTrack.back(), b);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(mainTrack[std::size_t(i) + 1]->file, file(paths[i]));
        EXPECT_EQ(mainOf(file(paths[i])).timestamp, 4000 + 3000 * i);
        // The sound of each file goes with its picture.
        EXPECT_EQ(mainOf(file(paths[i]), VideoAudio).timestamp, 4000 + 3000 * i);
    }
    EXPECT_EQ(timeline->clips.at(b).timestamp, 13000);
}

TEST_F(TimelineFileIntake, FilesWithoutPositionGoToTheEndOfTheirTrack)
{
    put({{makeClip(), timing(MainVideo, 0, 4000)}, {makeClip(100000, Clip::AudioClip), timing(Music, 0, 5000)}});
    importer.addFile(timeline, "/media/first.mp4");
    importer.addFile(timeline, "/media/song.mp3");
    importer.addFile(timeline, "/media/second.mp4");
    media.open(file("/media/first.mp4"), 3000);
    media.open(file("/media/song.mp3"), 6000, QSize());
    media.open(file("/media/second.mp4"), 2000, QSize(640, 360), false);
    settle();

    EXPECT_EQ(mainOf(file("/media/first.mp4")).timestamp, 4000);
    EXPECT_EQ(mainOf(file("/media/second.mp4")).timestamp, 7000);
    EXPECT_EQ(mainOf(file("/media/song.mp3"), Music).timestamp, 5000);
    EXPECT_EQ(clipsOf(file("/media/song.mp3")).size(), 1u);
    EXPECT_EQ(clipsOf(file("/media/second.mp4")).size(), 1u);
}

TEST_F(TimelineFileIntake, ProgressShowsWhileFilesAreAnalysedAndClipsWaitForAll)
{
    QStringList const paths {"/media/a.mp4", "/media/b.mp4", "/media/c.mp4"};
    for (QString const& path : paths)
        importer.addFile(timeline, path);
    settle();
    EXPECT_EQ(presenter.adds, 0);

    media.open(file(paths[0]), 1000);
    settle();
    ASSERT_EQ(presenter.adds, 1);
    ASSERT_FALSE(presenter.shown.empty());
    Presenter::Shown const first = presenter.shown.front();
    EXPECT_EQ(first.total, 3);
    EXPECT_EQ(first.passed, 1);
    EXPECT_EQ(first.title, "Analysing files");
    EXPECT_EQ(first.label, "Analysing file 1 of 3. Please Wait.");
    EXPECT_EQ(first.cancel, "Cancel");
    EXPECT_TRUE(first.uniqueModal);
    EXPECT_TRUE(timeline->clips.empty());

    media.open(file(paths[1]), 1000);
    settle();
    EXPECT_EQ(presenter.shown.back().passed, 2);
    EXPECT_EQ(presenter.shown.back().label, "Analysing file 2 of 3. Please Wait.");
    EXPECT_TRUE(timeline->clips.empty());
    EXPECT_EQ(presenter.removes, 0);

    media.open(file(paths[2]), 1000);
    settle();
    EXPECT_EQ(presenter.adds, 1);
    EXPECT_EQ(presenter.removes, 1);
    EXPECT_EQ(presenter.current(), nullptr);
    EXPECT_EQ(timeline->clips.size(), 6u);
    EXPECT_EQ(controller.progressEngine()->shown(), nullptr);
}

TEST_F(TimelineFileIntake, FailedFileIsLeftOutAndTheOthersArePlaced)
{
    importer.addFile(timeline, "/media/good.mp4");
    importer.addFile(timeline, "/media/bad.mp4");
    media.fail(file("/media/bad.mp4"));
    media.open(file("/media/good.mp4"), 2000);
    settle();
    EXPECT_EQ(clipsOf(file("/media/good.mp4")).size(), 2u);
    EXPECT_EQ(timeline->clips.size(), 2u);
    EXPECT_TRUE(controller.userFiles.empty());
    // A failed file stays with the media controller until its timeline goes.
    EXPECT_TRUE(media.removed.empty());
}

TEST_F(TimelineFileIntake, CancelDropsTheWaitingFiles)
{
    importer.addFile(timeline, "/media/one.mp4");
    importer.addFile(timeline, "/media/two.mp4");
    media.open(file("/media/one.mp4"), 2000);
    settle();
    ASSERT_NE(presenter.current(), nullptr);
    presenter.cancel(presenter.current());
    settle();

    EXPECT_EQ(presenter.current(), nullptr);
    EXPECT_EQ(media.removed.size(), 2u);
    EXPECT_TRUE(controller.userFiles.empty());
    EXPECT_TRUE(controller.fileTimes.empty());
    media.open(file("/media/two.mp4"), 2000);
    settle();
    EXPECT_TRUE(timeline->clips.empty());

    // A later import is not held up by them.
    importer.addFile(timeline, "/media/three.mp4");
    media.open(file("/media/three.mp4"), 2000);
    settle();
    EXPECT_EQ(timeline->clips.size(), 2u);
}

TEST_F(TimelineFileIntake, RecordingWithSelectGetsItsClipsSelected)
{
    Clip* base = makeClip();
    put({{base, timing(MainVideo, 0, 10000)}});
    importer.addRecording(timeline, "/media/recording.mp4", OverlayVideo, 0, 1000, true);
    media.open(file("/media/recording.mp4"), 3000);
    settle();

    auto const made = clipsOf(file("/media/recording.mp4"));
    ASSERT_EQ(made.size(), 2u);
    ASSERT_NE(timeline->selection, nullptr);
    for (auto const& [clip, t] : made) {
        EXPECT_EQ(t.timestamp, 1000);
        EXPECT_TRUE(timeline->selection->items.count(clip)) << int(t.track);
    }
    EXPECT_EQ(mainOf(file("/media/recording.mp4"), OverlayVideo).timestamp, 1000);
    EXPECT_FALSE(timeline->selection->items.count(base));
}

TEST_F(TimelineFileIntake, FilesGoIntoTheTimelineTheyWereAddedFor)
{
    Object const* other = importer.addTimeline();
    importer.addFile(timeline, "/media/here.mp4");
    importer.addFile(other, "/media/there.mp4");
    media.open(file("/media/here.mp4"), 2000);
    media.open(file("/media/there.mp4"), 2000);
    settle();
    EXPECT_EQ(clipsOf(file("/media/here.mp4")).size(), 2u);
    EXPECT_TRUE(clipsOf(file("/media/there.mp4")).empty());
    EXPECT_EQ(clipsOf(file("/media/there.mp4"), other).size(), 2u);
    for (auto const& [clip, t] : clipsOf(file("/media/there.mp4"), other))
        EXPECT_EQ(clip->timeline, other);
    importer.removeTimeline(other);
}

// What a composition hears of the pictures linked to its ranges: each link as it was made, with the
// picture its source named then.
class PictureLinks : public Connection::View<Composition::Range, Media::Source<Media::Video>>
{
public:
    PictureLinks()
        : PubSub::Agent("TimelineTest::PictureLinks")
    { }
    std::vector<std::pair<Composition::Range const*, Media::Video const*>> made;

protected:
    void connectionAdded(Composition::Range const* range, Media::Source<Media::Video> const* source) override
    {
        made.emplace_back(range, source ? source->source : nullptr);
    }
};

TEST_F(TimelineFileIntake, OpeningAFileRefreshesTheSourcesOfItsClips)
{
    PictureLinks links;
    Clip* clip = makeClip(3000);
    Media::File* opening = new Media::File;
    Types::String const path(QStringLiteral("/media/late.mp4"));
    opening->path = &path;
    opening->isOpening = true;
    clip->file = opening;
    put({{clip, timing(MainVideo, 0, 3000, 3000)}});
    ASSERT_EQ(file("/media/late.mp4"), opening);
    ASSERT_NE(controller.sourceProvider()->videoSourceOf(clip), nullptr);
    EXPECT_EQ(controller.sourceProvider()->videoSourceOf(clip)->source, nullptr);

    settle();
    links.addSource(clip->range);
    links.made.clear();

    media.open(opening, 3000);
    ASSERT_EQ(opening->videoTracks.size(), 1u);
    EXPECT_EQ(controller.sourceProvider()->videoSourceOf(clip)->source, opening->videoTracks.front());
    EXPECT_EQ(controller.sourceProvider()->videoSourceOf(clip)->to, 3000);
    // The composition hears of the picture without waiting for another edit of the timeline.
    settle();
    EXPECT_FALSE(controller.sourceProvider()->isPending(clip));
    Media::Video const* const picture = opening->videoTracks.front();
    EXPECT_EQ(
        links.made, (std::vector<std::pair<Composition::Range const*, Media::Video const*>> {{clip->range, picture}}));
}

} // namespace

namespace {

TEST_F(TimelineFileIntake, ProgressIgnoresCountsThatMakeNoSense)
{
    struct Counts
    {
        int total, passed;
    } const cases[] = {{0, 0}, {-1, 0}, {2, 3}, {3, 3}};
    for (Counts const& c : cases) {
        controller.progressEngine()->updateProgress(c.total, c.passed);
        EXPECT_EQ(presenter.adds, 0) << c.total << "/" << c.passed;
        EXPECT_EQ(controller.progressEngine()->shown(), nullptr);
    }
    controller.progressEngine()->updateProgress(3, 0);
    EXPECT_EQ(presenter.adds, 1);
    EXPECT_EQ(presenter.shown.back().label, "Analysing file 0 of 3. Please Wait.");
    controller.progressEngine()->updateProgress(3, 3);
    EXPECT_EQ(presenter.removes, 1);
}

TEST_F(TimelineFileIntake, PathOutlivesTheRequestThatGaveIt)
{
    media.copyPaths = false;
    enum Kind { File, Recording };
    struct Case
    {
        Kind kind;
        TrackType track;
    } const cases[] = {{File, NoTrack}, {Recording, OverlayVideo}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        QString const expected = QStringLiteral("/media/late-%1.mp4").arg(i);
        auto path = std::make_unique<Types::String>(expected);
        if (cases[i].kind == File)
            importer.addFile(timeline, path.get());
        else
            importer.addRecording(timeline, path.get(), cases[i].track, 0);
        path.reset();
        // Reuse the freed memory so a kept pointer to it reads something else.
        std::vector<Types::String> scribble(8, Types::String(QString(expected.size(), QLatin1Char('x'))));

        Media::File const* added = file(expected);
        ASSERT_NE(added, nullptr) << i;
        media.open(added, 3000);
        settle();
        ASSERT_NE(added->path, nullptr) << i;
        EXPECT_EQ(QString(*added->path), expected) << i;
        EXPECT_FALSE(clipsOf(added).empty()) << i;
    }
}

} // namespace
