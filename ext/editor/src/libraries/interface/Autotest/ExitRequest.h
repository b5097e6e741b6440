#pragma once

#include "Autotest/Object.h"
#include "Message/Types.h"

namespace Autotest {

// Asks the autotest controller to end the run of the object it is routed to.
class ExitRequest : public Message::Types::Request<Object>
{
public:
    explicit ExitRequest(Object const* run)
        : ::Message::Types::Request<Object>(const_cast<Object*>(run))
    { }
};

} // namespace Autotest
