#include "Timeline/AudioCrossfade.h"

#include "Serialize/Archive.h"

namespace Transition {

Serialize::Registrator AudioCrossfade::s_registrator("Transition::AudioCrossfade", new AudioCrossfade::Creator);

AudioCrossfade::AudioCrossfade()
{
    id = ID;
    strategy = Smart;
}

template <class Archive> void AudioCrossfade::InteractionWithArchive(Archive& archive)
{
    Serialize::base<Transition::Object>(archive, *this);
}

SERIALIZE_RECORD_DEFINITIONS(AudioCrossfade, "Transition::AudioCrossfade")

} // namespace Transition
