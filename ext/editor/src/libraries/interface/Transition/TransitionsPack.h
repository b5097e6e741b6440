#pragma once

namespace Transition {

// Transition pack chosen in the slideshow wizard; values are the wizard's choice positions.
enum TransitionsPack : int {
    NoTransitions = 0,
    Crossfades = 1,
    RandomTransitions = 2,
    SimpleTransitions = 3,
    GeometricTransitions = 4,
    ArtisticTransitions = 5
};

} // namespace Transition
