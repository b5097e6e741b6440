#pragma once

#include "Capture/Object.h"
#include "Serialize/ISerializable.h"

namespace Capture {

// The count-down before a voice-over recording starts. Run-time state, not registered.
class CountDown : public Capture::Object<CountDown>, public Serialize::ISerializable
{
public:
    CountDown();
    CountDown(CountDown const& other);
    CountDown& operator=(CountDown const& other);
    ~CountDown() override;

    std::string GetNameInArchive() const override;
    void Serialize(Serialize::ISerializer& serializer) const override;
    void Deserialize(Serialize::IDeserializer& deserializer) override;
    void Logging(Serialize::ILogger& logger) const override;

    template <class Archive> void InteractionWithArchive(Archive& archive);

    int value = 0;
};

} // namespace Capture
