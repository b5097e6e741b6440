#include "Composition/AudioStreamProvider.h"

#include "Composition/Object.h"
#include "Composition/Range.h"
#include "Connection/View.h"
#include "MediaSource/PreviewGenerator.h"
#include "MediaSource/StreamBuilder.h"
#include "MediaSource/TransitionSettingsRequester.h"
#include "StaticPreview/Object.h"

#include <libSettings/SettingsClip.h>
#include <procbase/TimeToProgress.h>

#include <boost/exception/diagnostic_information.hpp>
#include <glog/logging.h>

#include <climits>
#include <set>

namespace Composition {

namespace Proc = Vorlix::Proc;
using Vorlix::RefPtr;

namespace {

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

long long mainLengthMs(Composition::Object const* composition)
{
    return composition && composition->range ? composition->range->to - composition->range->from : 0;
}

} // namespace

Controller::AudioStreamProvider::AudioStreamProvider(std::string const& agentName)
    : PubSub::Agent(agentName)
    , Base(agentName)
{ }

Controller::AudioStreamProvider::~AudioStreamProvider()
{
    destroyAllEngines();
}

Vorlix::Conf::SampleInfo Controller::AudioStreamProvider::sampleInfo(Composition::EngineAudio const* engine)
{
    Media::Audio const defaults;
    Media::Audio const& audio = engine && engine->stream && engine->stream->source ? *engine->stream->source : defaults;
    Vorlix::Conf::SampleInfo info;
    info.Init(audio.sampleFormat, audio.sampleRate, audio.channelLayout);
    return info;
}

RefPtr<Proc::IStreamAudio> Controller::AudioStreamProvider::prepareStream(
    SlaveType const& slave, Composition::EngineAudio* engine)
{
    // Caught like the picture's: a failure here would otherwise end the rebuild of every range.
    try {
        auto found = sourceOfRange.find(slave.range);
        if (found == sourceOfRange.end() || !slave.stream)
            return {};
        Media::StreamBuilder<Media::Audio, Proc::IStreamAudio, Vorlix::Conf::SampleInfo> builder(found->second,
            slave.stream->impl, sampleInfo(engine), (slave.range->to - slave.range->from) * 1000,
            engine->stream->source);
        return builder.result;
    } catch (std::exception const& error) {
        LOG(ERROR) << "Error while stream preparing. Details:" << boost::diagnostic_information(error);
        return {};
    }
}

bool Controller::AudioStreamProvider::generatePreview(SlaveType const& slave, Composition::EngineAudio* engine)
{
    if (previewedRanges.count(slave.range))
        return false;
    try {
        auto found = sourceOfRange.find(slave.range);
        if (found == sourceOfRange.end() || !slave.stream)
            return false;
        Media::PreviewGenerator<Media::Audio, Proc::IStreamAudio, Vorlix::Conf::SampleInfo> generator(
            found->second, slave.stream->preview, sampleInfo(engine));
        // Tried again at a later pass.
        if (!generator.preview)
            return false;
        {
            PreviewAdder adder(slave.range, generator.preview.get());
        }
        previewedRanges.insert(slave.range);
        return true;
    } catch (std::exception const& error) {
        LOG(ERROR) << "Error while audio preview generating. Details:" << boost::diagnostic_information(error);
        return false;
    }
}

void Controller::AudioStreamProvider::fillHoles(Composition::EngineAudio* engine)
{
    engine->fillerStreams.clear();
    for (int level : Composition::EngineAudio::crossfadingLevels()) {
        auto const map = engine->level2map(level);
        for (Composition::Range const& hole : engine->findHoles(level)) {
            RefPtr<Proc::IStreamAudio> const silence = engine->createEmptyStream((hole.to - hole.from) * 1000);
            if (!silence)
                continue;
            auto handle = map->AddStream(silence, hole.from * 1000, 0);
            handle->SetStartTime(hole.from * 1000);
            engine->fillerStreams.append(handle);
        }
    }
}

void Controller::AudioStreamProvider::fillTransitions(Composition::EngineAudio* engine)
{
    engine->mappedEffects.clear();
    std::set<int> levels;
    for (SlaveType const& slave : engine->slaves) {
        if (slave.range)
            levels.insert(slave.range->level);
    }
    for (int level : levels) {
        for (auto const& [range, transition] : transitionOfRange) {
            if (!range || range->level != level || range->parent != engine->composition || !range->enabled)
                continue;
            Transition::SettingsRequester requester(transition);
            if (!requester.settings)
                continue;
            RefPtr<Proc::IEffect> const effect = engine->createTransitionEffect(requester.settings->GetClassId());
            RefPtr<Proc::IEffectAudio> const audio = boost::dynamic_pointer_cast<Proc::IEffectAudio>(effect);
            if (!audio)
                continue;
            audio->SetProgress(Proc::TimeToProgress(0, 1000000, &Proc::TimeToProgress::Linear));
            audio->SetSettings(*requester.settings);
            engine->mappedEffects.append(
                engine->level2map(level)->AddEffect(audio, range->from * 1000, range->to * 1000));
        }
    }
}

void Controller::AudioStreamProvider::fillSettings(Composition::EngineAudio* engine)
{
    Vorlix::Conf::SampleInfo const info = sampleInfo(engine);
    for (auto it = engine->maps.begin(); it != engine->maps.end(); ++it)
        it.value()->SetSampleInfo(info);
    engine->mixer->Update();
    Request const* served = engine->stream;
    long long const start = served->from > 0 ? served->from * 1000 : 0;
    long long const end = served->to > 0 ? served->to * 1000 : mainLengthMs(engine->composition) * 1000;
    engine->cutController->SetSettings(Proc::SettingsFilterCutController(start, end, LLONG_MIN, false));
}

} // namespace Composition
