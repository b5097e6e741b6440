#include "playctl/Control.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEvent>

#include <Util/Scheduler.h>
#include <libVQtUtil/AsyncService.h>

#include "playctl/CoreControl.h"

namespace Vorlix::Player {

namespace {

enum Changed : unsigned {
    PlaybackChanged = 1,
    MediaChanged = 2,
    PositionChanged = 4,
};

} // namespace

void Control::UpdateRequest::merge(const UpdateRequest& other)
{
    if (other.state)
        state = other.state;
    if (other.pos)
        pos = other.pos;
    if (other.frame)
        frame = frame ? *frame + *other.frame : *other.frame;
    if (other.avail)
        avail = other.avail;
}

QDebug operator<<(QDebug debug, const Control::UpdateRequest& request)
{
    auto item = [&debug](const char* label, const auto& value) {
        debug << label << "(";
        if (value)
            debug << *value;
        else
            debug << "none";
        debug << ")";
    };
    const boost::optional<int> state
        = request.state ? boost::optional<int>(static_cast<int>(*request.state)) : boost::none;
    item("state", state);
    item("pos", request.pos);
    item("frame", request.frame);
    item("avail", request.avail);
    return debug;
}

class ControlImpl
{
public:
    explicit ControlImpl(Control* owner);

    // Requests and deferred applies.
    void schedule();
    void scheduledApply();
    void applyPending();
    void complete(const Control::UpdateRequest& request, const std::function<void()>& step, bool reapplyCheck);
    void notifyStateChanges();
    bool anythingPending() const { return !pending.empty() || streamsChanged; }

    void setPlaybackState(Control::PlaybackState state);
    void setMediaState(Control::MediaState state);
    void setPosition(long long ms);

    // Reports of the engine wrapper.
    void onPositionChanged(long long ms);
    void onEndOfStreams();

    Control* owner;
    bool streamsAvailable = false;
    Control::PlaybackState playbackState = Control::Paused;
    Control::MediaState mediaState = Control::NoMedia;
    long long position = 0;
    unsigned changed = 0;
    bool streamsChanged = false;
    bool manualScheduling = false;
    bool applyScheduled = false;
    bool applying = false;
    long long inFlight = 0;

