#include "MediaTestSupport.h"

#include "Composition/Object.h"
#include "Composition/Range.h"
#include "Core/SourceCache.h"
#include "Media/Creators.h"
#include "Media/Decoders.h"
#include "Media/FileProvider.h"
#include "Media/StreamProvider.h"
#include "Stream/View.h"
#include "TrackTypes/TrackType.h"

#include <formatconf/IFormatFile.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <memory>
#include <set>

using namespace MediaTest;
using Vorlix::RefPtr;
namespace Proc = Vorlix::Proc;

namespace {

// Counts the tasks added on the bus, by queue.
class TaskCounter : public Task::View
{
public:
    TaskCounter()
        : PubSub::Agent("TaskCounter")
    {
        observerAdder().subscribeAll(objectTypeName());
    }
    int parses = 0;
    int decodes = 0;

protected:
    void taskAdded(Task::Object const* task) override { ++(task->type == Task::Object::Blocking ? parses : decodes); }
};

// The tasks on the bus right now, by queue.
class LiveTasks : public Task::View
{
public:
    LiveTasks()
        : PubSub::Agent("LiveTasks")
    {
        observerAdder().subscribeAll(objectTypeName());
    }
    int parses = 0;
    int decodes = 0;

protected:
    void taskAdded(Task::Object const* task) override { ++count(task); }
    void taskRemoved(Task::Object const* task) override { --count(task); }

private:
    int& count(Task::Object const* task) { return task->type == Task::Object::Blocking ? parses : decodes; }
};

// A consumer of the decoded streams of one kind.
template <class M, class I> class StreamUser : public Stream::View<M, I>
{
public:
    using Request = Stream::Object<M, I>;

    StreamUser()
        : PubSub::Agent("StreamUser")
    { }
    ~StreamUser() override
    {
        for (auto& request : m_requests)
            this->forget(request.get());
    }

    Request* request(M const* source, bool using_, long long previewTime = 0)
    {
        m_requests.push_back(std::make_unique<Request>());
        Request* request = m_requests.back().get();
        request->source = source;
        request->isUsing = using_;
        request->previewTime = previewTime;
        this->doAdd(request, false);
        return request;
    }
    void use(Request const* request, bool value)
    {
        auto chain = this->change(request);
        chain->isUsing = value;
    }
    void drop(Request const* request)
    {
        this->doRemove(request);
        for (auto it = m_requests.begin(); it != m_requests.end(); ++it) {
            if (it->get() == request) {
                m_requests.erase(it);
                return;
            }
        }
    }

private:
    std::vector<std::unique_ptr<Request>> m_requests;
};

using VideoUser = StreamUser<Media::Video, Proc::IStreamVideo>;
using AudioUser = StreamUser<Media::Audio, Proc::IStreamAudio>;

Media::Video const* videoOf(Media::File const* file)
{
    return file->videoTracks.empty() ? nullptr : file->videoTracks.front();
}

Media::Audio const* audioOf(Media::File const* file)
{
    return file->audioTracks.empty() ? nullptr : file->audioTracks.front();
}

// Makes the factory's video decoders; those that make previews wait until they are let go, so that
// a test decides which decoder of a file finishes first.
class HeldPreviewDecoders : public Media::ICreatorVideoDecoder
{
public:
    explicit HeldPreviewDecoders(Media::ICreatorVideoDecoder& made)
        : m_made(made)
        , m_released(m_gate.get_future().share())
    { }
    ~HeldPreviewDecoders() override { release(); }

    Media::VideoDecoder* CreateVideoDecoder(Types::String const& path, int index,
        RefPtr<Proc::IStreamVideo> const& stream, std::set<long long> const& previewPositions,
        long long durationMs) override
    {
        Media::VideoDecoder* decoder = m_made.CreateVideoDecoder(path, index, stream, previewPositions, durationMs);
        if (previewPositions.empty())
            return decoder;
        ++held;
        return new Held(decoder, m_released);
    }

    void release()
    {
        if (!m_open.exchange(true))
            m_gate.set_value();
    }

