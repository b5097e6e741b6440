#include "MediaTestSupport.h"

#include "Media/Audio.h"
#include "Media/Video.h"
#include "Resource/Controller.h"
#include "Stream/View.h"
#include "Types/Image.h"

#include <procbase/IStreamAudio.h>
#include <procbase/IStreamVideo.h>

#include <QImage>

#include <gtest/gtest.h>

using namespace MediaTest;
using Vorlix::RefPtr;
namespace Proc = Vorlix::Proc;

namespace {

// A consumer that asks for the stream of a resource record.
template <class M, class I> class ResourceUser : public Stream::View<M, I>
{
public:
    using Request = Stream::Object<M, I>;

    ResourceUser()
        : PubSub::Agent("ResourceUser")
    { }
    ~ResourceUser() override
    {
        for (auto& request : m_requests)
            this->forget(request.get());
    }

    Request* request(M const* source)
    {
        m_requests.push_back(std::make_unique<Request>());
        Request* request = m_requests.back().get();
        request->source = source;
        request->isUsing = true;
        this->doAdd(request, false);
        return request;
    }
    void drop(Request const* request) { this->doRemove(request); }

private:
    std::vector<std::unique_ptr<Request>> m_requests;
};

using VideoUser = ResourceUser<Media::Video, Proc::IStreamVideo>;
using AudioUser = ResourceUser<Media::Audio, Proc::IStreamAudio>;

// Counts the files added on the bus and those still held.
class FileWatcher : public Media::View<Media::File>
{
public:
    FileWatcher()
        : PubSub::Agent("FileWatcher")
    {
        observerAdder().subscribeAll(objectTypeName());
    }
    int held() const { return static_cast<int>(knownObjects().size()); }
};

struct ResourceRig : Rig
{
    Resource::Controller resources;
};

} // namespace

TEST(ResourceControllerTest, TheEmptyNameGivesAnEmptyStreamAtOnce)
{
    ResourceRig rig;
    FileWatcher files;
    Media::Video format;
    format.width = 320;
    format.height = 180;
    std::unique_ptr<Resource::Video const> handle(Resource::Controller::acquireVideo(Resource::EMPTY_STREAM, &format));
    ASSERT_TRUE(handle);
    EXPECT_EQ(handle->type, Resource::Object::Video);
    EXPECT_EQ(handle->media->width, 320);
    VideoUser users;
    auto* request = users.request(handle->media);
    EXPECT_TRUE(request->isAvailable);
    ASSERT_TRUE(request->impl);
    EXPECT_EQ(request->impl->GetDuration(), 2591999999990LL);
    EXPECT_EQ(request->impl->Read()->GetWidth(), 320u);
    EXPECT_EQ(files.held(), 0);

    // Unregistered names are empty too; nothing is reported.
    std::unique_ptr<Resource::Audio const> sound(Resource::Controller::acquireAudio("no such sound", nullptr));
    AudioUser listeners;
    auto* silent = listeners.request(sound->media);
    EXPECT_TRUE(silent->isAvailable);
    ASSERT_TRUE(silent->impl);
    EXPECT_TRUE(silent->impl->Read());
    users.drop(request);
    listeners.drop(silent);
}

TEST(ResourceControllerTest, RegisteredFilesGiveTheirFirstTrack)
{
    ResourceRig rig;
    Resource::Controller::registerResource("sticker", Resource::Object::Video, Types::String("/nowhere/first.mp4"));
    Resource::Registrator registrator;
    Types::String const path(mp4());
    registrator.registerResource("sticker", Resource::Object::Video, &path);
    Types::String const sound(TestMedia::audio());
    registrator.registerResource("jingle", Resource::Object::Audio, &sound);

    std::unique_ptr<Resource::Video const> handle(Resource::Controller::acquireVideo("sticker", nullptr));
    VideoUser users;
    auto* request = users.request(handle->media);
    EXPECT_TRUE(users.knows(request));
    EXPECT_FALSE(request->isAvailable);
    ASSERT_TRUE(waitUntil([&] { return request->isAvailable; }));
    ASSERT_TRUE(request->impl);
    // The file's stream, not a filler: the second registration won.
    EXPECT_EQ(request->impl->GetFormatCodec()->GetFrameInfo().width, 640u);

    std::unique_ptr<Resource::Audio const> jingle(Resource::Controller::acquireAudio("jingle", nullptr));
    AudioUser listeners;
    auto* heard = listeners.request(jingle->media);
    ASSERT_TRUE(waitUntil([&] { return heard->isAvailable; }));
    EXPECT_LT(heard->impl->GetDuration(), 3000000);
    users.drop(request);
    listeners.drop(heard);
}

