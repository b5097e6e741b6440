#pragma once

#include "Composition/Object.h"
#include "Composition/Range.h"
#include "Composition/Slave.h"
#include "Connection/View.h"
#include "Media/OverlaySource.h"
#include "Media/Source.h"
#include "MediaSource/PreviewGenerator.h"
#include "MediaSource/StreamBuilder.h"
#include "MediaSource/TransitionSettingsRequester.h"
#include "StaticPreview/Object.h"
#include "Stream/View.h"
#include "Transition/Object.h"

#include <Util/Scheduler.h>

#include <QElapsedTimer>

#include <boost/exception/diagnostic_information.hpp>
#include <corebase/RefCountable.h>
#include <glog/logging.h>
#include <libSettings/SettingsClip.h>
#include <procbase/TimeToProgress.h>

#include <algorithm>
#include <climits>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Composition {

namespace Details {

// Announces a range's preview to whoever keeps a copy of it (the timeline's clips); the link does
// not outlive the call.
class PreviewAdder : public Connection::View<Composition::Range, StaticPreview::Object>
{
public:
    PreviewAdder(Composition::Range const* range, StaticPreview::Object const* preview)
        : PubSub::Agent("PreviewAdder")
    {
        addConnection(range, preview);
        removeConnection(range, preview);
    }
};

} // namespace Details

