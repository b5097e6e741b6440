#include "Composition/AudioStreamProvider.h"

#include <set>

namespace Composition {

namespace Proc = Vorlix::Proc;
using Vorlix::RefPtr;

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
    return buildStream(slave, engine, sampleInfo(engine));
}

bool Controller::AudioStreamProvider::generatePreview(SlaveType const& slave, Composition::EngineAudio* engine)
{
    return buildPreview(slave, sampleInfo(engine), "audio");
}

void Controller::AudioStreamProvider::fillHoles(Composition::EngineAudio* engine)
{
    engine->fillerStreams.clear();
    for (int level : Composition::EngineAudio::crossfadingLevels())
        fillHolesOf(engine, level);
}

void Controller::AudioStreamProvider::fillTransitions(Composition::EngineAudio* engine)
{
    std::set<int> levels;
    for (SlaveType const& slave : engine->slaves) {
        if (slave.range)
            levels.insert(slave.range->level);
    }
    placeTransitions<Proc::IEffectAudio>(engine, levels);
}

void Controller::AudioStreamProvider::fillSettings(Composition::EngineAudio* engine)
{
    Vorlix::Conf::SampleInfo const info = sampleInfo(engine);
    for (auto it = engine->maps.begin(); it != engine->maps.end(); ++it)
        it.value()->SetSampleInfo(info);
    engine->mixer->Update();
    setCutWindow(engine);
}

} // namespace Composition
