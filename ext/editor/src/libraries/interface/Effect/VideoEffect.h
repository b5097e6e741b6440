#pragma once

#include "Effect/Object.h"

namespace Effect {

// Base of the concrete video effects; never made or registered on its own. Each subclass names
// itself in GetNameInArchive and archives this part under "BaseOfObject" before its own fields.
class VideoEffect : public Effect::Object, public virtual Serialize::ISerializable
{
public:
    ~VideoEffect() override;

    Type type() const override;
    int impl() const override;

    SERIALIZE_RECORD_OPERATIONS;

    template <class Archive> void InteractionWithArchive(Archive& archive);

protected:
    VideoEffect();
    VideoEffect(VideoEffect const& other);
    VideoEffect& operator=(VideoEffect const& other);
};

} // namespace Effect
