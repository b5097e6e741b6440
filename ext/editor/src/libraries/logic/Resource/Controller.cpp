#include "Resource/Controller.h"

#include "EmptyStream/EmptyStream.h"
#include "Media/Audio.h"
#include "Media/File.h"
#include "Media/Video.h"
#include "Resource/ControllerImpl.h"
#include "Types/Image.h"

#include <QMutexLocker>
#include <QPixmap>

namespace Resource {

Controller::Impl* Controller::s_impl = nullptr;
QMutex Controller::s_implMutex;

namespace {

template <class M, class S> Vorlix::RefPtr<S> emptyOf(M const* source)
{
    return EmptyStream::create(source, emptyStreamLength);
}

} // namespace

// ---------------------------------------------------------------------------------------------

Controller::Impl::Impl()
    : streams(std::make_unique<StreamProvider>(*this))
    , media(std::make_unique<MediaProvider>())
    , video(std::make_unique<VideoProvider>(*this))
    , audio(std::make_unique<AudioProvider>(*this))
{ }

Controller::Impl::~Impl()
{
    audio.reset();
    video.reset();
    media.reset();
    streams.reset();
}

// ---------------------------------------------------------------------------------------------

Controller::Impl::StreamProvider::StreamProvider(Impl& impl)
    : PubSub::Agent("Resource::Controller")
    , m_impl(impl)
{ }

Controller::Impl::StreamProvider::~StreamProvider()
{
    // File stream requests are ours to free; their files belong to the media controller.
    for (auto& [ticket, stream] : m_videoTickets)
        delete stream;
    for (auto& [ticket, stream] : m_audioTickets)
        delete stream;
}

void Controller::Impl::StreamProvider::registerResource(
    std::string const& name, Object::Type type, Types::String const& path)
{
    m_registry[{name, static_cast<int>(type)}] = path;
}

Types::String const* Controller::Impl::StreamProvider::pathOf(std::string const& name, Object::Type type) const
{
    auto found = m_registry.find({name, static_cast<int>(type)});
    return found == m_registry.end() ? nullptr : &found->second;
}

Ticket Controller::Impl::StreamProvider::requestStream(std::string const& name, Object::Type type)
{
    Types::String const* path = pathOf(name, type);
    if (!path)
        return 0;
    Ticket const ticket = m_nextTicket++;
    auto& ownPath = m_ticketPaths[ticket];
    ownPath = std::make_unique<Types::String>(*path);
    auto* file = new Media::File;
    file->path = ownPath.get();
    file->isOpening = true;
    m_ticketFiles[ticket] = file;
    m_fileTickets[file] = ticket;
    if (type == Object::Video)
        m_videoTickets[ticket] = nullptr;
    else
        m_audioTickets[ticket] = nullptr;
    Media::View<Media::File>::doAdd(file, false);
    return ticket;
}

Ticket Controller::Impl::StreamProvider::ticketOf(Media::File const* file) const
{
    auto found = m_fileTickets.find(file);
    return found == m_fileTickets.end() ? 0 : found->second;
}

void Controller::Impl::StreamProvider::fileOpened(Media::File const* file)
{
    Ticket const ticket = ticketOf(file);
    if (!ticket)
        return;
    if (m_videoTickets.count(ticket)) {
        if (file->videoTracks.empty()) {
            m_impl.video->ticketFailed(ticket);
            return;
        }
        auto* stream = new VideoStream;
        stream->source = file->videoTracks.front();
        stream->isUsing = true;
        m_videoTickets[ticket] = stream;
        m_videoStreamTickets[stream] = ticket;
        Stream::View<Media::Video, Vorlix::Proc::IStreamVideo>::doAdd(stream, false);
    } else if (m_audioTickets.count(ticket)) {
        if (file->audioTracks.empty()) {
            m_impl.audio->ticketFailed(ticket);
            return;
        }
        auto* stream = new AudioStream;
        stream->source = file->audioTracks.front();
        stream->isUsing = true;
        m_audioTickets[ticket] = stream;
        m_audioStreamTickets[stream] = ticket;
        Stream::View<Media::Audio, Vorlix::Proc::IStreamAudio>::doAdd(stream, false);
    }
}

void Controller::Impl::StreamProvider::fileFailed(Media::File const* file)
{
    Ticket const ticket = ticketOf(file);
    if (m_videoTickets.count(ticket))
        m_impl.video->ticketFailed(ticket);
    else if (m_audioTickets.count(ticket))
        m_impl.audio->ticketFailed(ticket);
}

void Controller::Impl::StreamProvider::isAvailable(VideoStream const* stream, bool available)
{
    auto found = m_videoStreamTickets.find(stream);
    if (available && found != m_videoStreamTickets.end())
        m_impl.video->ticketReady(found->second, stream->impl);
}

void Controller::Impl::StreamProvider::isAvailable(AudioStream const* stream, bool available)
{
    auto found = m_audioStreamTickets.find(stream);
    if (available && found != m_audioStreamTickets.end())
        m_impl.audio->ticketReady(found->second, stream->impl);
}

void Controller::Impl::StreamProvider::cancelTicket(Ticket ticket)
{
    if (auto found = m_videoTickets.find(ticket); found != m_videoTickets.end()) {
        if (VideoStream* stream = found->second) {
            m_videoStreamTickets.erase(stream);
            Stream::View<Media::Video, Vorlix::Proc::IStreamVideo>::doRemove(stream);
            Stream::View<Media::Video, Vorlix::Proc::IStreamVideo>::forget(stream);
            delete stream;
        }
        m_videoTickets.erase(found);
    }
    if (auto found = m_audioTickets.find(ticket); found != m_audioTickets.end()) {
        if (AudioStream* stream = found->second) {
            m_audioStreamTickets.erase(stream);
            Stream::View<Media::Audio, Vorlix::Proc::IStreamAudio>::doRemove(stream);
            Stream::View<Media::Audio, Vorlix::Proc::IStreamAudio>::forget(stream);
            delete stream;
        }
        m_audioTickets.erase(found);
    }
    if (auto found = m_ticketFiles.find(ticket); found != m_ticketFiles.end()) {
        Media::File* file = found->second;
        m_fileTickets.erase(file);
        m_ticketFiles.erase(found);
        // The media controller closes and frees it; an unanswered request leaves it to us.
        bool const owned = Media::View<Media::File>::knows(file);
        Media::View<Media::File>::doRemove(file);
        if (!owned)
            delete file;
        else
            Media::View<Media::File>::forget(file);
    }
    m_ticketPaths.erase(ticket);
}

// ---------------------------------------------------------------------------------------------

Controller::Impl::MediaProvider::MediaProvider()
    : PubSub::Agent("Resource::Controller")
{ }

Controller::Impl::MediaProvider::~MediaProvider()
{
    for (Media::Video* video : m_usedVideos) {
        Media::View<Media::Video>::forget(video);
        delete video;
    }
    for (Media::Video* video : m_freeVideos)
        delete video;
    for (Media::Audio* audio : m_usedAudios) {
        Media::View<Media::Audio>::forget(audio);
        delete audio;
    }
    for (Media::Audio* audio : m_freeAudios)
        delete audio;
}

Media::Video* Controller::Impl::MediaProvider::takeVideo(Media::Video const* format)
{
    Media::Video* video = nullptr;
    if (m_freeVideos.empty()) {
        video = new Media::Video;
    } else {
        video = *m_freeVideos.begin();
        m_freeVideos.erase(m_freeVideos.begin());
    }
    if (format) {
        video->width = format->width;
        video->height = format->height;
        video->frameRateN = format->frameRateN;
        video->frameRateD = format->frameRateD;
        video->aspectX = format->aspectX;
        video->aspectY = format->aspectY;
        video->resizeMode = format->resizeMode;
        video->forExport = format->forExport;
    }
    Media::View<Media::Video>::doAdd(video, true);
    m_usedVideos.insert(video);
    return video;
}

Media::Audio* Controller::Impl::MediaProvider::takeAudio(Media::Audio const* format)
{
    Media::Audio* audio = nullptr;
    if (m_freeAudios.empty()) {
        audio = new Media::Audio;
    } else {
        audio = *m_freeAudios.begin();
        m_freeAudios.erase(m_freeAudios.begin());
    }
    if (format) {
        audio->channelLayout = format->channelLayout;
        audio->sampleRate = format->sampleRate;
        audio->sampleFormat = format->sampleFormat;
    }
    Media::View<Media::Audio>::doAdd(audio, true);
    m_usedAudios.insert(audio);
    return audio;
}

void Controller::Impl::MediaProvider::giveBack(Media::Video const* video)
{
    auto found = m_usedVideos.find(const_cast<Media::Video*>(video));
    if (found == m_usedVideos.end())
        return;
    Media::View<Media::Video>::doRemove(video);
    m_freeVideos.insert(*found);
    m_usedVideos.erase(found);
}

void Controller::Impl::MediaProvider::giveBack(Media::Audio const* audio)
{
    auto found = m_usedAudios.find(const_cast<Media::Audio*>(audio));
    if (found == m_usedAudios.end())
        return;
    Media::View<Media::Audio>::doRemove(audio);
    m_freeAudios.insert(*found);
    m_usedAudios.erase(found);
}

// ---------------------------------------------------------------------------------------------

template <class M, class S>
Controller::Impl::BaseProvider<M, S>::BaseProvider(Impl& impl, Object::Type type)
    : PubSub::Agent("Resource::Controller")
    , m_impl(impl)
    , m_type(type)
    , m_reaper(this, &BaseProvider::reapDeadTickets, 0)
{
    this->ownerAdder().subscribeAll(Stream::View<M, S>::objectTypeName());
}

template <class M, class S> Controller::Impl::BaseProvider<M, S>::~BaseProvider() = default;

template <class M, class S> void Controller::Impl::BaseProvider<M, S>::addRequested(StreamType* stream)
{
    auto found = m_names.find(stream->source);
    // Records of others are the media controller's.
    if (found == m_names.end())
        return;
    Vorlix::RefPtr<S> const impl = provideStream(stream, found->second);
    stream->impl = impl;
    stream->isAvailable = static_cast<bool>(impl);
    Stream::View<M, S>::addRequested(stream);
}

template <class M, class S>
Vorlix::RefPtr<S> Controller::Impl::BaseProvider<M, S>::provideStream(StreamType* stream, std::string const& name)
{
    if (name == EMPTY_STREAM)
        return emptyOf<M, S>(stream->source);
    if (m_impl.streams->pathOf(name, m_type)) {
        if (Ticket const ticket = m_impl.streams->requestStream(name, m_type)) {
            m_ticketStreams[ticket] = stream;
            m_streamTickets[stream] = ticket;
            return nullptr;
        }
    }
    return emptyOf<M, S>(stream->source);
}

template <class M, class S> void Controller::Impl::BaseProvider<M, S>::removeRequested(StreamType* stream)
{
    Stream::View<M, S>::removeRequested(stream);
    auto found = m_streamTickets.find(stream);
    if (found == m_streamTickets.end())
        return;
    Ticket const ticket = found->second;
    m_streamTickets.erase(found);
    m_ticketStreams.erase(ticket);
    m_deadTickets.erase(ticket);
    m_impl.streams->cancelTicket(ticket);
}

template <class M, class S> void Controller::Impl::BaseProvider<M, S>::unlink(M const* media)
{
    m_names.erase(media);
    std::vector<StreamType const*> affected;
    for (auto const& [object, entry] : this->knownObjects()) {
        if (entry.owned && object->source == media && object->isAvailable)
            affected.push_back(object);
    }
    for (StreamType const* object : affected) {
        auto chain = this->change(object);
        chain->isAvailable = false;
    }
}

template <class M, class S>
void Controller::Impl::BaseProvider<M, S>::ticketReady(Ticket ticket, Vorlix::RefPtr<S> const& stream)
{
    auto found = m_ticketStreams.find(ticket);
    if (found == m_ticketStreams.end() || !this->knows(found->second))
        return;
    auto chain = this->change(found->second);
    chain->impl = stream;
    chain->isAvailable = true;
}

template <class M, class S> void Controller::Impl::BaseProvider<M, S>::ticketFailed(Ticket ticket)
{
    auto found = m_ticketStreams.find(ticket);
    if (found != m_ticketStreams.end()) {
        StreamType* stream = found->second;
        m_streamTickets.erase(stream);
        m_ticketStreams.erase(found);
        if (this->knows(stream)) {
            auto chain = this->change(stream);
            chain->impl = emptyOf<M, S>(stream->source);
            chain->isAvailable = true;
        }
    }
    m_deadTickets.insert(ticket);
    m_reaper.schedule();
}

template <class M, class S> void Controller::Impl::BaseProvider<M, S>::reapDeadTickets()
{
    std::set<Ticket> const dead = std::move(m_deadTickets);
    m_deadTickets.clear();
    for (Ticket ticket : dead)
        m_impl.streams->cancelTicket(ticket);
}

Controller::Impl::VideoProvider::VideoProvider(Impl& impl)
    : PubSub::Agent("Resource::Controller")
    , BaseProvider(impl, Object::Video)
{ }

Controller::Impl::AudioProvider::AudioProvider(Impl& impl)
    : PubSub::Agent("Resource::Controller")
    , BaseProvider(impl, Object::Audio)
{ }

template class Controller::Impl::BaseProvider<Media::Video, Vorlix::Proc::IStreamVideo>;
template class Controller::Impl::BaseProvider<Media::Audio, Vorlix::Proc::IStreamAudio>;

// ---------------------------------------------------------------------------------------------

Controller::Controller()
    : PubSub::Agent("Resource::Controller")
{
    QMutexLocker lock(&s_implMutex);
    s_impl = new Impl;
    subscribeAll(typeid(Resource::Object).name());
}

Controller::~Controller()
{
    QMutexLocker lock(&s_implMutex);
    delete s_impl;
    s_impl = nullptr;
}

void Controller::registerResource(std::string const& name, Object::Type type, Types::String const& path)
{
    QMutexLocker lock(&s_implMutex);
    if (s_impl)
        s_impl->streams->registerResource(name, type, path);
}

void Controller::notify(RegisterRequest const& request)
{
    if (request.object && request.path)
        registerResource(request.object->name, request.object->type, *request.path);
}

Video const* Controller::acquireVideo(std::string const& name, Media::Video const* format)
{
    QMutexLocker lock(&s_implMutex);
    if (!s_impl)
        return nullptr;
    Media::Video* record = s_impl->media->takeVideo(format);
    s_impl->video->name(record, name);
    return new Video(name, record, new Releaser([record] {
        QMutexLocker lock(&s_implMutex);
        if (!s_impl)
            return;
        s_impl->video->unlink(record);
        s_impl->media->giveBack(record);
    }));
}

Audio const* Controller::acquireAudio(std::string const& name, Media::Audio const* format)
{
    QMutexLocker lock(&s_implMutex);
    if (!s_impl)
        return nullptr;
    Media::Audio* record = s_impl->media->takeAudio(format);
    s_impl->audio->name(record, name);
    return new Audio(name, record, new Releaser([record] {
        QMutexLocker lock(&s_implMutex);
        if (!s_impl)
            return;
        s_impl->audio->unlink(record);
        s_impl->media->giveBack(record);
    }));
}

Image const* Controller::acquireImage(std::string const& name, Types::Image const* size)
{
    QMutexLocker lock(&s_implMutex);
    if (!s_impl)
        return nullptr;
    QPixmap pixmap;
    if (Types::String const* path = s_impl->streams->pathOf(name, Object::Image))
        pixmap.load(*path);
    if (size && !pixmap.isNull())
        pixmap = pixmap.scaled(size->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    auto* image = new Types::Image(pixmap);
    return new Image(name, image, new Releaser([image] {
        QMutexLocker lock(&s_implMutex);
        delete image;
    }));
}

} // namespace Resource
