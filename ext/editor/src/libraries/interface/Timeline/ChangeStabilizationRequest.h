#pragma once

#include "Message/Types.h"

namespace Types {
class String;
}
namespace Stabilization {
class Object;
}

namespace Timeline {

class Clip;
class Object;

// Applies a finished stabilization to a clip of the routed timeline. Pointers are valid only while
// the request is delivered.
class ChangeStabilizationRequest : public ::Message::Types::Request<Object>
{
public:
    ChangeStabilizationRequest(Timeline::Object const* timeline, Clip const* clip, Types::String const* stabilizedPath,
        Stabilization::Object const* settings, long long duration);
    ~ChangeStabilizationRequest() override;

    Clip const* clip;
    Types::String const* stabilizedPath; // the result file
    Stabilization::Object const* settings;
    long long duration; // ms of source time
};

} // namespace Timeline
