#pragma once

#include "Message/Types.h"
#include "Playback/Object.h"

namespace Playback {

// Steps the routed playback by a number of frames (negative steps back).
class FrameSeekRequest : public ::Message::Types::Request<Object>
{
public:
    FrameSeekRequest(Playback::Object const* playback, int frames)
        : ::Message::Types::Request<Object>(const_cast<Object*>(playback))
        , frames(frames)
    { }

    int frames;
};

} // namespace Playback
