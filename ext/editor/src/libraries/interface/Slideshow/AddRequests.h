#pragma once

#include "Message/Types.h"
#include "Slideshow/Object.h"

namespace Types {
class String;
}

namespace Slideshow {

// Ask the slideshow controller for a slide or an audio made from a file, inserted before
// `position` (-1: at the end). The path is valid only while the request is delivered.
class SlideAddRequest : public ::Message::Types::Request<Object>
{
public:
    SlideAddRequest(Slideshow::Object const* slideshow, Types::String const* path, int position = -1)
        : ::Message::Types::Request<Object>(const_cast<Object*>(slideshow))
        , path(path)
        , position(position)
    { }

    Types::String const* path;
    int position;
};

class AudioAddRequest : public ::Message::Types::Request<Object>
{
public:
    AudioAddRequest(Slideshow::Object const* slideshow, Types::String const* path, int position = -1)
        : ::Message::Types::Request<Object>(const_cast<Object*>(slideshow))
        , path(path)
        , position(position)
    { }

    Types::String const* path;
    int position;
};

} // namespace Slideshow
