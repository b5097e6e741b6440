#pragma once

#include "Transition/Object.h"

namespace Transition {

// The crossfade that linked audio gets when its video clip has a transition and the audio has none. It
// lives only in the transition pass and is never written to projects.
class AudioCrossfade : public Transition::Object
{
public:
    static constexpr uint32_t ID = 53;

    AudioCrossfade();
    std::string GetNameInArchive() const override;
};

} // namespace Transition
