#include "Playback/Controller.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "Composition/Marker.h"
#include "Composition/Object.h"
#include "Composition/Range.h"
#include "Connection/View.h"
#include "Device/Output.h"
#include "Device/View.h"
#include "Media/Audio.h"
#include "Media/Video.h"
#include "Stream/View.h"

#include <playctl/Control.h>
#include <rtengine/IAudioRenderer.h>
#include <rtengine/IVideoRenderer.h>

namespace Playback {

namespace {

constexpr char AgentName[] = "Playback::Controller";

void setControlStream(Vorlix::Player::Control* control, Vorlix::RefPtr<Vorlix::Proc::IStreamVideo> const& stream)
{
    control->setStream(stream);
}

void setControlStream(Vorlix::Player::Control* control, Vorlix::RefPtr<Vorlix::Proc::IStreamAudio> const& stream)
{
    control->setStream(stream);
}

} // namespace

// ---------------------------------------------------------------------------------------------

class Controller::Engine : public QObject
{
public:
    explicit Engine(Controller* parent)
        : QObject(parent)
        , control(new Vorlix::Player::Control())
    { }
    ~Engine() override
    {
        QObject::disconnect(control, nullptr, this, nullptr);
        // The renderers belong to their outputs and may go before the control does.
        control->setRenderers(nullptr, nullptr);
        control->deleteLater();
    }

    Playback::Object const* record = nullptr;
    Vorlix::Player::Control* control;
    Stage stage = Unbound;
    bool mediaBound = false;
    bool syncingFromPlayer = false;
    int syncDepth = 0;
};

// ---------------------------------------------------------------------------------------------

template <class M, class S> class Controller::StreamConsumer : public Stream::View<M, S>
{
public:
    using Request = Stream::Object<M, S>;

    explicit StreamConsumer(Controller& controller)
        : PubSub::Agent(AgentName)
        , m_controller(controller)
    { }
    ~StreamConsumer() override
    {
        // The providers hold our requests by address: they must let go of them first.
        std::vector<Engine*> engines;
        for (auto const& entry : requests)
            engines.push_back(entry.first);
        for (Engine* engine : engines)
            forget(engine);
    }

    Request const* requestOf(Engine* engine) const
    {
        auto it = requests.find(engine);
        return it == requests.end() ? nullptr : &it->second;
    }
    bool isRegistered(Engine* engine) const
    {
        Request const* request = requestOf(engine);
        return request && this->knows(request);
    }
    bool isAvailable(Engine* engine) const
    {
        Request const* request = requestOf(engine);
        return request && this->knows(request) && request->isAvailable;
    }
    bool isUsed(Engine* engine) const
    {
        Request const* request = requestOf(engine);
        return request && this->knows(request) && request->isUsing;
    }

    void observe(Engine* engine, M const* media)
    {
        Request& request = requests[engine];
        engineByRequest[&request] = engine;
        request.source = media;
        this->doAdd(&request, false);
        boundStream(engine);
        if (request.isAvailable)
            m_controller.streamChanged(engine);
    }

    void boundStream(Engine* engine)
    {
        auto it = requests.find(engine);
        if (it == requests.end())
            return;
        Request const* request = &it->second;
        Composition::Range const* range = engine->record ? engine->record->boundRange : nullptr;
        long long const from = range ? range->from : 0;
        long long const to = range ? range->to : 0;
        if (request->from == from && request->to == to)
            return;
        if (!this->knows(request)) {
            // Not registered yet: the add request carries the bounds.
            it->second.from = from;
            it->second.to = to;
            return;
        }
        auto chain = this->change(request);
        chain->from = from;
        chain->to = to;
    }

    void setUsing(Engine* engine, bool value)
    {
        Request const* request = requestOf(engine);
        if (!request || !this->knows(request) || request->isUsing == value)
            return;
        auto chain = this->change(request);
        chain->isUsing = value;
    }

    void forget(Engine* engine)
    {
        auto it = requests.find(engine);
        if (it == requests.end())
            return;
        Request* request = &it->second;
        // Hooks of the removal itself must not reach the engine any more.
        engineByRequest.erase(request);
        this->doRemove(request);
        Stream::View<M, S>::forget(request);
        requests.erase(it);
    }

    std::map<Engine*, Request> requests;
    std::map<Request const*, Engine*> engineByRequest;

protected:
    void implChanged(Request const* request) override
    {
        Engine* engine = engineFor(request);
        if (!engine)
            return;
        setControlStream(engine->control, request->impl);
        m_controller.streamChanged(engine);
    }
    void versionChanged(Request const* request) override
    {
        if (Engine* engine = engineFor(request))
            m_controller.streamChanged(engine);
    }
    void isAvailable(Request const* request, bool) override
    {
        if (Engine* engine = engineFor(request))
            m_controller.streamChanged(engine);
    }

private:
    Engine* engineFor(Request const* request) const
    {
        auto it = engineByRequest.find(request);
        return it == engineByRequest.end() ? nullptr : it->second;
    }

    Controller& m_controller;
};

// ---------------------------------------------------------------------------------------------

template <class Output, class Renderer>
class Controller::RenderConsumer : public Device::View<Output>, public Connection::View<Output, Renderer>
{
public:
    using Links = Connection::View<Output, Renderer>;

