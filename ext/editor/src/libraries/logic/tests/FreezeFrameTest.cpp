// The freeze frame against the real timeline controller: a stand-in media controller owns the files, a
// stand-in stream service serves frames of one colour and records where it was asked to seek, and the
// image is written by the real media layer into an export folder of the test's own.
#include "MediaTestSupport.h"
#include "TimelineFileTestSupport.h"

#include "Animation/Item.h"
#include "Effect/Object.h"
#include "FreezeFrame/Controller.h"
#include "Report/Messages.h"
#include "Report/Reporter.h"
#include "Stabilization/Object.h"
#include "Stream/View.h"
#include "Timeline/AddRequests.h"

#include <Settings.h>

#include <corebase/Exception.h>
#include <formatconf/PixFmt.h>
#include <framealloc/DataVideoFF.h>
#include <libApplication/Application.h>
#include <libApplication/SettingsManager.h>
#include <procbase/IStreamVideo.h>
#include <procbase/ProcessingError.h>
#include <testsupport/TempDir.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTransform>

#include <stdexcept>

using namespace TimelineTest;
namespace Proc = Vorlix::Proc;

namespace {

Proc::Color const kFrameColour {40, 160, 220, 255};
// Where a stream stands before a freeze asks it for a frame.
constexpr long long kStreamPosition = 123000;

enum class Failure { None, Seek, Read, NoFrame };

// Frames of one colour stamped where the stream stands; seeks are recorded.
class FakeVideo final : public Vorlix::RefCountImpl<Proc::IStreamVideo>
{
public:
    explicit FakeVideo(Failure failure)
        : m_failure(failure)
    { }
    void Initialize(Vorlix::Core::Property const&) override { }
    Vorlix::Core::Property GetSettings() const override { return {}; }
    long long GetDuration() const override { return 600000000; }
    long long GetPosition() override { return m_position; }
    Vorlix::RefPtr<Proc::IData> ReadStream() override { return Read(); }
    void RequestSeek(long long time, Vorlix::RefPtr<Proc::IStream> const&) override
    {
        if (m_failure == Failure::Seek)
            throw std::runtime_error("the file went away");
        seeks.push_back(time);
        m_position = time;
    }
    void DoSeek() override { }
    bool GetSeekResult() override { return true; }
    Vorlix::RefPtr<Vorlix::Conf::IFormatCodec const> GetFormatCodecBase() const override { return nullptr; }
    Vorlix::Core::Property GetStatistic() override { return {}; }
    void Terminate() override { }
    bool IsTerminated() const override { return false; }
    void ReleaseInternalData() override { }
    Vorlix::RefPtr<Proc::IDataVideo> Read() override
    {
        if (m_failure == Failure::Read)
            VORLIX_THROW(Proc::ProcessingError, "damaged picture");
        if (m_failure == Failure::NoFrame)
            return nullptr;
        Vorlix::RefPtr<Proc::IDataVideo> frame
            = Proc::DataVideoFF::Create(Vorlix::PixFmt::BGRA, Vorlix::Conf::FrameInfo(64, 48));
        frame->Fill(kFrameColour);
        frame->SetTimeStamp(m_position);
        frame->SetDuration(40000);
        m_position += 40000;
        return frame;
    }
    Vorlix::RefPtr<Vorlix::Conf::IFormatCodecVideo const> GetFormatCodec() const override { return nullptr; }

    std::vector<long long> seeks;

private:
    Failure m_failure;
    long long m_position = kStreamPosition;
};

// The stream service: serves every video stream request at once, or never when told so.
class FakeStreams : public Stream::View<Media::Video, Proc::IStreamVideo>
{
public:
    FakeStreams()
        : PubSub::Agent("FreezeFrameTest::FakeStreams")
    {
        ownerAdder().subscribeAll(objectTypeName());
    }
    ~FakeStreams() override { ownerAdder().unsubscribeAll(objectTypeName()); }

