#include "Effect/AudioNoiseSuppress.h"

#include "Serialize/Archive.h"

namespace Effect {

Serialize::Registrator AudioNoiseSuppress::s_registrator("Effect::AudioNoiseSuppress", new AudioNoiseSuppress::Creator);

AudioNoiseSuppress::AudioNoiseSuppress()
{
    id = TYPE_ID;
    uniqueId = UNIQUE_ID;
    tag = "effect_noisesuppress";
}

AudioNoiseSuppress::AudioNoiseSuppress(AudioNoiseSuppress const& other) = default;

AudioNoiseSuppress& AudioNoiseSuppress::operator=(AudioNoiseSuppress const& other) = default;

AudioNoiseSuppress::~AudioNoiseSuppress() = default;

template <class Archive> void AudioNoiseSuppress::InteractionWithArchive(Archive& archive)
{
    Serialize::base<AudioFilter>(archive, *this);
    Serialize::field(archive, "levelPercent", levelPercent);
}

SERIALIZE_RECORD_DEFINITIONS(AudioNoiseSuppress, "Effect::AudioNoiseSuppress")

SERIALIZE_INSTANTIATE_BODY(AudioNoiseSuppress);

} // namespace Effect
