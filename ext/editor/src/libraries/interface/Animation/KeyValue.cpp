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

template <class T> template <class Archive> void KeyValue<T>::InteractionWithArchive(Archive& archive)
{
    Serialize::field(archive, "step", step);
    Serialize::field(archive, "value", value);
}

SERIALIZE_TEMPLATE_RECORD_DEFINITIONS(template <class T>, KeyValue<T>, NameInArchive())

template class KeyValue<double>;
template class KeyValue<Transformation::Object>;

} // namespace Animation
