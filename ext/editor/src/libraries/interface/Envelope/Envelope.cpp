#include "Envelope/Envelope.h"

#include "Animation/Item.h"

#include <procbase/Matrix3x3.h>

#include <memory>

namespace Envelope {

namespace {

// Scale and offset that map a position of the span onto the item's steps. A source without length
// has no positions to map to: everything then reads at the source's start.
struct StepMapping
{
    StepMapping(long long offset, long long length, long long span)
    {
        if (length != 0) {
            origin = static_cast<double>(offset) / static_cast<double>(length);
            scale = static_cast<double>(span) / static_cast<double>(length);
        }
    }

    double at(double fraction) const { return fraction * scale + origin; }

    double origin = 0;
    double scale = 0;
};

} // namespace

GainFunction fadeFunction(long long fadeIn, long long fadeOut)
{
    // A fade of length 0 is no fade at all, also outside the span, where the division would give
    // an infinite gain.
    return [fadeIn, fadeOut](long long t, long long begin, long long end) {
        double in = 1.0;
        if (fadeIn != 0 && t - begin < fadeIn)
            in = static_cast<double>(t - begin) / static_cast<double>(fadeIn);
        if (fadeOut != 0 && end - t < fadeOut)
            return static_cast<double>(end - t) * in / static_cast<double>(fadeOut);
        return in;
    };
}

GainFunction envelopeFunction(long long offset, long long length, long long span, Animation::VolumeEnvelope const* item)
{
    if (!item)
        return [](long long, long long, long long) { return 1.0; };
    std::shared_ptr<Animation::VolumeEnvelope const> const copy = std::make_shared<Animation::VolumeEnvelope>(*item);
    StepMapping const mapping(offset, length, span);
    return [copy, mapping](long long t, long long begin, long long end) {
        double const fraction = end != begin ? static_cast<double>(t - begin) / static_cast<double>(end - begin) : 0.0;
        return copy->valueAt(mapping.at(fraction));
    };
}

TransformFunction envelopeFunction(
    long long offset, long long length, long long span, Animation::TransformationEnvelope const* item)
{
    if (!item) {
        return [](double, Vorlix::Proc::Matrix3x3& matrix, double& opacity) {
            matrix = Vorlix::Proc::Matrix3x3();
            opacity = 1.0;
        };
    }
    std::shared_ptr<Animation::TransformationEnvelope const> const copy
        = std::make_shared<Animation::TransformationEnvelope>(*item);
    StepMapping const mapping(offset, length, span);
    return [copy, mapping](double position, Vorlix::Proc::Matrix3x3& matrix, double& opacity) {
        Transformation::Object const value = copy->valueAt(mapping.at(position));
        Types::Transform const& m = value.matrix;
        matrix = Vorlix::Proc::Matrix3x3(m.m11, m.m12, m.m13, m.m21, m.m22, m.m23, m.m31, m.m32, m.m33);
        opacity = value.opacity / 100.0;
    };
}

GainFunction combine(GainFunction first, GainFunction second)
{
    return [first, second](long long t, long long begin, long long end) {
        double const a = first(t, begin, end);
        return a * second(t, begin, end);
    };
}

} // namespace Envelope
