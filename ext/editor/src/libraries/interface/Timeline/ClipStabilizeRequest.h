#pragma once

#include "Message/Types.h"

namespace Timeline {

class Clip;

// Asks to stabilize a clip or edit its stabilization (`stabilize` true), or to remove it (false). Routed by
// the clip; the pointer is valid only while the request is delivered.
class ClipStabilizeRequest : public ::Message::Types::Request<Clip>
{
public:
    ClipStabilizeRequest(Clip const* clip, bool stabilize);
    ~ClipStabilizeRequest() override;

    Clip const* clip;
    bool stabilize;
};

} // namespace Timeline
