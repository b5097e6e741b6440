#pragma once

#include <corebase/Exception.h>
#include <procbase/ProcException.h>

namespace Vorlix::Player {

// Failures of the player engine: description, the player operation's name and the call stack.
class PlayerException : public Proc::ProcException
{
public:
    using TagMethodName = Vorlix::ErrorMethodName;
    using Proc::ProcException::ProcException;
    ~PlayerException() override;
};

class InvalidArguments : public PlayerException
{
public:
    using PlayerException::PlayerException;
    ~InvalidArguments() override;
};

} // namespace Vorlix::Player