    std::atomic<int> held {0};

private:
    class Held : public Media::VideoDecoder
    {
    public:
        Held(Media::VideoDecoder* decoder, std::shared_future<void> released)
            : m_decoder(decoder)
            , m_released(std::move(released))
        { }
        void execute(Task::Object::Reporter* reporter) override
        {
            m_released.wait();
            m_decoder->execute(reporter);
        }
        RefPtr<Proc::IStreamVideo> const& streamDecoded() const override { return m_decoder->streamDecoded(); }
        RefPtr<Proc::IStreamVideo> streamPreview(long long position) const override
        {
            return m_decoder->streamPreview(position);
        }
        std::set<long long> const& previewPositions() const override { return m_decoder->previewPositions(); }

    private:
        std::unique_ptr<Media::VideoDecoder> m_decoder;
        std::shared_future<void> m_released;
    };

    Media::ICreatorVideoDecoder& m_made;
    std::promise<void> m_gate;
    std::shared_future<void> m_released;
    std::atomic<bool> m_open {false};
};

} // namespace

TEST(MediaControllerTest, OpensAFileIntoTracksAndAComposition)
{
    Rig rig;
    QSignalSpy busy(&rig.media, &Media::Controller::isBusy);
    QSignalSpy idle(&rig.media, &Media::Controller::isIdle);
    TaskCounter tasks;
    FileRequester requester;
    QString const path = mp4();
    Media::File* file = requester.open(path);
    // Parsing runs in the background: the record waits, still opening.
    EXPECT_TRUE(file->isOpening);
    EXPECT_EQ(tasks.parses, 1);
    ASSERT_TRUE(requester.waitDone(file));

    EXPECT_TRUE(file->isOpened);
    EXPECT_FALSE(file->isFailed);
    EXPECT_EQ(requester.opened, 1);
    ASSERT_TRUE(file->path);
    EXPECT_EQ(*file->path, path);
    EXPECT_EQ(file->size, QFile(path).size());
    EXPECT_NE(file->format.find("mp4"), std::string::npos);
    EXPECT_NEAR(file->length, 3000, 50);
    ASSERT_EQ(file->videoTracks.size(), 1u);
    ASSERT_EQ(file->audioTracks.size(), 1u);
    EXPECT_EQ(file->videoTracks.front()->file, file);
    EXPECT_EQ(file->videoTracks.front()->width, 640);
    EXPECT_EQ(file->audioTracks.front()->index, 1);

    Composition::Object const* composition = file->composition;
    ASSERT_TRUE(composition);
    EXPECT_EQ(composition->video, videoOf(file));
    EXPECT_EQ(composition->audio, audioOf(file));
    EXPECT_EQ(composition->videos.size(), 1u);
    ASSERT_TRUE(composition->range);
    EXPECT_EQ(composition->range->parent, composition);
    EXPECT_EQ(composition->range->from, 0);
    EXPECT_EQ(composition->range->to, file->length);
    EXPECT_TRUE(composition->range->enabled);
    EXPECT_EQ(composition->marker, nullptr);
    EXPECT_EQ(rig.media.fileProvider().fileOf(videoOf(file)), file);

    EXPECT_EQ(busy.count(), 1);
    EXPECT_TRUE(rig.media.busy());
    requester.close(file);
    ASSERT_TRUE(waitUntil([&] { return idle.count() == 1; }));
    EXPECT_FALSE(requester.knows(file));
    // Observers saw the record emptied before it went.
    ASSERT_FALSE(requester.changes.empty());
    EXPECT_EQ(requester.changes.back().path, nullptr);
    EXPECT_TRUE(requester.changes.back().videoTracks.empty());
}

TEST(MediaControllerTest, UnopenableFilesEndFailed)
{
    Rig rig;
    FileRequester requester;
    FailureListener failures;
    QTemporaryDir dir;
    QFile source(mp4());
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray const bytes = source.readAll();
    QString const subtitles = TestMedia::written("only-subtitles.srt", "1\n00:00:00,000 --> 00:00:01,000\nhello\n\n");
    QString const paths[] = {
        dir.filePath("missing.mkv"),
        dir.path(),
        subtitles,
        TestMedia::written("controller-noise.mp4", QByteArray(4096, '\x55')),
        TestMedia::written("controller-header.mp4", bytes.left(200)),
    };
    for (QString const& path : paths) {
        ASSERT_FALSE(path.isEmpty());
        Media::File* file = requester.open(path);
        ASSERT_TRUE(requester.waitDone(file)) << path.toStdString();
        EXPECT_TRUE(file->isFailed) << path.toStdString();
        EXPECT_FALSE(file->isOpened) << path.toStdString();
        EXPECT_EQ(file->composition, nullptr);
        requester.close(file);
    }
    // Those the reader refused come with their errors.
    EXPECT_GE(failures.errors, 3);
}

