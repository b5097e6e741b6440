#pragma once

#include "Message/Types.h"

namespace Timeline {
class Object;
}
namespace Types {
class String;
}

namespace Film::Details {

// Asks the film importer to add the file at `path` to the timeline it is routed to, at `index` (-1 for the
// end). Where it is built, Timeline::Object must be complete (the message names its type).
class FileAddRequest : public Message::Types::Request<Timeline::Object>
{
public:
    FileAddRequest(Timeline::Object const* timeline, Types::String const* path, int index = -1)
        : ::Message::Types::Request<Timeline::Object>(const_cast<Timeline::Object*>(timeline))
        , path(path)
        , index(index)
    { }

    Types::String const* path;
    int index;
};

} // namespace Film::Details
