#pragma once

#include "Animation/ItemTypes.h"
#include "PubSub/Object.h"
#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"

namespace Overlay {
class Preset;
}

namespace Media {

// The source of an overlay clip. Run-time only: the archive keeps its header.
class OverlaySource : public Serialize::ISerializable, public virtual PubSub::Object
{
public:
    class Creator : public Serialize::BaseCreator
    {
    public:
        Serialize::ISerializable* CreateObject() const override;
    };

    OverlaySource();
    OverlaySource(OverlaySource const& other);
    OverlaySource& operator=(OverlaySource const& other);
    ~OverlaySource() override;

    std::string GetNameInArchive() const override;
    void Serialize(Serialize::ISerializer& serializer) const override;
    void Deserialize(Serialize::IDeserializer& deserializer) override;
    void Logging(Serialize::ILogger& logger) const override;

    template <class Archive> void InteractionWithArchive(Archive& archive);

    Overlay::Preset const* overlay = nullptr;
    Animation::TransformationEnvelope const* moveEnvelope = nullptr;
    long long sourcePosition = 0; // the clip timing's
    long long sourceDuration = 0; // the clip timing's

    static Serialize::Registrator s_registrator;
};

} // namespace Media