TEST(MediaControllerTest, DamagedFilesOpenWithTheirErrorsOrFail)
{
    Rig rig;
    FileRequester requester;
    FailureListener failures;
    QFile source(mp4());
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray const bytes = source.readAll();
    QByteArray scrambled = bytes;
    for (int i = 3000; i < scrambled.size(); i += 41)
        scrambled[i] = static_cast<char>(scrambled[i] ^ 0x2c);
    for (QString const& path : {TestMedia::written("controller-truncated.mp4", bytes.left(bytes.size() * 2 / 3)),
             TestMedia::written("controller-scrambled.mp4", scrambled)}) {
        ASSERT_FALSE(path.isEmpty());
        Media::File* file = requester.open(path);
        ASSERT_TRUE(requester.waitDone(file)) << path.toStdString();
        EXPECT_NE(file->isOpened, file->isFailed) << path.toStdString();
        if (file->isFailed && (!file->videoTracks.empty() || !file->audioTracks.empty())) {
            // Tracks without streams: opened tracks, failed record.
            EXPECT_TRUE(file->composition);
        }
        requester.close(file);
    }
}

TEST(MediaControllerTest, SoundOnlyFilesAndGivenLengths)
{
    Rig rig;
    FileRequester requester;
    Media::File* music = requester.open(TestMedia::audio());
    ASSERT_TRUE(requester.waitDone(music));
    ASSERT_TRUE(music->isOpened);
    ASSERT_TRUE(music->composition);
    EXPECT_EQ(music->composition->video, nullptr);
    EXPECT_TRUE(music->composition->videos.empty());
    EXPECT_EQ(music->composition->audio, audioOf(music));

    Media::File* clipped = requester.open(mp4(), 1234);
    ASSERT_TRUE(requester.waitDone(clipped));
    EXPECT_EQ(clipped->length, 1234);
    ASSERT_TRUE(clipped->composition);
    ASSERT_TRUE(clipped->composition->range);
    EXPECT_EQ(clipped->composition->range->to, 1234);
}

TEST(MediaControllerTest, CleanResultsAreReusedAtTheNextTurn)
{
    Rig rig;
    TaskCounter tasks;
    FileRequester requester;
    QString const path = mp4();
    Media::File* first = requester.open(path);
    ASSERT_TRUE(requester.waitDone(first));
    ASSERT_EQ(first->videoTracks.size(), 1u);
    Media::File* second = requester.open(path);
    EXPECT_TRUE(requester.knows(second));
    EXPECT_TRUE(second->isOpening);
    settle();
    EXPECT_FALSE(second->isOpening);
    EXPECT_TRUE(second->isOpened);
    EXPECT_EQ(tasks.parses, 1);
    ASSERT_EQ(second->videoTracks.size(), 1u);
    EXPECT_NE(second->videoTracks.front(), first->videoTracks.front());

    // A re-check reads the file again and keeps the tracks that still match.
    Media::File::Track::Video const* track = first->videoTracks.front();
    {
        auto chain = requester.change(first);
        chain->isOpening = true;
    }
    ASSERT_TRUE(requester.waitDone(first));
    EXPECT_EQ(tasks.parses, 2);
    EXPECT_TRUE(first->isOpened);
    ASSERT_EQ(first->videoTracks.size(), 1u);
    EXPECT_EQ(first->videoTracks.front(), track);

    // Other fields change without a new parse.
    {
        auto chain = requester.change(first);
        chain->size = 42;
    }
    settle();
    EXPECT_EQ(tasks.parses, 2);
    EXPECT_EQ(first->size, 42);
}

