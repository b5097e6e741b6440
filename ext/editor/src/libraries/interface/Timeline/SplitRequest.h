#pragma once

#include "Message/Types.h"

#include <map>

namespace Timeline {

class Object;
class Clip;

// Asks the timeline controller to split clips, each at its own position (ms).
class SplitRequest : public ::Message::Types::Request<Object>
{
public:
    SplitRequest(Timeline::Object const* timeline, std::map<Timeline::Clip const*, long long> const& positions);
    ~SplitRequest() override;

    std::map<Timeline::Clip const*, long long> positions;
};

} // namespace Timeline
