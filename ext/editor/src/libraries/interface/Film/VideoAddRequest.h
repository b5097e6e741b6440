#pragma once

#include "Film/Details/FileAddRequest.h"

namespace Film {

// Asks the film importer to add a video or picture file among the main-track clips of the timeline it is
// routed to.
class VideoAddRequest : public Details::FileAddRequest
{
public:
    using FileAddRequest::FileAddRequest;
};

} // namespace Film
