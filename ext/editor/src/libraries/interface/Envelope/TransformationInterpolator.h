#pragma once

namespace Transformation {
class Object;
}

namespace Envelope {

// Interpolates between two transformation keys by scale, rotation (the shorter way round),
// translation and opacity. Shear and perspective of the keys are not kept between them.
class TransformationInterpolator
{
public:
    static Transformation::Object interpolate(
        double fromStep, double toStep, double x, Transformation::Object const& from, Transformation::Object const& to);
};

} // namespace Envelope
