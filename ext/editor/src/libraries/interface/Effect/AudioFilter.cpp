#include "Effect/AudioFilter.h"

#include "Serialize/Archive.h"

namespace Effect {

AudioFilter::AudioFilter() = default;

AudioFilter::AudioFilter(AudioFilter const& other) = default;

AudioFilter& AudioFilter::operator=(AudioFilter const& other) = default;

AudioFilter::~AudioFilter() = default;

Type AudioFilter::type() const
{
    return Audio;
}

// The audio engine's implementation slot.
int AudioFilter::impl() const
{
    return 1;
}

template <class Archive> void AudioFilter::InteractionWithArchive(Archive& archive)
{
    Serialize::base<Effect::Object>(archive, *this);
}

SERIALIZE_RECORD_DEFINITIONS(AudioFilter, "Effect::AudioFilter")

SERIALIZE_INSTANTIATE_BODY(AudioFilter);

} // namespace Effect
