#include "playctl/CoreControl.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include <formatconf/IFormatCodecVideo.h>
#include <formatconf/SampleInfo.h>
#include <mediahub/CoreManager.h>
#include <procbase/ImplNames.h>
#include <rtengine/PlayerCoreImpl.h>

#include "playctl/CoreFacade.h"

namespace Vorlix::Player {

namespace {

constexpr long long NoTime = LLONG_MIN;
// 13 frames of 1920x1080: the read-ahead for a frame size is this many pixels' worth of frames.
constexpr double ReadAheadPixels = 26956800.0;
constexpr long long AudioDriftLimit = 100000;

unsigned readAheadFor(const RefPtr<Proc::IStreamVideo>& video)
{
    const RefPtr<const Conf::IFormatCodecVideo> codec = video->GetFormatCodec();
    if (!codec)
        return 0;
    const Core::Property property = codec->GetProperty();
    auto integer = [&](const char* tag) -> long long {
        const Core::Property* child = property.FindChild(tag);
        return child ? child->GetInt().value_or(0) : 0;
    };
    const std::uint32_t pixels = static_cast<std::uint32_t>(integer(Conf::IFormatCodecVideo::TAG_WIDTH))
        * static_cast<std::uint32_t>(integer(Conf::IFormatCodecVideo::TAG_HEIGHT));
    if (pixels == 0)
        return 0;
    return static_cast<unsigned>(std::trunc(ReadAheadPixels / pixels + 0.5));
}

} // namespace

long long engineTimeOf(long long ms)
{
    return std::max(0LL, ms * 1000 + 999);
}

class CoreControlImpl
{
public:
    RefPtr<PlayerCoreImpl> engine;
    RefPtr<CoreFacade> relay;
    RefPtr<Proc::IStreamAudio> audio;
    RefPtr<Proc::IStreamVideo> video;
    int started = 0;
    long long lastPosition = 0;

    ~CoreControlImpl()
    {
        video.reset();
        audio.reset();
        // Tear the engine down while the relay is still alive: its threads call the relay.
        if (engine) {
            engine->Deinitialize();
            engine->GetEventSender()->UnregisterEventHandler(relay.get());
        }
        relay.reset();
        engine.reset();
    }

