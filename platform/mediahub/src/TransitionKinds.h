#pragma once

#include <libSettings/SettingsComposition.h>

#include "TransitionPixels.h"

// The transitions' pictures: each writes every pixel of `out` from the outgoing picture A and the
// incoming one B (both of out's size) at progress p in [0, 1]; p = 0 gives A and p = 1 gives B.
// Parameters are clamped to safe ranges here, so any stored value gives a finite picture in bounded
// time.
namespace Vorlix::Proc::TransitionKinds {

using TransitionPixels::Target;
using TransitionPixels::View;

inline constexpr double pi = 3.14159265358979323846;

// A code within [0, count), else the first one.
inline int codeOf(int code, int count)
{
    return code >= 0 && code < count ? code : 0;
}

// Dissolves, wipes and masks.
void fadeInFadeOut(const SettingsTransitionFadeInFadeOut&, const Target&, const View&, const View&, double p);
void flash(const SettingsTransitionFlash&, const Target&, const View&, const View&, double p);
void wipe(const SettingsTransitionWipe&, const Target&, const View&, const View&, double p);
void barnDoor(const SettingsTransitionBarnDoor&, const Target&, const View&, const View&, double p);
void circle(const SettingsTransitionCircle&, const Target&, const View&, const View&, double p);
void radial(const SettingsTransitionRadial&, const Target&, const View&, const View&, double p);
void matrix(const SettingsTransitionMatrix&, const Target&, const View&, const View&, double p);
void snake(const SettingsTransitionSnake&, const Target&, const View&, const View&, double p);
void blinds(const SettingsTransitionBlinds&, const Target&, const View&, const View&, double p);
void spiral(const SettingsTransitionSpiral&, const Target&, const View&, const View&, double p);
void disintegrate(const SettingsTransitionDisintegrate&, const Target&, const View&, const View&, double p);
void pinwheel(const SettingsTransitionPinwheel&, const Target&, const View&, const View&, double p);
void waterbrush(const SettingsTransitionWaterbrush&, const Target&, const View&, const View&, double p);
void cross(const SettingsTransitionCross&, const Target&, const View&, const View&, double p);
void pixels(const SettingsTransitionPixels&, const Target&, const View&, const View&, double p);
// Moving pictures.
void slide(const SettingsTransitionSlide&, const Target&, const View&, const View&, double p);
void push(const SettingsTransitionPush&, const Target&, const View&, const View&, double p);
void slidingDoor(const SettingsTransitionSlidingDoor&, const Target&, const View&, const View&, double p);
// Zooms, blurs and remaps.
void kenBurns(const SettingsTransitionKenBurns&, const Target&, const View&, const View&, double p);
void blur(const SettingsTransitionBlur&, const Target&, const View&, const View&, double p);
void smear(const SettingsTransitionSmear&, const Target&, const View&, const View&, double p);
void zoom(const SettingsTransitionZoom&, const Target&, const View&, const View&, double p);
void scale(const SettingsTransitionScale&, const Target&, const View&, const View&, double p);
void ripple(const SettingsTransitionRipple&, const Target&, const View&, const View&, double p);
void rippleSmooth(const SettingsTransitionRippleSmooth&, const Target&, const View&, const View&, double p);
void lens(const SettingsTransitionLens&, const Target&, const View&, const View&, double p);
void spin(const SettingsTransitionSpin&, const Target&, const View&, const View&, double p);
void pageturn(const SettingsTransitionPageturn&, const Target&, const View&, const View&, double p);
void roll(const SettingsTransitionRoll&, const Target&, const View&, const View&, double p);
// Folds, flips and pieces.
void origamiPleats(const SettingsTransitionOrigamiPleats&, const Target&, const View&, const View&, double p);
void origamiValley(const SettingsTransitionOrigamiValley&, const Target&, const View&, const View&, double p);
void origamiFlips(const SettingsTransitionOrigamiFlips&, const Target&, const View&, const View&, double p);
void twist(const SettingsTransitionTwist&, const Target&, const View&, const View&, double p);
void mosaic(const SettingsTransitionMosaic&, const Target&, const View&, const View&, double p);
void cube(const SettingsTransitionCube&, const Target&, const View&, const View&, double p);
void shatter(const SettingsTransitionShatter&, const Target&, const View&, const View&, double p);
void pieces(const SettingsTransitionPieces&, const Target&, const View&, const View&, double p);
void puzzle(const SettingsTransitionPuzzle&, const Target&, const View&, const View&, double p);

} // namespace Vorlix::Proc::TransitionKinds
