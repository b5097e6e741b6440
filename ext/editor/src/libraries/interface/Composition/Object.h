#pragma once

#include "PubSub/Object.h"
#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"

#include <set>

namespace Media {
class Video;
class Audio;
} // namespace Media

namespace Composition {

class Marker;
class Range;

// What the composition engine builds and plays: source ranges with their levels, position markers
// and the picture and sound settings it produces. Every pointer is borrowed; the engine owns them.
class Object : public Serialize::ISerializable, public virtual PubSub::Object
{
public:
    class Creator : public Serialize::BaseCreator
    {
    public:
        Serialize::ISerializable* CreateObject() const override;
    };

    Object();
    Object(Object const& other);
    Object(Object&& other);
    Object& operator=(Object const& other);
    Object& operator=(Object&& other);
    ~Object() override;

    std::string GetNameInArchive() const override;
    void Serialize(Serialize::ISerializer& serializer) const override;
    void Deserialize(Serialize::IDeserializer& deserializer) override;
    void Logging(Serialize::ILogger& logger) const override;

    template <class Archive> void InteractionWithArchive(Archive& archive);

    std::set<Marker const*> markers;
    std::set<Range const*> ranges;
    std::set<Media::Video const*> videos;
    std::set<Media::Audio const*> audios;
    // The current ones, normally members of their sets.
    Marker const* marker = nullptr; // the play position
    Range const* range = nullptr;
    Media::Video const* video = nullptr;
    Media::Audio const* audio = nullptr;

    static Serialize::Registrator s_registrator;
};

} // namespace Composition