    void registerRelay() { engine->GetEventSender()->RegisterEventHandler(relay.get()); }
    void unregisterRelay() { engine->GetEventSender()->UnregisterEventHandler(relay.get()); }
};

CoreControl::CoreControl()
    : d(new CoreControlImpl)
{
    d->relay = new CoreFacade(this);
    d->engine = new PlayerCoreImpl();
    d->engine->SetRenderer(RefPtr<IVideoRenderer>(d->relay.get()));
    d->engine->SetRenderer(RefPtr<IAudioRenderer>(d->relay.get()));
    connect(d->relay.get(), &CoreFacade::eosReached, this, &CoreControl::eosReached);
    connect(d->relay.get(), &CoreFacade::positionChanged, this, [this] {
        const long long ms = d->relay->lastPosition() / 1000;
        if (ms != d->lastPosition) {
            d->lastPosition = ms;
            emit positionChanged(ms);
        }
    });
}

CoreControl::~CoreControl() = default;

void CoreControl::setRenderers(IVideoRenderer* video, IAudioRenderer* audio)
{
    d->relay->setRenderers(video, audio);
}

void CoreControl::setStreams(const RefPtr<Proc::IStreamVideo>& video, const RefPtr<Proc::IStreamAudio>& audio)
{
    if (video == d->video && audio == d->audio)
        return;
    d->video = video;
    d->audio = audio;
    if (!video && !audio)
        d->relay->clearPicture();
}

void CoreControl::restorePlayback(const Control::UpdateRequest& request)
{
    const RefPtr<PlayerCoreImpl> engine = d->engine;
    engine->StopSync();
    d->registerRelay();

    const unsigned readAhead = d->video && !request.frame ? readAheadFor(d->video) : 0;
    if (engine->GetBufferSize() != readAhead)
        engine->SetBufferSize(readAhead);

    if (d->started == 1) {
        seekCore(engine, request.pos, request.frame);
    } else {
        const long long position = request.pos.value_or(d->lastPosition);
        setStreamsWorkaround(engine, d->video, d->audio, position);
        engine->SetPositionSync(engineTimeOf(position));
        seekCore(engine, boost::none, request.frame);
    }

    const IPlayerControl::Statuses status = engine->GetStatus();
    if (status != IPlayerControl::StatusStopping && status != IPlayerControl::StatusPlaying
        && status != IPlayerControl::StatusStarting) {
        engine->StartSync();
        d->started = 1;
    }
}

void CoreControl::haltPlayback(const Control::UpdateRequest& request)
{
    const RefPtr<PlayerCoreImpl> engine = d->engine;
    const int was = d->started;
    d->started = 0;
    engine->StopSync();
    if (was == 1) {
        if (request.pos || request.frame)
            seekCore(engine, request.pos, request.frame);
    } else {
        d->registerRelay();
        if (request.frame && engine->GetBufferSize() != 0)
            engine->SetBufferSize(0);
        const long long position = request.pos.value_or(d->lastPosition);
        setStreamsWorkaround(engine, d->video, d->audio, position);
        engine->SetPositionSync(engineTimeOf(position));
        seekCore(engine, boost::none, request.frame);
    }
    d->unregisterRelay();
    releaseStreams(engine);
}

long long CoreControl::playingPosition() const
{
    return d->relay->lastPosition() / 1000;
}

RefPtr<PlayerCoreImpl> CoreControl::engine() const
{
    return d->engine;
}

void setStreamsWorkaround(RefPtr<PlayerCoreImpl> engine, RefPtr<Proc::IStreamVideo> video,
    RefPtr<Proc::IStreamAudio> audio, boost::optional<long long> ms)
{
    if (ms) {
        const long long time = *ms * 1000 + 1000;
        if (video) {
            video->RequestSeek(time, nullptr);
            video->DoSeek();
        }
        if (audio) {
            audio->RequestSeek(time, nullptr);
            audio->DoSeek();
        }
    } else if (video && audio) {
        const long long videoPosition = video->GetPosition();
        const long long audioPosition = audio->GetPosition();
        if (videoPosition != NoTime) {
            const bool drifted = audioPosition == NoTime
                || (videoPosition > audioPosition ? videoPosition - audioPosition : audioPosition - videoPosition)
                    > AudioDriftLimit;
            if (drifted) {
                audio->RequestSeek(videoPosition, nullptr);
                audio->DoSeek();
            }
        }
    }

    RefPtr<Proc::IStreamAudio> converted;
    if (audio) {
        RefPtr<Proc::IFilterAudioConverter> filter
            = Core::CoreManager::Instance().GetFilterFactory()->CreateAudioConverter(audio, Proc::ImplNames::DEFAULT);
        Conf::SampleInfo output;
        output.Init(Conf::SampleFormatS16, 48000, Conf::ChannelLayoutStereo);
        filter->SetOutputFormat(output);
        converted = filter;
    }
    engine->SetStreamsSync(video, converted);
}

void releaseStreams(RefPtr<PlayerCoreImpl> engine)
{
    engine->StopSync();
    const RefPtr<Proc::IDataVideo> image = engine->GetCurrentImage();
    engine->SetStreamsSync(nullptr, nullptr);
    engine->SetImageSync(image);
}

void seekCore(RefPtr<PlayerCoreImpl> engine, boost::optional<long long> ms, boost::optional<int> steps)
{
    if (ms)
        engine->SetPositionSync(engineTimeOf(*ms));
    if (steps) {
        if (*steps < 0)
            engine->GoToPrevFrameSync();
        else if (*steps > 0)
            engine->GoToNextFrameSync();
    }
}

} // namespace Vorlix::Player
