#pragma once

#include "Animation/ItemTypes.h"

#include <functional>

namespace PanAndZoom {

// A gentle zoom over a still picture: two keys at `from` and `to`, one of them the picture as it is,
// the other enlarged by a tenth and nudged a little. Which one, and the nudge, are drawn from rand().
// The caller owns the result.
Animation::TransformationEnvelope* genSmoothZoom(float from, float to);

// Replaces rand() for the draws (tests script them); an empty function restores rand().
void setRandomSource(std::function<int()> source);

} // namespace PanAndZoom
