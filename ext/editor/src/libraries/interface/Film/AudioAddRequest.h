#pragma once

#include "Film/Details/FileAddRequest.h"

namespace Film {

// Asks the film importer to add an audio file to the timeline it is routed to.
class AudioAddRequest : public Details::FileAddRequest
{
public:
    using FileAddRequest::FileAddRequest;
};

} // namespace Film
