#pragma once

#include <procbase/IStreamAudio.h>

namespace Vorlix::Proc {

// Sums its inputs, each weighted value / 100, into blocks of the format of its first input. Its
// length is the longest input's; inputs that end early contribute silence.
class IAudioMixer : public virtual IStreamAudio
{
public:
    // Throws Vorlix::InvalidArgumentException for a null input.
    virtual void AddInput(const RefPtr<IStreamAudio>& input, int value) = 0;
    // Does nothing for an input it does not have.
    virtual void RemoveInput(const RefPtr<IStreamAudio>& input) = 0;
    virtual int GetInputCount() const = 0;
    // Takes up the inputs' current format.
    virtual void Update() = 0;

protected:
    ~IAudioMixer() override = default;
};

} // namespace Vorlix::Proc
