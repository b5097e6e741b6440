#pragma once

#include <libSettings/Settings.h>

namespace Vorlix::Proc {

// Effects of the composition graphs. Transitions act on the two topmost layers of a smart map
// (the lower one is outgoing) and follow the effect's progress from 0 to 1.

// Composites every layer of a smart map, lowest first, source-over.
class SettingsEffectImageBlender : public SettingsBase<SettingsEffectImageBlender, 0x0401>
{
};

// Sums every layer of an audio smart map.
class SettingsEffectAudioMixer : public SettingsBase<SettingsEffectAudioMixer, 0x0402>
{
};

// Ramps the outgoing layer down and the incoming one up, linearly, or with equal power.
class SettingsEffectAudioCrossfade : public SettingsBase<SettingsEffectAudioCrossfade, 0x0403>
{
public:
    bool equalPower = false;
};

// Fades the outgoing picture to black, then the incoming one in from black.
class SettingsTransitionFadeInFadeOut : public SettingsBase<SettingsTransitionFadeInFadeOut, 0x0410>
{
};

// Dissolves the outgoing picture into the incoming one.
class SettingsTransitionCrossfade : public SettingsBase<SettingsTransitionCrossfade, 0x0411>
{
};

// The incoming picture uncovers the outgoing one behind a moving edge.
class SettingsTransitionWipe : public SettingsBase<SettingsTransitionWipe, 0x0412>
{
public:
    enum Direction : int { FromLeft = 0, FromRight = 1, FromTop = 2, FromBottom = 3 };

    void SetSmoothWidth(int width) { smoothWidth = width; }

    int smoothWidth = 0; // soft edge, pixels
    int direction = FromBottom;
};

// The incoming picture slides in over the outgoing one.
class SettingsTransitionSlide : public SettingsBase<SettingsTransitionSlide, 0x0413>
{
public:
    enum Direction : int {
        FromLeft = 0,
        FromRight = 1,
        FromTop = 2,
        FromBottom = 3,
        FromTopLeft = 4,
        FromTopRight = 5,
        FromBottomLeft = 6,
        FromBottomRight = 7
    };

    int direction = FromLeft;
};

// The incoming picture pushes the outgoing one out of the frame.
class SettingsTransitionPush : public SettingsBase<SettingsTransitionPush, 0x0414>
{
public:
    enum Direction : int { FromLeft = 0, FromRight = 1, FromTop = 2, FromBottom = 3 };

    void SetDir(int value) { direction = value; }

    int direction = FromLeft;
};

} // namespace Vorlix::Proc