    // Requests not yet withdrawn.
    std::size_t open() const { return knownObjects().size(); }

    Failure failure = Failure::None;
    bool answers = true;
    int requests = 0;
    std::vector<Vorlix::RefPtr<FakeVideo>> served;

protected:
    void addRequested(StreamType* request) override
    {
        ++requests;
        if (answers) {
            served.push_back(new FakeVideo(failure));
            request->impl = served.back();
            request->isAvailable = true;
        }
        Stream::View<Media::Video, Proc::IStreamVideo>::addRequested(request);
    }
};

// The shell's presenter of alerts.
class Alerts : public PubSub::Subscriber<Report::Info, Report::Warning, Report::Error>
{
public:
    Alerts()
        : PubSub::Agent("FreezeFrameTest::Alerts")
    {
        subscribe(Report::Reporter::globalReport());
    }
    ~Alerts() override { unsubscribe(Report::Reporter::globalReport()); }
    void notify(Report::Info const& alert) override { add(alert.title, alert.text); }
    void notify(Report::Warning const& alert) override { add(alert.title, alert.text); }
    void notify(Report::Error const& alert) override { add(alert.title, alert.text); }

    std::vector<std::pair<QString, QString>> shown;

private:
    void add(Types::String const* title, Types::String const* text)
    {
        shown.emplace_back(title ? QString(*title) : QString(), text ? QString(*text) : QString());
    }
};

Transformation::Object placed(double x, int opacity)
{
    Transformation::Object value;
    value.matrix = Types::Transform::fromQTransform(QTransform::fromTranslate(x, 0));
    value.opacity = opacity;
    return value;
}

class FreezeFrames : public Klipwerk::Test::TempDir
{
protected:
    void SetUp() override
    {
        store = Vorlix::App::SettingsManager::AtPath(filePath("settings.ini"));
        Vorlix::App::Application::SetSettingsManager(store);
        exportFolder = filePath("Exported");
        Settings::setExportPath(exportFolder);
        rig = std::make_unique<Rig>();
        timeline = rig->client.addTimeline();
    }
    void TearDown() override
    {
        rig.reset();
        Vorlix::App::Application::SetSettingsManager(nullptr);
    }

    // A video clip of a file of `length` ms, opened with a picture once a placement hands it to the media.
    Clip* videoClip(QString const& path, long long length = 10000)
    {
        paths.push_back(std::make_unique<Types::String>(path));
        auto* file = new Media::File;
        file->path = paths.back().get();
        file->isOpening = true;
        auto* clip = new Clip;
        clip->type = Clip::VideoClip;
        clip->file = file;
        clip->sourceDuration = length;
        return clip;
    }

    // Puts clips into the timeline in one change; the timeline controller hands their files to the media,
    // which opens them, but for those left unopened.
    void place(std::vector<std::pair<Clip const*, ClipTiming>> const& clips, std::set<Clip const*> const& unopened = {})
    {
        rig->client.propose(timeline, [&](Object& edited) {
            for (auto const& [clip, t] : clips)
                edited.clips[clip] = t;
        });
        for (auto const& [clip, t] : clips) {
            if (clip->file && clip->file->isOpening && !unopened.count(clip))
                rig->media.open(clip->file, clip->sourceDuration, QSize(64, 48), false);
        }
    }

    void freeze(Clip const* clip, long long at)
    {
        rig->client.PubSub::Details::SinglePublisher<Timeline::FreezeFrameRequest>::publish(
            Timeline::FreezeFrameRequest(timeline, clip, at));
    }

    // Lets the stream requester's timer and every deferred call run.
    static void wait(int ms = 400)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    // The still clips of the timeline.
    std::vector<Clip const*> stills() const
    {
        std::vector<Clip const*> found;
        for (auto const& [clip, t] : timeline->clips) {
            if (clip->unlimitedDuration)
                found.push_back(clip);
        }
        return found;
    }

