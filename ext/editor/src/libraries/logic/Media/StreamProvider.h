#pragma once

#include "Media/BaseProvider.h"
#include "Media/Controller.h"
#include "Media/Decoders.h"
#include "Media/File.h"
#include "Media/FileProvider.h"
#include "Media/StreamGroup.h"
#include "Stream/View.h"

#include <Util/Scheduler.h>
#include <libVQtUtil/OneTimeExecutor.h>

#include <glog/logging.h>
#include <procbase/IStreamAudio.h>
#include <procbase/IStreamVideo.h>

#include <QString>
#include <QTimer>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <type_traits>
#include <utility>
#include <vector>

namespace Media {

// One per track settings object the media controller attached.
template <class M, class I> struct Controller::StreamEngine
{
    M const* media = nullptr; // null once the track was detached
    StreamGroup<I>* group = nullptr;
    std::set<Stream::Object<M, I> const*> requests;
    std::uint64_t serial = 0;
    int failedDecodes = 0;
};

// Which preview times a decode asks for, per kind.
template <class Engine> struct Controller::PreviewPolicy
{
    static constexpr bool isPreviewDeffered() { return !std::is_same_v<decltype(Engine::media), Media::Video const*>; }
};

// Serves the stream requests of the tracks of held files: decodes on demand, shares a track's
// streams and previews among its requesters, recycles streams given back, and keeps a track's group
// for 5000 ms after its last engine let it go.
template <class M, class I, class D>
class Controller::StreamProvider : public Stream::View<M, I>, public BaseProvider<Controller::StreamEngine<M, I>, M, D>
{
public:
    using Engine = Controller::StreamEngine<M, I>;
    using Request = Stream::Object<M, I>;
    using Group = StreamGroup<I>;
    using Base = BaseProvider<Engine, M, D>;
    using Track
        = std::conditional_t<std::is_same_v<M, Media::Video>, Media::File::Track::Video, Media::File::Track::Audio>;
    static constexpr bool isVideo = std::is_same_v<M, Media::Video>;
    static constexpr long long groupKeepMs = 5000;
    // A track whose decodes keep failing (its file went away) stops asking after this many.
    static constexpr int decodeAttempts = 3;

    explicit StreamProvider(Controller& controller)
        : PubSub::Agent("Media::Controller")
        , Base(controller)
        , m_processor(this, &StreamProvider::processDecodedStreams, 0)
    {
        this->ownerAdder().subscribeAll(Stream::View<M, I>::objectTypeName());
    }

    ~StreamProvider() override
    {
        for (auto& [engine, media] : this->engineToObject)
            delete engine;
        this->engineToObject.clear();
        this->objectToEngine.clear();
        for (auto& [group, timer] : m_releaseTimers)
            delete timer;
        m_releaseTimers.clear();
        m_groups.clear();
    }

    std::map<Request const*, Engine*> requestToEngine;

    // A track was attached: its engine and group.
    void attachMedia(M const* media)
    {
        auto* engine = new Engine;
        engine->media = media;
        engine->serial = ++m_serial;
        this->engineToObject[engine] = media;
        this->objectToEngine[media] = engine;
        provideGroup(engine);
    }

    void detach(M const* media)
    {
        auto found = this->objectToEngine.find(media);
        if (found == this->objectToEngine.end())
            return;
        Engine* engine = found->second;
        engine->media = nullptr;
        this->engineToObject[engine] = nullptr;
        this->objectToEngine.erase(found);
        Base::cancel(engine);
        std::set<Request const*> const requests = engine->requests;
        for (Request const* request : requests) {
            auto chain = this->change(request);
            chain->source = nullptr;
            chain->isAvailable = false;
        }
        if (engine->requests.empty()) {
            releaseGroup(engine);
            deleteEngine(engine);
        }
    }

    void processParsed(M const* media)
    {
        auto found = this->objectToEngine.find(media);
        if (found == this->objectToEngine.end() || !found->second->media)
            return;
        Engine* engine = found->second;
        for (std::size_t i = 0; i < engine->requests.size(); ++i)
            requestDecodedStream(engine);
    }