    explicit RenderConsumer(Controller& controller)
        : PubSub::Agent(AgentName)
        , m_controller(controller)
    {
        Device::View<Output>::observerAdder().subscribeAll(Device::View<Output>::objectTypeName());
    }
    ~RenderConsumer() override
    {
        if (Device::View<Output>::observerAdder().isSubscribed(Device::View<Output>::objectTypeName()))
            Device::View<Output>::observerAdder().unsubscribeAll(Device::View<Output>::objectTypeName());
    }

    Renderer* rendererOf(Engine* engine) const
    {
        auto it = rendererByEngine.find(engine);
        return it == rendererByEngine.end() ? nullptr : it->second;
    }
    void drop(Engine* engine) { rendererByEngine.erase(engine); }

    std::map<Engine*, Renderer*> rendererByEngine;

protected:
    void outputAdded(Output const* output) override { Links::addSource(output); }
    void outputRemoved(Output const* output) override { Links::removeSource(output); }

    using Device::View<Output>::outputChanged;
    void outputChanged(Output const* output, Output const* before, Output const* after) override
    {
        Device::View<Output>::outputChanged(output, before, after);
        if (before->playback == after->playback)
            return;
        std::set<Renderer const*> const& linked = Links::connection(output);
        if (linked.empty())
            return;
        if (before->playback)
            detach(before->playback);
        if (after->playback)
            bind(after->playback, *linked.rbegin());
    }

    using Links::connectionAdded;
    using Links::connectionRemoved;
    void connectionAdded(Output const* output, Renderer const* renderer) override
    {
        if (output && output->playback)
            bind(output->playback, renderer);
    }
    void connectionRemoved(Output const* output, Renderer const*) override
    {
        if (output && output->playback)
            detach(output->playback);
    }

private:
    void bind(Playback::Object const* record, Renderer const* renderer)
    {
        Engine* engine = m_controller.engineOf(record);
        if (!engine)
            return;
        rendererByEngine[engine] = const_cast<Renderer*>(renderer);
        m_controller.rendererChanged(engine);
    }
    void detach(Playback::Object const* record)
    {
        Engine* engine = m_controller.engineOf(record);
        if (!engine)
            return;
        rendererByEngine.erase(engine);
        m_controller.rendererChanged(engine);
    }