TEST(MediaControllerTest, RecordsOfOnePathOpenedTogetherShareOneParse)
{
    Rig rig;
    TaskCounter tasks;
    FileRequester requester;
    FailureListener failures;
    std::vector<Media::File*> clips;
    for (int i = 0; i < 3; ++i)
        clips.push_back(requester.open(mp4()));
    EXPECT_EQ(tasks.parses, 1);
    for (Media::File* clip : clips) {
        ASSERT_TRUE(requester.waitDone(clip));
        EXPECT_TRUE(clip->isOpened);
        EXPECT_FALSE(clip->isFailed);
        ASSERT_EQ(clip->videoTracks.size(), 1u);
        ASSERT_TRUE(clip->composition);
        EXPECT_EQ(clip->length, clips.front()->length);
    }
    EXPECT_NE(clips[0]->videoTracks.front(), clips[1]->videoTracks.front());
    EXPECT_NE(clips[1]->composition, clips[2]->composition);
    EXPECT_EQ(requester.opened, 3);

    // The record whose parse the others waited for goes: they still open.
    Media::File* owner = requester.open(TestMedia::audio());
    Media::File* waiting = requester.open(TestMedia::audio());
    EXPECT_EQ(tasks.parses, 2);
    requester.close(owner);
    ASSERT_TRUE(requester.waitDone(waiting));
    EXPECT_TRUE(waiting->isOpened);
    EXPECT_EQ(requester.opened, 4);

    // Without a clean result to share, each record reads the file and fails with its own errors.
    QString const noise = TestMedia::written("controller-noise.mp4", QByteArray(4096, '\x55'));
    ASSERT_FALSE(noise.isEmpty());
    Media::File* first = requester.open(noise);
    Media::File* second = requester.open(noise);
    ASSERT_TRUE(requester.waitDone(first));
    ASSERT_TRUE(requester.waitDone(second));
    EXPECT_TRUE(first->isFailed);
    EXPECT_TRUE(second->isFailed);
    EXPECT_EQ(std::count(failures.files.begin(), failures.files.end(), first), 1);
    EXPECT_EQ(std::count(failures.files.begin(), failures.files.end(), second), 1);
    EXPECT_EQ(tasks.parses, 5);
}

TEST(MediaControllerTest, TasksThatFinishTogetherAllLeaveTheBus)
{
    Rig rig;
    LiveTasks live;
    FileRequester requester;
    QTemporaryDir dir;
    std::vector<Media::File*> files;
    for (int i = 0; i < 6; ++i) {
        QString const copy = dir.filePath(QString("copy-%1.mp4").arg(i));
        ASSERT_TRUE(QFile::copy(mp4(), copy));
        files.push_back(requester.open(copy));
    }
    EXPECT_EQ(live.parses, 6);
    for (Media::File* file : files) {
        ASSERT_TRUE(requester.waitDone(file));
        EXPECT_TRUE(file->isOpened);
    }
    // Each finished parse goes, whichever others finished in the same turn.
    ASSERT_TRUE(waitUntil([&] { return live.parses == 0; }));
    for (Media::File* file : files)
        requester.close(file);
    ASSERT_TRUE(waitUntil([&] { return live.decodes == 0; }));
    EXPECT_EQ(live.parses, 0);
}

TEST(MediaControllerTest, DecodersOfOneFileProbeItOnceUntilItChanges)
{
    QTemporaryDir dir;
    QString const path = dir.filePath("clip.mp4");
    ASSERT_TRUE(QFile::copy(mp4(), path));
    Core::ExecutorFactory factory;
    auto decode = [&] {
        std::unique_ptr<Media::VideoDecoder> decoder(factory.CreateVideoDecoder(path, 0, nullptr, {}, 3000));
        decoder->execute();
        return decoder->streamDecoded();
    };
    std::vector<RefPtr<Proc::IStreamVideo>> streams;
    for (int i = 0; i < 3; ++i)
        streams.push_back(decode());
    EXPECT_EQ(factory.sources().probes(), 1);
    // Each decoder still reads on its own: a read or seek of one leaves the others where they are.
    for (auto const& stream : streams)
        ASSERT_TRUE(stream);
    streams[0]->RequestSeek(2000000, nullptr);
    streams[0]->DoSeek();
    RefPtr<Proc::IDataVideo> late = streams[0]->Read();
    RefPtr<Proc::IDataVideo> early = streams[1]->Read();
    ASSERT_TRUE(late && early);
    EXPECT_EQ(early->GetWidth(), 640u);
    EXPECT_GE(streams[0]->GetPosition(), 1900000);
    EXPECT_LT(streams[1]->GetPosition(), 200000);
    EXPECT_LT(streams[2]->GetPosition(), 200000);

    // Another file under the same name is probed again.
    QString const other = indexClip(25, 1);
    ASSERT_FALSE(other.isEmpty());
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::copy(other, path));
    RefPtr<Proc::IStreamVideo> const fresh = decode();
    EXPECT_EQ(factory.sources().probes(), 2);
    ASSERT_TRUE(fresh);
    RefPtr<Proc::IDataVideo> const frame = fresh->Read();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->GetWidth(), 64u);
}