    void finalize(D* decoder)
    {
        auto found = this->executorToEngine.find(decoder);
        if (found == this->executorToEngine.end())
            return;
        Engine* engine = found->second;
        Base::finalize(decoder);
        Group* const group = engine->group;
        bool previewed = false;
        if (group) {
            for (long long time : decoder->previewPositions()) {
                Vorlix::RefPtr<I> preview = decoder->streamPreview(time);
                if (preview && !group->previews.count(time)) {
                    group->previews[time] = preview;
                    previewed = true;
                }
            }
        }
        Vorlix::RefPtr<I> const decoded = decoder->streamDecoded();
        processDecodedStream(engine, decoded);
        // Only one decode asks for a time, but every record of the file that wants it shares the preview.
        if (previewed)
            sharePreviews(group);
        if constexpr (!isVideo) {
            // The level preview comes from a second decode, once the sound is there.
            if (decoded && decoder->previewPositions().empty()) {
                std::uint64_t const serial = engine->serial;
                Vorlix::Util::OneTimeExecutor::run(&this->m_controller, 0, [this, engine, serial] {
                    if (!isLive(engine, serial) || !engine->media)
                        return;
                    std::set<long long> const times = requestPreviews(engine);
                    if (times.empty())
                        return;
                    Track const* track = trackOf(engine->media);
                    if (!track || !track->file || !track->file->path)
                        return;
                    D* next = this->m_controller.prepareDecoder(
                        *track->file->path, track->index, times, track->file->length, Vorlix::RefPtr<I>());
                    this->track(next, engine);
                    this->m_controller.start(next);
                });
            }
        }
    }

    // Test support: the group of a track, or null.
    Group const* groupOf(M const* media) const
    {
        auto found = this->objectToEngine.find(media);
        return found == this->objectToEngine.end() ? nullptr : found->second->group;
    }
    std::size_t groupCount() const { return m_groups.size(); }

protected:
    using Stream::View<M, I>::addRequested;
    using Stream::View<M, I>::changeRequested;
    using Stream::View<M, I>::removeRequested;

    void addRequested(Request* request) override
    {
        auto found = request->source ? this->objectToEngine.find(request->source) : this->objectToEngine.end();
        // Not one of ours: another provider may take it.
        if (found == this->objectToEngine.end())
            return;
        Engine* engine = found->second;
        engine->requests.insert(request);
        requestToEngine[request] = engine;
        if (engine->group && engine->group->previews.count(request->previewTime))
            providePreview(engine, request, request);
        if (request->isUsing)
            provideStream(engine, request, request);
        else
            declareStream(engine, request, request);
        Stream::View<M, I>::addRequested(request);
    }

    void changeRequested(Request* stored, Request* edited) override
    {
        auto found = requestToEngine.find(stored);
        if (found != requestToEngine.end() && stored->impl) {
            if (!stored->isUsing && edited->isUsing)
                provideStream(found->second, stored, stored);
            else if (stored->isUsing && !edited->isUsing)
                releaseStream(found->second, stored);
        }
        Stream::View<M, I>::changeRequested(stored, edited);
    }

    void removeRequested(Request* request) override
    {
        Engine* engine = nullptr;
        auto found = requestToEngine.find(request);
        if (found != requestToEngine.end()) {
            engine = found->second;
            requestToEngine.erase(found);
            engine->requests.erase(request);
            if (request->impl && request->isUsing)
                releaseStream(engine, request);
        }
        Stream::View<M, I>::removeRequested(request);
        if (engine && !engine->media && engine->requests.empty()) {
            releaseGroup(engine);
            deleteEngine(engine);
        }
    }

private:
    Track const* trackOf(M const* media) const
    {
        if (!media)
            return nullptr;
        FileProvider const& files = this->m_controller.fileProvider();
        if constexpr (isVideo) {
            auto it = files.videoToTrack.find(media);
            return it == files.videoToTrack.end() ? nullptr : it->second;
        } else {
            auto it = files.audioToTrack.find(media);
            return it == files.audioToTrack.end() ? nullptr : it->second;
        }
    }

    bool isLive(Engine* engine, std::uint64_t serial) const
    {
        return this->engineToObject.count(engine) && engine->serial == serial;
    }