    bool waitForStills(std::size_t count)
    {
        return MediaTest::waitUntil([&] { return stills().size() >= count; }, 10000);
    }

    QStringList exported() const { return QDir(exportFolder).entryList(QDir::Files, QDir::Name); }

    struct Rig
    {
        Connection::Synchronizer links;
        FakeMedia media;
        FakeStreams streams;
        Alerts alerts;
        Effect::Helper helper;
        Timeline::Controller controller;
        std::unique_ptr<FreezeFrame::Controller> freezes = std::make_unique<FreezeFrame::Controller>();
        Client client;
    };

    std::shared_ptr<Vorlix::App::SettingsManager> store;
    std::vector<std::unique_ptr<Types::String>> paths;
    QString exportFolder;
    std::unique_ptr<Rig> rig;
    Object const* timeline = nullptr;
};

TEST_F(FreezeFrames, TheFrameUnderThePlayHeadBecomesAStillBetweenTheTwoPartsOfTheClip)
{
    Clip* clip = videoClip("/media/Holiday.mov");
    auto* effect = new Effect::Object;
    effect->id = 7;
    effect->tag = "sepia";
    clip->effects.push_back(effect);
    place({{clip, timing(MainVideo, 0, 10000, 10000)}});

    freeze(clip, 4020);
    ASSERT_TRUE(waitForStills(1));
    wait(200);

    ASSERT_EQ(rig->streams.served.size(), 1u);
    EXPECT_EQ(rig->streams.served[0]->seeks, (std::vector<long long> {4020000, kStreamPosition}))
        << "the frame at the play head, then back to where the stream stood";
    EXPECT_EQ(rig->streams.open(), 0u) << "the stream request ended";
    EXPECT_TRUE(rig->alerts.shown.empty());

    QString const written = exportFolder + "/Holiday (1).png";
    EXPECT_EQ(exported(), QStringList {"Holiday (1).png"});
    QImage const picture(written);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(64, 48));
    EXPECT_EQ(picture.pixelColor(32, 24), QColor(kFrameColour.red, kFrameColour.green, kFrameColour.blue));

    Clip const* still = stills().front();
    EXPECT_EQ(still->type, Clip::VideoClip);
    EXPECT_EQ(still->sourceDuration, Clip::DEFAULT_IMAGE_CLIP_DURATION);
    EXPECT_TRUE(still->enabled);
    EXPECT_EQ(still->volume, 100);
    ASSERT_NE(still->name, nullptr);
    EXPECT_EQ(*still->name, "Holiday (1).png");
    ASSERT_TRUE(still->file && still->file->path);
    EXPECT_EQ(*still->file->path, written);
    EXPECT_TRUE(still->file->isOpening) << "handed to the media controller to be opened";
    ASSERT_EQ(still->effects.size(), 1u);
    EXPECT_NE(still->effects[0], effect) << "a copy of its own";
    EXPECT_EQ(still->effects[0]->id, 7u);
    EXPECT_EQ(still->effects[0]->tag, "sepia");
    EXPECT_EQ(still->cropEnvelope, nullptr);
    EXPECT_EQ(still->moveEnvelope, nullptr);

    // The main track: the clip up to the play head, the still, the rest of the clip.
    std::vector<std::pair<Clip const*, ClipTiming>> main;
    for (auto const& [start, part] : timeline->trackTiming(MainVideo))
        main.emplace_back(part, timeline->clips.at(part));
    ASSERT_EQ(main.size(), 3u);
    EXPECT_EQ(main[0].first, clip);
    EXPECT_EQ(main[0].second.duration, 4020);
    EXPECT_EQ(main[1].first, still);
    EXPECT_EQ(main[1].second.timestamp, 4020);
    EXPECT_EQ(main[1].second.duration, Clip::DEFAULT_IMAGE_CLIP_DURATION);
    EXPECT_EQ(main[1].second.sourcePosition, 0);
    EXPECT_FALSE(main[1].second.reversed);
    EXPECT_EQ(main[2].first->file, clip->file);
    EXPECT_EQ(main[2].second.timestamp, 8020);
    EXPECT_EQ(main[2].second.sourcePosition, 4020);
    EXPECT_EQ(main[2].second.duration, 10000 - 4020);
    EXPECT_EQ(checkInvariants(*timeline), "");
}