    Controller& m_controller;
};

// ---------------------------------------------------------------------------------------------

Controller::Controller()
    : PubSub::Agent(AgentName)
{
    m_videoStreams = std::make_unique<VideoStreams>(*this);
    m_audioStreams = std::make_unique<AudioStreams>(*this);
    m_videoRenderers = std::make_unique<VideoRenderers>(*this);
    m_audioRenderers = std::make_unique<AudioRenderers>(*this);
    Details::ObjectViewBase::ownerAdder().subscribeAll(Details::ObjectViewBase::objectTypeName());
}

Controller::~Controller()
{
    if (Details::ObjectViewBase::ownerAdder().isSubscribed(Details::ObjectViewBase::objectTypeName()))
        Details::ObjectViewBase::ownerAdder().unsubscribeAll(Details::ObjectViewBase::objectTypeName());
    m_videoStreams.reset();
    m_audioStreams.reset();
    m_videoRenderers.reset();
    m_audioRenderers.reset();
    // The engines go with their controls; nothing may call back into the consumers now.
    std::vector<Engine*> engines;
    for (auto const& entry : m_recordByEngine)
        engines.push_back(entry.first);
    m_recordByEngine.clear();
    m_engineByRecord.clear();
    for (Engine* engine : engines)
        delete engine;
}

Vorlix::Player::Control* Controller::controlOf(Playback::Object const* record) const
{
    Engine* engine = engineOf(record);
    return engine ? engine->control : nullptr;
}

long long Controller::full2bounded(Playback::Object const* record, long long t)
{
    Composition::Range const* range = record ? record->boundRange : nullptr;
    if (!range)
        return t;
    return std::max(0LL, std::min(t - range->from, range->to - range->from));
}

long long Controller::bounded2full(Playback::Object const* record, long long t)
{
    Composition::Range const* range = record ? record->boundRange : nullptr;
    if (!range)
        return t;
    return std::max(range->from, std::min(t + range->from, range->to));
}

Controller::Engine* Controller::engineOf(Playback::Object const* record) const
{
    auto it = m_engineByRecord.find(record);
    return it == m_engineByRecord.end() ? nullptr : it->second;
}

// --- records ---------------------------------------------------------------------------------

void Controller::addRequested(Playback::Object* record)
{
    PubSub::Subscriber<FrameSeekRequest>::subscribe(record);
    Details::ObjectViewBase::addRequested(record);
}

void Controller::removeRequested(Playback::Object* record)
{
    Details::ObjectViewBase::removeRequested(record);
    PubSub::Subscriber<FrameSeekRequest>::unsubscribe(record);
}

void Controller::playbackAdded(Playback::Object const* record)
{
    auto* engine = new Engine(this);
    engine->record = record;
    m_engineByRecord[record] = engine;
    m_recordByEngine[engine] = record;
    connect(engine->control, &Vorlix::Player::Control::positionChanged, engine,
        [this, engine](Vorlix::avTime t) { playerPositionChanged(engine, t); });
    connect(engine->control, &Vorlix::Player::Control::mediaStateChanged, engine,
        [this, engine](Vorlix::Player::Control::MediaState state) { useOfStreams(engine, state); });
    connect(engine->control, &Vorlix::Player::Control::mediaStateChanged, engine,
        [this, engine](Vorlix::Player::Control::MediaState state) { endOfStream(engine, state); });
    tryStateChange(engine);
}

void Controller::playbackRemoved(Playback::Object const* record)
{
    auto it = m_engineByRecord.find(record);
    if (it == m_engineByRecord.end())
        return;
    Engine* engine = it->second;
    m_engineByRecord.erase(it);
    m_recordByEngine[engine] = nullptr;
    engine->record = nullptr;
    engine->mediaBound = false;
    // The engine may stay until the player lets go of the streams, but its outputs, found by record, can no
    // longer detach their renderers from it: it lets go of them now, while they are still there.
    m_videoRenderers->drop(engine);
    m_audioRenderers->drop(engine);
    rendererChanged(engine);
    streamChanged(engine);
}

void Controller::playbackChanged(
    Playback::Object const* record, Playback::Object const* before, Playback::Object const* after)
{
    if (before->state != Object::Playing && after->state == Object::Playing) {
        std::vector<Playback::Object const*> others;
        for (auto const& entry : m_engineByRecord)
            if (entry.first != record && entry.first->state == Object::Playing)
                others.push_back(entry.first);
        for (Playback::Object const* other : others)
            setStopped(other);
    }

    Composition::Range const* oldRange = before->boundRange;
    Composition::Range const* newRange = after->boundRange;
    if (oldRange && oldRange != newRange && Composition::RangeView::rangeIsObserved(oldRange))
        Composition::RangeView::rangeForget(oldRange);
    if (oldRange && !newRange && !Composition::RangeView::rangeIsObserved(oldRange))
        updateBounding(record);
    if (newRange && !Composition::RangeView::rangeIsObserved(newRange)) {
        m_recordByRange[newRange] = record;
        Composition::RangeView::rangeObserve(newRange);
    }

    Playback::View::playbackChanged(record, before, after);
}

void Controller::videoChanged(Playback::Object const* record)
{
    if (Engine* engine = engineOf(record))
        mediaChanged(engine);
}

void Controller::audioChanged(Playback::Object const* record)
{
    if (Engine* engine = engineOf(record))
        mediaChanged(engine);
}

void Controller::playbackStarted(Playback::Object const* record)
{
    if (Engine* engine = engineOf(record))
        stateChanged(engine, Object::Playing);
}

void Controller::playbackStopped(Playback::Object const* record)
{
    if (Engine* engine = engineOf(record))
        stateChanged(engine, Object::Stopped);
}

void Controller::positionChanged(Playback::Object const* record)
{
    if (Engine* engine = engineOf(record))
        positionChanged(engine);
}

void Controller::rangeChanged(Composition::Range const* range)
{
    auto it = m_recordByRange.find(range);
    if (it != m_recordByRange.end())
        updateBounding(it->second);
}

void Controller::rangeRemoved(Composition::Range const* range)
{
    m_recordByRange.erase(range);
}

void Controller::notify(FrameSeekRequest const& request)
{
    Engine* engine = engineOf(request.object);
    if (!engine)
        return;
    engine->control->frameSeek(request.frames);
    engine->control->pause();
}

// --- engines ---------------------------------------------------------------------------------

void Controller::tryStateChange(Engine* engine)
{
    if (engine->stage == Bound) {
        if (engine->mediaBound)
            return updateBusy();
        if (streamsUsed(engine))
            return updateBusy(); // again once the player releases its streams
        bool const outer = std::exchange(m_inTransition, true);
        engine->control->setStreams(nullptr, nullptr);
        m_videoStreams->forget(engine);
        m_audioStreams->forget(engine);
        engine->stage = Unbound;
        m_inTransition = outer;
        return tryStateChange(engine);
    }

    if (!engine->record) {
        destroyEngine(engine);
        return updateBusy();
    }
    Playback::Object const* record = engine->record;
    if (!record->video && !record->audio)
        return updateBusy();
    bool const outer = std::exchange(m_inTransition, true);
    if (record->video)
        m_videoStreams->observe(engine, record->video);
    if (record->audio)
        m_audioStreams->observe(engine, record->audio);
    engine->stage = Bound;
    engine->mediaBound = true;
    long long const p = full2bounded(record, record->position ? record->position->position : 0);
    if (!engine->syncingFromPlayer && engine->control->position() != p)
        engine->control->seekTo(p);
    m_inTransition = outer;
    tryStateChange(engine);
}

void Controller::updateBusy()
{
    if (!m_recordByEngine.empty() && !m_busy) {
        m_busy = true;
        emit isBusy();
    } else if (m_recordByEngine.empty() && m_busy) {
        m_busy = false;
        emit isIdle();
    }
}

void Controller::destroyEngine(Engine* engine)
{
    m_recordByEngine.erase(engine);
    m_videoRenderers->drop(engine);
    m_audioRenderers->drop(engine);
    delete engine;
}

bool Controller::streamsUsed(Engine* engine) const
{
    return m_videoStreams->isUsed(engine) || m_audioStreams->isUsed(engine);
}

void Controller::streamChanged(Engine* engine)
{
    Playback::Object const* record = engine->record;
    bool available = record && (record->video || record->audio);
    if (available && record->video)
        available = m_videoStreams->isAvailable(engine);
    if (available && record->audio)
        available = m_audioStreams->isAvailable(engine);
    engine->control->setStreamsAvailable(available);
    if (record && record->isWaiting == available)
        setWaiting(record, !available);
    if (!m_inTransition)
        tryStateChange(engine);
}

void Controller::mediaChanged(Engine* engine)
{
    engine->mediaBound = false;
    streamChanged(engine);
}

void Controller::updateBounding(Playback::Object const* record)
{
    Engine* engine = engineOf(record);
    if (!engine)
        return;
    m_videoStreams->boundStream(engine);
    m_audioStreams->boundStream(engine);
    streamChanged(engine);
    // The stage machine may have let go of the engine's record meanwhile.
    if (engineOf(record) == engine)
        positionChanged(engine);
}

void Controller::positionChanged(Engine* engine)
{
    Playback::Object const* record = engine->record;
    if (!record)
        return;
    long long const p = full2bounded(record, record->position ? record->position->position : 0);
    if (!engine->syncingFromPlayer && engine->mediaBound && engine->control->position() != p)
        engine->control->seekTo(p);
}

void Controller::stateChanged(Engine* engine, int state)
{
    if (state == Object::Stopped) {
        engine->control->pause();
        return;
    }
    if (state != Object::Playing)
        return;
    engine->control->play();
    Playback::Object const* record = engine->record;
    Composition::Marker const* marker = record ? record->position : nullptr;
    Composition::Object const* composition = marker ? marker->parent : nullptr;
    if (!composition || !composition->range)
        return;
    long long const end = bounded2full(record, composition->range->to);
    // Play at the end starts again from the beginning.
    if (marker->position == end)
        engine->control->seekTo(full2bounded(record, composition->range->from));
}

void Controller::playerPositionChanged(Engine* engine, long long t)
{
    Playback::Object const* record = engine->record;
    if (!engine->mediaBound || !record || !record->position)
        return;
    long long const f = bounded2full(record, t);
    if (f != record->position->position)
        updatePosition(engine, f);
}

void Controller::updatePosition(Engine* engine, long long full)
{
    Composition::Marker const* marker = engine->record->position;
    if (engine->syncDepth == 0)
        engine->syncingFromPlayer = true;
    ++engine->syncDepth;
    struct Leave
    {
        Engine* engine;
        ~Leave()
        {
            if (--engine->syncDepth == 0)
                engine->syncingFromPlayer = false;
        }
    } leave {engine};
    auto chain = Composition::MarkerView::change(marker);
    chain->parent = marker->parent;
    chain->position = full;
    chain->user = false;
}

void Controller::useOfStreams(Engine* engine, int mediaState)
{
    bool const used = streamsUsed(engine);
    if (mediaState == Vorlix::Player::Control::MediaInUse && !used) {
        Playback::Object const* record = engine->record;
        if (record && record->video)
            m_videoStreams->setUsing(engine, true);
        if (record && record->audio)
            m_audioStreams->setUsing(engine, true);
        tryStateChange(engine);
    } else if (mediaState != Vorlix::Player::Control::MediaInUse && used) {
        m_videoStreams->setUsing(engine, false);
        m_audioStreams->setUsing(engine, false);
        tryStateChange(engine);
    }
}

void Controller::endOfStream(Engine* engine, int mediaState)
{
    if (mediaState != Vorlix::Player::Control::MediaFinished)
        return;
    if (engine->record && engine->control->playbackState() == Vorlix::Player::Control::Playing)
        setStopped(engine->record);
}

void Controller::setWaiting(Playback::Object const* record, bool waiting)
{
    auto chain = Details::ObjectViewBase::change(record);
    chain->isWaiting = waiting;
}

void Controller::setStopped(Playback::Object const* record)
{
    auto chain = Details::ObjectViewBase::change(record);
    chain->state = Object::Stopped;
}

void Controller::rendererChanged(Engine* engine)
{
    engine->control->setRenderers(m_videoRenderers->rendererOf(engine), m_audioRenderers->rendererOf(engine));
}

} // namespace Playback
