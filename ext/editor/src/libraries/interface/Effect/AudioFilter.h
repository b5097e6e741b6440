#pragma once

#include "Effect/Object.h"

namespace Effect {

// Base of the concrete audio effects; never made or registered on its own. Each subclass names
// itself in GetNameInArchive and archives this part under "BaseOfObject" before its own fields.
class AudioFilter : public Effect::Object, public virtual Serialize::ISerializable
{
public:
    ~AudioFilter() override;

    Type type() const override;
    int impl() const override;

    SERIALIZE_RECORD_OPERATIONS;

    template <class Archive> void InteractionWithArchive(Archive& archive);

protected:
    AudioFilter();
    AudioFilter(AudioFilter const& other);
    AudioFilter& operator=(AudioFilter const& other);
};

} // namespace Effect