    void provideGroup(Engine* engine)
    {
        Track const* track = trackOf(engine->media);
        QString const path = track && track->file && track->file->path ? QString(*track->file->path) : QString();
        QString const key = QString("%1:%2").arg(path).arg(track ? track->index : -1);
        auto& slot = m_groups[key];
        if (!slot.first)
            slot.first = std::make_unique<Group>();
        ++slot.second;
        engine->group = slot.first.get();
        auto timer = m_releaseTimers.find(engine->group);
        if (timer != m_releaseTimers.end()) {
            delete timer->second;
            m_releaseTimers.erase(timer);
        }
    }

    void releaseGroup(Engine* engine)
    {
        Group* group = engine->group;
        engine->group = nullptr;
        if (!group)
            return;
        for (auto it = m_groups.begin(); it != m_groups.end(); ++it) {
            if (it->second.first.get() != group)
                continue;
            if (--it->second.second > 0)
                return;
            // Kept a while for a track that comes back soon (a re-opened file, an undo).
            auto* timer = new QTimer();
            timer->setSingleShot(true);
            QObject::connect(timer, &QTimer::timeout, &this->m_controller, [this, group] { dropGroup(group); });
            m_releaseTimers[group] = timer;
            timer->start(static_cast<int>(groupKeepMs));
            return;
        }
    }

    void dropGroup(Group* group)
    {
        auto timer = m_releaseTimers.find(group);
        if (timer != m_releaseTimers.end()) {
            timer->second->deleteLater();
            m_releaseTimers.erase(timer);
        }
        for (auto it = m_groups.begin(); it != m_groups.end(); ++it) {
            if (it->second.first.get() == group) {
                m_groups.erase(it);
                return;
            }
        }
    }

    void deleteEngine(Engine* engine)
    {
        this->engineToObject.erase(engine);
        for (auto it = m_pendingDecoded.begin(); it != m_pendingDecoded.end();) {
            if (it->first == engine)
                it = m_pendingDecoded.erase(it);
            else
                ++it;
        }
        delete engine;
    }

    std::set<long long> requestPreviews(Engine* engine)
    {
        std::set<long long> wanted;
        Group* group = engine->group;
        if (!group)
            return wanted;
        std::set<long long> unwanted;
        for (auto const& [time, preview] : group->previews)
            unwanted.insert(time);
        for (Request const* request : engine->requests) {
            long long const time = request->previewTime;
            if (!group->previews.count(time) && !group->previewsRequested.count(time)) {
                wanted.insert(time);
                group->previewsRequested.insert(time);
            }
            unwanted.erase(time);
        }
        for (long long time : unwanted) {
            group->previews.erase(time);
            group->previewsRequested.erase(time);
        }
        return wanted;
    }

    void requestDecodedStream(Engine* engine)
    {
        Track const* track = trackOf(engine->media);
        Group* group = engine->group;
        if (!track || !group || !track->file || !track->file->path || !track->file->isOpened || track->file->isOpening)
            return;
        std::set<long long> times;
        if constexpr (!Controller::PreviewPolicy<Engine>::isPreviewDeffered())
            times = requestPreviews(engine);

        Vorlix::RefPtr<I> recycled;
        for (auto it = group->returned.begin(); it != group->returned.end(); ++it) {
            // Only the group still holds it.
            if ((*it)->GetRefCount() == 1) {
                recycled = *it;
                group->returned.erase(it);
                break;
            }
        }
        if (!recycled) {
            D* decoder = this->m_controller.prepareDecoder(
                *track->file->path, track->index, times, track->file->length, Vorlix::RefPtr<I>());
            this->track(decoder, engine);
            this->m_controller.start(decoder);
            return;
        }
        if (times.empty()) {
            m_pendingDecoded.emplace(engine, recycled);
            m_processor.schedule();
            return;
        }
        D* decoder = this->m_controller.prepareDecoder(Types::String(), -1, times, track->file->length, recycled);
        this->track(decoder, engine);
        this->m_controller.start(decoder);
    }

    void processDecodedStream(Engine* engine, Vorlix::RefPtr<I> const& stream)
    {
        if (!stream) {
            LOG(ERROR) << "Can not decode stream. May be no more resources available";
            if (++engine->failedDecodes < decodeAttempts)
                requestDecodedStream(engine);
            return;
        }
        engine->failedDecodes = 0;
        if (!engine->group)
            return;
        engine->group->ready.insert(stream);
        updateEngine(engine);
    }

