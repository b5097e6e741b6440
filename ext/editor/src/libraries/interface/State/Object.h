#pragma once

#include "PubSub/Object.h"
#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"

namespace Types {
class String;
}

namespace Timeline {
class Object;
}

namespace State {

// Save, undo and clipboard state of one project target (a timeline). Run-time state: the archive
// holds its header only, the text log its fields.
template <class T> class Object : public Serialize::ISerializable, public PubSub::Object
{
public:
    class Creator : public Serialize::BaseCreator
    {
    public:
        Serialize::ISerializable* CreateObject() const override { return new Object; }
    };

    Object();
    Object(Object const& other);
    Object& operator=(Object const& other);
    ~Object() override;

    std::string GetNameInArchive() const override;
    void Serialize(Serialize::ISerializer& serializer) const override;
    void Deserialize(Serialize::IDeserializer& deserializer) override;
    void Logging(Serialize::ILogger& logger) const override;

    template <class Archive> void InteractionWithArchive(Archive& archive);

    T const* target = nullptr;
    Types::String const* savePath = nullptr;
    Types::String const* autoSavePath = nullptr;
    bool canUndo = false;
    bool canRedo = false;
    bool canPaste = false;
    bool isSaved = false; // no unsaved changes
    bool isAutoSaved = false; // the current state is in the automatic save

    static Serialize::Registrator s_registrator;
};

template <> Serialize::Registrator Object<Timeline::Object>::s_registrator;
extern template class Object<Timeline::Object>;

} // namespace State