// Where in its source a clip is frozen: the timeline offset scaled by the clip's speed, from the end
// for a reversed clip, in microseconds cut to whole ones.
TEST_F(FreezeFrames, TheSourcePositionFollowsSpeedAndDirection)
{
    struct Case
    {
        char const* name;
        long long clipSource;
        ClipTiming timing;
        long long at;
        long long seek;
    };
    auto reversed = [](ClipTiming t) {
        t.reversed = true;
        return t;
    };
    std::vector<Case> const cases {
        {"plain", 10000, timing(OverlayVideo, 2000, 6000, 10000, 1000), 3500, 2500000},
        {"reversed", 10000, reversed(timing(OverlayVideo, 2000, 6000, 10000, 1000)), 3500, 7500000},
        {"twice as fast", 10000, timing(MainVideo, 0, 5000, 5000), 1000, 2000000},
        {"a third of the speed", 10000, timing(MainVideo, 0, 30000, 30000), 10001, 3333666},
        {"at its first millisecond", 10000, timing(MainVideo, 0, 10000, 10000, 500), 0, 500000},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        rig.reset();
        rig = std::make_unique<Rig>();
        timeline = rig->client.addTimeline();
        Clip* clip = videoClip("/media/clip.mp4", c.clipSource);
        std::vector<std::pair<Clip const*, ClipTiming>> clips {{clip, c.timing}};
        // A picture in picture keeps its start over a main-track clip.
        if (c.timing.track == OverlayVideo)
            clips.emplace_back(videoClip("/media/main.mp4", 20000), timing(MainVideo, 0, 20000, 20000));
        place(clips);
        freeze(clip, c.at);
        ASSERT_TRUE(waitForStills(1));
        ASSERT_EQ(rig->streams.served.size(), 1u);
        ASSERT_FALSE(rig->streams.served[0]->seeks.empty());
        EXPECT_EQ(rig->streams.served[0]->seeks[0], c.seek);
        Clip const* still = stills().front();
        EXPECT_EQ(timeline->clips.at(still).timestamp, c.at) << "the still lies at the play head";
    }
}

TEST_F(FreezeFrames, StillsAreNumberedAfterTheSourceAndAStabilizedClipAfterItsOriginal)
{
    Clip* first = videoClip("/media/Holiday.mov");
    Clip* second = videoClip("/media/Holiday.mov");
    Clip* stabilized = videoClip("/stabilized/3F2A-1.mp4");
    auto* record = new Stabilization::Object;
    Types::String const original("/media/Original.mts");
    record->pathOriginal = &original;
    stabilized->stabilization = record;
    place({{first, timing(MainVideo, 0, 5000, 10000)}, {second, timing(MainVideo, 5000, 5000, 10000)},
        {stabilized, timing(MainVideo, 10000, 5000, 10000)}});

    freeze(first, 1000);
    ASSERT_TRUE(waitForStills(1));
    freeze(second, timeline->clips.at(second).timestamp + 1000);
    ASSERT_TRUE(waitForStills(2));
    freeze(stabilized, timeline->clips.at(stabilized).timestamp + 1000);
    ASSERT_TRUE(waitForStills(3));

    EXPECT_EQ(exported(), (QStringList {"Holiday (1).png", "Holiday (2).png", "Original (1).png"}));
    EXPECT_TRUE(rig->alerts.shown.empty());
}

