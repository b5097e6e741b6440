#include "Effect/PictureInPicture.h"

#include "Serialize/Archive.h"

namespace Effect {

Serialize::Registrator PictureInPicture::s_registrator("Effect::PictureInPicture", new PictureInPicture::Creator);

PictureInPicture::PictureInPicture()
{
    id = TYPE_ID;
    uniqueId = UNIQUE_ID;
    tag = "effect_picture_in_picture";
    transform.m11 = 0.5;
    transform.m22 = 0.5;
    transform.m31 = 0.25;
    transform.m32 = 0.25;
}

PictureInPicture::PictureInPicture(PictureInPicture const& other) = default;

PictureInPicture& PictureInPicture::operator=(PictureInPicture const& other) = default;

PictureInPicture::~PictureInPicture() = default;

template <class Archive> void PictureInPicture::InteractionWithArchive(Archive& archive)
{
    Serialize::base<VideoEffect>(archive, *this);
    Serialize::field(archive, "transform", transform);
}

SERIALIZE_RECORD_DEFINITIONS(PictureInPicture, "Effect::PictureInPicture")

SERIALIZE_INSTANTIATE_BODY(PictureInPicture);

} // namespace Effect
