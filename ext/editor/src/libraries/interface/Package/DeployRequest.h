#pragma once

#include "Message/Types.h"
#include "Package/Object.h"
#include "Types/String.h"

#include <deque>

namespace Package {

// Asks the package deployer to install content package files, in the order given. Sent without a
// routing object: the deployer takes it for every package object.
class DeployRequest : public Message::Types::Request<Object>
{
public:
    explicit DeployRequest(std::deque<Types::String> files)
        : files(std::move(files))
    { }

    std::deque<Types::String> files;
};

} // namespace Package