// The still holds the crop and the placement of its frame: each envelope the clip has becomes one key at
// the middle of the still with the envelope's value at the frozen frame; a missing one stays missing.
TEST_F(FreezeFrames, EnvelopesBecomeOneKeyWithTheValueAtTheFrozenFrame)
{
    Clip* clip = videoClip("/media/clip.mp4");
    auto* move = new Animation::TransformationEnvelope;
    move->addKeyValue({0.0, placed(0, 100)});
    move->addKeyValue({1.0, placed(100, 0)});
    clip->moveEnvelope = move;
    place({{clip, timing(MainVideo, 0, 8000, 10000, 500)}});

    // 2000 ms into the clip that starts 500 ms into the source: a quarter of the source.
    freeze(clip, 2000);
    ASSERT_TRUE(waitForStills(1));
    Clip const* still = stills().front();
    EXPECT_EQ(still->cropEnvelope, nullptr);
    ASSERT_NE(still->moveEnvelope, nullptr);
    EXPECT_NE(still->moveEnvelope, clip->moveEnvelope);
    ASSERT_EQ(still->moveEnvelope->keyValues.size(), 1u);
    EXPECT_EQ(still->moveEnvelope->keyValues[0].step, 0.5);
    EXPECT_EQ(still->moveEnvelope->keyValues[0].value, placed(25, 75));
}

TEST_F(FreezeFrames, OnAPictureInPictureTrackTheStillGoesAboveTheSplitPieces)
{
    Clip* main = videoClip("/media/main.mp4");
    Clip* pip = videoClip("/media/pip.mp4");
    place({{main, timing(MainVideo, 0, 10000, 10000)}, {pip, timing(OverlayVideo, 1000, 6000, 10000)}});
    int const level = timeline->clips.at(pip).trackLevel;

    freeze(pip, 3000);
    ASSERT_TRUE(waitForStills(1));
    Clip const* still = stills().front();
    EXPECT_EQ(timeline->clips.at(still).track, OverlayVideo);
    EXPECT_EQ(timeline->clips.at(still).timestamp, 3000);
    int highestPiece = -1;
    int pieces = 0;
    for (auto const& [clip, t] : timeline->clips) {
        if (clip->file == pip->file && t.track == OverlayVideo) {
            ++pieces;
            highestPiece = std::max(highestPiece, t.trackLevel);
        }
    }
    EXPECT_EQ(pieces, 2) << "the picture in picture is split";
    EXPECT_EQ(highestPiece, level);
    EXPECT_EQ(timeline->clips.at(still).trackLevel, level + 1);
    EXPECT_EQ(timeline->trackTiming(MainVideo).size(), 1u) << "the main track is not split";
    EXPECT_EQ(checkLevels(*timeline, OverlayVideo), "");
}