TEST(MediaControllerTest, StreamsAreSharedReservedAndRecycled)
{
    Rig rig;
    TaskCounter tasks;
    FileRequester requester;
    VideoUser users;
    QString const path = mp4();
    Media::File* fileA = requester.open(path);
    ASSERT_TRUE(requester.waitDone(fileA));
    Media::File* fileB = requester.open(path);
    ASSERT_TRUE(requester.waitDone(fileB));
    // Two records of one file share the group of their track.
    EXPECT_EQ(rig.media.videoProvider().groupOf(videoOf(fileA)), rig.media.videoProvider().groupOf(videoOf(fileB)));

    auto* first = users.request(videoOf(fileA), false);
    ASSERT_TRUE(waitUntil([&] { return first->isAvailable; }));
    auto* second = users.request(videoOf(fileB), false);
    ASSERT_TRUE(second->isAvailable);
    EXPECT_EQ(second->impl, first->impl);
    int const decodes = tasks.decodes;

    users.use(first, true);
    EXPECT_TRUE(first->isAvailable);
    EXPECT_FALSE(second->isAvailable);
    EXPECT_EQ(second->impl, first->impl);
    ASSERT_TRUE(first->impl);
    RefPtr<Proc::IDataVideo> frame = first->impl->Read();
    ASSERT_TRUE(frame);

    // Given back and dropped by every request, the stream serves the next one without a decode.
    frame = nullptr;
    Proc::IStreamVideo const* stream = first->impl.get();
    users.drop(second);
    users.use(first, false);
    users.drop(first);
    // Only the group holds it now.
    EXPECT_EQ(stream->GetRefCount(), 1);
    auto* third = users.request(videoOf(fileA), true);
    settle();
    ASSERT_TRUE(waitUntil([&] { return third->isAvailable; }));
    EXPECT_EQ(third->impl.get(), stream);
    EXPECT_EQ(tasks.decodes, decodes);
    users.drop(third);
}

TEST(MediaControllerTest, RequestsWaitForTheirFileAndGetPreviews)
{
    Rig rig;
    FileRequester requester;
    VideoUser videos;
    AudioUser sounds;
    Media::File* file = requester.open(mp4());
    ASSERT_TRUE(requester.waitDone(file));
    auto* picture = videos.request(videoOf(file), true, 1000);
    auto* sound = sounds.request(audioOf(file), true, 0);
    ASSERT_TRUE(
        waitUntil([&] { return picture->isAvailable && picture->preview && sound->isAvailable && sound->preview; }));
    RefPtr<Proc::IDataVideo> still = picture->preview->Read();
    ASSERT_TRUE(still);
    EXPECT_EQ(still->GetWidth(), 110u);
    EXPECT_EQ(sound->preview->GetFormatCodec()->GetSampleInfo().GetFrequency(), 200);

    // A request for a source nobody serves stays unanswered.
    Media::Video stranger;
    auto* lost = videos.request(&stranger, true);
    settle();
    EXPECT_FALSE(videos.knows(lost));

    // A detached track takes its requests' source away.
    requester.close(file);
    EXPECT_EQ(picture->source, nullptr);
    EXPECT_FALSE(picture->isAvailable);
    videos.drop(picture);
    sounds.drop(sound);
}

// Two records of one file ask for the preview at one time; only the first decode makes it. When the
// other decode ends first, its request still gets the preview once the first decode brings it.
TEST(MediaControllerTest, APreviewReachesEveryRecordOfItsFile)
{
    Connection::Synchronizer links;
    Task::Controller tasks;
    Core::ExecutorFactory factory;
    HeldPreviewDecoders decoders(factory);
    Media::Controller media(&factory, &decoders, &factory);
    FileRequester requester;
    VideoUser users;
    QString const path = mp4();
    Media::File* fileA = requester.open(path);
    Media::File* fileB = requester.open(path);
    ASSERT_TRUE(requester.waitDone(fileA));
    ASSERT_TRUE(requester.waitDone(fileB));

    auto* first = users.request(videoOf(fileA), true, 0);
    auto* second = users.request(videoOf(fileB), true, 0);
    EXPECT_EQ(decoders.held.load(), 1) << "one decode makes the preview";
    ASSERT_TRUE(waitUntil([&] { return second->isAvailable; }));
    EXPECT_FALSE(second->preview);

    decoders.release();
    ASSERT_TRUE(waitUntil([&] { return first->isAvailable && first->preview; }));
    settle();
    EXPECT_TRUE(second->preview);
    EXPECT_EQ(second->preview, first->preview);
    users.drop(first);
    users.drop(second);
}

