#pragma once

#include "Animation/ItemTypes.h"

#include <boost/function.hpp>

#include <functional>

namespace Vorlix::Proc {
class Matrix3x3;
}

namespace Envelope {

// A factor at time t of a span [begin, end]; all three in the caller's unit.
using GainFunction = boost::function<double(long long t, long long begin, long long end)>;
// Fills the matrix and the opacity (0 to 1) at a position of the span given as a fraction from 0 to 1.
using TransformFunction = std::function<void(double position, Vorlix::Proc::Matrix3x3& matrix, double& opacity)>;

// Rises linearly from 0 over fadeIn at the span's start and falls to 0 over fadeOut at its end.
GainFunction fadeFunction(long long fadeIn, long long fadeOut);

// The envelopes map the playing span onto the item's steps: offset is where the span starts in the
// source, length the source's length and span the span's length. They keep their own copy of the
// item, so later edits of the clip do not reach a running graph.
GainFunction envelopeFunction(
    long long offset, long long length, long long span, Animation::VolumeEnvelope const* item);
TransformFunction envelopeFunction(
    long long offset, long long length, long long span, Animation::TransformationEnvelope const* item);

// The product of both; calling it throws boost::bad_function_call when either is empty.
GainFunction combine(GainFunction first, GainFunction second);

} // namespace Envelope