    void processDecodedStreams()
    {
        auto pending = std::move(m_pendingDecoded);
        m_pendingDecoded.clear();
        for (auto const& [engine, stream] : pending) {
            if (this->engineToObject.count(engine))
                processDecodedStream(engine, stream);
        }
    }

    void declareStream(Engine* engine, Request const* key, Request* target)
    {
        Group* group = engine->group;
        if (!group || group->ready.empty()) {
            VLOG(1) << "Stream was not available when needed! "
                    << "Requesting new one for: " << key;
            requestDecodedStream(engine);
            return;
        }
        target->impl = *group->ready.begin();
        target->isAvailable = true;
        VLOG(1) << "Stream declared for: " << key;
    }

    void provideStream(Engine* engine, Request const* key, Request* target)
    {
        Group* group = engine->group;
        if (!group || group->ready.empty()) {
            requestDecodedStream(engine);
            return;
        }
        Vorlix::RefPtr<I> const stream = key->impl ? key->impl : *group->ready.begin();
        group->ready.erase(stream);
        group->used.insert(stream);
        // Any request of the group that holds the stream may no longer read it: records of the same
        // file share their streams.
        std::vector<Request const*> holders;
        for (auto const& [other, owner] : requestToEngine) {
            if (owner->group == group && other != key && other->impl == stream && other->isAvailable)
                holders.push_back(other);
        }
        for (Request const* other : holders) {
            if (!this->knows(other))
                continue;
            auto chain = this->change(other);
            chain->isAvailable = false;
        }
        if (!key->impl) {
            target->impl = stream;
            target->isAvailable = true;
        }
        VLOG(1) << "Stream provided for: " << key;
    }

    void providePreview(Engine* engine, Request const* key, Request* target)
    {
        Group* group = engine->group;
        auto found = group ? group->previews.find(key->previewTime) : decltype(group->previews.end()) {};
        target->preview = group && found != group->previews.end() ? found->second : Vorlix::RefPtr<I>();
    }

    // Hands the group's previews to every request of its engines that wants one of them and lacks it.
    void sharePreviews(Group const* group)
    {
        std::vector<Request const*> waiting;
        for (auto const& [request, owner] : requestToEngine) {
            auto found = owner->group == group ? group->previews.find(request->previewTime) : group->previews.end();
            if (found != group->previews.end() && found->second != request->preview)
                waiting.push_back(request);
        }
        // Each change is published on its own; its observers may drop requests meanwhile.
        for (Request const* request : waiting) {
            auto owner = requestToEngine.find(request);
            if (owner == requestToEngine.end() || owner->second->group != group || !this->knows(request))
                continue;
            auto chain = this->change(request);
            providePreview(owner->second, request, chain.edited());
        }
    }

    void releaseStream(Engine* engine, Request const* request)
    {
        if (Group* group = engine->group) {
            group->used.erase(request->impl);
            group->returned.insert(request->impl);
        }
        updateEngine(engine);
    }

    void updateEngine(Engine* engine)
    {
        Group* group = engine->group;
        if (!group || group->ready.empty())
            return;
        std::set<Request const*> const requests = engine->requests;
        for (Request const* request : requests) {
            if (!engine->requests.count(request) || !this->knows(request))
                continue;
            if (!request->impl && request->isUsing && !group->ready.empty()) {
                auto chain = this->change(request);
                provideStream(engine, request, chain.edited());
            }
            auto found = group->previews.find(request->previewTime);
            Vorlix::RefPtr<I> const preview = found != group->previews.end() ? found->second : Vorlix::RefPtr<I>();
            if (preview != request->preview) {
                auto chain = this->change(request);
                providePreview(engine, request, chain.edited());
            }
            if (!request->impl && !request->isUsing && !request->isAvailable && !group->ready.empty()) {
                auto chain = this->change(request);
                declareStream(engine, request, chain.edited());
            }
        }
    }

    std::map<QString, std::pair<std::unique_ptr<Group>, int>> m_groups;
    std::map<Group*, QTimer*> m_releaseTimers;
    std::multimap<Engine*, Vorlix::RefPtr<I>> m_pendingDecoded;
    Vorlix::Util::Scheduler<StreamProvider> m_processor;
    std::uint64_t m_serial = 0;
};

} // namespace Media
