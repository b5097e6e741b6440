#include "Composition/EngineAudio.h"

#include "Composition/Object.h"
#include "Media/Audio.h"
#include "Media/Source.h"

#include <formatconf/SampleInfo.h>
#include <libSettings/SettingsClip.h>
#include <libSettings/SettingsComposition.h>
#include <mediahub/CoreManager.h>
#include <procbase/ImplNames.h>

namespace Composition {

namespace Proc = Vorlix::Proc;
using Vorlix::RefPtr;

namespace {

long long lengthMs(Composition::Object const* composition)
{
    return composition && composition->range ? composition->range->to - composition->range->from : 0;
}

} // namespace

EngineAudio::EngineAudio(Request const* stream)
    : StreamEngine(stream)
{
    RefPtr<Proc::IFilterFactory> const filters = Vorlix::Core::CoreManager::Instance().GetFilterFactory();
    cutController
        = filters->CreateCompositionCutController(Proc::SettingsFilterCutController(), Proc::ImplNames::DEFAULT);
    mixer = filters->CreateAudioMixer(Proc::ImplNames::DEFAULT);
    output = Proc::IStreamAudioLockable::Create(cutController->Apply(RefPtr<Proc::IStreamAudio>(mixer)));
}

EngineAudio::~EngineAudio()
{
    mappedStreams.clear();
    fillerStreams.clear();
    mappedEffects.clear();
}

QList<int> EngineAudio::crossfadingLevels()
{
    return {48};
}

RefPtr<Proc::ISmartMapAudio> EngineAudio::level2map(int level)
{
    int const key = crossfadingLevels().contains(level) ? level : SHARED_MAP;
    auto found = maps.find(key);
    if (found != maps.end())
        return found.value();
    RefPtr<Proc::ISmartMapAudio> map
        = Vorlix::Core::CoreManager::Instance().GetFilterFactory()->CreateSmartMapAudio(Proc::ImplNames::DEFAULT);
    if (stream && stream->source) {
        Vorlix::Conf::SampleInfo const info(
            stream->source->sampleFormat, stream->source->sampleRate, stream->source->channelLayout);
        if (info.IsValid())
            map->SetSampleInfo(info);
    }
    maps.insert(key, map);
    mixer->AddInput(map, 100);
    return map;
}

RefPtr<Proc::IStreamAudio> EngineAudio::impl()
{
    return output;
}

// Every reader comes through the output, so its lock alone keeps readers out during a rebuild.
// Holding a map's lock as well would invert the reading order (mixer, then map) whenever the
// rebuild calls up the chain: the mixer, the cut window and the output's seeks.
void EngineAudio::lock()
{
    locked = true;
    output->Lock();
}

void EngineAudio::unlock()
{
    locked = false;
    output->Unlock();
}

void EngineAudio::fixup()
{
    long long const len = lengthMs(composition);
    if (silence) {
        mixer->RemoveInput(silence);
        silence = nullptr;
    }
    RefPtr<Proc::ISmartMapAudio> const shared = maps.value(SHARED_MAP);
    if (shared && shared->GetDuration() != 0 && len > 0) {
        if (RefPtr<Proc::IStreamAudio> base = createEmptyStream(len * 1000))
            fillerStreams.append(shared->AddStream(base, 0, 0));
        RefPtr<Proc::IEffectAudio> const sum
            = Vorlix::Core::CoreManager::Instance().GetEffectFactory()->CreateCompositionEffectAudio(
                Proc::SettingsEffectAudioMixer::CLASS_ID, Proc::ImplNames::DEFAULT, nullptr);
        if (sum)
            mappedEffects.append(shared->AddEffect(sum, 0, len * 1000));
    }
    if (mixer->GetDuration() == 0 && len > 0) {
        silence = createEmptyStream(len * 1000);
        if (silence)
            mixer->AddInput(silence, 100);
    }
}

RefPtr<Proc::IEffect> EngineAudio::createTransitionEffect(unsigned classId)
{
    return Vorlix::Core::CoreManager::Instance().GetEffectFactory()->CreateCompositionEffectAudio(
        classId, Proc::ImplNames::DEFAULT, nullptr);
}

long long EngineAudio::previewTime(Media::Source<Media::Audio> const*) const
{
    return 0;
}

} // namespace Composition
