#pragma once

#include "Effect/VideoEffect.h"
#include "Types/Transform.h"

namespace Effect {

// Puts the clip's picture into a part of the frame; the transform is frame-relative (the frame is the
// unit square).
class PictureInPicture : public VideoEffect, public virtual Serialize::ISerializable
{
public:
    class Creator : public Serialize::BaseCreator
    {
    public:
        Serialize::ISerializable* CreateObject() const override;
    };

    static constexpr uint32_t TYPE_ID = 12;
    static constexpr uint32_t UNIQUE_ID = 32769;

    // Half size, centred.
    PictureInPicture();
    PictureInPicture(PictureInPicture const& other);
    PictureInPicture& operator=(PictureInPicture const& other);
    ~PictureInPicture() override;

    std::string GetNameInArchive() const override;
    void Serialize(Serialize::ISerializer& serializer) const override;
    void Deserialize(Serialize::IDeserializer& deserializer) override;
    void Logging(Serialize::ILogger& logger) const override;

    template <class Archive> void InteractionWithArchive(Archive& archive);

    Types::Transform transform;

    static Serialize::Registrator s_registrator;
};

} // namespace Effect