// Nothing half done: a frame that cannot be read, or an image that cannot be written, leaves no file,
// no split and no still, shows the alert and ends the stream request.
TEST_F(FreezeFrames, FailuresShowTheirAlertAndLeaveNeitherFileNorSplit)
{
    struct Case
    {
        char const* name;
        Failure failure;
        std::function<void()> setup;
        QString text;
    };
    QString const position = "Can not set stream position.";
    std::vector<Case> const cases {
        {"seeking fails", Failure::Seek, {}, position},
        {"reading fails", Failure::Read, {}, position},
        {"no frame there", Failure::NoFrame, {}, position},
        {"the export folder cannot be made", Failure::None,
            [this] {
                // A file where the folder should go.
                QFile blocker(filePath("blocker"));
                ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
                exportFolder = filePath("blocker/Exported");
                Settings::setExportPath(exportFolder);
            },
            "Can not create output file"},
        {"the format has no picture writer", Failure::None, [] { Settings::setfreezedFileFormat("nosuchformat"); },
            "An unknown error has occurred"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        rig.reset();
        exportFolder = filePath("Exported");
        Settings::setExportPath(exportFolder);
        Settings::setfreezedFileFormat("png");
        rig = std::make_unique<Rig>();
        timeline = rig->client.addTimeline();
        rig->streams.failure = c.failure;
        if (c.setup)
            c.setup();
        Clip* clip = videoClip("/media/clip.mp4");
        place({{clip, timing(MainVideo, 0, 10000, 10000)}});

        freeze(clip, 4000);
        ASSERT_TRUE(MediaTest::waitUntil([&] { return !rig->alerts.shown.empty(); }, 10000));
        wait(200);
        ASSERT_EQ(rig->alerts.shown.size(), 1u);
        EXPECT_EQ(rig->alerts.shown[0].first, "Freeze frame error");
        EXPECT_EQ(rig->alerts.shown[0].second, c.text);
        EXPECT_TRUE(exported().isEmpty()) << exported().join(", ").toStdString();
        ASSERT_EQ(timeline->clips.size(), 1u) << "no split and no still";
        EXPECT_EQ(timeline->clips.at(clip).duration, 10000);
        EXPECT_EQ(rig->streams.open(), 0u) << "the stream request ended";
    }
}

// Requests the freeze has nothing to do with: no stream is asked for, nothing changes, nothing shows.
TEST_F(FreezeFrames, RequestsWithoutAFrameToFreezeAreIgnored)
{
    Clip* video = videoClip("/media/clip.mp4");
    auto* noFile = new Clip;
    noFile->type = Clip::VideoClip;
    noFile->sourceDuration = 10000;
    Clip* unopened = videoClip("/media/unopened.mp4");
    Clip* sound = videoClip("/media/sound.mp4");
    sound->type = Clip::AudioClip;
    Clip* picture = videoClip("/media/picture.png");
    picture->unlimitedDuration = true;
    place({{video, timing(OverlayVideo, 1000, 4000, 10000)}, {noFile, timing(OverlayVideo, 6000, 4000, 10000)},
              {unopened, timing(OverlayVideo, 11000, 4000, 10000)}, {sound, timing(LinkedAudio, 0, 4000, 10000)},
              {picture, timing(MainVideo, 0, 4000, 4000)}},
        {unopened});
    std::size_t const clips = timeline->clips.size();

    struct Case
    {
        char const* name;
        Clip const* clip;
        long long at;
    } const cases[] = {
        {"no clip", nullptr, 2000},
        {"a clip without a file", noFile, 7000},
        {"a file not opened", unopened, 12000},
        {"a sound clip", sound, 2000},
        {"a still", picture, 2000},
        {"the play head before the clip", video, 999},
        {"the play head at the clip's end", video, 5000},
    };
    for (Case const& c : cases)
        freeze(c.clip, c.at);
    wait(400);
    EXPECT_EQ(rig->streams.requests, 0);
    EXPECT_TRUE(rig->alerts.shown.empty());
    EXPECT_EQ(timeline->clips.size(), clips);
    EXPECT_TRUE(exported().isEmpty());
}

// A freeze waits for its stream as long as it takes; a clip that leaves meanwhile ends the request, and so
// does the controller going.
TEST_F(FreezeFrames, AWaitingFreezeEndsWithItsClipOrTheController)
{
    rig->streams.answers = false;
    Clip* leaving = videoClip("/media/leaving.mp4");
    Clip* staying = videoClip("/media/staying.mp4");
    place({{leaving, timing(MainVideo, 0, 4000, 10000)}, {staying, timing(MainVideo, 4000, 4000, 10000)}});
    freeze(leaving, 1000);
    freeze(staying, 5000);
    wait(400);
    EXPECT_EQ(rig->streams.requests, 2);
    EXPECT_EQ(rig->streams.open(), 2u) << "still waiting";

    rig->client.propose(timeline, [&](Object& edited) { edited.clips.erase(leaving); });
    EXPECT_EQ(rig->streams.open(), 1u);
    wait(300);
    EXPECT_TRUE(stills().empty());
    EXPECT_TRUE(rig->alerts.shown.empty());

    rig->freezes.reset();
    EXPECT_EQ(rig->streams.open(), 0u);
}

} // namespace
