#include "Effect/VideoEffect.h"

#include "Serialize/Archive.h"

namespace Effect {

VideoEffect::VideoEffect() = default;

VideoEffect::VideoEffect(VideoEffect const& other) = default;

VideoEffect& VideoEffect::operator=(VideoEffect const& other) = default;

VideoEffect::~VideoEffect() = default;

Type VideoEffect::type() const
{
    return Video;
}

int VideoEffect::impl() const
{
    return 0;
}

template <class Archive> void VideoEffect::InteractionWithArchive(Archive& archive)
{
    Serialize::base<Effect::Object>(archive, *this);
}

SERIALIZE_RECORD_DEFINITIONS(VideoEffect, "Effect::VideoEffect")

SERIALIZE_INSTANTIATE_BODY(VideoEffect);

} // namespace Effect
