#include "Effect/AudioEqualizer.h"

#include "Serialize/Archive.h"

namespace Effect {

AudioEqualizer::BandEq::BandEq() = default;

AudioEqualizer::BandEq::BandEq(int32_t centralFrequency, double gain)
    : centralFrequency(centralFrequency)
    , gain(gain)
{ }

AudioEqualizer::BandEq::BandEq(BandEq const& other) = default;

AudioEqualizer::BandEq& AudioEqualizer::BandEq::operator=(BandEq const& other) = default;

AudioEqualizer::BandEq::~BandEq() = default;

template <class Archive> void AudioEqualizer::BandEq::InteractionWithArchive(Archive& archive)
{
    Serialize::field(archive, "centralFrequency", centralFrequency);
    Serialize::field(archive, "gain", gain);
}

SERIALIZE_RECORD_DEFINITIONS(AudioEqualizer::BandEq, "Effect::AudioEqualizer::BandEq")

Serialize::Registrator AudioEqualizer::s_registrator("Effect::AudioEqualizer", new AudioEqualizer::Creator);

AudioEqualizer::AudioEqualizer()
{
    id = TYPE_ID;
    uniqueId = TYPE_ID;
    tag = "effect_audioequalizer";
}

AudioEqualizer::AudioEqualizer(AudioEqualizer const& other) = default;

AudioEqualizer& AudioEqualizer::operator=(AudioEqualizer const& other) = default;

AudioEqualizer::~AudioEqualizer() = default;

template <class Archive> void AudioEqualizer::InteractionWithArchive(Archive& archive)
{
    Serialize::base<AudioFilter>(archive, *this);
    Serialize::field(archive, "multiband", multiband);
    Serialize::field(archive, "preset", preset);
}

SERIALIZE_RECORD_DEFINITIONS(AudioEqualizer, "Effect::AudioEqualizer")

SERIALIZE_INSTANTIATE_BODY(AudioEqualizer);

} // namespace Effect