// Serves the stream requests whose source is an output settings object of a composition: one engine
// per request, rebuilt from the composition's ranges and their links after a 10 ms coalescing delay,
// and never while its requester holds the stream in use. The derived providers give the graph its
// content; this template decides when and in what order it is built.
template <class M, class IStream, class Engine>
class StreamProvider : public Stream::View<M, IStream>,
                       public Connection::View<Composition::Range, Media::Source<M>>,
                       public Connection::View<Composition::Range, Transition::Object>,
                       public Connection::View<Composition::Range, Media::OverlaySource>
{
public:
    using Request = Stream::Object<M, IStream>;
    using SlaveType = Composition::Slave<M, IStream>;
    using Streams = Stream::View<M, IStream>;
    using SourceLinks = Connection::View<Composition::Range, Media::Source<M>>;
    using TransitionLinks = Connection::View<Composition::Range, Transition::Object>;
    using OverlayLinks = Connection::View<Composition::Range, Media::OverlaySource>;
    static constexpr int deferMs = 10;
    // How long one pass goes on making previews, by default.
    static constexpr int previewPassMs = 4;

    explicit StreamProvider(std::string const& agentName)
        : PubSub::Agent(agentName)
        , dirtyScheduler(this, &StreamProvider::updateDirty, deferMs)
        , previewScheduler(this, &StreamProvider::updatePreviews, deferMs)
    {
        Streams::ownerAdder().subscribeAll(Streams::objectTypeName());
    }

    ~StreamProvider() override
    {
        // Derived providers destroy their engines first; this catches what is left.
        while (!engines.empty())
            StreamProvider::destroyEngine(engines.begin()->second.get());
        if (Streams::ownerAdder().isSubscribed(Streams::objectTypeName()))
            Streams::ownerAdder().unsubscribeAll(Streams::objectTypeName());
    }

    // Registers the composition's ranges in the link tables and schedules its engines.
    void syncProvidedStreams(Composition::Object const* composition)
    {
        if (!composition)
            return;
        std::set<Composition::Range const*>& registered = registeredRanges[composition];
        std::vector<Composition::Range const*> gone;
        std::vector<Composition::Range const*> added;
        for (auto it = registered.begin(); it != registered.end();) {
            if (!composition->ranges.count(*it)) {
                gone.push_back(*it);
                it = registered.erase(it);
            } else {
                ++it;
            }
        }
        for (Composition::Range const* range : composition->ranges) {
            if (!range || range == composition->range || range->to == range->from || registered.count(range))
                continue;
            registered.insert(range);
            added.push_back(range);
        }
        if (!gone.empty() || !added.empty())
            editLinks(added, gone);
        for (auto const& [request, engine] : engines) {
            if (engine->composition == composition)
                scheduleEngine(engine.get());
        }
    }

    // The output `media` of `composition` went away.
    void stopProvidingStreams(M const* media, Composition::Object const* composition)
    {
        std::vector<Engine*> served;
        for (auto const& [request, engine] : engines) {
            if (request->source == media)
                served.push_back(engine.get());
        }
        for (Engine* engine : served) {
            {
                auto chain = Streams::change(engine->stream);
                chain->source = nullptr;
            }
            if (engine->stream->isUsing)
                detachEngine(engine);
            else
                destroyEngine(engine);
        }
        outputs.erase(media);
        for (auto const& [output, owner] : outputs) {
            if (owner == composition)
                return;
        }
        auto found = registeredRanges.find(composition);
        if (found == registeredRanges.end())
            return;
        std::vector<Composition::Range const*> const gone(found->second.begin(), found->second.end());
        // Forgotten with the links, so that an output added again registers every range afresh.
        registeredRanges.erase(found);
        if (!gone.empty())
            editLinks({}, gone);
    }

    // A pass ends after the preview that reaches this many milliseconds; 0 makes one preview a pass.
    void setPreviewPassBudget(int milliseconds) { m_previewPassBudget = std::max(milliseconds, 0); }

    Engine* engineOf(Request const* request) const
    {
        auto found = engines.find(request);
        return found == engines.end() ? nullptr : found->second.get();
    }

    // Output settings object -> its composition; only requests for these are served.
    std::map<M const*, Composition::Object const*> outputs;
    std::map<Composition::Object const*, std::set<Composition::Range const*>> registeredRanges;
    std::map<Composition::Range const*, Media::Source<M> const*> sourceOfRange;
    std::map<Composition::Range const*, Transition::Object const*> transitionOfRange;
    std::map<Composition::Range const*, Media::OverlaySource const*> overlayOfRange;
    std::map<Request const*, std::unique_ptr<Engine>> engines;
    std::map<Request const*, Engine*> slaveEngines;
    std::set<Composition::Range const*> previewedRanges;

protected:
    // The processed stream of one slave, placed by fillStreams.
    virtual Vorlix::RefPtr<IStream> prepareStream(SlaveType const& slave, Engine* engine) = 0;
    // True when it produced the static preview of the slave's range.
    virtual bool generatePreview(SlaveType const& slave, Engine* engine) = 0;

    using OverlayLinks::connectionAdded;
    using OverlayLinks::connectionRemoved;
    using SourceLinks::connectionAdded;
    using SourceLinks::connectionRemoved;
    using TransitionLinks::connectionAdded;
    using TransitionLinks::connectionRemoved;

    void connectionAdded(Composition::Range const* range, Media::Source<M> const* source) override
    {
        sourceOfRange[range] = source;
        scheduleEnginesOf(range->parent);
    }

    void connectionRemoved(Composition::Range const* range, Media::Source<M> const*) override
    {
        sourceOfRange.erase(range);
        previewedRanges.erase(range);
        for (auto const& [request, engine] : engines) {
            bool touched = false;
            for (auto it = engine->slaves.begin(); it != engine->slaves.end(); ++it) {
                if (it.value().range == range) {
                    it.value().range = nullptr;
                    touched = true;
                }
            }
            if (touched)
                scheduleEngine(engine.get());
        }
    }

    void connectionAdded(Composition::Range const* range, Transition::Object const* transition) override
    {
        transitionOfRange[range] = transition;
        scheduleEnginesOf(range->parent);
    }

    void connectionRemoved(Composition::Range const* range, Transition::Object const*) override
    {
        transitionOfRange.erase(range);
        scheduleEnginesOf(range->parent);
    }

    void connectionAdded(Composition::Range const* range, Media::OverlaySource const* overlay) override
    {
        overlayOfRange[range] = overlay;
        scheduleEnginesOf(range->parent);
    }

    void connectionRemoved(Composition::Range const* range, Media::OverlaySource const*) override
    {
        overlayOfRange.erase(range);
        scheduleEnginesOf(range->parent);
    }

    // The engine no longer follows its composition; its slaves go unless its stream is in use.
    void detachEngine(Engine* engine)
    {
        if (engine->stream->isUsing)
            makeUnavailable(engine);
        else
            releaseSlaves(engine);
        engine->composition = nullptr;
    }

    // Withdraws and frees the requests the engine made for its inputs.
    virtual void releaseSlaves(Engine* engine)
    {
        for (SlaveType const& slave : engine->slaves)
            withdrawSlave(engine, slave.stream);
        engine->slaves.clear();
    }

    // One slave request per range with a media source; slaves whose range lost its source go.
    virtual void syncSlaves(Engine* engine)
    {
        auto const previous = engine->slaves;
        engine->slaves.clear();
        std::set<Composition::Range const*> served;
        for (auto it = previous.constBegin(); it != previous.constEnd(); ++it) {
            SlaveType const& slave = it.value();
            if (!slave.range) {
                withdrawSlave(engine, slave.stream);
                continue;
            }
            served.insert(slave.range);
            engine->slaves.insert(slave.range->from, slave);
        }
        Composition::Object const* composition = engine->composition;
        if (!composition)
            return;
        for (Composition::Range const* range : composition->ranges) {
            if (!range || range == composition->range || served.count(range))
                continue;
            auto source = sourceOfRange.find(range);
            if (source == sourceOfRange.end() || !source->second)
                continue;
            auto* request = new Request;
            request->source = source->second->source;
            request->previewTime = engine->previewTime(source->second);
            request->isUsing = true;
            slaveEngines[request] = engine;
            SlaveType slave;
            slave.stream = request;
            slave.range = range;
            engine->slaves.insert(range->from, slave);
            served.insert(range);
            // A request for no source is never published and so never becomes available.
            if (request->source)
                Streams::doAdd(request, false);
        }
    }

    virtual void fillSettings(Engine* engine) = 0;
    virtual void fillHoles(Engine* engine) = 0;
    virtual void fillTransitions(Engine* engine) = 0;

    // The length of the composition's main range, milliseconds; 0 without one.
    static long long mainLengthMs(Composition::Object const* composition)
    {
        return composition && composition->range ? composition->range->to - composition->range->from : 0;
    }

    // The processed stream of the slave's range, made by the media source controller for `settings`;
    // empty when it cannot be made.
    template <class Settings>
    Vorlix::RefPtr<IStream> buildStream(SlaveType const& slave, Engine* engine, Settings const& settings)
    {
        // Caught here: a failure would otherwise end the rebuild of every range.
        try {
            auto found = sourceOfRange.find(slave.range);
            if (found == sourceOfRange.end() || !slave.stream)
                return {};
            Media::StreamBuilder<M, IStream, Settings> builder(found->second, slave.stream->impl, settings,
                (slave.range->to - slave.range->from) * 1000, engine->stream->source);
            return builder.result;
        } catch (std::exception const& error) {
            LOG(ERROR) << "Error while stream preparing. Details:" << boost::diagnostic_information(error);
            return {};
        }
    }

    // Has the static preview of the slave's range made and announces it; true when the range now
    // counts as previewed. A range that got no preview is tried again at a later pass; `kind` names
    // the preview in the log.
    template <class Settings> bool buildPreview(SlaveType const& slave, Settings const& settings, char const* kind)
    {
        if (previewedRanges.count(slave.range))
            return false;
        try {
            auto found = sourceOfRange.find(slave.range);
            if (found == sourceOfRange.end() || !slave.stream)
                return false;
            Media::PreviewGenerator<M, IStream, Settings> generator(found->second, slave.stream->preview, settings);
            if (!generator.preview)
                return false;
            Details::PreviewAdder adder(slave.range, generator.preview.get());
            previewedRanges.insert(slave.range);
            return true;
        } catch (std::exception const& error) {
            LOG(ERROR) << "Error while " << kind
                       << " preview generating. Details:" << boost::diagnostic_information(error);
            return false;
        }
    }

    // Empty streams of the engine's kind (silence, black) in the gaps of the level's map.
    void fillHolesOf(Engine* engine, int level)
    {
        auto const map = engine->level2map(level);
        for (Composition::Range const& hole : engine->findHoles(level)) {
            Vorlix::RefPtr<IStream> const empty = engine->createEmptyStream((hole.to - hole.from) * 1000);
            if (!empty)
                continue;
            auto handle = map->AddStream(empty, hole.from * 1000, 0);
            handle->SetStartTime(hole.from * 1000);
            engine->fillerStreams.append(handle);
        }
    }

    // The transitions of the engine's composition on the maps of `levels`, as effects of the
    // maps' kind (`Effect`).
    template <class Effect> void placeTransitions(Engine* engine, std::set<int> const& levels)
    {
        engine->mappedEffects.clear();
        for (int level : levels) {
            for (auto const& [range, transition] : transitionOfRange) {
                if (!range || range->level != level || range->parent != engine->composition || !range->enabled)
                    continue;
                Transition::SettingsRequester requester(transition);
                // A kind the catalogue does not know has no settings: no effect.
                if (!requester.settings)
                    continue;
                Vorlix::RefPtr<Vorlix::Proc::IEffect> const made
                    = engine->createTransitionEffect(requester.settings->GetClassId());
                Vorlix::RefPtr<Effect> const effect = boost::dynamic_pointer_cast<Effect>(made);
                if (!effect)
                    continue;
                effect->SetProgress(Vorlix::Proc::TimeToProgress(0, 1000000, &Vorlix::Proc::TimeToProgress::Linear));
                effect->SetSettings(*requester.settings);
                engine->mappedEffects.append(
                    engine->level2map(level)->AddEffect(effect, range->from * 1000, range->to * 1000));
            }
        }
    }

    // The engine's output window: the request's [from, to), open ends at the main range's.
    void setCutWindow(Engine* engine)
    {
        Request const* served = engine->stream;
        long long const start = served->from > 0 ? served->from * 1000 : 0;
        long long const end = served->to > 0 ? served->to * 1000 : mainLengthMs(engine->composition) * 1000;
        engine->cutController->SetSettings(Vorlix::Proc::SettingsFilterCutController(start, end, LLONG_MIN, false));
    }

    using Streams::addRequested;
    using Streams::changed;
    using Streams::changeRequested;
    using Streams::removeRequested;

    void changed(Request const* object, Request const* before, Request const* after) override
    {
        Streams::changed(object, before, after);
        auto slave = slaveEngines.find(object);
        if (slave != slaveEngines.end()) {
            Engine* engine = slave->second;
            // A slave's stream becoming ready changes no slave: the rebuild need not sync them again.
            if (!before->impl && after->impl)
                scheduleRebuild(engine);
            if (object->preview != before->preview && object->preview) {
                engine->previewDirty = true;
                previewScheduler.schedule();
            }
            return;
        }
        auto served = engines.find(object);
        if (served != engines.end() && (before->from != after->from || before->to != after->to))
            scheduleEngine(served->second.get());
    }

    void addRequested(Request* request) override
    {
        auto output = request->source ? outputs.find(request->source) : outputs.end();
        // Not one of ours: another provider may take it.
        if (output == outputs.end())
            return;
        Streams::addRequested(request);
        auto engine = std::make_unique<Engine>(request);
        engine->composition = output->second;
        Engine* raw = engine.get();
        engines[request] = std::move(engine);
        scheduleEngine(raw);
    }

    void changeRequested(Request* stored, Request* requested) override
    {
        if (Engine* engine = engineOf(stored)) {
            if (!stored->isUsing && requested->isUsing) {
                for (SlaveType const& slave : engine->slaves) {
                    Request const* input = slave.stream;
                    if (input->impl && input->isAvailable && !input->isUsing && Streams::knows(input)) {
                        auto chain = Streams::change(input);
                        chain->isUsing = true;
                    }
                }
            }
            if (engine->dirty && stored->isUsing && !requested->isUsing) {
                scheduleEngine(engine);
                // The requester's copy predates the answer just given.
                requested->isAvailable = stored->isAvailable;
            }
            if (engine->previewDirty)
                previewScheduler.schedule();
        }
        Streams::changeRequested(stored, requested);
    }

    void removeRequested(Request* request) override
    {
        if (Engine* engine = engineOf(request)) {
            // So that the engine lets go of its slaves.
            request->isUsing = false;
            destroyEngine(engine);
        }
        Streams::removeRequested(request);
    }

    void updateDirty()
    {
        std::vector<Engine*> dirty;
        for (auto const& [request, engine] : engines) {
            if (engine->dirty)
                dirty.push_back(engine.get());
        }
        for (Engine* engine : dirty) {
            if (!isLive(engine))
                continue;
            // A failure must not leave the event loop; the engine stays dirty for the next edit.
            try {
                updateEngine(engine);
            } catch (std::exception const& error) {
                LOG(ERROR) << "Error while composition rebuilding. Details: " << boost::diagnostic_information(error);
            }
        }
    }

    void updatePreviews()
    {
        std::vector<Engine*> pending;
        for (auto const& [request, engine] : engines) {
            if (engine->previewDirty)
                pending.push_back(engine.get());
        }
        for (Engine* engine : pending) {
            if (isLive(engine))
                updatePreview(engine);
        }
    }

    void scheduleEngine(Engine* engine)
    {
        engine->slavesStale = true;
        scheduleRebuild(engine);
    }

    void scheduleRebuild(Engine* engine)
    {
        engine->dirty = true;
        makeUnavailable(engine);
        dirtyScheduler.schedule();
    }

    void updateEngine(Engine* engine)
    {
        if (!engine->composition)
            return;
        Request const* served = engine->stream;
        // Only a stream that was handed out can be in use; a request that starts out "using" is
        // served once, then waits like any other.
        if (served->isUsing && served->impl) {
            makeUnavailable(engine);
            return;
        }
        Locker locker(engine);
        long long resume = 0;
        if (!engine->mappedStreams.empty()) {
            long long const position = engine->impl()->GetPosition();
            if (position != LLONG_MIN)
                resume = position;
        }
        if (engine->slavesStale) {
            syncSlaves(engine);
            engine->slavesStale = false;
        }
        if (!engine->isReady()) {
            locker.unlock();
            makeUnavailable(engine);
            return;
        }
        fillStreams(engine);
        fillHoles(engine);
        fillTransitions(engine);
        fillSettings(engine);
        engine->fixup();
        if (!engine->mappedStreams.empty()) {
            try {
                Vorlix::RefPtr<IStream> const result = engine->impl();
                result->RequestSeek(resume, Vorlix::RefPtr<IStream>());
                result->DoSeek();
            } catch (std::exception const& error) {
                LOG(ERROR) << "Exception has been caught while positioning resulting stream. Details: "
                           << boost::diagnostic_information(error);
            }
        }
        locker.unlock();
        Vorlix::RefPtr<IStream> const result = engine->impl();
        if (!result || result->GetDuration() == 0)
            return;
        engine->dirty = false;
        auto chain = Streams::change(served);
        chain->impl = result;
        chain->version = served->version + 1;
        chain->isAvailable = true;
    }

    void fillStreams(Engine* engine)
    {
        engine->mappedStreams.clear();
        for (auto it = engine->slaves.constBegin(); it != engine->slaves.constEnd(); ++it) {
            SlaveType const& slave = it.value();
            if (!slave.range || !slave.range->enabled)
                continue;
            Vorlix::RefPtr<IStream> const stream = prepareStream(slave, engine);
            // A failed build leaves its range empty on the map.
            if (!stream)
                continue;
            auto map = engine->level2map(slave.range->level);
            if (!map)
                continue;
            auto handle = map->AddStream(stream, slave.range->from * 1000, slave.range->zValue);
            handle->SetStartTime(slave.range->from * 1000);
            handle->SetZValue(slave.range->zValue);
            engine->mappedStreams[slave.stream] = handle;
        }
    }

    void updatePreview(Engine* engine)
    {
        if (!engine->composition)
            return;
        // A pass makes previews for a few milliseconds and leaves the rest to the next: a large project must not
        // wake the thread once per range, nor hold it for all of them.
        QElapsedTimer pass;
        pass.start();
        // Each pass goes round once, from where the last one stopped, so that the ranges before it,
        // which mostly have their previews, are not walked again at every pass.
        auto const slaves = engine->slaves;
        auto const resume = slaves.lowerBound(engine->previewResume);
        auto it = resume;
        for (bool wrapped = false;;) {
            if (it == slaves.constEnd()) {
                if (wrapped)
                    break;
                it = slaves.constBegin();
                wrapped = true;
            }
            if (wrapped && it == resume)
                break;
            SlaveType const& slave = it.value();
            qint64 const from = it.key();
            ++it;
            if (!slave.stream || !slave.stream->preview || !slave.range)
                continue;
            if (!sourceOfRange.count(slave.range) || previewedRanges.count(slave.range))
                continue;
            if (generatePreview(slave, engine) && pass.elapsed() >= m_previewPassBudget) {
                engine->previewResume = from;
                engine->previewDirty = true;
                previewScheduler.schedule();
                return;
            }
        }
        engine->previewDirty = false;
    }

    void destroyEngine(Engine* engine)
    {
        detachEngine(engine);
        // A stream still in use when its provider goes (at exit) kept them through the detach.
        releaseSlaves(engine);
        {
            Locker locker(engine);
            engine->mappedStreams.clear();
            engine->fillerStreams.clear();
            engine->mappedEffects.clear();
        }
        // Erasing frees the engine.
        engines.erase(engine->stream);
    }

    // For the destructors of the derived providers, whose releaseSlaves must still run.
    void destroyAllEngines()
    {
        while (!engines.empty())
            destroyEngine(engines.begin()->second.get());
    }

    // Removes a slave request from the bus and frees it.
    void withdrawSlave(Engine* engine, Request const* request)
    {
        if (!request)
            return;
        slaveEngines.erase(request);
        engine->mappedStreams.erase(request);
        dropRequest(request);
    }

    // Asks the provider that took `request` to remove it, then frees it.
    void dropRequest(Request const* request)
    {
        if (Streams::knows(request))
            Streams::doRemove(request);
        if (Streams::knows(request)) {
            Streams::forget(request);
        } else {
            // An add request nobody took left this view subscribed to the address.
            Streams::observe(request);
            Streams::forget(request);
        }
        delete request;
    }

    Vorlix::Util::Scheduler<StreamProvider> dirtyScheduler;
    Vorlix::Util::Scheduler<StreamProvider> previewScheduler;

private:
    int m_previewPassBudget = previewPassMs;

    // The engine's lock for one scope, released on every way out.
    class Locker
    {
    public:
        explicit Locker(Engine* engine)
            : m_engine(engine)
        {
            m_engine->lock();
        }
        ~Locker() { unlock(); }
        void unlock()
        {
            if (m_engine) {
                m_engine->unlock();
                m_engine = nullptr;
            }
        }

    private:
        Engine* m_engine;
    };

    bool isLive(Engine* engine) const
    {
        for (auto const& [request, held] : engines) {
            if (held.get() == engine)
                return true;
        }
        return false;
    }

    void makeUnavailable(Engine* engine)
    {
        if (!engine->stream->isAvailable)
            return;
        auto chain = Streams::change(engine->stream);
        chain->isAvailable = false;
    }

    void scheduleEnginesOf(Composition::Object const* composition)
    {
        for (auto const& [request, engine] : engines) {
            if (engine->composition && engine->composition == composition)
                scheduleEngine(engine.get());
        }
    }

    // One edit per link table, committed overlay sources first, then transitions, then media sources.
    void editLinks(
        std::vector<Composition::Range const*> const& added, std::vector<Composition::Range const*> const& gone)
    {
        std::optional<typename SourceLinks::Chain> sources(SourceLinks::change());
        std::optional<typename TransitionLinks::Chain> transitions(TransitionLinks::change());
        std::optional<typename OverlayLinks::Chain> overlays(OverlayLinks::change());
        for (Composition::Range const* range : added) {
            sources->addSource(range);
            transitions->addSource(range);
            overlays->addSource(range);
        }
        for (Composition::Range const* range : gone) {
            sources->removeSource(range);
            transitions->removeSource(range);
            overlays->removeSource(range);
        }
        overlays.reset();
        transitions.reset();
        sources.reset();
    }
};

} // namespace Composition
