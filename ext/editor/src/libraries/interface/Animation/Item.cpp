#include "Animation/Item.h"

#include "Serialize/Archive.h"

namespace Animation {

template <> char const* VolumeEnvelope::NameInArchive()
{
    return "VolumeEnvelope";
}

template <> char const* TransformationEnvelope::NameInArchive()
{
    return "TransformationEnvelope";
}

template <>
Serialize::Registrator VolumeEnvelope::s_registrator(VolumeEnvelope::NameInArchive(), new VolumeEnvelope::Creator);
template <>
Serialize::Registrator TransformationEnvelope::s_registrator(
    TransformationEnvelope::NameInArchive(), new TransformationEnvelope::Creator);

template <class Trait, class Interpolator> std::string Item<Trait, Interpolator>::GetNameInArchive() const
{
    return NameInArchive();
}

template <class Trait, class Interpolator>
template <class Archive>
void Item<Trait, Interpolator>::InteractionWithArchive(Archive& archive)
{
    Serialize::field(archive, "defaultValue", defaultValue);
    Serialize::field(archive, "keyValues", keyValues);
}

template <class Trait, class Interpolator>
void Item<Trait, Interpolator>::Serialize(Serialize::ISerializer& serializer) const
{
    Serialize::SerializeRecord(*this, serializer);
}

template <class Trait, class Interpolator>
void Item<Trait, Interpolator>::Deserialize(Serialize::IDeserializer& deserializer)
{
    Serialize::DeserializeRecord(*this, deserializer);
}

template <class Trait, class Interpolator> void Item<Trait, Interpolator>::Logging(Serialize::ILogger& logger) const
{
    Serialize::LogRecord(*this, logger);
}

template class Item<ValueTypeTrait<double>, ValueTypeInterpolator<double>>;
template class Item<ValueTypeTrait<Transformation::Object>, Envelope::TransformationInterpolator>;

} // namespace Animation
