#pragma once

#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"
#include "Transformation/Object.h"

namespace Animation {

// One key of an animation item: a value at a position of the source, 0 its start and 1 its end.
template <class T> class KeyValue : public Serialize::ISerializable
{
public:
    using Creator = Serialize::Creator<KeyValue>;

    KeyValue() = default;
    KeyValue(double step, T const& value)
        : step(step)
        , value(value)
    { }
    KeyValue(KeyValue const& other) = default;
    KeyValue(KeyValue&& other) = default;
    KeyValue& operator=(KeyValue const& other) = default;
    KeyValue& operator=(KeyValue&& other) = default;
    ~KeyValue() override = default;

    static char const* NameInArchive();

    SERIALIZE_RECORD_OPERATIONS;

    template <class Archive> void InteractionWithArchive(Archive& archive);

    double step = 0;
    T value {};

    static Serialize::Registrator s_registrator;
};

template <> char const* KeyValue<double>::NameInArchive();
template <> char const* KeyValue<Transformation::Object>::NameInArchive();
template <> Serialize::Registrator KeyValue<double>::s_registrator;
template <> Serialize::Registrator KeyValue<Transformation::Object>::s_registrator;

extern template class KeyValue<double>;
extern template class KeyValue<Transformation::Object>;

} // namespace Animation
