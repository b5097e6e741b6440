#pragma once

#include "Media/View.h"
#include "Resource/Controller.h"
#include "Stream/View.h"
#include "Types/String.h"

#include <Util/Scheduler.h>
#include <procbase/IStreamAudio.h>
#include <procbase/IStreamVideo.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace Resource {

using Ticket = std::uint64_t;

// 30 days less 10 microseconds: longer than any composition.
constexpr long long emptyStreamLength = 2591999999990LL;

class Controller::Impl
{
public:
    class StreamProvider;
    class MediaProvider;
    template <class M, class S> class BaseProvider;
    class VideoProvider;
    class AudioProvider;

    Impl();
    ~Impl();

    std::unique_ptr<StreamProvider> streams;
    std::unique_ptr<MediaProvider> media;
    std::unique_ptr<VideoProvider> video;
    std::unique_ptr<AudioProvider> audio;
};

// The registry, and the files and file streams opened for the tickets of resource streams.
class Controller::Impl::StreamProvider : public Media::View<Media::File>,
                                         public Stream::View<Media::Video, Vorlix::Proc::IStreamVideo>,
                                         public Stream::View<Media::Audio, Vorlix::Proc::IStreamAudio>
{
public:
    using VideoStream = Stream::Object<Media::Video, Vorlix::Proc::IStreamVideo>;
    using AudioStream = Stream::Object<Media::Audio, Vorlix::Proc::IStreamAudio>;

    explicit StreamProvider(Impl& impl);
    ~StreamProvider() override;

    void registerResource(std::string const& name, Object::Type type, Types::String const& path);
    Types::String const* pathOf(std::string const& name, Object::Type type) const;

    // A ticket for the registered file of (name, type), whose opening starts now; 0 without one.
    Ticket requestStream(std::string const& name, Object::Type type);
    void cancelTicket(Ticket ticket);

protected:
    using Media::View<Media::File>::fileOpened;
    using Media::View<Media::File>::fileFailed;
    void fileOpened(Media::File const* file) override;
    void fileFailed(Media::File const* file) override;
    using Stream::View<Media::Video, Vorlix::Proc::IStreamVideo>::isAvailable;
    using Stream::View<Media::Audio, Vorlix::Proc::IStreamAudio>::isAvailable;
    void isAvailable(VideoStream const* stream, bool available) override;
    void isAvailable(AudioStream const* stream, bool available) override;

private:
    Ticket ticketOf(Media::File const* file) const;

    Impl& m_impl;
    std::map<std::pair<std::string, int>, Types::String> m_registry;
    Ticket m_nextTicket = 1;
    std::map<Ticket, Media::File*> m_ticketFiles;
    std::map<Media::File const*, Ticket> m_fileTickets;
    std::map<Ticket, std::unique_ptr<Types::String>> m_ticketPaths;
    std::map<Ticket, VideoStream*> m_videoTickets;
    std::map<VideoStream const*, Ticket> m_videoStreamTickets;
    std::map<Ticket, AudioStream*> m_audioTickets;
    std::map<AudioStream const*, Ticket> m_audioStreamTickets;
};

// Owner of the media records handed out; they are recycled, never deleted while it lives.
class Controller::Impl::MediaProvider : public Media::View<Media::Audio>, public Media::View<Media::Video>
{
public:
    MediaProvider();
    ~MediaProvider() override;

    Media::Video* takeVideo(Media::Video const* format);
    Media::Audio* takeAudio(Media::Audio const* format);
    void giveBack(Media::Video const* video);
    void giveBack(Media::Audio const* audio);

private:
    std::set<Media::Video*> m_freeVideos;
    std::set<Media::Video*> m_usedVideos;
    std::set<Media::Audio*> m_freeAudios;
    std::set<Media::Audio*> m_usedAudios;
};

// Owner of the stream requests of the records handed out for one kind.
template <class M, class S> class Controller::Impl::BaseProvider : public Stream::View<M, S>
{
public:
    using StreamType = Stream::Object<M, S>;

    BaseProvider(Impl& impl, Object::Type type);
    ~BaseProvider() override;

    void name(M const* media, std::string const& name) { m_names[media] = name; }
    // The record was released: its streams may no longer be read.
    void unlink(M const* media);
    void ticketReady(Ticket ticket, Vorlix::RefPtr<S> const& stream);
    void ticketFailed(Ticket ticket);
    bool hasTicket(Ticket ticket) const { return m_ticketStreams.count(ticket) != 0; }

protected:
    using Stream::View<M, S>::addRequested;
    using Stream::View<M, S>::removeRequested;
    void addRequested(StreamType* stream) override;
    void removeRequested(StreamType* stream) override;

private:
    Vorlix::RefPtr<S> provideStream(StreamType* stream, std::string const& name);
    void reapDeadTickets();

    Impl& m_impl;
    Object::Type m_type;
    std::map<M const*, std::string> m_names;
    std::map<Ticket, StreamType*> m_ticketStreams;
    std::map<StreamType const*, Ticket> m_streamTickets;
    std::set<Ticket> m_deadTickets;
    Vorlix::Util::Scheduler<BaseProvider> m_reaper;
};

class Controller::Impl::VideoProvider : public BaseProvider<Media::Video, Vorlix::Proc::IStreamVideo>
{
public:
    explicit VideoProvider(Impl& impl);
};

class Controller::Impl::AudioProvider : public BaseProvider<Media::Audio, Vorlix::Proc::IStreamAudio>
{
public:
    explicit AudioProvider(Impl& impl);
};

} // namespace Resource
