#pragma once

#include "Connection/Changes.h"
#include "Connection/RawObject.h"
#include "Message/Types.h"

namespace Connection {

// Asks the owner of a link record to carry out the steps of one edit in place, as one change.
class EditRequest : public ::Message::Types::Request<RawObject>
{
public:
    EditRequest(RawObject const* record, EditSteps const* steps);
    ~EditRequest() override;

    EditSteps const* steps;
};

} // namespace Connection