TEST(MediaControllerTest, GroupsOutliveTheirTrackForFiveSeconds)
{
    Rig rig;
    FileRequester requester;
    VideoUser users;
    QString const path = mp4();
    Media::File* file = requester.open(path);
    ASSERT_TRUE(requester.waitDone(file));
    auto* request = users.request(videoOf(file), false);
    ASSERT_TRUE(waitUntil([&] { return request->isAvailable; }));
    users.drop(request);
    requester.close(file);

    // Back within the time: its stream is ready at once.
    Media::File* again = requester.open(path);
    settle();
    ASSERT_TRUE(again->isOpened);
    auto const* group = rig.media.videoProvider().groupOf(videoOf(again));
    ASSERT_TRUE(group);
    EXPECT_EQ(group->ready.size(), 1u);
    requester.close(again);

    MediaTest::waitUntil([] { return false; }, 5300);
    Media::File* late = requester.open(path);
    settle();
    ASSERT_TRUE(late->isOpened);
    auto const* lateGroup = rig.media.videoProvider().groupOf(videoOf(late));
    ASSERT_TRUE(lateGroup);
    EXPECT_TRUE(lateGroup->ready.empty());
    EXPECT_EQ(rig.media.videoProvider().groupCount(), 1u);
}

TEST(MediaControllerTest, RecordingsGetOnePresetLink)
{
    Rig rig;
    FileRequester requester;
    Connection::View<Media::File, FilePreset::Preset> links;
    QString const key = Vorlix::Conf::IFormatFile::VORLIX_METADATA_KEY;
    QString const text
        = R"({"twmp":{"stream_infos":[{"group":"primary","name":"Screen","scale_factor":1.0,"type":"video"},)"
          R"({"group":"primary","name":"Sound","type":"audio"}],"version":"1.0"}})";
    QString const path = TestMedia::generate("recording.mkv",
        {"-f", "lavfi", "-i", "testsrc2=size=160x120:rate=10:duration=1", "-f", "lavfi", "-i", "sine=duration=1",
            "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac", "-metadata", key + "=" + text});
    ASSERT_FALSE(path.isEmpty());
    Media::File* file = requester.open(path);
    ASSERT_TRUE(requester.waitDone(file));
    ASSERT_TRUE(file->isOpened);
    EXPECT_TRUE(rig.media.hasFilePreset(file));
    links.addSource(file);
    ASSERT_EQ(links.connection(file).size(), 1u);
    FilePreset::Preset const* preset = *links.connection(file).begin();
    ASSERT_TRUE(preset);
    EXPECT_EQ(static_cast<int>(preset->video2info.at(0).type), TrackTypes::MainVideo);

    // Checked again, the file keeps one preset, not two.
    {
        auto chain = requester.change(file);
        chain->isOpening = true;
    }
    ASSERT_TRUE(requester.waitDone(file));
    EXPECT_EQ(links.connection(file).size(), 1u);
    requester.close(file);
    EXPECT_FALSE(rig.media.hasFilePreset(file));
}

TEST(MediaControllerTest, AFileGoneAfterOpeningStopsBeingDecoded)
{
    Rig rig;
    TaskCounter tasks;
    FileRequester requester;
    VideoUser users;
    // A copy of its own: the shared cache is read by other processes meanwhile.
    QTemporaryDir dir;
    QString const copy = dir.filePath("vanishing.mp4");
    ASSERT_TRUE(QFile::copy(mp4(), copy));
    Media::File* file = requester.open(copy);
    ASSERT_TRUE(requester.waitDone(file));
    ASSERT_TRUE(QFile::remove(copy));
    auto* request = users.request(videoOf(file), true);
    MediaTest::waitUntil([] { return false; }, 1500);
    EXPECT_FALSE(request->isAvailable);
    EXPECT_LE(tasks.decodes, 3);
    users.drop(request);
}