    // Destroyed in reverse order: scheduler, service, engine wrapper, pending request, streams.
    RefPtr<Proc::IStreamVideo> videoStream;
    RefPtr<Proc::IStreamAudio> audioStream;
    Control::UpdateRequest pending;
    std::shared_ptr<CoreControl> core;
    std::unique_ptr<Util::AsyncService> service;
    std::unique_ptr<Util::Scheduler<ControlImpl>> scheduler;
};

ControlImpl::ControlImpl(Control* control)
    : owner(control)
    , core(std::make_shared<CoreControl>())
    , service(new Util::AsyncService())
    , scheduler(new Util::Scheduler<ControlImpl>(this, &ControlImpl::scheduledApply, 0))
{
    qRegisterMetaType<Control::PlaybackState>("Control::PlaybackState");
    qRegisterMetaType<Control::State>("Control::State");
    qRegisterMetaType<Control::MediaState>("Control::MediaState");
    qRegisterMetaType<long long>("Vorlix::avTime");
    service->attach(core);
    QObject::connect(
        core.get(), &CoreControl::positionChanged, owner, [this](Vorlix::avTime ms) { onPositionChanged(ms); },
        Qt::QueuedConnection);
    QObject::connect(
        core.get(), &CoreControl::eosReached, owner, [this] { onEndOfStreams(); }, Qt::QueuedConnection);
}

void ControlImpl::schedule()
{
    applyScheduled = true;
    if (!manualScheduling)
        scheduler->schedule();
}

void ControlImpl::scheduledApply()
{
    applyScheduled = false;
    applyPending();
}

void ControlImpl::setPlaybackState(Control::PlaybackState state)
{
    if (state != playbackState) {
        playbackState = state;
        changed |= PlaybackChanged;
    }
}

void ControlImpl::setMediaState(Control::MediaState state)
{
    if (state != mediaState) {
        mediaState = state;
        changed |= MediaChanged;
    }
}

void ControlImpl::setPosition(long long ms)
{
    if (ms != position) {
        position = ms;
        changed |= PositionChanged;
    }
}

void ControlImpl::applyPending()
{
    if (!core || pending.empty() || applying)
        return;
    if (inFlight++ == 0)
        applying = true;

    const Control::UpdateRequest request = pending;
    pending = Control::UpdateRequest();

    if (streamsChanged) {
        core->setStreams(videoStream, audioStream);
        streamsChanged = false;
    }

    const Control::PlaybackState target = request.state.value_or(playbackState);
    const bool usable = request.avail.value_or(streamsAvailable);
    std::function<void()> work;
    std::function<void()> step;
    const std::shared_ptr<CoreControl> engine = core;
    if (target == Control::Playing && usable) {
        setMediaState(Control::MediaInUse);
        notifyStateChanges();
        work = [engine, request] { engine->restorePlayback(request); };
        step = [this] { setPlaybackState(Control::Playing); };
    } else {
        if (usable)
            setMediaState(Control::MediaInUse);
        if (usable || mediaState == Control::MediaInUse) {
            notifyStateChanges();
            work = [engine, request] { engine->haltPlayback(request); };
        }
        step = [this, request] {
            if (request.state)
                setPlaybackState(*request.state);
            setMediaState(videoStream || audioStream ? Control::MediaReady : Control::NoMedia);
        };
    }

    if (!work) {
        complete(request, step, false);
        return;
    }
    // The service runs the completion on this thread even when the work fails (the failure is logged).
    auto task = std::make_shared<Util::AsyncService::Task>([work](Util::AsyncService::Reporter&) { work(); });
    service->post(task);
    task->setCompletion([this, request, step] { complete(request, step, true); });
    task->run();
}

void ControlImpl::complete(const Control::UpdateRequest& request, const std::function<void()>& step, bool reapplyCheck)
{
    step();
    if (request.avail)
        streamsAvailable = *request.avail;
    if (request.frame && !anythingPending())
        setPosition(core->playingPosition());
    if (--inFlight == 0)
        applying = false;
    notifyStateChanges();
    if (reapplyCheck && anythingPending())
        schedule();
}

void ControlImpl::notifyStateChanges()
{
    if (changed == 0)
        return;
    const unsigned bits = changed;
    changed = 0;
    if (bits & PlaybackChanged)
        emit owner->playbackStateChanged(playbackState);
    if (bits & MediaChanged)
        emit owner->mediaStateChanged(mediaState);
    if (bits & PositionChanged)
        emit owner->positionChanged(position);
    emit owner->stateChanged(owner->state());
}

void ControlImpl::onPositionChanged(long long ms)
{
    if (applyScheduled || applying || playbackState != Control::Playing)
        return;
    setPosition(ms);
    notifyStateChanges();
}

void ControlImpl::onEndOfStreams()
{
    setMediaState(Control::MediaFinished);
    notifyStateChanges();
}

// ---- Control

Control::Control(QObject* parent)
    : QObject(parent)
    , d(new ControlImpl(this))
{ }

Control::~Control() = default;

void Control::play()
{
    d->pending.state = Playing;
    d->schedule();
}

void Control::pause()
{
    d->pending.state = Paused;
    d->schedule();
}

void Control::seekTo(long long ms)
{
    d->pending.pos = ms;
    d->setPosition(ms);
    d->schedule();
}

void Control::frameSeek(int steps)
{
    UpdateRequest request;
    request.frame = steps;
    d->pending.merge(request);
    d->schedule();
}

void Control::setStreams(RefPtr<Proc::IStreamVideo> video, RefPtr<Proc::IStreamAudio> audio)
{
    d->videoStream = std::move(video);
    d->audioStream = std::move(audio);
    d->streamsChanged = true;
    if (!d->pending.pos)
        seekTo(d->position);
}

void Control::setStream(RefPtr<Proc::IStreamVideo> video)
{
    setStreams(std::move(video), d->audioStream);
}

void Control::setStream(RefPtr<Proc::IStreamAudio> audio)
{
    setStreams(d->videoStream, std::move(audio));
}

void Control::setStreamsAvailable(bool available)
{
    if (available && !d->pending.pos)
        seekTo(d->position);
    d->pending.avail = available;
    d->schedule();
}

void Control::setRenderers(IVideoRenderer* video, IAudioRenderer* audio)
{
    d->core->setRenderers(video, audio);
}

void Control::setManualScheduling(bool manual)
{
    d->manualScheduling = manual;
}

void Control::applyRequest(const UpdateRequest& request)
{
    d->pending.merge(request);
    d->applyScheduled = false;
    d->applyPending();
}

Control::State Control::state() const
{
    State state;
    state.playbackState = d->playbackState;
    state.mediaState = d->mediaState;
    state.position = d->position;
    return state;
}

Control::PlaybackState Control::playbackState() const
{
    return d->playbackState;
}

Control::MediaState Control::mediaState() const
{
    return d->mediaState;
}

long long Control::position() const
{
    return d->position;
}

} // namespace Vorlix::Player
