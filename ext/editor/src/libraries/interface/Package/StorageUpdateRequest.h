#pragma once

#include "Message/Types.h"
#include "Package/Object.h"

namespace Package {

// Says that the deployed packages changed, so that the package controller looks for new ones. Sent
// without a routing object.
class StorageUpdateRequest : public Message::Types::Request<Object>
{
public:
    StorageUpdateRequest() = default;
};

} // namespace Package
