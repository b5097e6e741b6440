#include "Animation/KeyValue.h"

#include "Serialize/Archive.h"

namespace Animation {

template <> char const* KeyValue<double>::NameInArchive()
{
    return "AnimationDoubleKeyValue";
}

template <> char const* KeyValue<Transformation::Object>::NameInArchive()
{
    return "AnimationTransformationKeyValue";
}

template <>
Serialize::Registrator KeyValue<double>::s_registrator(
    KeyValue<double>::NameInArchive(), new KeyValue<double>::Creator);
template <>
Serialize::Registrator KeyValue<Transformation::Object>::s_registrator(
    KeyValue<Transformation::Object>::NameInArchive(), new KeyValue<Transformation::Object>::Creator);

template <class T> std::string KeyValue<T>::GetNameInArchive() const
{
    return NameInArchive();
}

template <class T> template <class Archive> void KeyValue<T>::InteractionWithArchive(Archive& archive)
{
    Serialize::field(archive, "step", step);
    Serialize::field(archive, "value", value);
}

template <class T> void KeyValue<T>::Serialize(Serialize::ISerializer& serializer) const
{
    Serialize::SerializeRecord(*this, serializer);
}

template <class T> void KeyValue<T>::Deserialize(Serialize::IDeserializer& deserializer)
{
    Serialize::DeserializeRecord(*this, deserializer);
}

template <class T> void KeyValue<T>::Logging(Serialize::ILogger& logger) const
{
    Serialize::LogRecord(*this, logger);
}

template class KeyValue<double>;
template class KeyValue<Transformation::Object>;

} // namespace Animation