TEST(ResourceControllerTest, FilesWithoutTheTrackFallBackToEmpty)
{
    ResourceRig rig;
    FileWatcher files;
    Resource::Controller::registerResource("mute", Resource::Object::Video, Types::String(TestMedia::audio()));
    std::unique_ptr<Resource::Video const> handle(Resource::Controller::acquireVideo("mute", nullptr));
    VideoUser users;
    auto* request = users.request(handle->media);
    ASSERT_TRUE(waitUntil([&] { return request->isAvailable; }));
    EXPECT_EQ(request->impl->GetDuration(), 2591999999990LL);
    // The file request goes on the next turn.
    ASSERT_TRUE(waitUntil([&] { return files.held() == 0; }));
    users.drop(request);
}

TEST(ResourceControllerTest, ReleasedHandlesMakeTheirStreamsUnavailable)
{
    ResourceRig rig;
    FileWatcher files;
    Resource::Controller::registerResource("clip", Resource::Object::Video, Types::String(mp4()));
    auto const* handle = Resource::Controller::acquireVideo("clip", nullptr);
    VideoUser users;
    auto* request = users.request(handle->media);
    EXPECT_EQ(files.held(), 1);
    delete handle;
    EXPECT_FALSE(request->isAvailable);
    users.drop(request);
    // Removing the stream closes the file request.
    EXPECT_EQ(files.held(), 0);
    settle();
}

TEST(ResourceControllerTest, RecordsAreRecycled)
{
    ResourceRig rig;
    auto const* a = Resource::Controller::acquireVideo("a", nullptr);
    auto const* b = Resource::Controller::acquireVideo("a", nullptr);
    EXPECT_NE(a->media, b->media);
    std::set<Media::Video const*> const first {a->media, b->media};
    delete a;
    delete b;
    std::unique_ptr<Resource::Video const> c(Resource::Controller::acquireVideo("c", nullptr));
    std::unique_ptr<Resource::Video const> d(Resource::Controller::acquireVideo("d", nullptr));
    EXPECT_EQ((std::set<Media::Video const*> {c->media, d->media}), first);
    EXPECT_EQ(c->media->width, 1920);
}

TEST(ResourceControllerTest, ImagesAreScaledIntoTheirSize)
{
    ResourceRig rig;
    Resource::Controller::registerResource(
        "picture", Resource::Object::Image, Types::String(TestMedia::still({QSize(400, 400), "png"})));
    Types::Image const size(QPixmap(100, 50));
    std::unique_ptr<Resource::Image const> image(Resource::Controller::acquireImage("picture", &size));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->image->size(), QSize(50, 50));
    std::unique_ptr<Resource::Image const> none(Resource::Controller::acquireImage("unknown", nullptr));
    EXPECT_TRUE(none->image->isNull());
}

TEST(ResourceControllerTest, NothingWithoutAController)
{
    EXPECT_EQ(Resource::Controller::acquireVideo(Resource::EMPTY_STREAM, nullptr), nullptr);
    EXPECT_EQ(Resource::Controller::acquireAudio("x", nullptr), nullptr);
    EXPECT_EQ(Resource::Controller::acquireImage("x", nullptr), nullptr);
    Resource::Controller::registerResource("x", Resource::Object::Video, Types::String("/x"));
}
