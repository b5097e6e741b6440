#pragma once

#include "Serialize/ObjectFactory.h"
#include "Transition/Object.h"

namespace Transition {

// The crossfade that linked audio gets when its video clip has a transition and the audio has none. It
// lives only in the transition engine and is never written to projects; the archive body exists for
// logging and for copies through the archive.
class AudioCrossfade : public Transition::Object
{
public:
    using Creator = Serialize::Creator<AudioCrossfade>;

    static constexpr uint32_t ID = 53;

    AudioCrossfade();
    SERIALIZE_RECORD_OPERATIONS;

    template <class Archive> void InteractionWithArchive(Archive& archive);

    static Serialize::Registrator s_registrator;
};

} // namespace Transition
