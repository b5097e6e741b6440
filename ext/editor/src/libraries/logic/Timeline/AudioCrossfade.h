#pragma once

#include "Transition/Object.h"

namespace Transition {

// The crossfade that linked audio gets when its video clip has a transition and the audio has none. It
// lives only in the transition engine and is never written to projects; the archive body exists for
// logging and for copies through the archive.
class AudioCrossfade : public Transition::Object
{
public:
    class Creator : public Serialize::BaseCreator
    {
    public:
        Serialize::ISerializable* CreateObject() const override;
    };

    static constexpr uint32_t ID = 53;

    AudioCrossfade();
    std::string GetNameInArchive() const override;
    void Serialize(Serialize::ISerializer& serializer) const override;
    void Deserialize(Serialize::IDeserializer& deserializer) override;
    void Logging(Serialize::ILogger& logger) const override;

    template <class Archive> void InteractionWithArchive(Archive& archive);

    static Serialize::Registrator s_registrator;
};

} // namespace Transition
