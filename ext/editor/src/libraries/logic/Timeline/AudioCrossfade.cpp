#include "Timeline/AudioCrossfade.h"

namespace Transition {

AudioCrossfade::AudioCrossfade()
{
    id = ID;
    strategy = Smart;
}

std::string AudioCrossfade::GetNameInArchive() const
{
    return "Transition::AudioCrossfade";
}

} // namespace Transition
