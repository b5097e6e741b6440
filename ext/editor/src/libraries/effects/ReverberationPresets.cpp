#include "AudioRecords.h"

namespace Effect {

void AudioReverberation::makePreset(Preset preset)
{
    voices.clear();
    gainIn = 0.6;
    gainOut = 0.4;
    switch (preset) {
    case 1:
        voices.emplace_back(100, 0.4, 0.25, 1.5);
        voices.emplace_back(150, 0.4, 0.25, 2.5);
        break;
    case 2:
        voices.emplace_back(100, 0.3, 0.3, 1.3);
        voices.emplace_back(130, 0.4, 0.25, 2.0);
        voices.emplace_back(170, 0.32, 0.4, 2.3);
        break;
    case 3:
        voices.emplace_back(30, 0.2, 0.2, 1.2);
        voices.emplace_back(60, 0.3, 0.25, 1.5);
        voices.emplace_back(90, 0.4, 0.35, 1.8);
        voices.emplace_back(120, 0.5, 0.3, 2.0);
        voices.emplace_back(150, 0.6, 0.4, 2.5);
        break;
    default:
        voices.emplace_back(100, 0.4, 0.25, 2.0);
        break;
    }
}

} // namespace Effect
