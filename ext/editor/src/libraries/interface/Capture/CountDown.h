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

    SERIALIZE_RECORD_OPERATIONS;

    template <class Archive> void InteractionWithArchive(Archive& archive);

    int value = 0;
};

} // namespace Capture
