#pragma once

#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"

namespace Timeline {

class Clip;

// The link of a clip (the key of its entry in the timeline's links) to the master clip it follows.
class Link : public virtual Serialize::ISerializable
{
public:
    class Creator : public Serialize::BaseCreator
    {
    public:
        Serialize::ISerializable* CreateObject() const override;
    };

    Link();
    Link(Link const& other);
    Link(Link&& other);
    Link& operator=(Link const& other);
    Link& operator=(Link&& other);
    ~Link() override;

    std::string GetNameInArchive() const override;
    void Serialize(Serialize::ISerializer& serializer) const override;
    void Deserialize(Serialize::IDeserializer& deserializer) override;
    void Logging(Serialize::ILogger& logger) const override;

    template <class Archive> void InteractionWithArchive(Archive& archive);

    Clip const* master = nullptr;
    long long offset = 0; // this clip's timestamp minus the master's

    static Serialize::Registrator s_registrator;
};

bool sameLink(Link const& a, Link const& b);

} // namespace Timeline
