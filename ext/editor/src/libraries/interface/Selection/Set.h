#pragma once

#include "PubSub/Object.h"
#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"

#include <set>
#include <string>

namespace Timeline {
class Clip;
}

namespace Selection {

// The selected items of one owner (the clips of a timeline). The items are pointers to records in
// memory: the archive keeps only the set's header, the text log shows them as pointers.
template <class T> class Set : public virtual PubSub::Object, public virtual Serialize::ISerializable
{
public:
    using Creator = Serialize::Creator<Set>;

    Set() = default;
    // The copy takes a new id.
    Set(Set const& other)
        : PubSub::Object(other)
        , Serialize::ISerializable(other)
        , items(other.items)
    { }
    Set& operator=(Set const& other)
    {
        Serialize::ISerializable::operator=(other);
        items = other.items;
        return *this;
    }
    Set& operator=(Set&& other)
    {
        Serialize::ISerializable::operator=(other);
        items = std::move(other.items);
        other.items.clear();
        return *this;
    }
    ~Set() override = default;

    SERIALIZE_RECORD_OPERATIONS;

    template <class Archive> void InteractionWithArchive(Archive& archive);

    std::set<T const*> items;

    static Serialize::Registrator s_registrator;
};

template <> Serialize::Registrator Set<Timeline::Clip>::s_registrator;
template <> std::string Set<Timeline::Clip>::GetNameInArchive() const;
template <> void Set<Timeline::Clip>::Serialize(Serialize::ISerializer& serializer) const;
template <> void Set<Timeline::Clip>::Deserialize(Serialize::IDeserializer& deserializer);
template <> void Set<Timeline::Clip>::Logging(Serialize::ILogger& logger) const;

extern template class Set<Timeline::Clip>;

} // namespace Selection
